/*
 * Turns an analysis, with the inputs and regional settings it came from, into the details window's
 * sentences, titles, chart descriptions and tables. Sentences wrap each money or per cent figure
 * in directional isolates through Isolated; titles, chart descriptions and axis labels use the
 * bare texts. Tables are built in two steps: AcrossRatesFigures and YearsFigures collect raw
 * doubles with one kind per column, and ShownFigures formats them into a ShownTable holding both
 * short and full cell texts. TreatmentsShown fills a ShownTable directly, and TabSeparated writes
 * any ShownTable's full cells out for copying. Conversion and withdrawal-rule wording is handed to
 * the WithdrawalText functions.
 */
#include "details/text/DetailsText.h"

#include <algorithm>
#include <cmath>

#include "details/text/WithdrawalText.h"
#include "fields/Inputs.h"

namespace details {

namespace {

using analysis::Analysis;
using analysis::AnalysisInputs;
using analysis::BreakEvenKind;
using analysis::Contributions;
using analysis::Leader;
using analysis::NothingToCompare;
using analysis::SideFund;

// Column names for TreatmentsShown. Its rows receive one cell per entry of analysis.Treatments, in
// that order, so these names line up only while the two orders agree. TreatmentExplanations
// follows the same order.
constexpr const char* kTreatmentNames[3] = {"Taxed every year", "Gains deferred", "Saving spent"};

// Any leader other than Roth reads "ordinary IRA", Equal included. VerdictText returns for Equal
// before it calls this.
QString LeaderName(Leader leader)
{
    return leader == Leader::Roth ? QStringLiteral("Roth IRA") : QStringLiteral("ordinary IRA");
}

// Ages are written as plain numbers, without the regional group separator.
QString Age(std::int32_t age)
{
    return QString::number(age);
}

// A figure inside a sentence, isolated from the words around it: in a right-to-left
// paragraph (or beside a currency sign in a right-to-left script) a money text or a per
// cent keeps its own order instead of being reordered with its neighbours.
QString Isolated(const QString& figure)
{
    return QChar(0x2068) + figure + QChar(0x2069);
}

// The money text as a sentence shows it: isolated from the words around it, so it keeps its own
// order in right-to-left text.
QString SentenceMoney(double value, const RegionalSettings& settings)
{
    return Isolated(MoneyText(value, settings));
}

// The per cent text as a sentence shows it, isolated in the same way as SentenceMoney.
QString SentencePercent(double fraction, const RegionalSettings& settings)
{
    return Isolated(PercentText(fraction, settings));
}

// A field's number as typed, but "-0.00" as "0.00": a zero has no sign.
QString WithoutNegativeZero(const QString& number, const RegionalSettings& settings)
{
    // Texts without a leading minus, or without any zero, are returned unchanged. For example,
    // "-0.00" with "." as the point leaves "0.00" after the minus, which holds only zeros and
    // points, so it becomes "0.00". In "-0.50" the 5 keeps the sign.
    if (!number.startsWith(u'-') || !number.contains(u'0'))
        return number;
    const QChar point(char16_t(settings.DecimalSep));
    for (const QChar c : QStringView(number).mid(1))
        if (c != u'0' && c != point)
            return number;
    return number.mid(1);
}

}  // namespace

// The ampersand marks the letter Qt underlines as the keyboard shortcut. A value outside the three
// modes gives an empty text.
QString ContributionsChoiceText(analysis::Contributions mode)
{
    switch (mode) {
    case Contributions::Once:
        return QStringLiteral("&One contribution");
    case Contributions::EveryYear:
        return QStringLiteral("The same amount &every year");
    case Contributions::Conversion:
        return QStringLiteral("Converting a &balance");
    }
    return {};
}

// One caption and value per input, stored at the input's index. Rates keep the field text as
// typed, trimmed, with " %" added. Ages stay as typed. The amount is rewritten from the parsed
// amount in the regional money format, not taken from its field text.
std::array<InputText, fields::kInputCount> InputTexts(const DetailsSnapshot& snapshot)
{
    std::array<InputText, fields::kInputCount> texts;
    for (const fields::Input input : fields::kAllInputs) {
        InputText& text = texts[fields::Index(input)];
        text.Caption = QString::fromLatin1(fields::Name(input));
        const QString field = QString::fromStdU32String(snapshot.FieldTexts[fields::Index(input)]).trimmed();
        switch (fields::KindOf(input)) {
        case fields::Kind::Rate:
            text.Value = WithoutNegativeZero(field, snapshot.Settings) + QStringLiteral(" %");
            break;
        case fields::Kind::Age:
            text.Value = field;
            break;
        case fields::Kind::Amount:
            text.Value = MoneyText(snapshot.Inputs.Comparison.Amount, snapshot.Settings);
            break;
        }
    }
    return texts;
}

// Empty when there are no contribution ages, and the conversion mode has its own sentence. Every
// year with a single age gets its own wording, so the sentence never reads "ages 50 to 50 (1
// contributions)".
QString ContributionsText(const Analysis& analysis, const AnalysisInputs& inputs, const RegionalSettings& settings)
{
    const std::vector<std::int32_t>& ages = analysis.ContributionAges;
    if (ages.empty())
        return {};
    if (analysis.Mode == Contributions::Conversion)
        return ConversionText(analysis, inputs, settings);
    const QString amount = SentenceMoney(inputs.Comparison.Amount, settings);
    const QString retire = Age(inputs.Comparison.RetireAge);
    if (analysis.Mode == Contributions::Once)
        return QStringLiteral("One contribution of %1 at age %2, both accounts valued at a retirement age of %3.")
            .arg(amount, Age(ages.front()), retire);
    if (ages.size() == 1)
        return QStringLiteral("%1 paid in once a year, at age %2 only, both accounts valued at a retirement age of %3.")
            .arg(amount, Age(ages.front()), retire);
    return QStringLiteral("%1 paid in every year at ages %2 to %3 (%4 contributions), both accounts valued at a "
                          "retirement age of %5; contribution limits and raises are left out.")
        .arg(amount, Age(ages.front()), Age(ages.back()), QString::number(ages.size()), retire);
}

// The title names the mode, then RulesTitle after a comma. Amounts here are not isolated, unlike
// in the sentences, and the title is empty when there are no contribution ages.
QString ContributionsTitle(const Analysis& analysis, const AnalysisInputs& inputs, const RegionalSettings& settings)
{
    const QString amount = MoneyText(inputs.Comparison.Amount, settings);
    const std::vector<std::int32_t>& ages = analysis.ContributionAges;
    if (ages.empty())
        return {};
    QString title;
    if (analysis.Mode == Contributions::Conversion)
        title = ConversionTitle(analysis, inputs, settings);
    else if (analysis.Mode == Contributions::Once)
        title = QStringLiteral("One contribution of %1 at age %2").arg(amount, Age(ages.front()));
    else
        title = QStringLiteral("%1 every year at ages %2 to %3").arg(amount, Age(ages.front()), Age(ages.back()));
    return title + QStringLiteral(", ") + RulesTitle(analysis);
}

// One sentence per reason the analysis gives for having nothing to compare. When there is
// something to compare, or the value is out of range, the text is empty.
QString NothingToCompareText(const Analysis& analysis, const AnalysisInputs& inputs, const RegionalSettings& settings)
{
    switch (analysis.Nothing) {
    case NothingToCompare::No:
        return {};
    case NothingToCompare::RetirementNotAfterNow:
        return QStringLiteral("There is nothing to compare: the retirement age (%1) is not after the age now (%2), so "
                              "the money has no year to grow in either account.")
            .arg(Age(inputs.Comparison.RetireAge), Age(inputs.Comparison.AgeNow));
    case NothingToCompare::AmountNotPositive:
        return QStringLiteral("There is nothing to compare: with an amount of %1, zero or less, nothing is paid into "
                              "either account.")
            .arg(SentenceMoney(inputs.Comparison.Amount, settings));
    }
    return {};
}

QString VerdictText(const Analysis& analysis, const RegionalSettings& settings)
{
    const analysis::Verdict& verdict = analysis.Verdict;
    // Equal names a single value, since both are the same. It takes the last year row when there
    // is one, which holds the value under the rules, and otherwise the results.
    if (verdict.Ahead == Leader::Equal)
        return QStringLiteral("The two accounts come out equal: both comparable values are %1.")
            .arg(SentenceMoney(
                analysis.Years.empty() ? analysis.Results.RothComparableValue : analysis.Years.back().Roth, settings));
    // Winner and other are chosen from the leader, and each side's value is taken from the same
    // source, so the named account and its figure always agree.
    const bool roth = verdict.Ahead == Leader::Roth;
    const QString winner = LeaderName(verdict.Ahead);
    const QString other = LeaderName(roth ? Leader::Ordinary : Leader::Roth);
    // The values the verdict compares: at retirement, under the withdrawal rules where counted.
    const double rothValue = analysis.Years.empty() ? analysis.Results.RothComparableValue : analysis.Years.back().Roth;
    const double ordinaryValue =
        analysis.Years.empty() ? analysis.Results.ComparableValue : analysis.Years.back().Ordinary;
    // The difference, followed by its share of the smaller value in parentheses only where the
    // analysis gives a fraction. For example: "$1,591.00 (9.26 %)".
    QString by = SentenceMoney(verdict.Difference, settings);
    if (verdict.HasFraction)
        by += QStringLiteral(" (%1)").arg(SentencePercent(verdict.FractionOfSmaller, settings));
    return QStringLiteral("The %1 comes out ahead: its comparable value, %2, is %3 more than the %4's, %5.")
        .arg(winner, SentenceMoney(roth ? rothValue : ordinaryValue, settings), by, other,
             SentenceMoney(roth ? ordinaryValue : rothValue, settings));
}

QString ComparableValueExplanation()
{
    return QStringLiteral("An account's comparable value is what it leaves you at retirement once every tax is paid: "
                          "the Roth IRA's is its total, the ordinary IRA's its cash value (its total less the tax on "
                          "it) plus its side fund, the tax that the contribution saves you now, invested beside it.");
}

QString BreakEvenText(const Analysis& analysis, const AnalysisInputs& inputs, const RegionalSettings& settings)
{
    // Uses the first treatment's break-even, the one kTreatmentNames names first, taxed every
    // year. RatesNoteText and RatesChartDescription instead use PagesBreakEven.
    const analysis::BreakEven& be = analysis.Treatments[0].BreakEven;
    const QString state = SentencePercent(inputs.Comparison.StateIncomeRet, settings);
    const QString entered = SentencePercent(inputs.Comparison.FedIncomeRet, settings);
    // The federal rates at retirement the field takes, from a rate of nothing up.
    const QString fedRange =
        QStringLiteral("%1 to %2")
            .arg(SentencePercent(0, settings),
                 SentencePercent(static_cast<double>(fields::Limits(fields::Input::FedIncomeRet).Highest / 100),
                                 settings));
    // The three kinds that have no federal rate in range return their own sentence. Within falls
    // through to the general sentence below.
    switch (be.Kind) {
    case BreakEvenKind::None:
        return QStringLiteral(
            "There is no break-even rate: with an amount of zero or less the IRA's total is not positive, and no "
            "tax rate at retirement brings the two accounts level.");
    case BreakEvenKind::RothAtAnyFederalRate:
        return QStringLiteral(
                   "No federal rate from %1 brings the two level: the Roth IRA comes out ahead at any federal rate at "
                   "retirement. They would be level at a combined rate of %2, which the state rate at retirement you "
                   "entered (%3) already exceeds.")
            .arg(fedRange, SentencePercent(be.Combined, settings), state);
    case BreakEvenKind::OrdinaryAtAnyFederalRate:
        return QStringLiteral(
                   "No federal rate from %1 brings the two level: the ordinary IRA comes out ahead at any federal rate "
                   "at retirement. They would be level at a combined rate of %2, a federal rate of %3 at the state "
                   "rate "
                   "at retirement you entered (%4).")
            .arg(fedRange, SentencePercent(be.Combined, settings), SentencePercent(be.Federal, settings), state);
    case BreakEvenKind::Within:
        break;
    }
    QString text =
        QStringLiteral("The two accounts come out equal at a combined income tax rate at retirement of %1. With the "
                       "state rate at retirement you entered (%2), that is a federal rate of %3. ")
            .arg(SentencePercent(be.Combined, settings), state, SentencePercent(be.Federal, settings));
    // The gap is compared as it will be shown. A gap that rounds to the displayed zero says the
    // entered rate is the break-even, rather than "0.00 percentage points above it". A positive
    // gap means the entered rate is above.
    const QString points = PercentNumber(std::fabs(be.FederalGap) * 100.0, settings);
    if (points == PercentNumber(0.0, settings))
        text += QStringLiteral("Your federal rate at retirement, %1, is that rate.").arg(entered);
    else
        text +=
            QStringLiteral("Your federal rate at retirement, %1, lies %2 percentage points %3 it.")
                .arg(entered, Isolated(points), be.FederalGap > 0 ? QStringLiteral("above") : QStringLiteral("below"));
    text += QStringLiteral(" Above the break-even the Roth IRA comes out ahead, below it the ordinary IRA.");
    return text;
}

QString RothAheadText(const Analysis& analysis, const AnalysisInputs& inputs)
{
    // No sentence when there is nothing to compare. In both branches the panels' sentence is added
    // after a space only when it is not empty.
    if (analysis.Nothing != NothingToCompare::No)
        return {};
    const QString retire = Age(inputs.Comparison.RetireAge);
    // With no age from which the Roth IRA leads, the sentence says it does not lead at the entered
    // age.
    if (!analysis.RothAheadFromAge) {
        const QString text =
            QStringLiteral("At the retirement age you entered (%1) the Roth IRA does not come out ahead.").arg(retire);
        const QString panels = PanelsAheadText(analysis);
        return panels.isEmpty() ? text : text + u' ' + panels;
    }
    QString text = QStringLiteral("The Roth IRA comes out ahead from a retirement age of %1 on, at every age up to "
                                  "the %2 you entered.")
                       .arg(Age(*analysis.RothAheadFromAge), retire);
    const QString panels = PanelsAheadText(analysis);
    return panels.isEmpty() ? text : text + u' ' + panels;
}

QString LowestTreatmentText(const Analysis& analysis, const RegionalSettings& settings)
{
    // No sentence when there is nothing to compare. Treatments are picked by their SideFund value,
    // not by position.
    if (analysis.Nothing != NothingToCompare::No)
        return {};
    // Which of the two invested treatments comes out lower is read from the figures: neither
    // is the harsher for every input.
    const analysis::Treatment& taxed = analysis.Treatments[static_cast<std::size_t>(SideFund::TaxedEveryYear)];
    const analysis::Treatment& deferred = analysis.Treatments[static_cast<std::size_t>(SideFund::GainsDeferred)];
    const analysis::Treatment& spent = analysis.Treatments[static_cast<std::size_t>(SideFund::SavingSpent)];
    const QString taxedText = SentenceMoney(taxed.OrdinaryComparable, settings);
    const QString deferredText = SentenceMoney(deferred.OrdinaryComparable, settings);
    QString text;
    // Reuses the verdict's judge, with taxed in the first place and deferred in the second, so
    // "equal" here means what it means in the verdict. The leader then names which of the two
    // placed values is higher.
    switch (analysis::JudgeComparableValues(taxed.OrdinaryComparable, deferred.OrdinaryComparable).Ahead) {
    case Leader::Roth:  // the second, gains deferred, is the higher
        text = QStringLiteral("With these inputs the ordinary IRA comes out lower with the saving taxed every year "
                              "(%1) than with its gains deferred (%2).")
                   .arg(taxedText, deferredText);
        break;
    case Leader::Ordinary:
        text = QStringLiteral("With these inputs the ordinary IRA comes out lower with the saving's gains deferred "
                              "(%1) than with the saving taxed every year (%2).")
                   .arg(deferredText, taxedText);
        break;
    case Leader::Equal:
        text = QStringLiteral("With these inputs the ordinary IRA comes out the same with the saving taxed every "
                              "year as with its gains deferred (%1).")
                   .arg(taxedText);
        break;
    }
    return text
           + QStringLiteral(" Taxing every year is usually harsher when prices rise and the gains rates stay as they "
                            "are, since the tax paid each year no longer earns; with a falling return, or gains rates "
                            "at retirement above today's, deferring can come out lower. With the saving spent the "
                            "ordinary IRA is worth its cash value alone (%1).")
                 .arg(SentenceMoney(spent.OrdinaryComparable, settings));
}

QString KeepNumbersWithUnits(QString sentence)
{
    return sentence.replace(QStringLiteral(" %"), QStringLiteral("\u00a0%"));
}

std::array<QString, 3> TreatmentExplanations()
{
    // Same order as kTreatmentNames, so the i-th explanation describes the i-th column of
    // TreatmentsShown.
    return {
        QStringLiteral("Taxed every year (the main window's figures): the saving is invested in a taxable account "
                       "whose capital gains and dividends pay tax every year at today's rates."),
        QStringLiteral("Gains deferred: the dividends pay tax each year, the capital gains only once, at retirement, "
                       "at the capital gains rates at retirement."),
        QStringLiteral("Saving spent: the saving is not invested and the ordinary IRA is worth its cash value alone, "
                       "which understates it."),
    };
}

QString RatesNoteText(const Analysis& analysis, const AnalysisInputs& inputs, const RegionalSettings& settings)
{
    // The chart runs from 0 to kAcrossRatesMaxPercent on the federal axis, with the entered state
    // rate held fixed. In the conversion mode this first sentence is replaced entirely by one
    // naming the chosen way.
    QString text = QStringLiteral("Both comparable values for a federal income tax rate at retirement from %1 to "
                                  "%2, the state rate at retirement staying at %3; the side fund taxed every year.")
                       .arg(Isolated(QStringLiteral("0 %")),
                            Isolated(QStringLiteral("%1 %").arg(analysis::kAcrossRatesMaxPercent)),
                            SentencePercent(inputs.Comparison.StateIncomeRet, settings));
    if (analysis.Mode == Contributions::Conversion)
        text = QStringLiteral("Keep and Convert with the tax paid %1, for a federal income tax rate at retirement "
                              "from %2 to %3, the state rate at retirement staying at %4.")
                   .arg(WayName(analysis.Way).toLower(), Isolated(QStringLiteral("0 %")),
                        Isolated(QStringLiteral("%1 %").arg(analysis::kAcrossRatesMaxPercent)),
                        SentencePercent(inputs.Comparison.StateIncomeRet, settings));
    // The notes follow in a fixed order: the withdrawal rules, the contribution count in the
    // every-year mode, a break-even beyond the chart, and an entered rate beyond the chart.
    text += PagesRulesNote(analysis);
    if (analysis.Mode == Contributions::EveryYear && !analysis.ContributionAges.empty())
        text += QStringLiteral(" Sums over the %1 contributions.").arg(analysis.ContributionAges.size());
    // The chart's top as a fraction, to compare with rates, which are fractions. With a top of 50
    // it is 0.5, so an entered 0.6, or any negative rate, gets the note.
    const double top = analysis::kAcrossRatesMaxPercent / 100.0;
    const analysis::BreakEven& be = PagesBreakEven(analysis);
    if (be.Kind == BreakEvenKind::Within && be.Federal > top)
        text += QStringLiteral(" The break-even federal rate (%1) lies beyond the chart's %2.")
                    .arg(SentencePercent(be.Federal, settings),
                         Isolated(QStringLiteral("%1 %").arg(analysis::kAcrossRatesMaxPercent)));
    if (inputs.Comparison.FedIncomeRet > top || inputs.Comparison.FedIncomeRet < 0)
        text += QStringLiteral(" Your federal rate at retirement (%1) lies beyond the chart.")
                    .arg(SentencePercent(inputs.Comparison.FedIncomeRet, settings));
    return text;
}

QString RatesChartDescription(const Analysis& analysis, const RegionalSettings& settings)
{
    // Empty when there are no rate points. The break-even is the pages' own, so that it matches
    // RatesNoteText.
    if (analysis.AcrossRates.empty())
        return {};
    const analysis::BreakEven& be = PagesBreakEven(analysis);
    QString text = be.Kind == BreakEvenKind::Within
                       ? QStringLiteral("The two lines cross at the break-even federal rate of %1. ")
                             .arg(PercentText(be.Federal, settings))
                       : QStringLiteral("The two lines do not cross at any federal rate at retirement. ");
    const analysis::RatePoint& a = analysis.AcrossRates.front();
    const analysis::RatePoint& b = analysis.AcrossRates.back();
    // The shorter wording with a flat Roth line is used only outside conversion, and only where
    // the first and last Roth values are exactly equal.
    if (analysis.Mode == Contributions::Conversion || a.Roth != b.Roth)
        text += QStringLiteral("%1 goes from %2 at 0 % to %3 at %4 %, %5 from %6 to %7. The table below holds the same "
                               "figures.")
                    .arg(OrdinaryLineName(analysis), MoneyText(a.Ordinary, settings), MoneyText(b.Ordinary, settings),
                         QString::number(analysis::kAcrossRatesMaxPercent), RothLineName(analysis),
                         MoneyText(a.Roth, settings), MoneyText(b.Roth, settings));
    else
        text += QStringLiteral("The ordinary IRA goes from %1 at 0 % to %2 at %3 %; the Roth IRA stays at %4. The "
                               "table below holds the same figures.")
                    .arg(MoneyText(a.Ordinary, settings), MoneyText(b.Ordinary, settings),
                         QString::number(analysis::kAcrossRatesMaxPercent), MoneyText(a.Roth, settings));
    return text;
}

QString YearsChartDescription(const Analysis& analysis, const RegionalSettings& settings)
{
    // Empty without year rows. The text compares only the first and last rows, so a line that dips
    // in between still reads "grows" if it ends higher.
    if (analysis.Years.empty())
        return {};
    const analysis::YearRow& first = analysis.Years.front();
    const analysis::YearRow& last = analysis.Years.back();
    // Each line's way as its values go, up or down (a negative return shrinks both).
    const auto way = [](double from, double to) {
        return to < from ? QStringLiteral("falls") : to > from ? QStringLiteral("grows") : QStringLiteral("stays");
    };
    QString text =
        analysis.Mode == Contributions::Conversion
            ? QStringLiteral("From age %1 to %2 keeping %3 from %4 to %5 and converting %6 from %7 to %8.")
            : QStringLiteral("From age %1 to %2 the ordinary IRA's comparable value %3 from %4 to %5 and the Roth "
                             "IRA's %6 from %7 to %8.");
    // Both templates take their eight arguments in the same order: ages, then the ordinary line's
    // way and values, then the Roth line's.
    text = text.arg(Age(first.Age), Age(last.Age), way(first.Ordinary, last.Ordinary),
                    MoneyText(first.Ordinary, settings), MoneyText(last.Ordinary, settings), way(first.Roth, last.Roth),
                    MoneyText(first.Roth, settings), MoneyText(last.Roth, settings));
    if (analysis.RothAheadFromAge)
        text += analysis.Mode == Contributions::Conversion
                    ? QStringLiteral(" Converting leads from age %1 on.").arg(Age(*analysis.RothAheadFromAge))
                    : QStringLiteral(" The Roth IRA leads from age %1 on.").arg(Age(*analysis.RothAheadFromAge));
    return text + QStringLiteral(" The table below holds the same figures.");
}

FigureTable AcrossRatesFigures(const Analysis& analysis)
{
    // One row per rate point, holding the federal rate and each line's value, in the order the
    // analysis holds them.
    FigureTable table;
    table.Headers = {QStringLiteral("Federal rate at retirement"), OrdinaryLineName(analysis), RothLineName(analysis)};
    table.Kinds = {FigureKind::Percent, FigureKind::Money, FigureKind::Money};
    for (const analysis::RatePoint& point : analysis.AcrossRates)
        table.Rows.push_back({point.FederalRetPercent, point.Ordinary, point.Roth});
    return table;
}

FigureTable YearsFigures(const Analysis& analysis)
{
    FigureTable table;
    // The conversion mode adds a column for convert less keep; it is negative where keeping leads.
    if (analysis.Mode == Contributions::Conversion) {
        table.Headers = {QStringLiteral("Age"), QStringLiteral("Keep"), QStringLiteral("Convert"),
                         QStringLiteral("Convert less keep")};
        table.Kinds = {FigureKind::Count, FigureKind::Money, FigureKind::Money, FigureKind::Money};
        for (const analysis::YearRow& year : analysis.Years)
            table.Rows.push_back({static_cast<double>(year.Age), year.Ordinary, year.Roth, year.Roth - year.Ordinary});
        return table;
    }
    // Both accounts take in the same amount and earn the same returns, so their totals are
    // one figure.
    if (analysis.Rules.Counted) {
        // Under the rules, the tax on the ordinary IRA holds its additional tax, and the Roth
        // IRA is what it is worth taken out (its total where the rules take nothing).
        table.Headers = {QStringLiteral("Age"),
                         QStringLiteral("Total in either account"),
                         QStringLiteral("Tax on it"),
                         QStringLiteral("Tax saving invested"),
                         QStringLiteral("Ordinary IRA comparable value"),
                         QStringLiteral("Roth IRA comparable value")};
        table.Kinds = {FigureKind::Count, FigureKind::Money, FigureKind::Money,
                       FigureKind::Money, FigureKind::Money, FigureKind::Money};
        for (const analysis::YearRow& year : analysis.Years)
            table.Rows.push_back({static_cast<double>(year.Age), year.IraTotal, year.Tax + year.AdditionalTax,
                                  year.SideFund, year.Ordinary, year.Roth});
        return table;
    }
    // Untaxed, the Roth IRA's total is its comparable value.
    table.Headers = {QStringLiteral("Age"), QStringLiteral("Total in either account"), QStringLiteral("Tax on it"),
                     QStringLiteral("Tax saving invested"), QStringLiteral("Ordinary IRA comparable value")};
    table.Kinds = {FigureKind::Count, FigureKind::Money, FigureKind::Money, FigureKind::Money, FigureKind::Money};
    for (const analysis::YearRow& year : analysis.Years)
        table.Rows.push_back(
            {static_cast<double>(year.Age), year.IraTotal, year.Tax, year.SideFund, year.OrdinaryComparable});
    return table;
}

QString CsvFileName(const QString& table, analysis::Contributions mode)
{
    // Every mode other than Once, conversion included, gets the every-year name.
    return table
           + (mode == Contributions::Once ? QStringLiteral("-one-contribution.csv")
                                          : QStringLiteral("-every-year.csv"));
}

namespace {

// What the tables' less plain column names mean.
QString ColumnNote(const QString& column)
{
    // Matching is by exact header text, and a header with no note gets an empty one, so
    // ColumnNotes stays aligned one to one with Columns. Of the treatment columns, only "Saving
    // spent" has a note.
    if (column == QLatin1String("Total in either account"))
        return QStringLiteral("What the amount has grown to by that age, the same in both accounts; the Roth IRA pays "
                              "no tax on it, so this is also its comparable value.");
    if (column == QLatin1String("Tax on it"))
        return QStringLiteral("The income tax the ordinary IRA pays on its total when it is paid out at that age.");
    if (column == QLatin1String("Tax saving invested"))
        return QStringLiteral("The side fund: the tax the contribution saves now, invested and taxed every year.");
    if (column == QLatin1String("Saving spent"))
        return QStringLiteral("The tax saving spent rather than invested: the ordinary IRA is worth its cash value "
                              "alone.");
    return {};
}

}  // namespace

// The first header becomes the corner, and each row's first value, formatted with the first kind,
// becomes its row label. The remaining values become cells in both short and full texts. A table
// without headers stays empty.
ShownTable ShownFigures(const FigureTable& figures, const RegionalSettings& settings)
{
    ShownTable shown;
    if (figures.Headers.isEmpty())
        return shown;
    shown.Corner = figures.Headers.front();
    shown.Columns = figures.Headers.mid(1);
    for (const QString& column : shown.Columns)
        shown.ColumnNotes << ColumnNote(column);
    for (const std::vector<double>& row : figures.Rows) {
        shown.Rows << CellText(row.front(), figures.Kinds.front(), settings);
        QStringList cells, full;
        for (std::size_t c = 1; c < row.size(); ++c) {
            cells << CellText(row[c], figures.Kinds[c], settings);
            full << FullCellText(row[c], figures.Kinds[c], settings);
        }
        shown.Cells.push_back(cells);
        shown.FullCells.push_back(full);
    }
    return shown;
}

ShownTable TreatmentsShown(const Analysis& analysis, const RegionalSettings& settings)
{
    // Columns and row labels are set even when there is nothing to compare; the cells are then
    // left empty.
    ShownTable shown;
    for (const char* name : kTreatmentNames) {
        shown.Columns << QString::fromLatin1(name);
        shown.ColumnNotes << ColumnNote(shown.Columns.back());
    }
    shown.Rows = {QStringLiteral("Tax saving at retirement"), QStringLiteral("Ordinary IRA comparable value"),
                  QStringLiteral("Ordinary IRA less Roth IRA"), QStringLiteral("Break-even combined rate"),
                  QStringLiteral("Break-even federal rate")};
    if (analysis.Nothing != NothingToCompare::No)
        return shown;
    // Five rows: three money rows, then the combined and federal break-even rates. Each treatment
    // adds one cell to every row.
    shown.Cells.assign(5, QStringList());
    shown.FullCells.assign(5, QStringList());
    for (const analysis::Treatment& t : analysis.Treatments) {
        QString combined, federal;
        switch (t.BreakEven.Kind) {
        case BreakEvenKind::None:
            combined = federal = QStringLiteral("none");
            break;
        case BreakEvenKind::Within:
            combined = PercentText(t.BreakEven.Combined, settings);
            federal = PercentText(t.BreakEven.Federal, settings);
            break;
        case BreakEvenKind::RothAtAnyFederalRate:
            combined = PercentText(t.BreakEven.Combined, settings);
            federal = QStringLiteral("none (Roth)");
            break;
        case BreakEvenKind::OrdinaryAtAnyFederalRate:
            combined = PercentText(t.BreakEven.Combined, settings);
            federal = QStringLiteral("none (ordinary)");
            break;
        }
        const double money[3] = {t.SideFundValue, t.OrdinaryComparable, t.DifferenceToRoth};
        for (std::size_t r = 0; r < 3; ++r) {
            shown.Cells[r] << MoneyText(money[r], settings);
            shown.FullCells[r] << FullMoneyText(money[r], settings);
        }
        // Both cell lists get the same rate texts. Only the money rows differ between the short
        // and full forms.
        for (std::vector<QStringList>* cells : {&shown.Cells, &shown.FullCells}) {
            (*cells)[3] << combined;
            (*cells)[4] << federal;
        }
    }
    return shown;
}

QString TabSeparated(const ShownTable& table, const std::vector<int>& rows, const QString& title)
{
    QString text;
    if (!title.isEmpty())
        text += title + u'\n';
    // A title line when one is given, then the header line of corner and columns. After that come
    // the rows, each taken from the full cell texts.
    text += (QStringList{table.Corner} + table.Columns).join(u'\t') + u'\n';
    const auto line = [&](int r) {
        const auto row = static_cast<std::size_t>(r);
        // Row indices outside the table are skipped without a line. A row label missing from Rows
        // comes out as an empty string.
        if (r < 0 || row >= table.FullCells.size())
            return;
        text += (QStringList{table.Rows.value(r)} + table.FullCells[row]).join(u'\t') + u'\n';
    };
    // An empty row list writes every row in order. Otherwise rows are written as listed, repeats
    // included.
    if (rows.empty())
        for (int r = 0; r < static_cast<int>(table.FullCells.size()); ++r)
            line(r);
    else
        for (const int r : rows)
            line(r);
    return text;
}

QString TwoLineHeader(const QString& header)
{
    // Short headers fit their column as they are.
    if (header.size() <= 14)
        return header;
    // The space nearest the middle becomes the line break, and on a tie the earlier space wins.
    // For example, "Federal rate at retirement" has 26 characters and a middle at 13; its spaces
    // are at 7, 12 and 15, so 12 is chosen, giving "Federal rate" over "at retirement". A long
    // header without spaces stays on one line.
    const qsizetype middle = header.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < header.size(); ++i)
        if (header[i] == u' ' && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    if (best < 0)
        return header;
    QString text = header;
    text[best] = u'\n';
    return text;
}

std::vector<double> MoneyTicks(double low, double high, int maxTicks)
{
    // Never fewer than two ticks, so the step divides the range by at least one.
    maxTicks = std::max(maxTicks, 2);
    if (!std::isfinite(low) || !std::isfinite(high))
        return {0.0, 1.0};
    if (high < low)
        std::swap(low, high);
    // A flat line still gets an axis around it, wide enough to be told from zero steps.
    const double spread = std::max(1.0, std::fabs(high) * 1e-9);
    if (high - low < spread) {
        low -= spread;
        high += spread;
    }
    // For example, with low 0, high 950 and 5 ticks: raw is 237.5 and the magnitude is 100. A step
    // of 100 needs 11 ticks, and 200 needs 6 (0 to 1000). A step of 250 needs 5, giving 0, 250,
    // 500, 750 and 1000.
    const double raw = (high - low) / (maxTicks - 1);
    // Whole units at least: an axis of cents would show the same label twice.
    double magnitude = std::max(1.0, std::pow(10.0, std::floor(std::log10(raw))));
    for (;;) {
        for (const double nice : {1.0, 2.0, 2.5, 5.0}) {
            // Quarter steps only where they stay whole units.
            if (nice == 2.5 && magnitude < 10.0)
                continue;
            const double step = nice * magnitude;
            // The first tick is at or below low and the last at or above high, so the axis always
            // covers the whole range.
            const double first = std::floor(low / step);
            const double last = std::ceil(high / step);
            if (last - first + 1 <= maxTicks) {
                std::vector<double> ticks;
                for (double i = first; i <= last; i += 1.0)
                    ticks.push_back(i * step);
                return ticks;
            }
        }
        magnitude *= 10.0;
    }
}

QString AxisMoneyText(double value, const RegionalSettings& settings)
{
    // Amounts from kShortFiguresFrom up, in either sign, use the short money text.
    if (std::fabs(value) >= kShortFiguresFrom)
        return ShortMoneyText(value, settings);
    // The money text of the whole amount, less its cents.
    const QString separator = QString::fromUcs4(&settings.DecimalSep, 1);
    QString text = MoneyText(std::round(value), settings);
    // The last occurrence of the separator followed by "00" is removed, so group separators
    // earlier in the text are untouched. For example, "$1,235.00" becomes "$1,235" and
    // "($1,235.00)" becomes "($1,235)".
    const qsizetype point = text.lastIndexOf(separator + QStringLiteral("00"));
    if (point >= 0)
        text.remove(point, 3);
    return text;
}

}  // namespace details
