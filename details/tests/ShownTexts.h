#pragma once
// What the details window shows for a snapshot, taken from its texts alone (no window): each
// sentence under the object name of the label that shows it, each table under its view's.
// The text suite checks these against figures worked by hand; the window suite checks that
// each label and table shows its own.

#include <map>
#include <string>

#include "details/text/DetailsText.h"
#include "fields/Inputs.h"

namespace fixtures {

struct ShownTexts {
    analysis::Analysis Figures;
    std::array<details::InputText, fields::kInputCount> Inputs;
    std::map<std::string, QString> Sentences;
    std::map<std::string, details::ShownTable> Tables;
};

inline ShownTexts TextsOf(const details::DetailsSnapshot& snapshot, analysis::Contributions mode)
{
    ShownTexts shown;
    const analysis::Analysis& a = shown.Figures = analysis::Analyse(snapshot.Inputs, mode);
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
    };
    shown.Tables = {
        {"treatments", details::TreatmentsShown(a, settings)},
        {"ratesTable", details::ShownFigures(details::AcrossRatesFigures(a), settings)},
        {"yearsTable", details::ShownFigures(details::YearsFigures(a), settings)},
    };
    return shown;
}

}  // namespace fixtures
