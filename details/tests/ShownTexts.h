#pragma once
// What the details window shows for a snapshot, taken from its texts alone (no window): each
// sentence under the object name of the label that shows it, each table under its view's.
// The text suite checks these against figures worked by hand; the window suite checks that
// each label and table shows its own.

#include <map>
#include <string>

#include "details/text/DetailsText.h"
#include "details/text/WithdrawalText.h"
#include "fields/Inputs.h"

namespace fixtures {

struct ShownTexts {
    analysis::Analysis Figures;
    std::array<details::InputText, fields::kInputCount> Inputs;
    std::map<std::string, QString> Sentences;
    std::map<std::string, details::ShownTable> Tables;
};

// As the window shows it for this request (its mode, the withdrawal rules, the way of
// converting and the gain share).
inline ShownTexts TextsOf(const details::DetailsSnapshot& snapshot, const analysis::Request& request)
{
    ShownTexts shown;
    const analysis::Analysis& a = shown.Figures = analysis::Analyse(snapshot.Inputs, request);
    const analysis::AnalysisInputs& inputs = snapshot.Inputs;
    const RegionalSettings& settings = snapshot.Settings;
    shown.Inputs = details::InputTexts(snapshot);
    const QString nothing = details::NothingToCompareText(a, inputs, settings);
    const std::array<QString, 3> explanations = details::TreatmentExplanations();
    shown.Sentences = {
        {"contributions", details::ContributionsText(a, inputs, settings)},
        {"nothingToCompare", nothing},
        {"ratesNothing", nothing},
        {"yearsNothing", nothing},
        {"verdict", details::VerdictText(a, settings)},
        {"breakEven", details::BreakEvenText(a, inputs, settings)},
        {"rothAhead", details::RothAheadText(a, inputs)},
        {"lowestTreatment", details::LowestTreatmentText(a, settings)},
        {"treatmentExplanations", explanations[0] + u' ' + explanations[1] + u' ' + explanations[2]},
        {"ratesNote", details::RatesNoteText(a, inputs, settings)},
        {"yearsNote", details::YearsNoteText(a, inputs, settings)},
        {"rules", details::RulesText(a, inputs, settings)},
        {"conversionRules", details::RulesText(a, inputs, settings)},
    };
    details::ShownTable years = details::ShownFigures(details::YearsFigures(a), settings);
    details::MarkRowsTheRulesTouch(years, a);
    shown.Tables = {
        {"treatments", details::TreatmentsShown(a, settings)},
        {"ways", details::WaysShown(a, settings)},
        {"ratesTable", details::ShownFigures(details::AcrossRatesFigures(a), settings)},
        {"yearsTable", years},
    };
    if (request.Mode == analysis::Contributions::Conversion) {
        // Converting, the Summary shows the three ways instead of the treatments.
        for (const char* hidden : {"verdict", "breakEven", "rothAhead", "lowestTreatment", "treatmentExplanations"})
            shown.Sentences.erase(hidden);
        shown.Tables.erase("treatments");
        const std::array<QString, 3> ways = details::WayExplanations(a, inputs, settings);
        shown.Sentences["waysVerdict"] = details::WaysVerdictText(a, settings);
        shown.Sentences["wayExplanations"] = ways[0] + u' ' + ways[1] + u' ' + ways[2];
    } else {
        shown.Tables.erase("ways");
    }
    return shown;
}

// Without the withdrawal rules, as the panels compare.
inline ShownTexts TextsOf(const details::DetailsSnapshot& snapshot, analysis::Contributions mode)
{
    analysis::Request request;
    request.Mode = mode;
    request.Rules.Counted = false;
    return TextsOf(snapshot, request);
}

}  // namespace fixtures
