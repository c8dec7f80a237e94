/*
 * Turns a finished analysis, its inputs and the regional settings into the English sentences,
 * table cells and titles that speak of the early-withdrawal rules and of the three ways of paying
 * a conversion's tax. Small helpers build phrases (ages, who is ahead, break-even cells, figures
 * wrapped in Unicode directional isolates) that the public functions join into whole sentences.
 * Most public functions return an empty string or a bare table when the analysis has nothing to
 * compare. Several of them index Ways directly, so they rely on it holding the three ways in
 * ConversionWay order.
 */
#include "details/text/WithdrawalText.h"

#include <cstddef>

namespace details {

namespace {

using analysis::Analysis;
using analysis::AnalysisInputs;
using analysis::BreakEvenKind;
using analysis::Contributions;
using analysis::ConversionWay;
using analysis::Leader;
using analysis::NothingToCompare;

// Plain decimal digits with no grouping or regional formatting, so an age of 45 is always "45".
QString Age(std::int32_t age)
{
    return QString::number(age);
}

// Gives a phrase meant to follow a comma after two figures, as in "…, the Roth IRA ahead".
QString AheadText(Leader leader)
{
    switch (leader) {
    case Leader::Ordinary:
        return QStringLiteral("the ordinary IRA ahead");
    case Leader::Roth:
        return QStringLiteral("the Roth IRA ahead");
    case Leader::Equal:
        // Equal falls out of the switch, so Equal and any value the switch does not list both read
        // "the two equal".
        break;
    }
    return QStringLiteral("the two equal");
}

// The break-even as a cell or a phrase: its combined rate, and the federal rate where one
// from 0 to 99.99 % reaches it.
QString CombinedCell(const analysis::BreakEven& be, const RegionalSettings& settings)
{
    // Every kind but None shows the combined rate, including the two kinds where no federal rate
    // reaches it.
    return be.Kind == BreakEvenKind::None ? QStringLiteral("none") : PercentText(be.Combined, settings);
}

// lowSide names the side that wins at every federal rate when the ordinary IRA does, highSide the
// one when the Roth IRA does. WaysShown passes "keep" and "convert", so RothAtAnyFederalRate reads
// "none (convert)".
QString FederalCell(const analysis::BreakEven& be, const QString& lowSide, const QString& highSide,
                    const RegionalSettings& settings)
{
    switch (be.Kind) {
    case BreakEvenKind::None:
        return QStringLiteral("none");
    case BreakEvenKind::Within:
        return PercentText(be.Federal, settings);
    case BreakEvenKind::RothAtAnyFederalRate:
        return QStringLiteral("none (%1)").arg(highSide);
    case BreakEvenKind::OrdinaryAtAnyFederalRate:
        return QStringLiteral("none (%1)").arg(lowSide);
    }
    return {};
}

// A figure inside a sentence, isolated from the words around it, so that it keeps its own
// order in a right-to-left paragraph.
QString SentenceMoney(double value, const RegionalSettings& settings)
{
    // U+2068 opens a first-strong isolate and U+2069 closes it, so the figure's own direction
    // comes from its first strong character and not from the words around it.
    return QChar(0x2068) + MoneyText(value, settings) + QChar(0x2069);
}

QString SentencePercent(double fraction, const RegionalSettings& settings)
{
    return QChar(0x2068) + PercentText(fraction, settings) + QChar(0x2069);
}

// What the rules take at the entered retirement age, as a clause.
QString WhatTheyTake(const Analysis& analysis, const RegionalSettings& settings, bool conversion)
{
    // Joins up to two clauses with ", and ": the ordinary IRA's additional 10 % when withdrawn
    // before the age, then one Roth clause at most. Returns an empty string when none apply, and
    // RulesText falls back to a general wording in that case.
    const analysis::RulesAt& at = analysis.RulesThen;
    const analysis::WithdrawalTaxes& taxes = analysis.TaxesThen;
    // In conversion mode the accounts are named by what happened to the balance, so that the
    // clauses match the Keep and Convert lines.
    const QString ordinary = conversion ? QStringLiteral("kept, the ordinary IRA") : QStringLiteral("the ordinary IRA");
    const QString roth = conversion ? QStringLiteral("converted, the Roth IRA") : QStringLiteral("the Roth IRA");
    QStringList parts;
    if (at.BeforeAge)
        parts << QStringLiteral("%1 pays an additional 10 % (%2)")
                     .arg(ordinary, SentenceMoney(taxes.OrdinaryAdditional, settings));
    // The three Roth branches exclude each other: taxed earnings report income and additional tax
    // together, otherwise an additional tax on the converted amount alone, otherwise an
    // unqualified Roth IRA with nothing to tax.
    if (taxes.RothEarningsTaxed)
        parts << QStringLiteral("%1's earnings are taxed (%2)")
                     .arg(roth, SentenceMoney(taxes.RothIncome + taxes.RothAdditional, settings));
    else if (taxes.RothAdditional != 0)
        parts << QStringLiteral("%1 pays %2 on the converted amount")
                     .arg(roth, SentenceMoney(taxes.RothAdditional, settings));
    else if (!at.Qualified)
        parts << QStringLiteral("%1 has no earnings to tax").arg(roth);
    return parts.join(QStringLiteral(", and "));
}

// Picks the before-59½ wording whenever BeforeAge holds; in every other case it uses the five-year
// wording. The trailing comma is there because WhatTheyTake's clause follows.
QString WhenTheyApply(const Analysis& analysis, const AnalysisInputs& inputs)
{
    const analysis::RulesAt& at = analysis.RulesThen;
    const QString retire = Age(inputs.Comparison.RetireAge);
    if (at.BeforeAge)
        return QStringLiteral("Taken out at %1, before 59\u00bd,").arg(retire);
    return QStringLiteral("Taken out at %1, less than five years after the first contribution,").arg(retire);
}

}  // namespace

QString CountRulesText()
{
    return QStringLiteral("Count the &tax on early withdrawals");
}

QString FiveYearsText()
{
    return QStringLiteral("I have had a Roth IRA for &five years");
}

QString WayChoiceText()
{
    return QStringLiteral("Pages show the tax &paid");
}

QString GainShareText()
{
    return QStringLiteral("&Gain share of a sale");
}

QString WayName(ConversionWay way)
{
    switch (way) {
    case ConversionWay::FromSavings:
        return QStringLiteral("From savings");
    case ConversionWay::FromBalance:
        return QStringLiteral("From the balance");
    case ConversionWay::BySelling:
        return QStringLiteral("By selling investments");
    }
    return {};
}

QString RulesText(const Analysis& analysis, const AnalysisInputs& inputs, const RegionalSettings& settings)
{
    // Speaks only when there is a comparison, the rules are counted and they change the figures;
    // otherwise the window gets nothing to show.
    if (analysis.Nothing != NothingToCompare::No || !analysis.Rules.Counted || !analysis.RulesChangeFigures)
        return {};
    const bool conversion = analysis.Mode == Contributions::Conversion;
    // Relies on Years having at least one row, since back() on an empty vector is undefined; the
    // last row holds the figures at the entered retirement age.
    const analysis::YearRow& last = analysis.Years.back();
    QString text = WhenTheyApply(analysis, inputs);
    const QString take = WhatTheyTake(analysis, settings, conversion);
    if (!take.isEmpty())
        text += u' ' + take + u'.';
    else
        text += QStringLiteral(" the withdrawal rules count.");
    // In conversion mode the sentence ends with only the values the panels show without the rules;
    // the year-row comparison below belongs to the contributions mode.
    if (conversion) {
        text += QStringLiteral(" Every way counts them; without them, the main window's panels show %1 for the "
                               "ordinary IRA and %2 for the Roth IRA.")
                    .arg(SentenceMoney(analysis.Results.ComparableValue, settings),
                         SentenceMoney(analysis.Results.RothComparableValue, settings));
        return text;
    }
    // Puts the last row's figures, which count the rules, next to the panels' comparable values,
    // which leave them out. Each pair ends with its own verdict, so a reader can see the leader
    // change.
    text += QStringLiteral(" With these rules the ordinary IRA comes to %1 and the Roth IRA to %2, %3; the main "
                           "window's panels leave them out: %4 and %5, %6")
                .arg(SentenceMoney(last.Ordinary, settings), SentenceMoney(last.Roth, settings),
                     AheadText(analysis.Verdict.Ahead), SentenceMoney(analysis.Results.ComparableValue, settings),
                     SentenceMoney(analysis.Results.RothComparableValue, settings),
                     AheadText(analysis.Panels.Verdict.Ahead));
    // A break-even rate is added only when it falls within the federal range; the other kinds have
    // no single rate to name.
    if (analysis.Panels.BreakEven.Kind == BreakEvenKind::Within)
        text += QStringLiteral(", break-even at a combined %1")
                    .arg(SentencePercent(analysis.Panels.BreakEven.Combined, settings));
    return text + u'.';
}

QString PanelsAheadText(const Analysis& analysis)
{
    // Says nothing when the panels give the same starting age as the figures with the rules,
    // including when neither has one. Otherwise it gives the age without the rules, or says the
    // Roth IRA never comes out ahead without them.
    if (analysis.Nothing != NothingToCompare::No || analysis.Panels.RothAheadFromAge == analysis.RothAheadFromAge)
        return {};
    if (!analysis.Panels.RothAheadFromAge)
        return QStringLiteral("Without the withdrawal rules it would not.");
    return QStringLiteral("Without the withdrawal rules it would from %1 on.")
        .arg(Age(*analysis.Panels.RothAheadFromAge));
}

QString ConversionText(const Analysis& analysis, const AnalysisInputs& inputs, const RegionalSettings& settings)
{
    if (analysis.Nothing != NothingToCompare::No)
        return {};
    return QStringLiteral("An ordinary IRA balance of %1 kept, or converted into a Roth IRA at age %2 and taxed "
                          "now, both valued at a retirement age of %3. Keep and Convert in three ways of paying the "
                          "tax now:")
        .arg(SentenceMoney(inputs.Comparison.Amount, settings), Age(inputs.Comparison.AgeNow),
             Age(inputs.Comparison.RetireAge));
}

QString WaysVerdictText(const Analysis& analysis, const RegionalSettings& settings)
{
    if (analysis.Nothing != NothingToCompare::No)
        return {};
    QStringList parts;
    // Each way adds one clause, and the clauses are joined with "; " after "With the tax paid ",
    // so a way named "From savings" reads "with the tax paid from savings …".
    for (const analysis::ConversionFigures& way : analysis.Ways) {
        const QString name = WayName(way.Way).toLower();
        if (!way.Possible) {
            parts << QStringLiteral("%1 the tax cannot be paid").arg(name);
            continue;
        }
        // Difference is Convert less Keep, so it is negative when keeping leads. For example, Keep
        // 100,000 and Convert 90,000 give -10,000, and negating it reports keeping ahead by
        // 10,000.
        switch (analysis::JudgeComparableValues(way.Keep, way.Convert).Ahead) {
        case Leader::Roth:
            parts << QStringLiteral("%1 converting comes out ahead by %2")
                         .arg(name, SentenceMoney(way.Difference, settings));
            break;
        case Leader::Ordinary:
            parts << QStringLiteral("%1 keeping comes out ahead by %2")
                         .arg(name, SentenceMoney(-way.Difference, settings));
            break;
        case Leader::Equal:
            parts << QStringLiteral("%1 the two come out equal").arg(name);
            break;
        }
    }
    QString text = QStringLiteral("With the tax paid ") + parts.join(QStringLiteral("; "));
    text += QStringLiteral(". Above a way's break-even rate at retirement converting comes out ahead, below it "
                           "keeping.");
    text[0] = text[0].toUpper();
    return text;
}

std::array<QString, 3> WayExplanations(const Analysis& analysis, const AnalysisInputs& inputs,
                                       const RegionalSettings& settings)
{
    // Assumes Ways holds exactly the three ways in ConversionWay order: [0] from savings, [1] from
    // the balance, [2] by selling.
    const analysis::ConversionFigures& savings = analysis.Ways[0];
    const analysis::ConversionFigures& balance = analysis.Ways[1];
    const analysis::ConversionFigures& selling = analysis.Ways[2];
    std::array<QString, 3> texts;
    texts[0] = QStringLiteral("From savings (the main window's comparison): the tax of %1 comes from savings outside "
                              "the IRA; kept, they stay invested in a taxable account, taxed every year. Keep is the "
                              "ordinary IRA's comparable value, Convert the Roth IRA's.")
                   .arg(SentenceMoney(savings.PaidNow, settings));
    // Ages are whole years, so 59 still counts as before 59½. The additional 10 % on the withheld
    // part is mentioned only when the rules are counted.
    const bool early = analysis.Rules.Counted && inputs.Comparison.AgeNow <= 59;
    if (!balance.Possible)
        texts[1] = QStringLiteral("From the balance: the tax withheld would be more than the balance itself.");
    else
        texts[1] = QStringLiteral("From the balance: %1 is withheld from the conversion%2, and the Roth IRA receives "
                                  "the rest; kept, the whole balance stays, with nothing beside it.")
                       .arg(SentenceMoney(balance.PaidNow, settings),
                            early ? QStringLiteral(", the tax and the additional 10 % on the part withheld, taken "
                                                   "out before 59\u00bd")
                                  : QString());
    const QString share = SentencePercent(analysis.GainShare, settings);
    // For an impossible sale, the sentence shows the combined federal and state capital gains rate
    // now, because that rate is what takes the whole of the sale's gain.
    if (!selling.Possible)
        texts[2] =
            QStringLiteral("By selling investments: with a gain share of %1 and capital gains rates now of %2, "
                           "the tax on the sale's own gain takes all of it, and no sale can pay the tax.")
                .arg(share,
                     SentencePercent(inputs.Comparison.FedCapGainsNow + inputs.Comparison.StateCapGainsNow, settings));
    else
        texts[2] = QStringLiteral("By selling investments with a gain share of %1: a sale of %2 pays the tax and the "
                                  "capital gains tax on its own gain; kept, the investments stay invested, taxed "
                                  "every year, and their gain pays the capital gains tax at retirement.")
                       .arg(share, SentenceMoney(selling.PaidNow, settings));
    return texts;
}

ShownTable WaysShown(const Analysis& analysis, const RegionalSettings& settings)
{
    ShownTable shown;
    // The column headers and row headers are filled even when there is nothing to compare, so the
    // table keeps its frame with no cells.
    for (const ConversionWay way : {ConversionWay::FromSavings, ConversionWay::FromBalance, ConversionWay::BySelling})
        shown.Columns << WayName(way);
    shown.Rows = {QStringLiteral("Keep"), QStringLiteral("Convert"), QStringLiteral("Convert less keep"),
                  QStringLiteral("Break-even combined rate"), QStringLiteral("Break-even federal rate")};
    if (analysis.Nothing != NothingToCompare::No)
        return shown;
    // Five rows, one per row header. Every way appends exactly one cell to each row, so column c
    // of every row belongs to the same way.
    shown.Cells.assign(5, QStringList());
    for (const analysis::ConversionFigures& way : analysis.Ways) {
        if (!way.Possible) {
            // An impossible way fills all five rows with "cannot pay", so the cells of the
            // following ways stay under their own columns.
            for (QStringList& row : shown.Cells)
                row << QStringLiteral("cannot pay");
            continue;
        }
        shown.Cells[0] << MoneyText(way.Keep, settings);
        shown.Cells[1] << MoneyText(way.Convert, settings);
        shown.Cells[2] << MoneyText(way.Difference, settings);
        shown.Cells[3] << CombinedCell(way.BreakEven, settings);
        shown.Cells[4] << FederalCell(way.BreakEven, QStringLiteral("keep"), QStringLiteral("convert"), settings);
    }
    return shown;
}

QString ConversionTitle(const Analysis& analysis, const AnalysisInputs& inputs, const RegionalSettings& settings)
{
    if (analysis.Nothing != NothingToCompare::No)
        return {};
    // Builds a title such as "Converting $50,000.00 at age 45, the tax paid by selling investments
    // with a gain share of 40.00 %"; the exact money text depends on the regional settings.
    QString title = QStringLiteral("Converting %1 at age %2, the tax paid %3")
                        .arg(MoneyText(inputs.Comparison.Amount, settings), Age(inputs.Comparison.AgeNow),
                             WayName(analysis.Way).toLower());
    if (analysis.Way == ConversionWay::BySelling)
        title += QStringLiteral(" with a gain share of %1").arg(PercentText(analysis.GainShare, settings));
    return title;
}

QString OrdinaryLineName(const Analysis& analysis)
{
    return analysis.Mode == Contributions::Conversion ? QStringLiteral("Keep") : QStringLiteral("Ordinary IRA");
}

QString RothLineName(const Analysis& analysis)
{
    return analysis.Mode == Contributions::Conversion ? QStringLiteral("Convert") : QStringLiteral("Roth IRA");
}

const analysis::BreakEven& PagesBreakEven(const Analysis& analysis)
{
    // Indexes Ways by the numeric value of analysis.Way, so the position of each way in Ways must
    // match its enum value. Outside conversion mode it uses the first treatment's break-even.
    return analysis.Mode == Contributions::Conversion ? analysis.Ways[static_cast<std::size_t>(analysis.Way)].BreakEven
                                                      : analysis.Treatments[0].BreakEven;
}

QString PagesRulesNote(const Analysis& analysis)
{
    // Both notes start with a space because they are appended to a sentence that is already
    // written.
    if (!analysis.Rules.Counted)
        return QStringLiteral(" The withdrawal rules are left out.");
    return QStringLiteral(" Both as taken out at your retirement age, the withdrawal rules counted.");
}

QString YearsNoteText(const Analysis& analysis, const AnalysisInputs& inputs, const RegionalSettings&)
{
    if (analysis.Nothing != NothingToCompare::No)
        return {};
    QString text = analysis.Mode == Contributions::Conversion
                       ? QStringLiteral("Keep and Convert with the tax paid %1, each as if you retired at that age.")
                             .arg(WayName(analysis.Way).toLower())
                       : QStringLiteral("Each row as if you retired at that age.");
    if (!analysis.Rules.Counted)
        return text + QStringLiteral(" The withdrawal rules are left out.");
    // Any single row touched by the rules is enough to switch to the note that explains the
    // asterisks.
    bool touched = false;
    for (const analysis::YearRow& row : analysis.Years)
        touched = touched || row.RulesTouch;
    if (!touched)
        return text + QStringLiteral(" The withdrawal rules touch no row.");
    text += QStringLiteral(" A * marks the ages the withdrawal rules touch: 59 and below, before 59½");
    // The five-year window covers the current age and the four ages after it; with AgeNow 45 the
    // note reads "up to 49, less than five years after age 45".
    if (!analysis.Rules.FiveYearsMet)
        text += QStringLiteral(", and up to %1, less than five years after age %2")
                    .arg(Age(inputs.Comparison.AgeNow + 4), Age(inputs.Comparison.AgeNow));
    return text + QStringLiteral(".");
}

void MarkRowsTheRulesTouch(ShownTable& table, const Analysis& analysis)
{
    // Row r of the table is taken to be Years[r]. The loop stops at the shorter of the two
    // lengths, so a table with fewer rows than Years is never overrun.
    for (std::size_t r = 0; r < analysis.Years.size() && r < static_cast<std::size_t>(table.Rows.size()); ++r)
        if (analysis.Years[r].RulesTouch)
            table.Rows[static_cast<qsizetype>(r)] += QStringLiteral(" *");
}

// Serves as a fragment that follows another title; the five-year wording appears only when the
// rules are counted and that condition is met.
QString RulesTitle(const Analysis& analysis)
{
    if (!analysis.Rules.Counted)
        return QStringLiteral("without the withdrawal rules");
    return analysis.Rules.FiveYearsMet ? QStringLiteral("with the withdrawal rules, a Roth IRA held five years")
                                       : QStringLiteral("with the withdrawal rules");
}

}  // namespace details
