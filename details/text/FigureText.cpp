#include "details/text/FigureText.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "money/Money.h"

namespace details {

namespace {

// The settings under which FormatMoney writes a plain number: no symbol, a minus sign
// before negatives (layout 1 with an empty symbol), the given decimal separator and no
// thousands separator; the digits and their rounding are then those of the money text on
// screen. FormatMoney always groups, so the grouping character is one that no number
// holds and is dropped afterwards.
constexpr char32_t kDroppedGroupSep = U'\u2009';

RegionalSettings PlainSettings(char32_t decimalSep)
{
    RegionalSettings s;
    s.CurrencySymbol.clear();
    s.CurrencyLayout = 0;
    s.NegCurrencyLayout = 1;
    s.ThousandsSep = kDroppedGroupSep;
    s.DecimalSep = decimalSep;
    return s;
}

QString PlainMoney(double value, char32_t decimalSep)
{
    QString text = FullMoneyText(value, PlainSettings(decimalSep));
    text.remove(QChar(char16_t(kDroppedGroupSep)));
    return text;
}

// Two decimals with a point; -0.00 becomes 0.00. Huge figures (which no ordinary input
// reaches) keep to a short general form rather than a long row of digits. std::to_chars
// does not read the C library's number locale, so no host can change the point.
QString PlainPercent(double percent)
{
    char buffer[64];
    const std::to_chars_result result =
        std::fabs(percent) < 1e15
            ? std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::fixed, 2)
            : std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::general, 6);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

// The magnitude in three significant digits with its power of ten, trailing zeros dropped:
// 1.1796e58 gives "1.18" and 58, 9.996e20 gives "1" and 21. std::to_chars rounds the exact
// value and reads no locale.
struct ShortFigure {
    QString Mantissa;  // with a point
    int Exponent = 0;
};

ShortFigure ThreeSignificantDigits(double magnitude)
{
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 2);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.remove_suffix(1);
    if (mantissa.back() == '.')
        mantissa.remove_suffix(1);
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+')
        exponent.remove_prefix(1);
    ShortFigure figure;
    figure.Mantissa = QString::fromLatin1(mantissa.data(), static_cast<qsizetype>(mantissa.size()));
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), figure.Exponent);
    return figure;
}

QString ShortNumber(double value, const RegionalSettings& settings)
{
    ShortFigure figure = ThreeSignificantDigits(std::fabs(value));
    figure.Mantissa.replace(u'.', QString::fromUcs4(&settings.DecimalSep, 1));
    return figure.Mantissa + QStringLiteral("E") + QString::number(figure.Exponent);
}

QChar FieldSeparator(CsvConvention convention)
{
    return convention == CsvConvention::SemicolonsAndComma ? u';' : u',';
}

char32_t DecimalSeparator(CsvConvention convention)
{
    return convention == CsvConvention::SemicolonsAndComma ? U',' : U'.';
}

// A field in double quotes when it holds the separator, a quote or a line break.
QString CsvField(const QString& text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

QString FullMoneyText(double value, const RegionalSettings& settings)
{
    // A negative figure that rounds to no cents is zero, not "-$0.00".
    if (value < 0 && FormatMoney(-value, settings) == FormatMoney(0.0, settings))
        value = 0.0;
    return QString::fromStdU32String(FormatMoney(value, settings)).trimmed();
}

QString ShortMoneyText(double value, const RegionalSettings& settings)
{
    const QString separator = QString::fromUcs4(&settings.DecimalSep, 1);
    // The money layout of one unit, its "1.00" replaced by the short figure.
    QString text = FullMoneyText(value < 0 ? -1.0 : 1.0, settings);
    text.replace(QStringLiteral("1") + separator + QStringLiteral("00"), ShortNumber(value, settings));
    return text;
}

QString MoneyText(double value, const RegionalSettings& settings)
{
    return std::fabs(value) < kShortFiguresFrom ? FullMoneyText(value, settings) : ShortMoneyText(value, settings);
}

QString PercentNumber(double percent, const RegionalSettings& settings)
{
    if (std::fabs(percent) >= kShortFiguresFrom && std::isfinite(percent))
        return (percent < 0 ? QStringLiteral("-") : QString()) + ShortNumber(percent, settings);
    QString text = PlainPercent(percent);
    text.replace(u'.', QString::fromUcs4(&settings.DecimalSep, 1));
    return text;
}

QString PercentText(double fraction, const RegionalSettings& settings)
{
    return PercentNumber(fraction * 100.0, settings) + QStringLiteral(" %");
}

QString CellText(double value, FigureKind kind, const RegionalSettings& settings)
{
    switch (kind) {
    case FigureKind::Money:
        return MoneyText(value, settings);
    case FigureKind::Percent:
        return PercentNumber(value, settings) + QStringLiteral(" %");
    case FigureKind::Count:
        return QString::number(static_cast<long long>(value));
    }
    return {};
}

QString FullCellText(double value, FigureKind kind, const RegionalSettings& settings)
{
    switch (kind) {
    case FigureKind::Money:
        return FullMoneyText(value, settings);
    case FigureKind::Percent:
        return PercentNumber(value, settings) + QStringLiteral(" %");
    case FigureKind::Count:
        return QString::number(static_cast<long long>(value));
    }
    return {};
}

CsvConvention RegionalCsvConvention(const RegionalSettings& settings)
{
    return settings.DecimalSep == U',' ? CsvConvention::SemicolonsAndComma : CsvConvention::CommasAndPoint;
}

CsvConvention OtherCsvConvention(CsvConvention convention)
{
    return convention == CsvConvention::SemicolonsAndComma ? CsvConvention::CommasAndPoint
                                                           : CsvConvention::SemicolonsAndComma;
}

QString HeaderWithUnit(const QString& header, FigureKind kind, const RegionalSettings& settings)
{
    switch (kind) {
    case FigureKind::Money:
        if (settings.CurrencySymbol.empty())
            return header;
        return QStringLiteral("%1 (%2)").arg(header, QString::fromStdU32String(settings.CurrencySymbol));
    case FigureKind::Percent:
        return header + QStringLiteral(" (%)");
    case FigureKind::Count:
        return header;
    }
    return header;
}

QByteArray CsvText(const FigureTable& table, const QString& title, CsvConvention convention,
                   const RegionalSettings& settings)
{
    const QChar separator = FieldSeparator(convention);
    const char32_t decimalSep = DecimalSeparator(convention);
    QStringList headers;
    for (std::size_t c = 0; c < static_cast<std::size_t>(table.Headers.size()); ++c)
        headers << CsvField(HeaderWithUnit(table.Headers[static_cast<qsizetype>(c)], table.Kinds[c], settings),
                            separator);
    QString text = title.isEmpty() ? QString() : CsvField(title, separator) + QStringLiteral("\r\n");
    text += headers.join(separator) + QStringLiteral("\r\n");
    for (const std::vector<double>& row : table.Rows) {
        QStringList cells;
        for (std::size_t c = 0; c < row.size(); ++c) {
            switch (table.Kinds[c]) {
            case FigureKind::Money:
                cells << PlainMoney(row[c], decimalSep);
                break;
            case FigureKind::Percent:
                cells << PlainPercent(row[c]).replace(u'.', QChar(char16_t(decimalSep)));
                break;
            case FigureKind::Count:
                cells << QString::number(static_cast<long long>(row[c]));
                break;
            }
        }
        text += cells.join(separator) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

}  // namespace details
