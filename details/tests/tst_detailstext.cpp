// The details window's texts without a window: its sentences and tables for the default
// inputs as worked by hand, once and every year; which treatment comes out lower; a
// break-even beyond either end; regional formats; the money axis' ticks; and where the
// window opens beside the main window. (That each label and table shows its text:
// tst_detailswindow.)

#include <QRect>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "details/text/DetailsText.h"
#include "details/text/Placement.h"
#include "SettingsFixtures.h"
#include "ShownTexts.h"
#include "SnapshotFixtures.h"

Q_DECLARE_METATYPE(fixtures::FieldTexts)
Q_DECLARE_METATYPE(std::vector<QRect>)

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

// The main window as its form lays it out at scale 1: a frame of 630 by 433 whose inside
// starts 1 pixel right and 20 down; its thirteen fields, two panels and four buttons.
struct MainWindow {
    QRect Frame;
    std::vector<QRect> Controls;
    QRect Compute;
};
MainWindow MainWindowAt(QPoint frame)
{
    const QPoint inside = frame + QPoint(1, 20);
    const int fields[13][3] = {{138, 114, 37}, {192, 114, 37}, {138, 138, 37}, {192, 138, 37}, {138, 162, 37},
                               {192, 162, 37}, {138, 186, 37}, {192, 186, 37}, {138, 210, 31}, {192, 210, 31},
                               {156, 246, 91}, {156, 282, 43}, {156, 312, 43}};
    MainWindow window{QRect(frame, QSize(630, 433)), {}, {}};
    for (const auto& f : fields)
        window.Controls.push_back(QRect(inside + QPoint(f[0], f[1]), QSize(f[2], 21)));
    window.Controls.push_back(QRect(inside + QPoint(414, 114), QSize(91, 253)));
    window.Controls.push_back(QRect(inside + QPoint(516, 114), QSize(91, 253)));
    for (const int left : {180, 270, 360, 492})
        window.Controls.push_back(QRect(inside + QPoint(left, 378), QSize(75, 25)));
    window.Compute = window.Controls[15];
    return window;
}

int Covered(const QRect& window, const std::vector<QRect>& controls)
{
    int covered = 0;
    for (const QRect& c : controls)
        covered += window.intersects(c) ? 1 : 0;
    return covered;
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

    void placementBesideTheMainWindow_data()
    {
        QTest::addColumn<std::vector<QRect>>("screens");
        QTest::addColumn<QPoint>("mainWindow");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");  // (-1, -1): where it covers the fewest controls
        const std::vector<QRect> wide{QRect(0, 0, 1920, 1080)};
        // Centred, as the window manager puts it: 645 pixels on either side.
        QTest::newRow("1920 right") << wide << QPoint(645, 323) << QSize(640, 740) << QPoint(1275, 323);
        QTest::newRow("1920 low window lined up with the screen's bottom")
            << wide << QPoint(645, 600) << QSize(640, 740) << QPoint(1275, 340);
        QTest::newRow("1920 left when the right is full")
            << wide << QPoint(1200, 323) << QSize(640, 740) << QPoint(560, 323);
        QTest::newRow("1920 below when neither side has room")
            << wide << QPoint(645, 0) << QSize(1000, 600) << QPoint(645, 433);
        // No room beside: the fewest controls covered.
        QTest::newRow("1366") << std::vector<QRect>{QRect(0, 0, 1366, 768)} << QPoint(368, 155) << QSize(587, 715)
                              << QPoint(-1, -1);
        QTest::newRow("1024") << std::vector<QRect>{QRect(0, 0, 1024, 768)} << QPoint(197, 155) << QSize(587, 715)
                              << QPoint(-1, -1);
        // A second screen to the left: the window stays on the main window's screen.
        const std::vector<QRect> two{QRect(-1920, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
        QTest::newRow("second screen, main window on the right one")
            << two << QPoint(0, 323) << QSize(640, 740) << QPoint(630, 323);
        QTest::newRow("second screen, main window at the left one's right edge")
            << two << QPoint(-630, 323) << QSize(640, 740) << QPoint(-1270, 323);
    }

    void placementBesideTheMainWindow()
    {
        QFETCH(std::vector<QRect>, screens);
        QFETCH(QPoint, mainWindow);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        const MainWindow main = MainWindowAt(mainWindow);
        const details::PlacementScene scene{screens, main.Frame, main.Controls};
        const QPoint placed = details::PlaceBeside(scene, window);
        const QRect frame(placed, window);
        const QRect screen = details::ScreenOf(screens, main.Frame);
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
        if (expected != QPoint(-1, -1)) {
            QCOMPARE(placed, expected);
            QVERIFY(!frame.intersects(main.Frame));
            return;
        }
        // Every position on the screen, one by one: none covers fewer controls.
        int fewest = 1000;
        for (int x = screen.left(); x + window.width() <= screen.right() + 1; ++x)
            for (int y = screen.top(); y + window.height() <= screen.bottom() + 1; ++y)
                fewest = std::min(fewest, Covered(QRect(QPoint(x, y), window), main.Controls));
        QCOMPARE(Covered(frame, main.Controls), fewest);
        if (screen.width() == 1366)
            QVERIFY(!frame.intersects(main.Compute));
    }

    // The room for the window's inside on screens of 1080 and 768 device pixels with a
    // frame of 20 + 5 of them (openbox's), worked out in device pixels: at 1.5 the margins
    // read 13 + 3 pixels, the screen 720 or 512, and 720 - 16 = 704 pixels would be 1056
    // device pixels, a frame of 1081.
    void roomForTheFrameAtEveryScale_data()
    {
        QTest::addColumn<int>("screen");  // in device pixels
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("room");  // in pixels
        QTest::newRow("1080 at 1") << 1080 << 1.0 << 1055;
        QTest::newRow("1080 at 1.5") << 1080 << 1.5 << 703;    // 1055 device pixels: round(1054.5)
        QTest::newRow("768 at 1.5") << 768 << 1.5 << 495;      // 743: round(742.5)
        QTest::newRow("1080 at 2") << 1080 << 2.0 << 527;      // 20 + 5 read 10 + 3, which may be 6
        QTest::newRow("1080 at 1.25") << 1080 << 1.25 << 844;  // 16 + 4 read as such; 1055 / 1.25 = 844 exactly
    }

    void roomForTheFrameAtEveryScale()
    {
        QFETCH(int, screen);
        QFETCH(double, ratio);
        QFETCH(int, room);
        const int area = static_cast<int>(std::lround(screen / ratio));
        const QMargins frame(1, static_cast<int>(std::lround(20 / ratio)), 1, static_cast<int>(std::lround(5 / ratio)));
        const QRect usable = details::UsableArea(QRect(0, 0, 1000, area), ratio);
        QCOMPARE(details::RoomInside(usable.size(), frame, ratio).height(), room);
        // A window of that room has a frame as tall as the screen at most.
        QVERIFY(details::FrameSize(QSize(500, room), frame, ratio).height() <= usable.height());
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
