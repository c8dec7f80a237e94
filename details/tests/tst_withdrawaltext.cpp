// The sentences and the table of the withdrawal rules and of converting a balance, from the
// field texts of a Compute as the window reads them, without a window. Figures worked apart
// from the code (analysis/tests/WithdrawalFigures.py).
#include <QTest>

#include "SettingsFixtures.h"
#include "SnapshotFixtures.h"
#include "analysis/Analysis.h"
#include "details/text/WithdrawalText.h"

namespace {

using analysis::Contributions;
using analysis::ConversionWay;
using fields::Input;

// Pairs the snapshot with the analysis made from it, because the text functions need both: the
// analysis for the figures, and the snapshot for the parsed inputs and the regional settings.
struct Computed {
    details::DetailsSnapshot Snapshot;
    analysis::Analysis Analysis;
};

// Starts from the fixture's snapshot with United States settings, with the given field texts
// replaced, then analyses its parsed inputs for the request. An empty list of changes gives the
// fixture's default inputs.
Computed Compute(std::initializer_list<std::pair<Input, std::u32string>> changes, analysis::Request request)
{
    Computed c;
    c.Snapshot = fixtures::SnapshotWith(changes, fixtures::UnitedStates());
    c.Analysis = analysis::Analyse(c.Snapshot.Inputs, request);
    return c;
}

// The counted flag turns the withdrawal rules on and is on by default. The fiveYears flag says
// whether the five-year rule counts as met, and is off by default.
analysis::Request Requested(Contributions mode, bool counted = true, bool fiveYears = false)
{
    analysis::Request r;
    r.Mode = mode;
    r.Rules.Counted = counted;
    r.Rules.FiveYearsMet = fiveYears;
    return r;
}

// Reads each literal as UTF-8, so an expected text holding the ½ sign compares equal to the Qt
// string the code builds.
QStringList Strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// A sentence without the marks that isolate its figures (they have a test of their own).
QString Plain(QString text)
{
    // Removes every occurrence of both marks, wherever it appears, so that a contains check can
    // match a figure such as "$15,087.21" exactly as it is written in a row.
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

QString Rules(const Computed& c)
{
    // Gives the rules sentence as the window would show it for this computation, with the
    // isolating marks stripped so that plain substrings match.
    return Plain(details::RulesText(c.Analysis, c.Snapshot.Inputs, c.Snapshot.Settings));
}

}  // namespace

class TestWithdrawalText final : public QObject {
    Q_OBJECT

private slots:
    // The mode goes through an int column and is cast back in the test. Each row lists the parts
    // the rules sentence must hold, in no particular order.
    void theRulesSentenceNamesBothWindowsFigures_data()
    {
        QTest::addColumn<QString>("retire");
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("retirement 50") << "50"
                                       << "35" << int(Contributions::Once)
                                       << Strings({"before 59\u00bd", "$15,087.21", "$11,773.15",
                                                   "the ordinary IRA ahead", "$16,940.31", "$18,531.04",
                                                   "the Roth IRA ahead", "22.30 %"});
        // Age 62 with retirement at 65 leaves three years before the money comes out, so the
        // sentence must speak of less than five years.
        QTest::newRow("three years") << "65"
                                     << "62" << int(Contributions::Once)
                                     << Strings({"less than five years", "$3,236.63", "$2,775.38", "$3,121.79",
                                                 "the ordinary IRA ahead"});
        QTest::newRow("every year, retirement 50")
            << "50"
            << "35" << int(Contributions::EveryYear)
            << Strings({"$102,598.06", "$83,119.35", "$114,583.06", "$119,850.05"});
    }
    // A failure names the missing part and prints the whole sentence, so a wrong figure can be
    // seen next to the one that was produced.
    void theRulesSentenceNamesBothWindowsFigures()
    {
        QFETCH(QString, retire);
        QFETCH(QString, now);
        QFETCH(int, mode);
        QFETCH(QStringList, says);
        const Computed c = Compute({{Input::RetireAge, retire.toStdU32String()}, {Input::AgeNow, now.toStdU32String()}},
                                   Requested(static_cast<Contributions>(mode)));
        const QString text = Rules(c);
        for (const QString& part : says)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
    }

    // No sentence where the rules change nothing, or are left out.
    void noSentenceWhereTheyChangeNothing()
    {
        // The cases are the defaults in both modes, retirement at 50 with the rules not counted,
        // age 62 with the five years met, and an amount of zero. Each one must give an empty
        // sentence.
        QVERIFY(Rules(Compute({}, Requested(Contributions::Once))).isEmpty());
        QVERIFY(Rules(Compute({}, Requested(Contributions::EveryYear))).isEmpty());
        QVERIFY(Rules(Compute({{Input::RetireAge, U"50"}}, Requested(Contributions::Once, false))).isEmpty());
        QVERIFY(Rules(Compute({{Input::AgeNow, U"62"}}, Requested(Contributions::Once, true, true))).isEmpty());
        QVERIFY(Rules(Compute({{Input::Amount, U"0"}}, Requested(Contributions::Once))).isEmpty());
    }

    void thePanelsAgeIsNamedWhereTheRulesMoveIt()
    {
        // With the defaults, the analysis has the Roth IRA ahead from 60, while the panels'
        // sentence must name 42 for one contribution and 45 for every year. With the rules not
        // counted, it must be empty.
        const Computed once = Compute({}, Requested(Contributions::Once));
        QCOMPARE(*once.Analysis.RothAheadFromAge, 60);
        QVERIFY2(details::PanelsAheadText(once.Analysis).contains(QStringLiteral("from 42 on")),
                 qPrintable(details::PanelsAheadText(once.Analysis)));
        const Computed every = Compute({}, Requested(Contributions::EveryYear));
        QVERIFY(details::PanelsAheadText(every.Analysis).contains(QStringLiteral("from 45 on")));
        QVERIFY(details::PanelsAheadText(Compute({}, Requested(Contributions::Once, false)).Analysis).isEmpty());
    }

