#pragma once
// What the details window says of the rules for taking the money out and of converting a
// balance: the texts of their check boxes and choices, the Summary's sentences and the
// table of the three ways. QtCore only, so that every wording is checked without a window.

#include <QString>
#include <array>

#include "analysis/Analysis.h"
#include "details/text/DetailsText.h"

namespace details {

// The check boxes of the rules and the choices of converting, with their mnemonics.
QString CountRulesText();
QString FiveYearsText();
QString WayChoiceText();
QString GainShareText();
// A way of paying the conversion's tax, as its choice and its table column name it.
QString WayName(analysis::ConversionWay way);

// Whenever the rules change a figure: at which age and how, the values with the rules and
// the panels' without them, so that the two windows never seem to disagree. Empty when
// they change nothing or are not counted.
QString RulesText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                  const RegionalSettings& settings);
// The panels' age from which the Roth IRA leads, where the rules moved it; empty otherwise.
QString PanelsAheadText(const analysis::Analysis& analysis);

// Converting: what is compared, who comes out ahead in each way, and what each way pays now.
QString ConversionText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                       const RegionalSettings& settings);
QString WaysVerdictText(const analysis::Analysis& analysis, const RegionalSettings& settings);
std::array<QString, 3> WayExplanations(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                                       const RegionalSettings& settings);
// The three ways side by side: keep, convert, the difference and the break-even rates.
ShownTable WaysShown(const analysis::Analysis& analysis, const RegionalSettings& settings);
// The title line of a copied or saved table when converting.
QString ConversionTitle(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                        const RegionalSettings& settings);
// What the pages compare: the ordinary IRA and the Roth IRA, or keeping and converting.
QString OrdinaryLineName(const analysis::Analysis& analysis);
QString RothLineName(const analysis::Analysis& analysis);
// The break-even of what the pages compare: the side fund taxed every year's, or the way of
// converting chosen.
const analysis::BreakEven& PagesBreakEven(const analysis::Analysis& analysis);
// A sentence for the pages of figures on what the rules make of them; empty when left out.
QString PagesRulesNote(const analysis::Analysis& analysis);
// The note above the years chart: which rows the rules touch, marked in the table.
QString YearsNoteText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                      const RegionalSettings& settings);
// The rows the rules touch marked after their age ("59 *").
void MarkRowsTheRulesTouch(ShownTable& table, const analysis::Analysis& analysis);

// Whether the rules are counted, for the title line of a copied or saved table.
QString RulesTitle(const analysis::Analysis& analysis);

}  // namespace details
