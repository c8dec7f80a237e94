#pragma once
// The texts of the details window's figures: money in the regional money format, rates in
// percent with the regional decimal separator, and the two plain forms of a table (as shown,
// tab-separated, for the clipboard; plain numbers with a point, for a CSV file).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "money/RegionalSettings.h"

namespace details {

// The money text of a value (FormatMoney), without its padding blanks.
QString MoneyText(double value, const RegionalSettings& settings);

// A percent figure with two decimals and the regional decimal separator: 12.89 gives "12.89".
// No "-0.00": a figure that rounds to zero shows as zero.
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

// A cell as the window shows it.
QString CellText(double value, FigureKind kind, const RegionalSettings& settings);

// The table as shown, a header row and then one line per row, cells separated by tabs and
// lines ended by a line feed: pasted into a spreadsheet it lands in cells.
QString TabSeparatedText(const FigureTable& table, const RegionalSettings& settings);

// The table as a CSV file in UTF-8: a header row, then plain numbers with a point and two
// decimals (ages as whole numbers), no currency sign, no thousands separators; lines end
// with CR LF.
QByteArray CsvText(const FigureTable& table);

}  // namespace details
