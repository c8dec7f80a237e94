// The locale's texts, which a user's own locale may make anything: the bytes of the
// currency symbol and the three separators in the character sets of their categories,
// decoded as the regional settings decode them, turned into the settings, and written
// into a CSV file through the settings' currency symbol.
//
// - The decoder: UTF-8 gives what a decoder written here from the table of well-formed
//   byte sequences gives; another set gives what iconv itself gives when asked for
//   UTF-32 in one go; an unknown set gives plain ASCII as it is and refuses anything else.
// - The settings: the symbol, the separators and the layouts as the rules of the settings
//   say, and never one separator for both thousands and the decimal point.
// - The CSV file: read back by the CSV rules, every record as wide as the header, the
//   title and the headers with their units exactly as given, numbers in the cells.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <iconv.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LocaleText.h"
#include "details/text/FigureText.h"
#include "money/RegionalSettings.h"
#include "utf8/Utf8.h"

namespace {

// A decoder of its own: the well-formed sequences as the Unicode Standard lists them, by
// the range each byte of a sequence may take after its lead byte.
std::optional<std::u32string> ReferenceUtf8(std::string_view bytes)
{
    struct Lead {
        unsigned char first, last;   // the lead bytes of this row
        int trailing;                // continuation bytes after it
        unsigned char second, high;  // the range of the first continuation byte
    };
    static constexpr Lead kRows[] = {
        {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
        {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
        {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
    };
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b <= 0x7F) {
            text += char32_t(b);
            ++i;
            continue;
        }
        const Lead* row = nullptr;
        for (const Lead& r : kRows)
            if (b >= r.first && b <= r.last)
                row = &r;
        if (!row || bytes.size() - i <= std::size_t(row->trailing))
            return std::nullopt;
        // The lead byte's payload bits: 5, 4 or 3 of them.
        char32_t c = b & (0x7F >> (row->trailing + 1));
        for (int k = 1; k <= row->trailing; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char low = k == 1 ? row->second : 0x80;
            const unsigned char high = k == 1 ? row->high : 0xBF;
            if (next < low || next > high)
                return std::nullopt;
            c = c * 64 + (next - 0x80);
        }
        text += c;
        i += row->trailing + 1;
    }
    return text;
}

bool NamesUtf8(std::string_view codeset)
{
    std::string letters;
    for (char c : codeset)
        if (c != '-' && c != '_')
            letters += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return letters == "UTF8";
}

bool PlainAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    return true;
}

// What iconv makes of the bytes as UTF-32 in one call and one flush, with room enough for
// any set; nullopt for bytes that are no text of the set. Unknown: the set iconv lacks.
struct IconvText {
    bool known = false;
    std::optional<std::u32string> text;
};

IconvText ReferenceIconv(std::string_view bytes, const std::string& codeset)
{
    IconvText result;
    if (codeset.empty())
        return result;
    const iconv_t cd = iconv_open("UTF-32LE", codeset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return result;
    result.known = true;
    std::string input(bytes);
    std::vector<char> output(64 * (bytes.size() + 4));
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const bool converted = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)
                           && iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    const int error = errno;
    iconv_close(cd);
    if (!converted) {
        fuzz::Check(error != E2BIG, "the reference's room was too small for " + codeset);
        return result;
    }
    std::u32string text;
    for (const char* p = output.data(); p + 4 <= out; p += 4) {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        text += char32_t(u[0]) | char32_t(u[1]) << 8 | char32_t(u[2]) << 16 | char32_t(u[3]) << 24;
    }
    result.text = text;
    return result;
}

std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 15];
        out += ' ';
    }
    return out;
}

std::string Shown(const std::optional<std::u32string>& text)
{
    return text ? "'" + fuzz::Utf8(*text) + "'" : std::string("nothing");
}

// The decoder on one text, checked against its reference; what the settings are given.
std::optional<std::u32string> CheckedDecode(std::string_view bytes, const std::string& codeset)
{
    const std::optional<std::u32string> reference = ReferenceUtf8(bytes);
    const std::optional<std::u32string> strict = utf8::DecodeUtf8(bytes);
    fuzz::Check(strict == reference,
                "DecodeUtf8 of " + Hex(bytes) + "gave " + Shown(strict) + ", not " + Shown(reference));

    const std::optional<std::u32string> decoded = DecodeLocaleText(bytes, codeset);
    std::optional<std::u32string> expected;
    if (NamesUtf8(codeset)) {
        expected = reference;
    } else {
        const IconvText converted = ReferenceIconv(bytes, codeset);
        if (converted.known)
            expected = converted.text;
        else if (PlainAscii(bytes))
            expected = reference;
    }
    fuzz::Check(decoded == expected,
                "the text " + Hex(bytes) + "in '" + codeset + "' gave " + Shown(decoded) + ", not " + Shown(expected));
    return decoded;
}

