// The details window's texts without a window: its sentences and tables for the default
// inputs as worked by hand, once and every year; which treatment comes out lower; a
// break-even beyond either end; regional formats; money and percent from the smallest to
// the huge, never a negative zero; the money axis' ticks. (That each label and table shows
// its text: tst_detailswindow; where the window opens: tst_placement.)

#include <QRect>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "details/text/DetailsText.h"
#include "money/Money.h"
#include "SettingsFixtures.h"
#include "ShownTexts.h"
#include "SnapshotFixtures.h"

Q_DECLARE_METATYPE(fixtures::FieldTexts)

namespace {

using fields::Input;

// The sentences with the no-break spaces that keep a number with its per cent sign read as
// plain ones (the window shows them so; KeepNumbersWithUnits has a test of its own).
// A sentence as it reads: the no-break spaces before per cent signs as plain ones, and the
// marks that isolate each figure for right-to-left text left out (both have tests of their
// own).
QString Plain(QString text)
{
    return text.replace(QChar(0x00a0), u' ').remove(QChar(0x2068)).remove(QChar(0x2069));
}

QString Sentence(const fixtures::ShownTexts& shown, const char* name)
{
    return Plain(shown.Sentences.at(name));
}

QString InputValue(const fixtures::ShownTexts& shown, std::size_t input)
{
    return Plain(shown.Inputs.at(input).Value);
}

QString Cell(const fixtures::ShownTexts& shown, const char* table, int row, int column)
{
    const details::ShownTable& t = shown.Tables.at(table);
    return row < int(t.Cells.size()) ? t.Cells[std::size_t(row)].value(column) : QStringLiteral("<no row>");
}

// The row as shown: its header, then its cells.
QStringList Row(const fixtures::ShownTexts& shown, const char* table, int row)
{
    const details::ShownTable& t = shown.Tables.at(table);
    if (row >= int(t.Cells.size()))
        return {QStringLiteral("<no row>")};
    return QStringList{t.Rows.value(row)} + t.Cells[std::size_t(row)];
}

// The United States' money text of a positive figure from 10^15 on, worked by Qt's own
// formatting: three significant digits, trailing zeros dropped, the power of ten.
QString ShortDollars(double value)
{
    const QString scientific = QString::asprintf("%.2e", value);  // "1.71e+58"
    QString mantissa = scientific.section(u'e', 0, 0);
    while (mantissa.endsWith(u'0'))
        mantissa.chop(1);
    if (mantissa.endsWith(u'.'))
        mantissa.chop(1);
    return QStringLiteral("$%1E%2").arg(mantissa).arg(scientific.section(u'e', 1).toInt());
}

QStringList Strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

fixtures::FieldTexts With(std::initializer_list<std::pair<Input, std::u32string>> changes)
{
    fixtures::FieldTexts texts = fixtures::DefaultFieldTexts();
    for (const auto& [input, text] : changes)
        texts[fields::Index(input)] = text;
    return texts;
}

}  // namespace

class DetailsTextTest : public QObject {
    Q_OBJECT

private slots:
    void defaultFigures()
    {
        const fixtures::ShownTexts shown =
            fixtures::TextsOf(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()),
                              analysis::Contributions::Once);

        QCOMPARE(InputValue(shown, 0), QStringLiteral("36.00 %"));
        QCOMPARE(InputValue(shown, 4), QStringLiteral("4.00 %"));
        QCOMPARE(InputValue(shown, 8), QStringLiteral("35"));
        QCOMPARE(InputValue(shown, 12), QStringLiteral("$2,000.00"));