    // The three ways side by side with the default inputs.
    void theThreeWays()
    {
        // Default inputs in the conversion mode. There are three columns, one per way, and five
        // rows. The balance column's difference is negative and is shown in parentheses, and the
        // verdict then names keeping as ahead by that same amount.
        const Computed c = Compute({}, Requested(Contributions::Conversion));
        const details::ShownTable table = details::WaysShown(c.Analysis, c.Snapshot.Settings);
        QCOMPARE(table.Columns, Strings({"From savings", "From the balance", "By selling investments"}));
        QCOMPARE(table.Rows.size(), 5);
        QCOMPARE(table.Cells[0], Strings({"$140,813.98", "$118,678.87", "$143,727.25"}));
        QCOMPARE(table.Cells[1], Strings({"$171,699.75", "$98,135.95", "$171,699.75"}));
        QCOMPARE(table.Cells[2], Strings({"$30,885.77", "($20,542.92)", "$27,972.51"}));
        QCOMPARE(table.Cells[3], Strings({"12.89 %", "42.84 %", "14.59 %"}));
        QCOMPARE(table.Cells[4], Strings({"9.26 %", "40.46 %", "11.03 %"}));
        // One explanation per way, in the table's column order. The balance way must mention 59½
        // at the default ages, and the selling way must show its own figure and a 50.00 % share.
        const std::array<QString, 3> ways =
            details::WayExplanations(c.Analysis, c.Snapshot.Inputs, c.Snapshot.Settings);
        QVERIFY2(ways[0].contains(QStringLiteral("$771.20")), qPrintable(ways[0]));
        QVERIFY2(ways[1].contains(QStringLiteral("$856.89")) && ways[1].contains(QStringLiteral("59\u00bd")),
                 qPrintable(ways[1]));
        QVERIFY2(ways[2].contains(QStringLiteral("$876.36")) && ways[2].contains(QStringLiteral("50.00 %")),
                 qPrintable(ways[2]));
        const QString verdict = Plain(details::WaysVerdictText(c.Analysis, c.Snapshot.Settings));
        QVERIFY2(verdict.contains(QStringLiteral("from the balance keeping comes out ahead by $20,542.92")),
                 qPrintable(verdict));
        QVERIFY2(verdict.startsWith(QStringLiteral("With the tax paid from savings converting comes out ahead by "
                                                   "$30,885.77")),
                 qPrintable(verdict));
    }

    // A sale whose own gain's tax takes all of it cannot pay; aged 60 the withholding pays no
    // additional tax.
    void aSaleThatCannotPayAndNoAdditionalTaxFrom60()
    {
        // With the whole sale counted as gain and the gains rates set to 80 and 20, the sale
        // cannot cover its own tax.
        analysis::Request request = Requested(Contributions::Conversion);
        request.GainShare = 1.0;
        const Computed c = Compute({{Input::FedCapGainsNow, U"80"}, {Input::StateCapGainsNow, U"20"}}, request);
        const details::ShownTable table = details::WaysShown(c.Analysis, c.Snapshot.Settings);
        // The last column is the selling way, so every row of it must read "cannot pay".
        for (const QStringList& row : table.Cells)
            QCOMPARE(row.back(), QStringLiteral("cannot pay"));
        const auto ways = details::WayExplanations(c.Analysis, c.Snapshot.Inputs, c.Snapshot.Settings);
        QVERIFY2(ways[2].contains(QStringLiteral("no sale can pay the tax")), qPrintable(ways[2]));
        QVERIFY(details::WaysVerdictText(c.Analysis, c.Snapshot.Settings)
                    .contains(QStringLiteral("by selling investments the tax cannot be paid")));

        // Aged 60 and retiring at 70, the balance way's explanation carries $771.20 and does not
        // mention 59½. Its break-even combined rate, row 3 of the balance column, reads 38.56 %
        // instead of the 42.84 % seen at the default ages.
        const Computed at60 =
            Compute({{Input::AgeNow, U"60"}, {Input::RetireAge, U"70"}}, Requested(Contributions::Conversion));
        const auto later = details::WayExplanations(at60.Analysis, at60.Snapshot.Inputs, at60.Snapshot.Settings);
        QVERIFY2(later[1].contains(QStringLiteral("$771.20")) && !later[1].contains(QStringLiteral("59\u00bd")),
                 qPrintable(later[1]));
        QCOMPARE(details::WaysShown(at60.Analysis, at60.Snapshot.Settings).Cells[3][1], QStringLiteral("38.56 %"));
    }

    void convertingUnderTheRules()
    {
        // Converting at 56 and retiring at 59: the rules sentence must name the 59½ limit and
        // cover every way. Either the figure or a reference to the main window is accepted.
        const Computed c =
            Compute({{Input::RetireAge, U"59"}, {Input::AgeNow, U"56"}}, Requested(Contributions::Conversion));
        const QString text = Rules(c);
        QVERIFY2(text.contains(QStringLiteral("before 59\u00bd")) && text.contains(QStringLiteral("Every way")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("$2,924.45")) || text.contains(QStringLiteral("main window")),
                 qPrintable(text));
    }
};

QTEST_APPLESS_MAIN(TestWithdrawalText)
#include "tst_withdrawaltext.moc"
