// The details window built from its sources: the figures of the default inputs as the
// issue's worked example gives them, the special cases' sentences, following a Compute,
// Copy, regional formats, F1 and the charts' pairing with their tables.

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "details/window/DetailsWindow.h"
#include "SettingsFixtures.h"
#include "SnapshotFixtures.h"
#include "WidgetTestEnvironment.h"

using details::DetailsWindow;

Q_DECLARE_METATYPE(fixtures::FieldTexts)

namespace {

std::vector<std::int32_t> g_helpRequests;
bool RecordHelp(std::int32_t context)
{
    g_helpRequests.push_back(context);
    return true;
}

QString LabelText(const QWidget& window, const char* name)
{
    auto* label = window.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

QString Cell(const QWidget& window, const char* table, int row, int column)
{
    auto* widget = window.findChild<QTableWidget*>(QLatin1String(table));
    if (!widget || !widget->item(row, column))
        return QStringLiteral("<no cell>");
    return widget->item(row, column)->text();
}

QStringList Row(const QWidget& window, const char* table, int row)
{
    auto* widget = window.findChild<QTableWidget*>(QLatin1String(table));
    QStringList cells;
    for (int c = 0; widget && c < widget->columnCount(); ++c)
        cells << (widget->item(row, c) ? widget->item(row, c)->text() : QString());
    return cells;
}

QStringList Strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

QPushButton* ButtonIn(QWidget* page, const char* name)
{
    return page ? page->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

}  // namespace

class DetailsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { g_helpRequests.clear(); }

    void defaultFigures()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));

        QCOMPARE(LabelText(window, "input1"), QStringLiteral("36.00 %"));
        QCOMPARE(LabelText(window, "input5"), QStringLiteral("4.00 %"));
        QCOMPARE(LabelText(window, "input9"), QStringLiteral("35"));
        QCOMPARE(LabelText(window, "input13"), QStringLiteral("2000.00"));

        QCOMPARE(LabelText(window, "verdict"),
                 QStringLiteral("The Roth IRA comes out ahead: its comparable value is $30,885.77 (21.93 %) more than "
                                "the ordinary IRA's."));
        // r* = 22,135.1145 / 171,699.7538 = 12.89 %; f* = (r* - 4 %) / 96 % = 9.26 %; 28 % lies 18.74 above.
        QCOMPARE(LabelText(window, "breakEven"),
                 QStringLiteral("The two accounts come out equal at a combined income tax rate at retirement of "
                                "12.89 %. With the state rate at retirement you entered (4.00 %), that is a federal "
                                "rate of 9.26 %. Your federal rate at retirement, 28.00 %, lies 18.74 points above "
                                "it. Above the break-even the Roth IRA comes out ahead, below it the ordinary IRA."));

        // The treatments side by side: taxed every year (the panels), gains deferred, saving spent.
        // Gains deferred: its comparable value less the cash value, 160,752.77 - 118,678.87.
        QCOMPARE(Row(window, "treatments", 0), Strings({"$22,135.11", "$42,073.90", "$0.00"}));
        QCOMPARE(Row(window, "treatments", 1), Strings({"$140,813.98", "$160,752.77", "$118,678.87"}));
        QCOMPARE(Cell(window, "treatments", 2, 0), QStringLiteral("($30,885.77)"));
        QCOMPARE(Cell(window, "treatments", 3, 0), QStringLiteral("12.89 %"));
        QCOMPARE(Cell(window, "treatments", 4, 0), QStringLiteral("9.26 %"));
        QCOMPARE(Cell(window, "treatments", 3, 1), QStringLiteral("24.50 %"));

        // Across rates: 0 % to 50 %; at 0 % the ordinary IRA keeps 96 % of its total plus the
        // side fund, 164,831.7636 + 22,135.1145; at the entered 28 % it shows the panels' figures.
        auto* rates = window.findChild<QTableWidget*>(QStringLiteral("ratesTable"));
        QVERIFY(rates);
        QCOMPARE(rates->rowCount(), 51);
        QCOMPARE(Row(window, "ratesTable", 0), Strings({"0.00 %", "$186,966.88", "$171,699.75"}));
        QCOMPARE(Row(window, "ratesTable", 28), Strings({"28.00 %", "$140,813.98", "$171,699.75"}));
        QCOMPARE(Row(window, "ratesTable", 50).first(), QStringLiteral("50.00 %"));

        // Year by year: 36 to 65; the first year by hand (2,000 x 1.16; its tax at 28 % and 4 %;
        // the side fund's first year), the last row equals the panels.
        auto* years = window.findChild<QTableWidget*>(QStringLiteral("yearsTable"));
        QVERIFY(years);
        QCOMPARE(years->rowCount(), 30);
        QCOMPARE(Row(window, "yearsTable", 0),
                 Strings({"36", "$2,320.00", "$716.42", "$862.51", "$2,466.09", "$2,320.00"}));
        QCOMPARE(Row(window, "yearsTable", 29),
                 Strings({"65", "$171,699.75", "$53,020.88", "$22,135.11", "$140,813.98", "$171,699.75"}));
        QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("yearsPages"))->currentIndex(), 0);
    }

    void followsALaterSnapshot()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        // Twice the amount: every money figure doubles.
        window.ShowSnapshot(fixtures::SnapshotWith({{12, U"       4000.00"}}, fixtures::UnitedStates()));
        QCOMPARE(LabelText(window, "input13"), QStringLiteral("4000.00"));
        QVERIFY2(LabelText(window, "verdict").contains(QStringLiteral("$61,771.54 (21.93 %)")),
                 qPrintable(LabelText(window, "verdict")));
        QCOMPARE(Row(window, "yearsTable", 29).at(4), QStringLiteral("$281,627.97"));
        // Then no years at all, and back.
        window.ShowSnapshot(fixtures::SnapshotWith({{9, U"35"}}, fixtures::UnitedStates()));
        QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("yearsPages"))->currentIndex(), 1);
        QVERIFY(window.YearsTable().Rows.empty());
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("yearsPages"))->currentIndex(), 0);
        QCOMPARE(window.YearsTable().Rows.size(), std::size_t{30});
    }

    void specialCases_data()
    {
        QTest::addColumn<fixtures::FieldTexts>("texts");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("breakEven");
        QTest::addColumn<int>("yearsPage");
        const auto with = [](std::initializer_list<std::pair<int, std::u32string>> changes) {
            fixtures::FieldTexts texts = fixtures::DefaultFieldTexts();
            for (const auto& [i, t] : changes)
                texts[static_cast<std::size_t>(i)] = t;
            return texts;
        };
        // Equal ages: the panels' $2,153.60 against $2,000.00; no years.
        QTest::newRow("equal ages")
            << with({{8, U"65"}})
            << QString::fromUtf8("The ordinary IRA comes out ahead: its comparable value is $153.60 (7.68 %) more "
                                 "than the Roth IRA's.")
            << QString() << 1;
        QTest::newRow("retirement before now") << with({{8, U"65"}, {9, U"35"}}) << QString() << QString() << 1;
        QTest::newRow("zero amount") << with({{12, U"          0.00"}})
                                     << QString::fromUtf8(
                                            "The two accounts come out equal: both comparable values are $0.00.")
                                     << QString::fromUtf8("There is no break-even rate: with an amount of zero or less "
                                                          "the IRA's total is not positive, and no tax "
                                                          "rate at retirement brings the two accounts level.")
                                     << 0;
        QTest::newRow("negative amount") << with({{12, U"      -2000.00"}}) << QString()
                                         << QString::fromUtf8("There is no break-even rate: with an amount of zero or "
                                                              "less the IRA's total is not positive, and no tax "
                                                              "rate at retirement brings the two accounts level.")
                                         << 0;
        // A state rate at retirement of 50 % alone exceeds r* = 12.89 %.
        QTest::newRow("Roth ahead at any federal rate")
            << with({{5, U"50.00"}}) << QString()
            << QString::fromUtf8(
                   "No federal rate from 0.00 % to 99.99 % brings the two level: the Roth IRA comes out ahead at any "
                   "federal "
                   "rate at retirement. They would be level at a combined rate of 12.89 %, which the state rate at "
                   "retirement you entered (50.00 %) already exceeds.")
            << 0;
        // Equal ages and 99.99 % income tax now, federal and state: the saving is 99.999999 % of
        // the total, a federal rate beyond 99.99 %.
        QTest::newRow("ordinary ahead at any federal rate")
            << with({{8, U"65"}, {0, U"99.99"}, {4, U"99.99"}}) << QString()
            << QString::fromUtf8(
                   "No federal rate from 0.00 % to 99.99 % brings the two level: the ordinary IRA comes out ahead at "
                   "any "
                   "federal rate at retirement. They would be level at a combined rate of 100.00 %, a federal rate of "
                   "100.00 % at the state rate at retirement you entered (4.00 %).")
            << 1;
    }

    void specialCases()
    {
        QFETCH(fixtures::FieldTexts, texts);
        QFETCH(QString, verdict);
        QFETCH(QString, breakEven);
        QFETCH(int, yearsPage);
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(texts, fixtures::UnitedStates()));
        if (!verdict.isEmpty())
            QCOMPARE(LabelText(window, "verdict"), verdict);
        if (!breakEven.isEmpty())
            QCOMPARE(LabelText(window, "breakEven"), breakEven);
        QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("yearsPages"))->currentIndex(), yearsPage);
        if (yearsPage == 1)
            QCOMPARE(LabelText(window, "noYears"),
                     QStringLiteral("With a retirement age at or below the age now there are no years to show: the "
                                    "money has no time to grow."));
        // Nothing that is not a number reaches the screen.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            QVERIFY2(!label->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive), qPrintable(label->text()));
            QVERIFY2(!label->text().contains(QStringLiteral("inf"), Qt::CaseInsensitive), qPrintable(label->text()));
        }
    }

    void widestRatesShowNoNanOrInfinity()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        fixtures::FieldTexts texts;
        texts.fill(U"99.99");
        texts[8] = U"00";
        texts[9] = U"99";
        texts[12] = U"99999999999.99";
        window.ShowSnapshot(fixtures::SnapshotOf(texts, fixtures::UnitedStates()));
        QStringList shown;
        for (QLabel* label : window.findChildren<QLabel*>())
            shown << label->text();
        for (QTableWidget* table : window.findChildren<QTableWidget*>())
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    shown << table->item(r, c)->text();
        for (const QString& text : shown) {
            QVERIFY2(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("inf"), Qt::CaseInsensitive), qPrintable(text));
        }
    }

    void copyGivesTheTablesAsShown()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        QGuiApplication::clipboard()->clear();
        QPushButton* copyRates = ButtonIn(window.findChild<QWidget*>(QStringLiteral("acrossRatesPage")), "copy");
        QVERIFY(copyRates);
        copyRates->click();
        const QStringList rates = QGuiApplication::clipboard()->text().split(u'\n');
        // The contributions, the header, 51 rows, the empty rest after the last line feed.
        QCOMPARE(rates.size(), 1 + 1 + 51 + 1);
        QCOMPARE(rates[0], QStringLiteral("One contribution"));
        QCOMPARE(rates[1], QStringLiteral("Federal rate at retirement\tOrdinary IRA\tRoth IRA"));
        QCOMPARE(rates[2], QStringLiteral("0.00 %\t$186,966.88\t$171,699.75"));
        QCOMPARE(rates[30], QStringLiteral("28.00 %\t$140,813.98\t$171,699.75"));
        QCOMPARE(rates[53], QString());

        QPushButton* copyYears = ButtonIn(window.findChild<QWidget*>(QStringLiteral("yearsPages")), "copy");
        QVERIFY(copyYears);
        copyYears->click();
        const QStringList years = QGuiApplication::clipboard()->text().split(u'\n');
        QCOMPARE(years.size(), 1 + 1 + 30 + 1);
        QCOMPARE(years[0], QStringLiteral("One contribution"));
        QCOMPARE(years[1], QStringLiteral("Age\tIRA total\tTax on it\tTax saving invested\tOrdinary IRA comparable "
                                          "value\tRoth IRA total"));
        QCOMPARE(years[2], QStringLiteral("36\t$2,320.00\t$716.42\t$862.51\t$2,466.09\t$2,320.00"));
        QCOMPARE(years[31], QStringLiteral("65\t$171,699.75\t$53,020.88\t$22,135.11\t$140,813.98\t$171,699.75"));
    }

    void germanFormats()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::Deutschmark()));
        QCOMPARE(LabelText(window, "input1"), QStringLiteral("36,00 %"));
        QCOMPARE(LabelText(window, "verdict"),
                 QStringLiteral("The Roth IRA comes out ahead: its comparable value is 30.885,77 DM (21,93 %) more "
                                "than the ordinary IRA's."));
        QVERIFY(LabelText(window, "breakEven").contains(QStringLiteral("12,89 %")));
        QVERIFY(LabelText(window, "breakEven").contains(QStringLiteral("9,26 %")));
        QVERIFY(LabelText(window, "breakEven").contains(QStringLiteral("18,74 points")));
        QCOMPARE(Cell(window, "treatments", 1, 1), QStringLiteral("160.752,77 DM"));
        QCOMPARE(Cell(window, "treatments", 2, 0), QStringLiteral("-30.885,77 DM"));
        QCOMPARE(Row(window, "ratesTable", 28), Strings({"28,00 %", "140.813,98 DM", "171.699,75 DM"}));
        QCOMPARE(Row(window, "yearsTable", 0).at(1), QStringLiteral("2.320,00 DM"));
    }

    void helpTopic()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_F1);
        QCOMPARE(g_helpRequests, std::vector<std::int32_t>{410});
        window.findChild<QPushButton*>(QStringLiteral("help"))->click();
        QCOMPARE(g_helpRequests, (std::vector<std::int32_t>{410, 410}));
    }

    void chartsArePairedWithTheirTables()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        auto* rates = window.findChild<QChartView*>(QStringLiteral("ratesChart"));
        QVERIFY(rates);
        QVERIFY(!rates->accessibleName().isEmpty());
        QCOMPARE(rates->accessibleDescription(),
                 QStringLiteral("The two lines cross at the break-even federal rate of 9.26 %. The ordinary IRA goes "
                                "from $186,966.88 at 0 % to $104,551.00 at 50 %; the Roth IRA stays at $171,699.75. "
                                "The table below holds the same figures."));
        // Two lines and the two marks.
        QCOMPARE(rates->chart()->series().size(), 4);
        auto* years = window.findChild<QChartView*>(QStringLiteral("yearsChart"));
        QVERIFY(years->accessibleDescription().contains(QStringLiteral("$2,466.09 to $140,813.98")));
        QCOMPARE(years->chart()->series().size(), 2);
        // Every table has its column headers and a name.
        for (QTableWidget* table : window.findChildren<QTableWidget*>()) {
            QVERIFY(!table->accessibleName().isEmpty());
            for (int c = 0; c < table->columnCount(); ++c)
                QVERIFY(table->horizontalHeaderItem(c) && !table->horizontalHeaderItem(c)->text().isEmpty());
            QVERIFY(!table->tabKeyNavigation());
        }
    }

    void darkPaletteGivesADarkChart()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::WindowText, Qt::white);
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        auto* rates = window.findChild<QChartView*>(QStringLiteral("ratesChart"));
        QCOMPARE(rates->chart()->theme(), QChart::ChartThemeLight);
        window.setPalette(dark);
        QCOMPARE(rates->chart()->theme(), QChart::ChartThemeDark);
        QCOMPARE(rates->chart()->backgroundBrush().color(), QColor(0x18, 0x18, 0x18));
    }
};

TALLIMER_WIDGET_TEST_MAIN(DetailsWindowTest)
#include "tst_detailswindow.moc"