        QCOMPARE(Sentence(shown, "contributions"),
                 QStringLiteral("One contribution of $2,000.00 at age 35, both accounts valued at a retirement age "
                                "of 65."));
        QCOMPARE(Sentence(shown, "verdict"),
                 QStringLiteral("The Roth IRA comes out ahead: its comparable value, $171,699.75, is $30,885.77 "
                                "(21.93 %) more than the ordinary IRA's, $140,813.98."));
        QVERIFY(details::ComparableValueExplanation().contains(QStringLiteral("plus its side fund, the tax")));
        // r* = 22,135.1145 / 171,699.7538 = 12.89 %; f* = (r* - 4 %) / 96 % = 9.26 %; 28 % lies 18.74 above.
        QCOMPARE(Sentence(shown, "breakEven"),
                 QStringLiteral("The two accounts come out equal at a combined income tax rate at retirement of "
                                "12.89 %. With the state rate at retirement you entered (4.00 %), that is a federal "
                                "rate of 9.26 %. Your federal rate at retirement, 28.00 %, lies 18.74 percentage "
                                "points above it. Above the break-even the Roth IRA comes out ahead, below it the "
                                "ordinary IRA."));
        QCOMPARE(Sentence(shown, "rothAhead"),
                 QStringLiteral("The Roth IRA comes out ahead from a retirement age of 42 on, at every age up to the "
                                "65 you entered."));
        // Of the two invested treatments, taxed every year comes out lower here (140,813.98
        // against 160,752.77); spent, the saving leaves the cash value alone.
        QVERIFY2(Sentence(shown, "lowestTreatment")
                     .startsWith(QStringLiteral("With these inputs the ordinary IRA comes out lower with the saving "
                                                "taxed every year ($140,813.98) than with its gains deferred "
                                                "($160,752.77).")),
                 qPrintable(Sentence(shown, "lowestTreatment")));
        QVERIFY2(Sentence(shown, "lowestTreatment")
                     .endsWith(QStringLiteral("ordinary IRA is worth its cash value alone ($118,678.87).")),
                 qPrintable(Sentence(shown, "lowestTreatment")));

        // The treatments side by side, each row under its name: taxed every year (the
        // panels), gains deferred, saving spent. Gains deferred: 160,752.77 - 118,678.87.
        QCOMPARE(Row(shown, "treatments", 0),
                 Strings({"Tax saving at retirement", "$22,135.11", "$42,073.90", "$0.00"}));
        QCOMPARE(Row(shown, "treatments", 1),
                 Strings({"Ordinary IRA comparable value", "$140,813.98", "$160,752.77", "$118,678.87"}));
        QCOMPARE(Cell(shown, "treatments", 2, 0), QStringLiteral("($30,885.77)"));
        QCOMPARE(Cell(shown, "treatments", 3, 0), QStringLiteral("12.89 %"));
        QCOMPARE(Cell(shown, "treatments", 4, 0), QStringLiteral("9.26 %"));
        QCOMPARE(Cell(shown, "treatments", 3, 1), QStringLiteral("24.50 %"));

        // Across rates, each row under its rate: at 0 % the ordinary IRA keeps 96 % of its
        // total plus the side fund, 164,831.7636 + 22,135.1145; at 28 % the panels' figures.
        QCOMPARE(shown.Tables.at("ratesTable").Rows.size(), 51);
        QCOMPARE(Row(shown, "ratesTable", 0), Strings({"0.00 %", "$186,966.88", "$171,699.75"}));
        QCOMPARE(Row(shown, "ratesTable", 28), Strings({"28.00 %", "$140,813.98", "$171,699.75"}));
        QCOMPARE(shown.Tables.at("ratesTable").Rows.value(50), QStringLiteral("50.00 %"));