// The character sets of the locales a system ships, the names by which a locale may call
// UTF-8, a name no iconv knows, none, and now and then a name from the input.
std::string Codeset(fuzz::Input& in)
{
    static const char* const kSets[] = {
        "UTF-8",         "utf8",
        "UTF_8",         "Utf-8",
        "ISO-8859-1",    "ISO-8859-15",
        "ISO-8859-7",    "KOI8-R",
        "CP1251",        "CP1255",
        "TCVN5712-1",    "EUC-JP",
        "EUC-KR",        "EUC-TW",
        "GB18030",       "BIG5-HKSCS",
        "SHIFT_JIS",     "ISO-2022-JP",
        "UTF-16",        "UTF-7",
        "TIS-620",       "ARMSCII-8",
        "GEORGIAN-PS",   "ANSI_X3.4-1968",
        "NO-SUCH-SET",   "",
        "UTF-8//IGNORE", "ISO-8859-1//TRANSLIT",
    };
    constexpr std::size_t kCount = sizeof kSets / sizeof kSets[0];
    const std::uint8_t b = in.Byte();
    if (b < 0xF0)
        return kSets[b % kCount];
    std::string name;  // a C string, as nl_langinfo gives it
    for (std::size_t n = b & 0x0F; n > 0 && !in.Empty(); --n)
        if (const char c = char(in.Byte()); c != '\0')
            name += c;
    return name;
}

// A one-byte number item as glibc gives it: mostly within or just outside its POSIX
// range, sometimes any signed char (CHAR_MAX for "unspecified").
int NumberItem(fuzz::Input& in)
{
    const std::uint8_t b = in.Byte();
    if (b == 0xFF)
        return CHAR_MAX;
    return b < 0xC0 ? b % 7 - 1 : static_cast<signed char>(b);
}

// The next text of the input, up to a zero byte, as nl_langinfo gives a C string.
std::string CText(fuzz::Input& in)
{
    std::string text;
    while (!in.Empty()) {
        const char c = char(in.Byte());
        if (c == '\0')
            break;
        text += c;
    }
    return text;
}

std::optional<char32_t> One(const std::optional<std::u32string>& text)
{
    if (text && text->size() == 1)
        return (*text)[0];
    return std::nullopt;
}

void CheckSettings(const LocaleConventions& c, const RegionalSettings& s)
{
    const std::string where = " for the symbol " + Shown(c.CurrencySymbol) + ", thousands " + Shown(c.ThousandsSep)
                              + ", decimal " + Shown(c.DecimalSep) + ", monetary thousands " + Shown(c.MonThousandsSep);
    fuzz::Check(s.ThousandsSep != s.DecimalSep, "one separator for thousands and the point" + where);

    const char32_t decimal = One(c.DecimalSep).value_or(U'.');
    char32_t thousands = One(c.ThousandsSep).value_or(U',');
    if (thousands == decimal) {
        const std::optional<char32_t> monetary = One(c.MonThousandsSep);
        thousands = monetary && *monetary != decimal ? *monetary : decimal == U',' ? U'.' : U',';
    }
    fuzz::Check(s.DecimalSep == decimal,
                "decimal separator '" + fuzz::Utf8(std::u32string(1, s.DecimalSep)) + "'" + where);
    fuzz::Check(s.ThousandsSep == thousands,
                "thousands separator '" + fuzz::Utf8(std::u32string(1, s.ThousandsSep)) + "'" + where);

    const std::u32string symbol = c.CurrencySymbol && c.CurrencySymbol->size() <= 255 ? *c.CurrencySymbol : U"";
    fuzz::Check(s.CurrencySymbol == symbol, "currency symbol '" + fuzz::Utf8(s.CurrencySymbol) + "'" + where);

    const auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    fuzz::Check(within(s.CurrencyLayout, 0, 3) && within(s.NegCurrencyLayout, 0, 15), "a layout out of range");
    if (!within(c.PCsPrecedes, 0, 1) || !within(c.PSepBySpace, 0, 2)
        || (c.PSepBySpace == 2 && !within(c.PSignPosn, 0, 4)))
        fuzz::Check(s.CurrencyLayout == 0, "a positive layout from conventions that give none");
    if (!within(c.NCsPrecedes, 0, 1) || !within(c.NSepBySpace, 0, 2) || !within(c.NSignPosn, 0, 4))
        fuzz::Check(s.NegCurrencyLayout == 0, "a negative layout from conventions that give none");
}

// The records of a CSV text by the CSV rules: fields between separators, a field in
// double quotes holding anything with its quotes doubled, every record ended by CR LF.
// nullopt for a text that breaks them.
std::optional<std::vector<std::vector<std::string>>> ReadCsv(std::string_view text, char separator)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string field;
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            for (; i < text.size() && text[i] != separator && text[i] != '\r'; ++i) {
                if (text[i] == '"' || text[i] == '\n')
                    return std::nullopt;
                field += text[i];
            }
        }
        record.push_back(field);
        if (i < text.size() && text[i] == separator) {
            ++i;
            continue;
        }
        if (text.substr(i, 2) != "\r\n")
            return std::nullopt;
        i += 2;
        records.push_back(record);
        record.clear();
    }
    return records;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A plain number in the file: a sign, digits, the convention's decimal separator and
