#include "details/window/FigureText.h"

#include <cmath>
#include <cstdio>

#include "money/Money.h"

namespace details {

namespace {

// The settings under which FormatMoney writes a plain number: no symbol, a minus sign
// before negatives (layout 1 with an empty symbol), a point before the cents and commas
// between thousands that are then dropped. The digits and their rounding are then those of
// the money text on screen.
RegionalSettings PlainSettings()
{
    RegionalSettings s;
    s.CurrencySymbol.clear();
    s.CurrencyLayout = 0;
    s.NegCurrencyLayout = 1;
    s.ThousandsSep = U',';
    s.DecimalSep = U'.';
    return s;
}

QString PlainMoney(double value)
{
    static const RegionalSettings plain = PlainSettings();
    QString text = MoneyText(value, plain);
    text.remove(u',');
    return text;
}

// Two decimals with a point; -0.00 becomes 0.00. Huge figures (which no ordinary input
// reaches) keep to a short general form rather than a long row of digits.
QString PlainPercent(double percent)
{
    char buffer[64];
    if (std::fabs(percent) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.2f", percent);
    else
        std::snprintf(buffer, sizeof buffer, "%.6g", percent);
    QString text = QString::fromLatin1(buffer);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

QString CsvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

QString MoneyText(double value, const RegionalSettings& settings)
{
    return QString::fromStdU32String(FormatMoney(value, settings)).trimmed();
}

QString PercentNumber(double percent, const RegionalSettings& settings)
{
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

QString TabSeparatedText(const FigureTable& table, const RegionalSettings& settings)
{
    QString text = table.Headers.join(u'\t') + u'\n';
    for (const std::vector<double>& row : table.Rows) {
        QStringList cells;
        for (std::size_t c = 0; c < row.size(); ++c)
            cells << CellText(row[c], table.Kinds[c], settings);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

QByteArray CsvText(const FigureTable& table)
{
    QStringList headers;
    for (const QString& header : table.Headers)
        headers << CsvField(header);
    QString text = headers.join(u',') + QStringLiteral("\r\n");
    for (const std::vector<double>& row : table.Rows) {
        QStringList cells;
        for (std::size_t c = 0; c < row.size(); ++c) {
            switch (table.Kinds[c]) {
            case FigureKind::Money:
                cells << PlainMoney(row[c]);
                break;
            case FigureKind::Percent:
                cells << PlainPercent(row[c]);
                break;
            case FigureKind::Count:
                cells << QString::number(static_cast<long long>(row[c]));
                break;
            }
        }
        text += cells.join(u',') + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

}  // namespace details
