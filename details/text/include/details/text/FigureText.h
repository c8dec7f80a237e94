#pragma once
// The texts of the details window's figures: money in the regional money format, rates in
// percent with the regional decimal separator, and a table as plain numbers for a CSV file,
// in one of the two CSV conventions that spreadsheets follow. (The table as shown, for the
// clipboard, is DetailsText's TabSeparated.)

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "money/RegionalSettings.h"

namespace details {

// From this size on, a figure shows in three significant digits with its power of ten: a
// row of eighteen digits is read by nobody.
constexpr double kShortFiguresFrom = 1e15;

// The money text of a value (FormatMoney) in every digit it has, without its padding
// blanks, and never "-$0.00": a negative figure that rounds to zero shows as zero. What
// Copy gives.
QString FullMoneyText(double value, const RegionalSettings& settings);
// The money layout of the settings around three significant digits and a power of ten,
// in the regional decimal separator: 1.1796e58 gives "$1.18E58", -2e20 "-$2E20".
QString ShortMoneyText(double value, const RegionalSettings& settings);
// Money as the window shows it in its sentences and tables: FullMoneyText, and
// ShortMoneyText from kShortFiguresFrom on.
QString MoneyText(double value, const RegionalSettings& settings);

// A percent figure with two decimals and the regional decimal separator: 12.89 gives "12.89";
// from kShortFiguresFrom on three significant digits and a power of ten, as money
// ("2.59E19"). No "-0.00": a figure that rounds to zero shows as zero.
QString PercentNumber(double percent, const RegionalSettings& settings);
// The same followed by " %": the fraction 0.1289 gives "12.89 %".
QString PercentText(double fraction, const RegionalSettings& settings);

// One table of figures: its column headers, what each column holds, and its rows.
enum class FigureKind {
    Money,    // a money value
    Percent,  // a rate in percent (28 means 28 %)
    Count,    // a whole number (an age)
};

struct FigureTable {
    QStringList Headers;
    std::vector<FigureKind> Kinds;
    std::vector<std::vector<double>> Rows;
};

// A cell as the window shows it, and as Copy gives it (money in every digit).
QString CellText(double value, FigureKind kind, const RegionalSettings& settings);
QString FullCellText(double value, FigureKind kind, const RegionalSettings& settings);

// The two ways spreadsheets write and read CSV: where the decimal separator is a point,
// commas between fields; where it is a comma, semicolons between fields and the decimal
// comma.
enum class CsvConvention {
    CommasAndPoint,
    SemicolonsAndComma,
};

// The convention of a region: the decimal comma's where the decimal separator is a comma,
// else the point's.
CsvConvention RegionalCsvConvention(const RegionalSettings& settings);
CsvConvention OtherCsvConvention(CsvConvention convention);

// A column's header with its unit, for a file whose cells are plain numbers: the currency
// symbol after money ("Roth IRA ($)", nothing when the symbol is empty), "(%)" after
// rates; ages are left as they are.
QString HeaderWithUnit(const QString& header, FigureKind kind, const RegionalSettings& settings);

// The table as a CSV file in UTF-8: the title as a field of its own on the first line
// (none when it is empty), the headers with their units, then plain numbers with two
// decimals (ages as whole numbers) and the convention's decimal separator, no currency
// sign, no thousands separators; lines end with CR LF. Money has the digits and rounding of
// FullMoneyText, never a negative zero. Nothing depends on the process's locale.
QByteArray CsvText(const FigureTable& table, const QString& title, CsvConvention convention,
                   const RegionalSettings& settings);

}  // namespace details