// digits, or the short general form of a huge one; nothing else.
bool PlainNumber(const std::string& cell, char decimal)
{
    if (cell.empty())
        return false;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        const bool sign = (c == '-' && i == 0) || ((c == '-' || c == '+') && i > 0 && (cell[i - 1] | 0x20) == 'e');
        if (IsDigit(c))
            ++digits;
        else if (!sign && c != decimal && c != 'E' && c != 'e')
            return false;
    }
    return digits > 0;
}

void CheckCsv(const RegionalSettings& settings, fuzz::Input& in)
{
    static const char* const kHeaders[] = {
        "Federal rate at retirement", "IRA", "Roth IRA", "Age", "Tax on it", "Saving spent",
        "Comparable value, \"IRA\""};
    constexpr std::size_t kHeaderCount = sizeof kHeaders / sizeof kHeaders[0];
    details::FigureTable table;
    const std::size_t columns = 1 + in.Byte() % 6;
    for (std::size_t c = 0; c < columns; ++c) {
        const std::uint8_t b = in.Byte();
        table.Headers << QString::fromUtf8(kHeaders[b % kHeaderCount]);
        table.Kinds.push_back(static_cast<details::FigureKind>((b >> 4) % 3));
    }
    for (std::size_t rows = in.Byte() % 6; rows > 0; --rows) {
        std::vector<double> row;
        for (details::FigureKind kind : table.Kinds) {
            if (kind == details::FigureKind::Count) {
                row.push_back(in.Byte() % 100);
                continue;
            }
            const std::uint64_t bits = in.Bits64();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            row.push_back(std::isfinite(value) ? value : 0.0);
        }
        table.Rows.push_back(row);
    }
    const QString symbol = QString::fromStdU32String(settings.CurrencySymbol);
    const QString title = in.Byte() % 4 == 0 ? QString() : QStringLiteral("Comparison in %1").arg(symbol);
    const details::CsvConvention convention =
        in.Byte() % 2 ? details::RegionalCsvConvention(settings)
                      : details::OtherCsvConvention(details::RegionalCsvConvention(settings));
    const char separator = convention == details::CsvConvention::SemicolonsAndComma ? ';' : ',';
    const char decimal = convention == details::CsvConvention::SemicolonsAndComma ? ',' : '.';

    const QByteArray bytes = details::CsvText(table, title, convention, settings);
    const std::string text = bytes.toStdString();
    const std::string where = " in the file with the symbol '" + symbol.toStdString() + "':\n" + text;
    fuzz::Check(utf8::DecodeUtf8(text).has_value(), "the file is no UTF-8" + where);
    const auto records = ReadCsv(text, separator);
    fuzz::Check(records.has_value(), "the file breaks the CSV rules" + where);
    std::size_t next = 0;
    if (!title.isEmpty()) {
        fuzz::Check(!records->empty() && (*records)[0] == std::vector<std::string>{title.toStdString()},
                    "the title is not one field of its own" + where);
        next = 1;
    }
    fuzz::Check(records->size() == next + 1 + table.Rows.size(), "not one record per row" + where);
    std::vector<std::string> headers;
    for (std::size_t c = 0; c < columns; ++c) {
        std::string header = table.Headers[static_cast<qsizetype>(c)].toStdString();
        if (table.Kinds[c] == details::FigureKind::Percent)
            header += " (%)";
        else if (table.Kinds[c] == details::FigureKind::Money && !symbol.isEmpty())
            header += " (" + symbol.toStdString() + ")";
        headers.push_back(header);
    }
    fuzz::Check((*records)[next] == headers, "the headers do not read back with their units" + where);
    for (std::size_t r = next + 1; r < records->size(); ++r) {
        const std::vector<std::string>& record = (*records)[r];
        fuzz::Check(record.size() == headers.size(), "a record not as wide as the header" + where);
        for (const std::string& cell : record)
            fuzz::Check(PlainNumber(cell, decimal), "the cell '" + cell + "' is no plain number" + where);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::string monetary = Codeset(in);
    const std::string numeric = Codeset(in);
    LocaleConventions c;
    c.PCsPrecedes = NumberItem(in);
    c.PSepBySpace = NumberItem(in);
    c.PSignPosn = NumberItem(in);
    c.NCsPrecedes = NumberItem(in);
    c.NSepBySpace = NumberItem(in);
    c.NSignPosn = NumberItem(in);
    try {
        c.CurrencySymbol = CheckedDecode(CText(in), monetary);
        c.ThousandsSep = CheckedDecode(CText(in), numeric);
        c.DecimalSep = CheckedDecode(CText(in), numeric);
        c.MonThousandsSep = CheckedDecode(CText(in), monetary);
        const RegionalSettings settings = SettingsFromConventions(c);
        CheckSettings(c, settings);
        CheckCsv(settings, in);
    } catch (const std::exception& error) {
        fuzz::Fail(std::string("the locale's texts threw: ") + error.what());
    }
    return 0;
}