        // Year by year under each age, 36 to 65: the first year by hand (2,000 x 1.16; its
        // tax at 28 % and 4 %; the side fund's first year); the last row equals the panels.
        QCOMPARE(shown.Tables.at("yearsTable").Rows.size(), 30);
        QCOMPARE(Row(shown, "yearsTable", 0), Strings({"36", "$2,320.00", "$716.42", "$862.51", "$2,466.09"}));
        QCOMPARE(Row(shown, "yearsTable", 29),
                 Strings({"65", "$171,699.75", "$53,020.88", "$22,135.11", "$140,813.98"}));
        // One total for both accounts (the same amount, the same returns), named so; the
        // corner names the rows.
        QCOMPARE(shown.Tables.at("yearsTable").Corner, QStringLiteral("Age"));
        QCOMPARE(shown.Tables.at("yearsTable").Columns.value(0), QStringLiteral("Total in either account"));
        QCOMPARE(shown.Tables.at("ratesTable").Corner, QStringLiteral("Federal rate at retirement"));
    }

    void everyYearFigures()
    {
        // Contributions of $2,000 at ages 35 to 64, each its own comparison up to 65.
        const fixtures::ShownTexts shown =
            fixtures::TextsOf(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()),
                              analysis::Contributions::EveryYear);

        QCOMPARE(Sentence(shown, "contributions"),
                 QStringLiteral("$2,000.00 paid in every year at ages 35 to 64 (30 contributions), both accounts "
                                "valued at a retirement age of 65; contribution limits and raises are left out."));
        QCOMPARE(Sentence(shown, "verdict"),
                 QStringLiteral("The Roth IRA comes out ahead: its comparable value, $1,230,323.22, is $178,121.43 "
                                "(16.93 %) more than the ordinary IRA's, $1,052,201.79."));
        QVERIFY2(Sentence(shown, "breakEven")
                     .startsWith(QStringLiteral("The two accounts come out equal at a combined income tax rate at "
                                                "retirement of 16.40 %. With the state rate at retirement you entered "
                                                "(4.00 %), that is a federal rate of 12.92 %.")),
                 qPrintable(Sentence(shown, "breakEven")));
        QCOMPARE(Sentence(shown, "rothAhead"),
                 QStringLiteral("The Roth IRA comes out ahead from a retirement age of 45 on, at every age up to the "
                                "65 you entered."));
        QCOMPARE(Cell(shown, "treatments", 1, 0), QStringLiteral("$1,052,201.79"));
        QCOMPARE(Cell(shown, "treatments", 1, 1), QStringLiteral("$1,168,544.67"));
        QCOMPARE(Cell(shown, "treatments", 3, 1), QStringLiteral("25.86 %"));
        QCOMPARE(Row(shown, "ratesTable", 28), Strings({"28.00 %", "$1,052,201.79", "$1,230,323.22"}));
        // At 36 only the contribution of 35 has grown, a year: the single contribution's
        // first row; at 65 the sums.
        QCOMPARE(Row(shown, "yearsTable", 0), Strings({"36", "$2,320.00", "$716.42", "$862.51", "$2,466.09"}));
        QCOMPARE(Cell(shown, "yearsTable", 29, 3), QStringLiteral("$1,052,201.79"));
        QCOMPARE(Cell(shown, "yearsTable", 29, 0), QStringLiteral("$1,230,323.22"));
    }

    // Which invested treatment comes out lower follows the figures, not a rule of thumb.
    void lowerTreatmentFollowsTheFigures_data()
    {
        QTest::addColumn<fixtures::FieldTexts>("texts");
        QTest::addColumn<QString>("start");
        QTest::newRow("rising prices, gains rates unchanged: taxed every year lower")
            << fixtures::DefaultFieldTexts()
            << QStringLiteral("With these inputs the ordinary IRA comes out lower with the saving taxed every year "
                              "($140,813.98) than with its gains deferred ($160,752.77).");
        // No gains tax now, 20 % + 4 % at retirement: the side fund taxed every year grows to
        // 53,794.94, deferred to 42,073.90; the cash value 118,678.87 is the same for both.
        QTest::newRow("gains rates at retirement above today's: deferred lower")
            << With({{Input::FedCapGainsNow, U" 0.00"}, {Input::StateCapGainsNow, U" 0.00"}})
            << QStringLiteral("With these inputs the ordinary IRA comes out lower with the saving's gains deferred "
                              "($160,752.77) than with the saving taxed every year ($172,473.81).");
        // A falling price: the yearly gains tax is a credit that deferral never pays
        // (side fund 349.89 taxed every year against 241.22 deferred).
        QTest::newRow("a falling return: deferred lower")
            << With({{Input::CapGainsROI, U"-5.00"}})
            << QStringLiteral("With these inputs the ordinary IRA comes out lower with the saving's gains deferred (");
        // No returns: both side funds stay the tax saving, 771.20, beside the cash value 1,382.40.
        QTest::newRow("no returns: the same")
            << With({{Input::CapGainsROI, U" 0.00"}, {Input::DividendROI, U" 0.00"}})
            << QStringLiteral("With these inputs the ordinary IRA comes out the same with the saving taxed every year "
                              "as with its gains deferred ($2,153.60).");
    }

    void lowerTreatmentFollowsTheFigures()
    {
        QFETCH(fixtures::FieldTexts, texts);
        QFETCH(QString, start);
        const fixtures::ShownTexts shown =
            fixtures::TextsOf(fixtures::SnapshotOf(texts, fixtures::UnitedStates()), analysis::Contributions::Once);
        const QString text = Sentence(shown, "lowestTreatment");
        QVERIFY2(text.startsWith(start), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("usually harsher when prices rise and the gains rates stay as they are")),
                 qPrintable(text));
    }

    void breakEvenBeyondEitherEnd_data()
    {
        QTest::addColumn<fixtures::FieldTexts>("texts");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("breakEven");
        // A state rate at retirement of 50 % alone exceeds r* = 12.89 %. The ordinary IRA:
        // 171,699.7538 x (1 - 64 %) + 22,135.1145 = 83,947.0259; the Roth IRA 87,752.7279
        // (104.53 %) more.
        QTest::newRow("Roth ahead at any federal rate")
            << With({{Input::StateIncomeRet, U"50.00"}})
            << QStringLiteral("The Roth IRA comes out ahead: its comparable value, $171,699.75, is $87,752.73 "
                              "(104.53 %) more than the ordinary IRA's, $83,947.03.")
            << QStringLiteral("No federal rate from 0.00 % to 99.99 % brings the two level: the Roth IRA comes out "
                              "ahead at any federal rate at retirement. They would be level at a combined rate of "
                              "12.89 %, which the state rate at retirement you entered (50.00 %) already exceeds.");
        // One year without returns, 99.99 % income tax now federal and state: the saving is
        // 2,000 x 99.999999 %, the ordinary IRA 2,000 x 69.12 % + 1,999.99998 = 3,382.39998;
        // r* = 99.999999 %, f* beyond 99.99 %.
        QTest::newRow("ordinary ahead at any federal rate")
            << With({{Input::FedIncomeNow, U"99.99"},
                     {Input::StateIncomeNow, U"99.99"},
                     {Input::RetireAge, U"36"},
                     {Input::CapGainsROI, U" 0.00"},
                     {Input::DividendROI, U" 0.00"}})
            << QStringLiteral("The ordinary IRA comes out ahead: its comparable value, $3,382.40, is $1,382.40 "
                              "(69.12 %) more than the Roth IRA's, $2,000.00.")
            << QStringLiteral("No federal rate from 0.00 % to 99.99 % brings the two level: the ordinary IRA comes "
                              "out ahead at any federal rate at retirement. They would be level at a combined rate "
                              "of 100.00 %, a federal rate of 100.00 % at the state rate at retirement you entered "
                              "(4.00 %).");
    }

    void breakEvenBeyondEitherEnd()
    {
        QFETCH(fixtures::FieldTexts, texts);
        QFETCH(QString, verdict);
        QFETCH(QString, breakEven);
        const fixtures::ShownTexts shown =
            fixtures::TextsOf(fixtures::SnapshotOf(texts, fixtures::UnitedStates()), analysis::Contributions::Once);
        QCOMPARE(Sentence(shown, "verdict"), verdict);
        QCOMPARE(Sentence(shown, "breakEven"), breakEven);
    }

    void moneyTicks_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("most");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("the rates chart") << 104551.0 << 186966.88 << 7
                                         << Strings({"$100,000", "$120,000", "$140,000", "$160,000", "$180,000",
                                                     "$200,000"});
        QTest::newRow("fewer ticks, not shorter")
            << 104551.0 << 186966.88 << 4 << Strings({"$100,000", "$150,000", "$200,000"});
        QTest::newRow("from zero") << 0.0 << 171699.75 << 6
                                   << Strings({"$0", "$50,000", "$100,000", "$150,000", "$200,000"});
        QTest::newRow("below zero") << -2320.0 << 0.0 << 4 << Strings({"($3,000)", "($2,000)", "($1,000)", "$0"});
        QTest::newRow("a flat line") << 2000.0 << 2000.0 << 5 << Strings({"$1,999", "$2,000", "$2,001"});
        // Cents only: a unit either side.
        QTest::newRow("cents only") << 0.0 << 0.02 << 5 << Strings({"($1)", "$0", "$1", "$2"});
        QTest::newRow("huge") << 1.0e57 << 1.79999999999999998e58 << 5
                              << Strings({"$0", "$5E57", "$1E58", "$1.5E58", "$2E58"});
    }

    void moneyTicks()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, most);
        QFETCH(QStringList, labels);
        QStringList shown;
        for (const double tick : details::MoneyTicks(low, high, most))
            shown << details::AxisMoneyText(tick, fixtures::UnitedStates());
        QCOMPARE(shown, labels);
        QCOMPARE(details::AxisMoneyText(200000.0, fixtures::Deutschmark()), QStringLiteral("200.000 DM"));
        // A short figure that rounds up to the next power of ten is one digit, not "10E20".
        QCOMPARE(details::AxisMoneyText(9.996e20, fixtures::UnitedStates()), QStringLiteral("$1E21"));
    }

    // Money and percent as the sentences and tables show them (and money as Copy gives it):
    // every digit below 10^15, from there three significant digits and a power of ten in the
    // money layout; never a negative zero.
    void figureTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("germanMoney");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("percent");
        QTest::newRow("ordinary") << 30885.77 << "$30,885.77"
                                  << "30.885,77 DM"
                                  << "$30,885.77"
                                  << "30885.77";
        QTest::newRow("negative") << -2466.085 << "($2,466.09)"
                                  << "-2.466,09 DM"
                                  << "($2,466.09)"
                                  << "-2466.09";
        QTest::newRow("a negative that rounds to zero") << -0.004 << "$0.00"
                                                        << "0,00 DM"
                                                        << "$0.00"
                                                        << "0.00";
        QTest::newRow("negative zero") << -0.0 << "$0.00"
                                       << "0,00 DM"
                                       << "$0.00"
                                       << "0.00";
        QTest::newRow("a negative cent stays") << -0.005 << "($0.01)"
                                               << "-0,01 DM"
                                               << "($0.01)"
                                               << "-0.01";
        QTest::newRow("just below 10^15") << 999999999999999.875 << "$999,999,999,999,999.88"
                                          << "999.999.999.999.999,88 DM"
                                          << "$999,999,999,999,999.88"
                                          << "999999999999999.88";
        QTest::newRow("10^15") << 1e15 << "$1E15"
                               << "1E15 DM"
                               << "$1,000,000,000,000,000.00"
                               << "1E15";
        QTest::newRow("three digits") << 1.17961831695743243e58 << "$1.18E58"
                                      << "1,18E58 DM"
                                      << "1.17961831695743243E58"
                                      << "1.18E58";
        QTest::newRow("two digits, negative") << -2.5e20 << "($2.5E20)"
                                              << "-2,5E20 DM"
                                              << "-2.5E20"
                                              << "-2.5E20";
        QTest::newRow("rounded up to the next power") << 9.996e20 << "$1E21"
                                                      << "1E21 DM"
                                                      << "9.996E20"
                                                      << "1E21";
        QTest::newRow("a huge percentage") << 2.59232e19 << "$2.59E19"
                                           << "2,59E19 DM"
                                           << "2.59232E19"
                                           << "2.59E19";
    }

    void figureTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, money);
        QFETCH(QString, germanMoney);
        QFETCH(QString, full);
        QFETCH(QString, percent);
        QCOMPARE(details::MoneyText(value, fixtures::UnitedStates()), money);
        QCOMPARE(details::MoneyText(value, fixtures::Deutschmark()), germanMoney);
        QCOMPARE(details::FullMoneyText(value, fixtures::UnitedStates()), full);
        QCOMPARE(details::PercentNumber(value, fixtures::UnitedStates()), percent);
        QCOMPARE(details::PercentNumber(value, fixtures::Deutschmark()), QString(percent).replace(u'.', u','));
    }

    // Figures from 10^15 on, as the widest inputs give them: short in the sentences and
    // tables, with the currency sign; the cells that Copy gives keep every digit.
    void hugeFiguresReadShort()
    {
        fixtures::FieldTexts texts;
        texts.fill(U"99.99");
        texts[fields::Index(Input::AgeNow)] = U"00";
        texts[fields::Index(Input::RetireAge)] = U"99";
        texts[fields::Index(Input::Amount)] = U"99999999999.99";
        for (const auto mode : {analysis::Contributions::Once, analysis::Contributions::EveryYear}) {
            const fixtures::ShownTexts shown =
                fixtures::TextsOf(fixtures::SnapshotOf(texts, fixtures::UnitedStates()), mode);
            const analysis::Treatment& taxed = shown.Figures.Treatments[0];
            QVERIFY(shown.Figures.Verdict.Difference >= 1e15 && -taxed.DifferenceToRoth >= 1e15);
            QVERIFY2(Sentence(shown, "verdict")
                         .contains(QStringLiteral(", is %1 (").arg(ShortDollars(shown.Figures.Verdict.Difference))),
                     qPrintable(Sentence(shown, "verdict")));
            QCOMPARE(Cell(shown, "treatments", 2, 0), u'(' + ShortDollars(-taxed.DifferenceToRoth) + u')');
            QCOMPARE(Cell(shown, "ratesTable", 0, 1), ShortDollars(shown.Figures.AcrossRates.front().Roth));
            QCOMPARE(
                shown.Tables.at("treatments").FullCells[2].value(0),
                QString::fromStdU32String(FormatMoney(taxed.DifferenceToRoth, fixtures::UnitedStates())).trimmed());

            QStringList all;
            for (const auto& [name, sentence] : shown.Sentences)
                all << sentence;
            for (const auto& [name, table] : shown.Tables) {
                all << table.Rows;
                for (const QStringList& row : table.Cells)
                    all << row;
            }
            for (QString text : all) {
                // No row of sixteen digits or more, grouped or not, and no C-style exponent.
                text.remove(u',');
                QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\d{16}"))), qPrintable(text));
                QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\de[-+]"))), qPrintable(text));
            }
        }
    }

    // A figure that rounds to no cents is zero: the tax on a cent at a negative rate at
    // retirement, and a rate typed as "-0.00", in both layouts of a negative.
    void noNegativeZero()
    {
        const fixtures::FieldTexts texts = With({{Input::Amount, U"0.01"},
                                                 {Input::FedIncomeRet, U"-9.99"},
                                                 {Input::StateIncomeRet, U"0.00"},
                                                 {Input::FedCapGainsRet, U"-0.00"},
                                                 {Input::AgeNow, U"98"},
                                                 {Input::RetireAge, U"99"}});
        const QRegularExpression negativeZero(QStringLiteral("(-\\$?|\\(\\$)0[.,]00(?!\\d)"));
        for (const RegionalSettings& settings : {fixtures::UnitedStates(), fixtures::Deutschmark()}) {
            const bool german = settings.DecimalSep == U',';
            for (const auto mode : {analysis::Contributions::Once, analysis::Contributions::EveryYear}) {
                const fixtures::ShownTexts shown = fixtures::TextsOf(fixtures::SnapshotOf(texts, settings), mode);
                QVERIFY(shown.Figures.Years.front().Tax < 0);
                QCOMPARE(Cell(shown, "yearsTable", 0, 1), german ? QStringLiteral("0,00 DM") : QStringLiteral("$0.00"));
                QCOMPARE(InputValue(shown, fields::Index(Input::FedCapGainsRet)),
                         german ? QStringLiteral("0,00 %") : QStringLiteral("0.00 %"));
                QStringList all;
                for (const details::InputText& input : shown.Inputs)
                    all << input.Value;
                for (const auto& [name, sentence] : shown.Sentences)
                    all << sentence;
                for (const auto& [name, table] : shown.Tables) {
                    all << table.Rows;
                    for (const QStringList& row : table.Cells)
                        all << row;
                    for (const QStringList& row : table.FullCells)
                        all << row;
                }
                for (const QString& text : all)
                    QVERIFY2(!text.contains(negativeZero), qPrintable(text));
            }
        }
    }

    // The year chart's description for a screen reader says which way each line goes: with
    // returns of -9.99 % a year each the Roth IRA's total is 2,000 x 0.8002 at 36 and
    // 2,000 x 0.8002^30 = 2.49 at 65.
    void yearsChartDescriptionFollowsTheLines_data()
    {
        QTest::addColumn<fixtures::FieldTexts>("texts");
        QTest::addColumn<QString>("roth");
        QTest::newRow("rising") << fixtures::DefaultFieldTexts()
                                << QStringLiteral("the Roth IRA's grows from $2,320.00 to $171,699.75.");
        QTest::newRow("falling") << With({{Input::CapGainsROI, U"-9.99"}, {Input::DividendROI, U"-9.99"}})
                                 << QStringLiteral("the Roth IRA's falls from $1,600.40 to $2.49.");
    }

    void yearsChartDescriptionFollowsTheLines()
    {
        QFETCH(fixtures::FieldTexts, texts);
        QFETCH(QString, roth);
        const details::DetailsSnapshot snapshot = fixtures::SnapshotOf(texts, fixtures::UnitedStates());
        const analysis::Analysis figures = analysis::Analyse(snapshot.Inputs, analysis::Contributions::Once);
        const QString text = Plain(details::YearsChartDescription(figures, snapshot.Settings));
        QVERIFY2(text.contains(roth), qPrintable(text));
        const bool falling = roth.contains(QStringLiteral("falls"));
        QVERIFY2(text.contains(falling ? QStringLiteral("comparable value falls from")
                                       : QStringLiteral("comparable value grows from")),
                 qPrintable(text));
    }

    void germanFormats()
    {
        const fixtures::ShownTexts shown =
            fixtures::TextsOf(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::Deutschmark()),
                              analysis::Contributions::Once);
        QCOMPARE(InputValue(shown, 0), QStringLiteral("36,00 %"));
        QCOMPARE(InputValue(shown, 12), QStringLiteral("2.000,00 DM"));
        QCOMPARE(Sentence(shown, "verdict"),
                 QStringLiteral("The Roth IRA comes out ahead: its comparable value, 171.699,75 DM, is 30.885,77 DM "
                                "(21,93 %) more than the ordinary IRA's, 140.813,98 DM."));
        QVERIFY(Sentence(shown, "breakEven").contains(QStringLiteral("12,89 %")));
        QVERIFY(Sentence(shown, "breakEven").contains(QStringLiteral("9,26 %")));
        QVERIFY(Sentence(shown, "breakEven").contains(QStringLiteral("18,74 percentage points")));
        QCOMPARE(Cell(shown, "treatments", 1, 1), QStringLiteral("160.752,77 DM"));
        QCOMPARE(Cell(shown, "treatments", 2, 0), QStringLiteral("-30.885,77 DM"));
        QCOMPARE(Row(shown, "ratesTable", 28), Strings({"28,00 %", "140.813,98 DM", "171.699,75 DM"}));
        QCOMPARE(Cell(shown, "yearsTable", 0, 0), QStringLiteral("2.320,00 DM"));
    }
};

QTEST_APPLESS_MAIN(DetailsTextTest)
#include "tst_detailstext.moc"
