#pragma once
// What the details window says and shows, as text: its sentences, its tables as shown and
// the labels of its money axes. QtCore only, so that every wording is checked without a
// window.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "details/text/FigureText.h"
#include "analysis/Analysis.h"
#include "details/api/DetailsSnapshot.h"
#include "fields/Inputs.h"

namespace details {

// The choice at the top of the window.
QString ContributionsChoiceText(analysis::Contributions mode);

// One input of the last Compute as the window lists it: its caption and its value
// ("36.00 %", "35", "$2,000.00").
struct InputText {
    QString Caption;
    QString Value;
};
std::array<InputText, fields::kInputCount> InputTexts(const DetailsSnapshot& snapshot);

// The contributions compared, as a sentence for the Summary and as the title line of a
// copied table.
QString ContributionsText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                          const RegionalSettings& settings);
QString ContributionsTitle(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                           const RegionalSettings& settings);

// Which input leaves nothing to compare; empty when the inputs make a comparison.
QString NothingToCompareText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                             const RegionalSettings& settings);

// Which account comes out ahead, with both comparable values and the difference.
QString VerdictText(const analysis::Analysis& analysis, const RegionalSettings& settings);
// What a comparable value (and the ordinary IRA's side fund) is, said where the window
// first speaks of it.
QString ComparableValueExplanation();
QString BreakEvenText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                      const RegionalSettings& settings);
// From which retirement age the Roth IRA comes out ahead.
QString RothAheadText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs);
// Which way of investing the saving comes out lowest, and why in general.
QString LowestTreatmentText(const analysis::Analysis& analysis, const RegionalSettings& settings);
// A sentence as a label shows it: a number keeps its per cent sign on its line ("12.89 %"
// never breaks before the sign).
QString KeepNumbersWithUnits(QString sentence);

// The three ways of investing the saving, one sentence each, in SideFund order.
std::array<QString, 3> TreatmentExplanations();

// The sentence above the rates chart, and the charts' descriptions for a screen reader.
QString RatesNoteText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                      const RegionalSettings& settings);
QString RatesChartDescription(const analysis::Analysis& analysis, const RegionalSettings& settings);
QString YearsChartDescription(const analysis::Analysis& analysis, const RegionalSettings& settings);

// The figures of the two pages' tables (what Copy and Save as CSV… give).
FigureTable AcrossRatesFigures(const analysis::Analysis& analysis);
FigureTable YearsFigures(const analysis::Analysis& analysis);

// A table as shown: each row under its header (the rate, the age, the figure's name).
struct ShownTable {
    QString Corner;  // the header over the row headers
    QStringList Columns;
    QStringList ColumnNotes;  // what a column's name means, where it needs saying (by column; may be shorter)
    QStringList Rows;
    std::vector<QStringList> Cells;  // Cells[row][column]
    // The same cells as Copy gives them: money in every digit (FullCellText).
    std::vector<QStringList> FullCells;
};
// The suggested name of a table's file: its own name and the contributions it compares,
// so that saving one choice does not overwrite the other's.
QString CsvFileName(const QString& table, analysis::Contributions mode);

// The figures with their first column as the row headers.
ShownTable ShownFigures(const FigureTable& figures, const RegionalSettings& settings);
ShownTable TreatmentsShown(const analysis::Analysis& analysis, const RegionalSettings& settings);

// The rows (all when rows is empty) as a spreadsheet takes them from the clipboard: the
// title on a line of its own when there is one, the header row, then a line per row of the
// full cells, separated by tabs, every line ended by a line feed.
QString TabSeparated(const ShownTable& table, const std::vector<int>& rows, const QString& title);

// A long header broken into two lines near its middle, for narrow columns ("Tax saving
// invested" becomes "Tax saving" over "invested"); one of up to 14 characters stays whole.
QString TwoLineHeader(const QString& header);

// Ticks for a money axis: steps of 1, 2, 2.5 or 5 times a power of ten covering low .. high,
// at most maxTicks of them (at least two).
std::vector<double> MoneyTicks(double low, double high, int maxTicks);
// A money tick's label: whole units, no cents ("$200,000"); from 10^15 on in the short
// form of ShortMoneyText ("$2E58").
QString AxisMoneyText(double value, const RegionalSettings& settings);

}  // namespace details
