// The details window built from its sources: each label and table shows its text, in both
// choices; inputs that compare nothing; following a Compute; that every page fits; the
// charts' labels and colours; what a screen reader and the keyboard get; Copy; F1 on each
// page. (The texts themselves and the placement: tst_detailstext; saving: tst_csvfile.)

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextLayout>
#include <QtTest>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "details/window/Charts.h"
#include "MainWindowGeometry.h"
#include "SetupDefinition.h"
#include "details/text/DetailsText.h"
#include "details/window/DetailsWindow.h"
#include "money/Money.h"
#include "SettingsFixtures.h"
#include "ShownTexts.h"
#include "SnapshotFixtures.h"
#include "WidgetTestEnvironment.h"

using details::DetailsWindow;

Q_DECLARE_METATYPE(fixtures::FieldTexts)

namespace {

using fields::Input;

std::vector<std::int32_t> g_helpRequests;
bool RecordHelp(std::int32_t context)
{
    g_helpRequests.push_back(context);
    return true;
}

// A label's text with the no-break spaces that keep a number with its per cent sign read as
// plain ones, so that the expected sentences below read as written (the no-break spaces have
// a test of their own).
QString Readable(QString text)
{
    return text.replace(QChar(0x00a0), u' ').remove(QChar(0x2068)).remove(QChar(0x2069));
}

QString LabelText(const QWidget& window, const char* name)
{
    auto* label = window.findChild<QLabel*>(QLatin1String(name));
    return label ? Readable(label->text()) : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

bool Shown(const QWidget& window, const char* name)
{
    auto* widget = window.findChild<QWidget*>(QLatin1String(name));
    return widget && widget->isVisibleTo(&window);
}

QTableView* Table(const QWidget& window, const char* name)
{
    return window.findChild<QTableView*>(QLatin1String(name));
}

QString Cell(const QWidget& window, const char* table, int row, int column)
{
    QTableView* view = Table(window, table);
    if (!view)
        return QStringLiteral("<no table>");
    return view->model()->index(row, column).data().toString();
}

QString RowHeader(const QWidget& window, const char* table, int row)
{
    QTableView* view = Table(window, table);
    return view ? view->model()->headerData(row, Qt::Vertical).toString() : QString();
}

// The row as shown: its header, then its cells.
QStringList Row(const QWidget& window, const char* table, int row)
{
    QTableView* view = Table(window, table);
    QStringList cells{RowHeader(window, table, row)};
    for (int c = 0; view && c < view->model()->columnCount(); ++c)
        cells << Cell(window, table, row, c);
    return cells;
}

QStringList Strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

QPushButton* Button(const QWidget& window, const char* name)
{
    return window.findChild<QPushButton*>(QLatin1String(name));
}

void ShowPage(QWidget& window, int page)
{
    window.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(page);
}

fixtures::FieldTexts With(std::initializer_list<std::pair<Input, std::u32string>> changes)
{
    fixtures::FieldTexts texts = fixtures::DefaultFieldTexts();
    for (const auto& [input, text] : changes)
        texts[fields::Index(input)] = text;
    return texts;
}

// The texts a chart draws: its axis labels and titles and its legend.
QStringList ChartTexts(const QChartView* view)
{
    QStringList texts;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            texts << text->toPlainText();
    return texts;
}

using fixtures::Covered;
using fixtures::MainWindow;
using fixtures::MainWindowAt;

// The main window's controls laid out as MainWindowAt has them, on a window of their own
// centred on the screen as the window manager puts it, with the captions beside them that
// the details window may cover.
class FakeMainWindow final : public QWidget {
public:
    FakeMainWindow()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize outer = setup_definition::kWindow.OuterSize;
        const QPoint corner(area.left() + (area.width() - outer.width()) / 2,
                            area.top() + (area.height() - outer.height()) / 2);
        const MainWindow layout = MainWindowAt(corner);
        const QPoint inside = corner + QPoint(1, 20);
        const std::size_t fields = std::size(setup_definition::kFields);
        const std::size_t panels = std::size(setup_definition::kPanels);
        for (std::size_t i = 0; i < layout.Controls.size(); ++i) {
            QWidget* control = nullptr;
            if (i < fields)
                control = new QLineEdit(this);
            else if (i < fields + panels)
                control = new QFrame(this);
            else
                control = new QPushButton(QStringLiteral("Button"), this);
            control->setGeometry(QRect(layout.Controls[i].topLeft() - inside, layout.Controls[i].size()));
            if (layout.Controls[i] == layout.Compute)
                m_compute = control;
        }
        auto* caption = new QLabel(QStringLiteral("Federal income tax"), this);
        caption->setGeometry(8, 114, 120, 21);
        setGeometry(QRect(inside, outer - QSize(2, 25)));
    }

    // Where its controls are now, on the desktop.
    std::vector<QRect> Controls() const
    {
        std::vector<QRect> controls;
        for (const QWidget* child : findChildren<QWidget*>())
            if (child->window() == this && !qobject_cast<const QLabel*>(child))
                controls.push_back(QRect(child->mapToGlobal(QPoint(0, 0)), child->size()));
        return controls;
    }

    QRect Compute() const { return QRect(m_compute->mapToGlobal(QPoint(0, 0)), m_compute->size()); }

private:
    QWidget* m_compute = nullptr;
};

// The fewest of these rectangles that a frame of this size covers anywhere on the screen,
// tried at every position.
int FewestCovered(const QRect& screen, QSize frame, const std::vector<QRect>& controls)
{
    int fewest = 1000;
    for (int x = screen.left(); x + frame.width() <= screen.right() + 1; ++x)
        for (int y = screen.top(); y + frame.height() <= screen.bottom() + 1; ++y)
            fewest = std::min(fewest, Covered(QRect(QPoint(x, y), frame), controls));
    return fewest;
}

// The frame of a window in the screen's own device pixels, and the screen's available area
// in them: what the window system shows, before any rounding to logical pixels.
QRect DeviceFrame(const QWidget& window)
{
    const QPlatformWindow* handle = window.windowHandle()->handle();
    return handle->geometry().marginsAdded(handle->frameMargins());
}

QRect DeviceArea(const QWidget& window)
{
    return window.screen()->handle()->availableGeometry();
}

// Whether the mark of this name stands at x (within the tolerance) on the x axis: a
// vertical line, every point of its series at that x. Says where it stands when not.
bool MarkAt(const QChartView* view, const char* name, double x, double tolerance)
{
    for (QAbstractSeries* series : view->chart()->series()) {
        if (series->name() != QString::fromUtf8(name))
            continue;
        const QList<QPointF> points = static_cast<QLineSeries*>(series)->points();
        const bool at = !points.isEmpty() && std::all_of(points.begin(), points.end(), [&](const QPointF& point) {
            return std::abs(point.x() - x) <= tolerance;
        });
        if (!at)
            qWarning("%s stands at %g, not %g", name, points.isEmpty() ? qQNaN() : points.front().x(), x);
        return at;
    }
    qWarning("no mark %s", name);
    return false;
}

// The pixels a window shows in this widget's place, as its backing store holds them.
QImage OnScreen(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->screen()->grabWindow(window->winId(), rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

}  // namespace

class DetailsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_startFont = QApplication::font(); }

    void init()
    {
        g_helpRequests.clear();
        // (QFont() would be the font set last.)
        QApplication::setFont(m_startFont);
    }

    // Each label and table shows its own text (the texts themselves: tst_detailstext), in
    // both choices and regional formats, and follows the choice and a later snapshot.
    void eachLabelAndTableShowsItsText_data()
    {
        QTest::addColumn<fixtures::FieldTexts>("texts");
        QTest::addColumn<bool>("german");
        QTest::newRow("defaults") << fixtures::DefaultFieldTexts() << false;
        QTest::newRow("defaults in marks") << fixtures::DefaultFieldTexts() << true;
        QTest::newRow("Roth ahead at any rate, a rate beyond the chart")
            << With({{Input::StateIncomeRet, U"50.00"}, {Input::FedIncomeRet, U"62.00"}}) << false;
    }

    void eachLabelAndTableShowsItsText()
    {
        QFETCH(fixtures::FieldTexts, texts);
        QFETCH(bool, german);
        const details::DetailsSnapshot snapshot =
            fixtures::SnapshotOf(texts, german ? fixtures::Deutschmark() : fixtures::UnitedStates());
        DetailsWindow window(nullptr, {&RecordHelp});
        window.SetContributions(analysis::Contributions::Once);
        window.ShowSnapshot(snapshot);
        const std::pair<analysis::Contributions, const char*> choices[] = {
            {analysis::Contributions::EveryYear, "everyYear"},
            {analysis::Contributions::Conversion, "conversion"},
            {analysis::Contributions::Once, "once"}};
        for (const auto& [mode, choice] : choices)
            for (const bool counted : {false, true}) {
                // By the choice and the check box on screen, as the user makes them.
                window.findChild<QRadioButton*>(QLatin1String(choice))->click();
                QCheckBox* count = window.findChild<QCheckBox*>(QStringLiteral("countRules"));
                if (count->isChecked() != counted)
                    count->click();
                QCOMPARE(window.Contributions(), mode);
                QCOMPARE(window.Rules().Counted, counted);
                analysis::Request request;
                request.Mode = mode;
                request.Rules.Counted = counted;
                const fixtures::ShownTexts shown = fixtures::TextsOf(snapshot, request);
                for (std::size_t i = 0; i < shown.Inputs.size(); ++i) {
                    const QByteArray name = "input" + QByteArray::number(qulonglong(i + 1));
                    QCOMPARE(LabelText(window, name.constData()),
                             QString(shown.Inputs[i].Value).replace(QChar(0xa0), u' '));
                }
                for (const auto& [name, text] : shown.Sentences)
                    QVERIFY2(LabelText(window, name.c_str()) == Readable(text),
                             qPrintable(QString::fromStdString(name) + QStringLiteral(": ")
                                        + LabelText(window, name.c_str())));
                for (const auto& [name, table] : shown.Tables) {
                    const QAbstractItemModel* model = Table(window, name.c_str())->model();
                    QCOMPARE(model->rowCount(), int(table.Rows.size()));
                    QCOMPARE(model->columnCount(), int(table.Columns.size()));
                    for (int r = 0; r < model->rowCount(); ++r)
                        QCOMPARE(Row(window, name.c_str(), r),
                                 QStringList{table.Rows[r]} + table.Cells[std::size_t(r)]);
                }
                // What Copy and Save as CSV... take.
                QCOMPARE(window.AcrossRatesTable().Rows, details::AcrossRatesFigures(shown.Figures).Rows);
                QCOMPARE(window.YearsTable().Rows, details::YearsFigures(shown.Figures).Rows);
            }
        // The choice carries over to the next snapshot.
        window.findChild<QRadioButton*>(QStringLiteral("everyYear"))->click();
        window.ShowSnapshot(snapshot);
        analysis::Request everyYear;
        everyYear.Mode = analysis::Contributions::EveryYear;
        QCOMPARE(LabelText(window, "verdict"),
                 Readable(fixtures::TextsOf(snapshot, everyYear).Sentences.at("verdict")));
    }

    // Converting: the way the pages follow and the gain share, by the choice and the input on
    // screen; F1 on the rules' check boxes and the choices of converting shows their topics.
    void theWayOfConvertingAndTheGainShare()
    {
        const details::DetailsSnapshot snapshot =
            fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates());
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(snapshot);
        window.findChild<QRadioButton*>(QStringLiteral("conversion"))->click();
        QCOMPARE(window.Contributions(), analysis::Contributions::Conversion);
        auto* way = window.findChild<QComboBox*>(QStringLiteral("way"));
        auto* share = window.findChild<QSpinBox*>(QStringLiteral("gainShare"));
        QVERIFY(way && share);
        QCOMPARE(share->value(), 50);
        // From the balance: keep the whole balance, convert what the withholding leaves.
        way->setCurrentIndex(1);
        QCOMPARE(window.Way(), analysis::ConversionWay::FromBalance);
        QCOMPARE(Table(window, "yearsTable")->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Keep"));
        QCOMPARE(Row(window, "yearsTable", 29), Strings({"65", "$118,678.87", "$98,135.95", "($20,542.92)"}));
        QCOMPARE(Row(window, "ratesTable", 28), Strings({"28.00 %", "$118,678.87", "$98,135.95"}));
        // By selling: with no gain in the sale, the first way's figures.
        way->setCurrentIndex(2);
        QCOMPARE(Row(window, "yearsTable", 29), Strings({"65", "$143,727.25", "$171,699.75", "$27,972.51"}));
        share->setValue(0);
        QCOMPARE(Cell(window, "ways", 0, 2), QStringLiteral("$140,813.98"));
        QCOMPARE(Row(window, "yearsTable", 29), Strings({"65", "$140,813.98", "$171,699.75", "$30,885.77"}));
        QVERIFY2(LabelText(window, "wayExplanations").contains(QStringLiteral("a sale of $771.20")),
                 qPrintable(LabelText(window, "wayExplanations")));
        // A gain share whose tax would take the whole sale.
        DetailsWindow high(nullptr, {&RecordHelp});
        high.ShowSnapshot(fixtures::SnapshotWith(
            {{Input::FedCapGainsNow, U"80.00"}, {Input::StateCapGainsNow, U"20.00"}}, fixtures::UnitedStates()));
        QCOMPARE(high.Contributions(), analysis::Contributions::Conversion);  // kept between openings
        high.findChild<QSpinBox*>(QStringLiteral("gainShare"))->setValue(100);
        QCOMPARE(Cell(high, "ways", 0, 2), QStringLiteral("cannot pay"));
        QVERIFY(
            LabelText(high, "waysVerdict").contains(QStringLiteral("by selling investments the tax cannot be paid")));

        // F1 on the controls.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const std::pair<const char*, std::int32_t> topics[] = {{"countRules", details::kWithdrawalRulesHelpTopic},
                                                               {"fiveYears", details::kWithdrawalRulesHelpTopic},
                                                               {"conversion", details::kConvertingHelpTopic},
                                                               {"gainShare", details::kConvertingHelpTopic},
                                                               {"way", details::kConvertingHelpTopic},
                                                               {"once", details::kSummaryHelpTopic}};
        for (const auto& [name, topic] : topics) {
            QWidget* control = window.findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(control, name);
            control->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), control);
            g_helpRequests.clear();
            QTest::keyClick(control, Qt::Key_F1);
            QCOMPARE(g_helpRequests, std::vector<std::int32_t>{topic});
        }
        // Back to one contribution, for the tests that follow.
        window.findChild<QRadioButton*>(QStringLiteral("once"))->click();
        share->setValue(50);
        way->setCurrentIndex(0);
    }

    // The rules' check boxes: the five years are counted only with the rules, and each box
    // moves every page. Retiring at 62 after three years, the Roth IRA's earnings pay.
    void theRulesCheckBoxes()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.SetContributions(analysis::Contributions::Once);
        window.ShowSnapshot(fixtures::SnapshotWith({{Input::AgeNow, U"62"}}, fixtures::UnitedStates()));
        auto* count = window.findChild<QCheckBox*>(QStringLiteral("countRules"));
        auto* five = window.findChild<QCheckBox*>(QStringLiteral("fiveYears"));
        QVERIFY(count->isChecked());
        QVERIFY(!five->isChecked());
        QVERIFY(five->isEnabled());
        // 2,000 x 1.16^3 = 3,121.79; its earnings 1,121.79 pay 30.88 %: 346.41.
        QCOMPARE(Cell(window, "yearsTable", 2, 4), QStringLiteral("$2,775.38"));
        QCOMPARE(RowHeader(window, "yearsTable", 2), QStringLiteral("65 *"));
        QVERIFY(LabelText(window, "rules").contains(QStringLiteral("$3,121.79")));
        five->click();
        QVERIFY(window.Rules().FiveYearsMet);
        QCOMPARE(Cell(window, "yearsTable", 2, 4), QStringLiteral("$3,121.79"));
        QCOMPARE(RowHeader(window, "yearsTable", 2), QStringLiteral("65"));
        QVERIFY(LabelText(window, "rules").isEmpty());
        five->click();
        count->click();
        QVERIFY(!window.Rules().Counted);
        QVERIFY(!five->isEnabled());
        // Without the rules the Roth IRA is its total, the one column of both accounts' totals.
        QCOMPARE(Table(window, "yearsTable")->model()->columnCount(), 4);
        QCOMPARE(Cell(window, "yearsTable", 2, 0), QStringLiteral("$3,121.79"));
        count->click();
        QVERIFY(window.Rules().Counted);
    }

    void nothingToCompare_data()
    {
        QTest::addColumn<fixtures::FieldTexts>("texts");
        QTest::addColumn<QString>("message");
        const QString noYear =
            QStringLiteral("There is nothing to compare: the retirement age (%1) is not after the age "
                           "now (%2), so the money has no year to grow in either account.");
        QTest::newRow("retirement before now")
            << With({{Input::AgeNow, U"60"}, {Input::RetireAge, U"40"}}) << noYear.arg(40).arg(60);
        QTest::newRow("equal ages") << With({{Input::AgeNow, U"65"}}) << noYear.arg(65).arg(65);
        const QString nothingPaid = QStringLiteral("There is nothing to compare: with an amount of %1, zero or less, "
                                                   "nothing is paid into either account.");
        QTest::newRow("zero amount") << With({{Input::Amount, U"          0.00"}})
                                     << nothingPaid.arg(QStringLiteral("$0.00"));
        QTest::newRow("negative amount") << With({{Input::Amount, U"      -2000.00"}})
                                         << nothingPaid.arg(QStringLiteral("($2,000.00)"));
        // Both: the retirement age is named first.
        QTest::newRow("both") << With({{Input::RetireAge, U"30"}, {Input::Amount, U"          0.00"}})
                              << noYear.arg(30).arg(35);
    }

    void nothingToCompare()
    {
        QFETCH(fixtures::FieldTexts, texts);
        QFETCH(QString, message);
        for (const auto mode : {analysis::Contributions::Once, analysis::Contributions::EveryYear}) {
            DetailsWindow window(nullptr, {&RecordHelp});
            window.SetContributions(mode);
            window.ShowSnapshot(fixtures::SnapshotOf(texts, fixtures::UnitedStates()));
            QCOMPARE(LabelText(window, "nothingToCompare"), message);
            QVERIFY(Shown(window, "nothingToCompare"));
            // No verdict, break-even, treatments or chart; the inputs stay listed.
            for (const char* name : {"verdict", "breakEven", "rothAhead", "treatments", "lowestTreatment"})
                QVERIFY2(!Shown(window, name), name);
            QCOMPARE(LabelText(window, "input9"),
                     QString::fromStdU32String(texts[fields::Index(Input::AgeNow)]).trimmed());
            QCOMPARE(LabelText(window, "ratesNothing"), message);
            QCOMPARE(LabelText(window, "yearsNothing"), message);
            QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("ratesPages"))->currentIndex(), 1);
            QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("yearsPages"))->currentIndex(), 1);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The sentence stands where each page has it: at the top, as on the Summary.
            const auto placeOf = [&window](const char* name) {
                auto* label = window.findChild<QLabel*>(QLatin1String(name));
                auto* page =
                    qobject_cast<QScrollArea*>(window.findChild<QTabWidget*>(QStringLiteral("tabs"))->currentWidget());
                return label && page ? label->mapTo(page->viewport(), QPoint(0, 0)) : QPoint(-1, -1);
            };
            ShowPage(window, 0);
            const QPoint onSummary = placeOf("nothingToCompare");
            for (int page = 1; page < 3; ++page) {
                ShowPage(window, page);
                QTRY_COMPARE(placeOf(page == 1 ? "ratesNothing" : "yearsNothing"), onSummary);
                const char* chart = page == 1 ? "ratesChart" : "yearsChart";
                QVERIFY(window.findChild<QChartView*>(QLatin1String(chart))->chart()->series().isEmpty());
                // Nothing to copy or save on the pages that have a file.
                QVERIFY(!Button(window, "copy")->isEnabled());
                QVERIFY(!Button(window, "save")->isEnabled());
            }
            ShowPage(window, 0);
            QVERIFY(window.AcrossRatesTable().Rows.empty());
            QVERIFY(window.YearsTable().Rows.empty());
            QVERIFY(!Button(window, "copy")->isEnabled());
        }
    }

    // "12.89 %" is never broken before its sign, in any sentence of the Summary or the rates page.
    void aNumberKeepsItsPerCentSign()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.SetContributions(analysis::Contributions::Once);
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        for (const char* name : {"contributions", "verdict", "breakEven", "lowestTreatment", "ratesNote"}) {
            auto* label = window.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(label, name);
            QVERIFY2(!label->text().contains(QStringLiteral(" %")), qPrintable(label->text()));
        }
        QVERIFY(
            window.findChild<QLabel*>(QStringLiteral("breakEven"))->text().contains(QStringLiteral("12.89\u00a0%")));
    }

    void widestInputsShowNoNanOrInfinity()
    {
        fixtures::FieldTexts texts;
        texts.fill(U"99.99");
        texts[fields::Index(Input::AgeNow)] = U"00";
        texts[fields::Index(Input::RetireAge)] = U"99";
        texts[fields::Index(Input::Amount)] = U"99999999999.99";
        for (const auto mode : {analysis::Contributions::Once, analysis::Contributions::EveryYear}) {
            DetailsWindow window(nullptr, {&RecordHelp});
            window.SetContributions(mode);
            window.ShowSnapshot(fixtures::SnapshotOf(texts, fixtures::UnitedStates()));
            QStringList shown;
            for (QLabel* label : window.findChildren<QLabel*>())
                shown << label->text();
            for (QTableView* table : window.findChildren<QTableView*>())
                for (int r = 0; r < table->model()->rowCount(); ++r)
                    for (int c = 0; c < table->model()->columnCount(); ++c)
                        shown << table->model()->index(r, c).data().toString();
            for (int page = 1; page < 3; ++page)
                ShowPage(window, page);
            for (QChartView* chart : window.findChildren<QChartView*>())
                shown << ChartTexts(chart);
            for (const QString& text : shown) {
                QVERIFY2(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive), qPrintable(text));
                QVERIFY2(!text.contains(QStringLiteral("inf"), Qt::CaseInsensitive), qPrintable(text));
            }
        }
    }

    // Copy gives a figure that the table shows short (from 10^15 on) in every digit.
    void copyKeepsHugeFiguresWhole()
    {
        fixtures::FieldTexts texts;
        texts.fill(U"99.99");
        texts[fields::Index(Input::AgeNow)] = U"00";
        texts[fields::Index(Input::RetireAge)] = U"99";
        texts[fields::Index(Input::Amount)] = U"99999999999.99";
        const details::DetailsSnapshot snapshot = fixtures::SnapshotOf(texts, fixtures::UnitedStates());
        const double difference = analysis::Analyse(snapshot.Inputs).Treatments[0].DifferenceToRoth;
        DetailsWindow window(nullptr, {&RecordHelp});
        window.SetContributions(analysis::Contributions::Once);
        window.ShowSnapshot(snapshot);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ShowPage(window, 0);
        QVERIFY2(Cell(window, "treatments", 2, 0).contains(u'E'), qPrintable(Cell(window, "treatments", 2, 0)));
        QGuiApplication::clipboard()->clear();
        Button(window, "copy")->click();
        const QString copied = QGuiApplication::clipboard()->text().split(u'\n').value(4);
        const QString whole = QString::fromStdU32String(FormatMoney(difference, snapshot.Settings)).trimmed();
        QVERIFY2(whole.size() > 18, qPrintable(whole));
        QCOMPARE(copied.section(u'\t', 0, 1), QStringLiteral("Ordinary IRA less Roth IRA\t") + whole);
    }

    void followsALaterSnapshot()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.SetContributions(analysis::Contributions::Once);
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        // Twice the amount: every money figure doubles.
        window.ShowSnapshot(fixtures::SnapshotWith({{Input::Amount, U"       4000.00"}}, fixtures::UnitedStates()));
        QCOMPARE(LabelText(window, "input13"), QStringLiteral("$4,000.00"));
        QVERIFY2(LabelText(window, "verdict").contains(QStringLiteral("$61,771.54 (21.93 %)")),
                 qPrintable(LabelText(window, "verdict")));
        QCOMPARE(Cell(window, "yearsTable", 29, 3), QStringLiteral("$281,627.97"));
        // Then nothing to compare, and back.
        window.ShowSnapshot(fixtures::SnapshotWith({{Input::RetireAge, U"35"}}, fixtures::UnitedStates()));
        QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("yearsPages"))->currentIndex(), 1);
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("yearsPages"))->currentIndex(), 0);
        QVERIFY(Shown(window, "verdict"));
        QVERIFY(!Shown(window, "nothingToCompare"));
        QCOMPARE(window.YearsTable().Rows.size(), std::size_t{30});
    }

    // A page out of view is brought up to date when it is shown: it then says and holds
    // what a window given the same inputs from the start does, after Computes and a switch
    // of the choice made while another page was in view.
    void aPageOutOfViewCatchesUpWhenShown()
    {
        // What each page shows while it is in view: its sentences in view, which of its
        // stacks is up, and its table.
        const auto everything = [](QWidget& window) {
            struct Contents {
                std::vector<const char*> Sentences;
                const char* Stack;
                const char* Table;
            };
            const Contents pages[3] = {
                {{"contributions", "nothingToCompare", "verdict", "breakEven", "rothAhead", "lowestTreatment"},
                 nullptr,
                 "treatments"},
                {{"ratesNote", "ratesNothing"}, "ratesPages", "ratesTable"},
                {{"yearsNothing"}, "yearsPages", "yearsTable"}};
            QStringList texts;
            for (int page = 0; page < 3; ++page) {
                ShowPage(window, page);
                for (const char* name : pages[page].Sentences)
                    if (Shown(window, name))
                        texts << QStringLiteral("%1: %2").arg(QLatin1String(name), LabelText(window, name));
                if (pages[page].Stack)
                    texts << QString::number(
                        window.findChild<QStackedWidget*>(QLatin1String(pages[page].Stack))->currentIndex());
                if (Shown(window, pages[page].Table)) {
                    const QAbstractItemModel* model = Table(window, pages[page].Table)->model();
                    for (int row = 0; row < model->rowCount(); ++row)
                        for (int column = 0; column < model->columnCount(); ++column)
                            texts << model->index(row, column).data().toString();
                }
            }
            return texts;
        };
        const details::DetailsSnapshot later =
            fixtures::SnapshotWith({{Input::Amount, U"       4000.00"}}, fixtures::UnitedStates());
        const details::DetailsSnapshot nothing =
            fixtures::SnapshotWith({{Input::RetireAge, U"35"}}, fixtures::UnitedStates());
        DetailsWindow window(nullptr, {&RecordHelp});
        window.SetContributions(analysis::Contributions::Once);
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A Compute while the Summary is in view; the year page then holds its figures.
        ShowPage(window, 0);
        window.ShowSnapshot(later);
        ShowPage(window, 2);
        QCOMPARE(Cell(window, "yearsTable", 29, 3), QStringLiteral("$281,627.97"));
        // The choice switched on the year page, a Compute with nothing to compare on the
        // rates page, and back.
        window.SetContributions(analysis::Contributions::EveryYear);
        ShowPage(window, 1);
        window.ShowSnapshot(nothing);
        ShowPage(window, 0);
        QCOMPARE(everything(window), [&] {
            DetailsWindow fresh(nullptr, {&RecordHelp});
            fresh.SetContributions(analysis::Contributions::EveryYear);
            fresh.ShowSnapshot(nothing);
            return everything(fresh);
        }());
        ShowPage(window, 2);
        window.ShowSnapshot(later);
        ShowPage(window, 1);
        QCOMPARE(everything(window), [&] {
            DetailsWindow fresh(nullptr, {&RecordHelp});
            fresh.SetContributions(analysis::Contributions::EveryYear);
            fresh.ShowSnapshot(later);
            return everything(fresh);
        }());
        window.SetContributions(analysis::Contributions::Once);
    }

    // On the screen this suite runs on (see -screen): the window opens where it covers none
    // of the main window's fields, panels and buttons if any place of its size does, else
    // the fewest of them, and Compute only where no place avoids it; at the default font
    // and at 12 points.
    void opensClearOfTheCalculator_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("default font") << 0;
        QTest::newRow("12 points") << 12;
    }

    void opensClearOfTheCalculator()
    {
        QFETCH(int, points);
        if (points > 0) {
            QFont font = QApplication::font();
            font.setPointSize(points);
            QApplication::setFont(font);
        }
        details::ForgetWhereItWasLeft();
        FakeMainWindow owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QCOMPARE(details::OwnerControls(owner).size(), std::size_t{13 + 2 + 4});
        auto* window = new DetailsWindow(&owner, {&RecordHelp});
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Its own controls, now beside the main window, are none of the main window's.
        QCOMPARE(details::OwnerControls(owner).size(), std::size_t{13 + 2 + 4});
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(area.width())
                                                      .arg(area.height())));
        const std::vector<QRect> controls = owner.Controls();
        const int covered = Covered(frame, controls);
        QCOMPARE(covered, FewestCovered(area, frame.size(), controls));
        if (FewestCovered(area, frame.size(), {owner.Compute()}) == 0)
            QVERIFY(!frame.intersects(owner.Compute()));
        window->close();
    }

    // Longer figures widen the window where it stands: it stays within the screen's
    // available area, in the screen's own pixels too (at 1.5 times the density a frame may
    // otherwise reach a pixel past it).
    void staysWithinTheScreenAfterLaterComputes()
    {
        details::ForgetWhereItWasLeft();
        FakeMainWindow owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        auto* window = new DetailsWindow(&owner, {&RecordHelp});
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect area = window->screen()->availableGeometry();
        QVERIFY(area.contains(window->frameGeometry()));
        QVERIFY(DeviceArea(*window).contains(DeviceFrame(*window)));
        // As far right as the screen allows, where any growth would cross its edge.
        window->move(area.right() + 1 - window->frameGeometry().width(), window->frameGeometry().top());
        QTRY_COMPARE(window->frameGeometry().right(), area.right());
        fixtures::FieldTexts largest;
        largest.fill(U"99.99");
        largest[fields::Index(Input::AgeNow)] = U"00";
        largest[fields::Index(Input::RetireAge)] = U"99";
        largest[fields::Index(Input::Amount)] = U"99999999999.99";
        const std::vector<std::pair<const char*, fixtures::FieldTexts>> computes{
            {"$100,000", With({{Input::Amount, U"     100000.00"}})},
            {"$2,000,000", With({{Input::Amount, U"    2000000.00"}})},
            {"the largest inputs", largest}};
        const int widthBefore = window->width();
        for (const auto mode : {analysis::Contributions::Once, analysis::Contributions::EveryYear}) {
            window->SetContributions(mode);
            for (const auto& [what, texts] : computes) {
                window->ShowSnapshot(fixtures::SnapshotOf(texts, fixtures::UnitedStates()));
                // Once the layout has taken in the new figures, the window has the size they
                // need, and the window system has placed it.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QTRY_VERIFY(window->width() >= window->minimumWidth() && window->height() >= window->minimumHeight());
                QTRY_VERIFY2(area.contains(window->frameGeometry())
                                 && DeviceArea(*window).contains(DeviceFrame(*window)),
                             qPrintable(QStringLiteral("after %1: a frame of %2x%3 at %4,%5 on %6x%7")
                                            .arg(QLatin1String(what))
                                            .arg(DeviceFrame(*window).width())
                                            .arg(DeviceFrame(*window).height())
                                            .arg(DeviceFrame(*window).x())
                                            .arg(DeviceFrame(*window).y())
                                            .arg(DeviceArea(*window).width())
                                            .arg(DeviceArea(*window).height())));
            }
        }
        // The figures did widen it: the case above is the one that crossed the edge.
        QVERIFY(window->width() > widthBefore);
        window->close();
    }

    // A later Compute that moves the ages and keeps their number keeps the table and its
    // selection, and the row headers follow: ages 1 to 9, then 91 to 99, wanted as wide and
    // shown on screen as a window that shows the second Compute from the start shows them.
    void rowHeadersOnScreenFollowALaterCompute()
    {
        const details::DetailsSnapshot first =
            fixtures::SnapshotWith({{Input::AgeNow, U"00"}, {Input::RetireAge, U"09"}}, fixtures::UnitedStates());
        const details::DetailsSnapshot moved =
            fixtures::SnapshotWith({{Input::AgeNow, U"90"}, {Input::RetireAge, U"99"}}, fixtures::UnitedStates());
        DetailsWindow later(nullptr, {&RecordHelp});
        DetailsWindow fresh(nullptr, {&RecordHelp});
        for (DetailsWindow* window : {&later, &fresh}) {
            window->SetContributions(analysis::Contributions::Once);
            window->ShowSnapshot(window == &later ? first : moved);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            window->FitInto(QSize(1364, 743));
            ShowPage(*window, 2);
        }
        // The same size for both, whatever the first snapshot's sentences asked for.
        later.resize(fresh.size());
        QHeaderView* header = Table(later, "yearsTable")->verticalHeader();
        QHeaderView* expected = Table(fresh, "yearsTable")->verticalHeader();
        QTRY_VERIFY(header->isVisible() && expected->isVisible());
        QTRY_VERIFY(OnScreen(header) != OnScreen(expected));
        QSignalSpy told(Table(later, "yearsTable")->model(), &QAbstractItemModel::headerDataChanged);
        later.ShowSnapshot(moved);
        // The view is told of the new headers with the Compute, not only once a later layout
        // happens to ask: the header wants the room of 91 to 99 at once.
        QVERIFY(std::any_of(told.begin(), told.end(), [](const QList<QVariant>& args) {
            return args[0].value<Qt::Orientation>() == Qt::Vertical && args[1].toInt() == 0 && args[2].toInt() == 8;
        }));
        QCOMPARE(header->sizeHint(), expected->sizeHint());
        QCOMPARE(Table(later, "yearsTable")->model()->rowCount(), 9);
        // Within five years of the age now of 90, so marked as the withdrawal rules touch it.
        QCOMPARE(RowHeader(later, "yearsTable", 0), QStringLiteral("91 *"));
        QTRY_VERIFY(OnScreen(header) == OnScreen(expected));
    }

    void everyPageFitsWithItsButtons_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<analysis::Contributions>("mode");
        // The screen less a frame of 1 + 1 by 20 + 5 pixels.
        QTest::newRow("1920x1080") << QSize(1918, 1055) << analysis::Contributions::Once;
        QTest::newRow("1920x1080 every year") << QSize(1918, 1055) << analysis::Contributions::EveryYear;
        QTest::newRow("1366x768") << QSize(1364, 743) << analysis::Contributions::Once;
        QTest::newRow("1366x768 every year") << QSize(1364, 743) << analysis::Contributions::EveryYear;
    }

    void everyPageFitsWithItsButtons()
    {
        QFETCH(QSize, screen);
        QFETCH(analysis::Contributions, mode);
        DetailsWindow window(nullptr, {&RecordHelp});
        window.SetContributions(mode);
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.FitInto(screen);
        QVERIFY(window.width() <= screen.width() && window.height() <= screen.height());
        // Narrow enough for the room beside a centred main window at 1920 (645 pixels).
        QVERIFY2(window.width() + 2 <= 645, qPrintable(QString::number(window.width())));
        for (int page = 0; page < 3; ++page) {
            ShowPage(window, page);
            auto* scroll =
                qobject_cast<QScrollArea*>(window.findChild<QTabWidget*>(QStringLiteral("tabs"))->currentWidget());
            QVERIFY(scroll);
            QTRY_VERIFY2(scroll->verticalScrollBar()->maximum() == 0,
                         qPrintable(QStringLiteral("page %1 of %2x%3 scrolls by %4")
                                        .arg(page)
                                        .arg(window.width())
                                        .arg(window.height())
                                        .arg(scroll->verticalScrollBar()->maximum())));
            QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
            for (const char* name : {"copy", "help", "close"}) {
                QPushButton* button = Button(window, name);
                QVERIFY(button->isVisible());
                QVERIFY(window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())));
                QVERIFY(!scroll->isAncestorOf(button));
            }
            QCOMPARE(Button(window, "save")->isVisible(), page != 0);
        }
    }

    void axisLabelsAreNeverElided_data()
    {
        QTest::addColumn<fixtures::FieldTexts>("texts");
        QTest::addColumn<int>("points");
        QTest::newRow("defaults") << fixtures::DefaultFieldTexts() << 0;
        QTest::newRow("defaults at 12 points") << fixtures::DefaultFieldTexts() << 12;
        fixtures::FieldTexts widest;
        widest.fill(U"99.99");
        widest[8] = U"00";
        widest[9] = U"99";
        widest[12] = U"99999999999.99";
        QTest::newRow("widest at 12 points") << widest << 12;
    }

    void axisLabelsAreNeverElided()
    {
        QFETCH(fixtures::FieldTexts, texts);
        QFETCH(int, points);
        if (points > 0) {
            QFont font = QApplication::font();
            font.setPointSize(points);
            QApplication::setFont(font);
        }
        for (const auto mode : {analysis::Contributions::Once, analysis::Contributions::EveryYear}) {
            DetailsWindow window(nullptr, {&RecordHelp});
            window.SetContributions(mode);
            window.ShowSnapshot(fixtures::SnapshotOf(texts, fixtures::UnitedStates()));
            window.show();
            window.FitInto(QSize(1364, 743));
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            for (int page = 1; page < 3; ++page) {
                ShowPage(window, page);
                auto* chart = window.findChild<QChartView*>(page == 1 ? QStringLiteral("ratesChart")
                                                                      : QStringLiteral("yearsChart"));
                QTRY_VERIFY(chart->isVisible() && chart->chart()->plotArea().height() > 0);
                QCoreApplication::processEvents();
                const QStringList shown = ChartTexts(chart);
                for (const QString& text : shown) {
                    QVERIFY2(!text.contains(QStringLiteral("...")) && !text.contains(u'\u2026'), qPrintable(text));
                    // Money ticks carry no cents.
                    static const QRegularExpression cents(QStringLiteral("\\d\\.\\d\\d(?![\\dE])"));
                    QVERIFY2(!(text.startsWith(u'$') && text.contains(cents)), qPrintable(text));
                }
                int moneyTicks = 0;
                for (const QString& text : shown)
                    moneyTicks += text.startsWith(u'$') ? 1 : 0;
                QVERIFY2(moneyTicks >= 3, qPrintable(shown.join(u'|')));
                QVERIFY(shown.contains(QStringLiteral("Comparable value")));
            }
        }
    }

    void chartColoursKeepTheirMeaningAndContrast()
    {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3b));
        dark.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
        dark.setColor(QPalette::Text, QColor(0xef, 0xf0, 0xf1));
        dark.setColor(QPalette::WindowText, QColor(0xef, 0xf0, 0xf1));
        QPalette light;
        light.setColor(QPalette::Window, QColor(0xf6, 0xf2, 0xe6));
        light.setColor(QPalette::Base, QColor(0xff, 0xfb, 0xf0));
        light.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
        const QPalette palettes[3] = {QApplication::palette(), dark, light};
        // The colour of each legend name, in each palette; with and without a break-even.
        std::map<QString, std::set<int>> hues;
        for (const QPalette& palette : palettes)
            for (const auto& texts : {fixtures::DefaultFieldTexts(), With({{Input::StateIncomeRet, U"50.00"}})}) {
                DetailsWindow window(nullptr, {&RecordHelp});
                window.setPalette(palette);
                window.ShowSnapshot(fixtures::SnapshotOf(texts, fixtures::UnitedStates()));
                ShowPage(window, 1);
                ShowPage(window, 2);
                for (QChartView* view : window.findChildren<QChartView*>()) {
                    const QColor background = view->chart()->backgroundBrush().color();
                    QCOMPARE(background, palette.color(QPalette::Base));
                    for (QAbstractSeries* series : view->chart()->series()) {
                        const QColor color = static_cast<QLineSeries*>(series)->pen().color();
                        QVERIFY2(details::ContrastRatio(color, background) >= 3.0,
                                 qPrintable(series->name() + u' ' + color.name()));
                        // The meaning: the name without its figure ("Your rate (28.00 %)").
                        static const QRegularExpression figure(QStringLiteral("[(\\d].*"));
                        hues[QString(series->name()).remove(figure).trimmed()].insert(color.hslHue());
                    }
                }
            }
        // One hue for each (within what rounding to 8 bits leaves of it), and each meaning
        // its own, well apart from the others'.
        for (const auto& [name, seen] : hues)
            QVERIFY2(*seen.rbegin() - *seen.begin() <= 6,
                     qPrintable(name + QStringLiteral(" %1 to %2").arg(*seen.begin()).arg(*seen.rbegin())));
        for (const auto& [a, seenA] : hues)
            for (const auto& [b, seenB] : hues)
                if (a != b) {
                    const int apart = std::abs(*seenA.begin() - *seenB.begin());
                    QVERIFY2(std::min(apart, 360 - apart) >= 30, qPrintable(a + u' ' + b));
                }
        // The rates chart: the lines and the marks of the break-even and of the rate entered.
        for (const char* meaning : {"Ordinary IRA", "Roth IRA", "Break-even", "Your rate", "Roth IRA ahead from"})
            QVERIFY2(hues.count(QLatin1String(meaning)), meaning);
    }

    void aScreenReaderHearsTheInputsAndTheRows()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const std::pair<const char*, const char*> inputs[] = {
            {"input1", "Federal income tax now: 36.00 %"},
            {"input2", "Federal income tax at retirement: 28.00 %"},
            {"input7", "State capital gains tax now: 4.00 %"},
            {"input9", "Age now: 35"},
            {"input10", "Retirement age: 65"},
            {"input12", "Dividend return per year: 2.00 %"},
            {"input13", "Amount: $2,000.00"},
        };
        for (const auto& [name, heard] : inputs)
            QCOMPARE(window.findChild<QLabel*>(QLatin1String(name))->accessibleName(), QString::fromUtf8(heard));
        QAccessibleInterface* self = QAccessible::queryAccessibleInterface(&window);
        QVERIFY(self);
        QCOMPARE(self->role(), QAccessible::Dialog);
        // The rows are headed by the rate and the age.
        ShowPage(window, 1);
        QAccessibleInterface* rates = QAccessible::queryAccessibleInterface(Table(window, "ratesTable"));
        QVERIFY(rates && rates->tableInterface());
        QCOMPARE(rates->tableInterface()->rowCount(), 51);
        QCOMPARE(Table(window, "ratesTable")->verticalHeader()->isVisible(), true);
        QCOMPARE(RowHeader(window, "yearsTable", 0), QStringLiteral("36 *"));  // before 59 1/2
        QCOMPARE(Table(window, "yearsTable")->model()->headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Total in either account"));
        // A less plain name is explained to the ear and over the header.
        QVERIFY(Table(window, "yearsTable")
                    ->model()
                    ->headerData(1, Qt::Horizontal, Qt::AccessibleDescriptionRole)
                    .toString()
                    .startsWith(QStringLiteral("The income tax the ordinary IRA pays")));
        QVERIFY(Table(window, "treatments")
                    ->model()
                    ->headerData(2, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("Saving spent: The tax saving spent rather than invested")));
        // What a comparable value is, where the window first speaks of it.
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("verdict"))
                    ->accessibleDescription()
                    .startsWith(QStringLiteral("An account's comparable value is")));
    }

    void tabReachesEverySentenceAndNothingInvisible()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        window.FitInto(QSize(1364, 743));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList stops;
        for (int i = 0; i < 40; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY2(focus->isVisible(), focus->metaObject()->className());
            QVERIFY2(!qobject_cast<QScrollArea*>(focus), qPrintable(focus->objectName()));
            if (stops.contains(focus->objectName()) && focus->objectName() == stops.front())
                break;
            stops << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        for (const char* name :
             {"verdict", "breakEven", "rothAhead", "treatments", "lowestTreatment", "copy", "help", "close"})
            QVERIFY2(stops.contains(QLatin1String(name)), qPrintable(stops.join(u' ')));
        // The verdict comes before the break-even, and both before the buttons.
        QVERIFY(stops.indexOf(QStringLiteral("verdict")) < stops.indexOf(QStringLiteral("breakEven")));
        QVERIFY(stops.indexOf(QStringLiteral("breakEven")) < stops.indexOf(QStringLiteral("copy")));
    }

    void copyGivesTheSelectedRowsOrTheWholeTable()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.SetContributions(analysis::Contributions::Once);
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        window.FitInto(QSize(1364, 743));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ShowPage(window, 1);
        QTableView* rates = Table(window, "ratesTable");
        QTRY_VERIFY(rates->isVisible());
        // A click on the row of 1 %, Shift+Down to 2 %, Ctrl+C.
        QTest::mouseClick(rates->viewport(), Qt::LeftButton, {},
                          rates->visualRect(rates->model()->index(1, 0)).center());
        QTest::keyClick(rates, Qt::Key_Down, Qt::ShiftModifier);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(rates, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("One contribution of $2,000.00 at age 35, with the withdrawal rules\n"
                                "Federal rate at retirement\tOrdinary IRA\tRoth IRA\n"
                                "1.00 %\t$185,318.56\t$171,699.75\n"
                                "2.00 %\t$183,670.24\t$171,699.75\n"));
        // The button: the whole table.
        Button(window, "copy")->click();
        const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
        QCOMPARE(lines.size(), 1 + 1 + 51 + 1);  // title, header, 51 rows, the rest after the last line feed
        QCOMPARE(lines[2], QStringLiteral("0.00 %\t$186,966.88\t$171,699.75"));
        QCOMPARE(lines[30], QStringLiteral("28.00 %\t$140,813.98\t$171,699.75"));

        // The Summary's table too, with the choice in its title.
        window.findChild<QRadioButton*>(QStringLiteral("everyYear"))->click();
        ShowPage(window, 0);
        Button(window, "copy")->click();
        const QStringList summary = QGuiApplication::clipboard()->text().split(u'\n');
        QCOMPARE(summary[0], QStringLiteral("$2,000.00 every year at ages 35 to 64, with the withdrawal rules"));
        QCOMPARE(summary[1], QStringLiteral("\tTaxed every year\tGains deferred\tSaving spent"));
        QVERIFY2(summary[3].startsWith(QStringLiteral("Ordinary IRA comparable value\t$1,052,201.79\t$1,168,544.67")),
                 qPrintable(summary[3]));
    }

    void laterOpeningsKeepWhereTheUserPutIt()
    {
        QWidget owner;
        owner.setGeometry(200, 100, 630, 433);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QPoint first;
        QSize lastSize;
        {
            DetailsWindow window(&owner, {&RecordHelp});
            window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            first = window.pos();
            window.move(first + QPoint(40, 30));
            window.resize(window.width() + 20, window.height() - 10);
            lastSize = window.size();
            QTRY_COMPARE(window.pos(), first + QPoint(40, 30));
            window.close();
        }
        DetailsWindow again(&owner, {&RecordHelp});
        again.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.pos(), first + QPoint(40, 30));
        QCOMPARE(again.size(), lastSize);
    }

    void theMainWindowsShortcutsWorkFromHere()
    {
        QWidget owner;
        int copies = 0;
        auto* copyResults = new QAction(QStringLiteral("Copy Results"), &owner);
        copyResults->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        owner.addAction(copyResults);
        connect(copyResults, &QAction::triggered, this, [&] { ++copies; });
        owner.show();
        auto* window = new DetailsWindow(&owner, {&RecordHelp});
        window->ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(copies, 1);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab change pages wherever the keyboard is: on the choice (where
    // the window opens), on the tabs after a click, inside a page.
    // Right to left, in Egyptian and Israeli settings: each figure of a sentence keeps its
    // order as shaped in a right-to-left paragraph. The per cent sign stays right of its
    // number, the shekel sign right of the amount it follows; the digits in their order.
    void figuresKeepTheirOrderRightToLeft_data()
    {
        QTest::addColumn<RegionalSettings>("settings");
        QTest::addColumn<QString>("money");  // the difference, as MoneyText writes it
        RegionalSettings egypt;
        egypt.CurrencySymbol = U"\u062c.\u0645.";
        egypt.CurrencyLayout = 2;  // the sign, a blank, the figure
        QTest::newRow("ar_EG") << egypt << QString::fromUtf8("\u062c.\u0645. 30,885.77");
        RegionalSettings israel;
        israel.CurrencySymbol = U"\u20aa";
        israel.CurrencyLayout = 3;  // the figure, a blank, the sign
        QTest::newRow("he_IL") << israel << QString::fromUtf8("30,885.77 \u20aa");
    }

    void figuresKeepTheirOrderRightToLeft()
    {
        QFETCH(RegionalSettings, settings);
        QFETCH(QString, money);
        const details::DetailsSnapshot snapshot = fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), settings);
        const QString sentence = details::KeepNumbersWithUnits(
            details::VerdictText(analysis::Analyse(snapshot.Inputs, analysis::Contributions::Once), settings));
        QVERIFY2(sentence.contains(QChar(0x2068) + money + QChar(0x2069)), qPrintable(sentence));
        QTextLayout layout(sentence, QApplication::font());
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(100000);
        layout.endLayout();
        // Where the cursor stands before each character of the shaped line (from the second
        // character of a left-to-right run on, that is where the character starts: the first
        // one's stands at the run's boundary, which may lie at either end).
        const auto x = [&](qsizetype index) { return line.cursorToX(static_cast<int>(index)); };
        const qsizetype percent = sentence.indexOf(QStringLiteral("21.93"));
        QVERIFY(percent > 0);
        const qsizetype sign = sentence.indexOf(u'%', percent);
        for (qsizetype i = percent + 1; i + 1 < percent + 5; ++i)
            QVERIFY2(x(i) < x(i + 1), qPrintable(QString::number(i)));
        QVERIFY2(x(percent + 4) < x(sign), qPrintable(QStringLiteral("%1 %2").arg(x(percent + 4)).arg(x(sign))));
        const qsizetype digits = sentence.indexOf(QStringLiteral("30,885.77"));
        for (qsizetype i = digits + 1; i + 1 < digits + 9; ++i)
            QVERIFY2(x(i) < x(i + 1), qPrintable(QString::number(i)));
        if (settings.CurrencyLayout == 3) {
            const qsizetype shekel = sentence.indexOf(QChar(0x20aa), digits);
            QVERIFY2(x(digits + 8) < x(shekel), qPrintable(QStringLiteral("%1 %2").arg(x(digits + 8)).arg(x(shekel))));
        }
    }

    void ctrlTabChangesPagesFromAnywhere()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabs"));
        QTRY_VERIFY(qobject_cast<QRadioButton*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        tabs->tabBar()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), tabs->tabBar());
        QTest::keyClick(tabs->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 2);
        QTest::keyClick(tabs->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 0);
        // Back, as the keyboard sends Ctrl+Shift+Tab.
        QTest::keyClick(tabs->tabBar(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), 2);
        Table(window, "yearsTable")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Table(window, "yearsTable"));
        QTest::keyClick(Table(window, "yearsTable"), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), 1);
    }

    // A speech-control user reaches a button by saying its label: every button's accessible
    // name starts with what it shows (less its mnemonic).
    void accessibleNamesStartWithTheVisibleLabels()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int page = 0; page < 3; ++page) {
            ShowPage(window, page);
            for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(button);
                QVERIFY(heard);
                const QString label = QString(button->text()).remove(u'&');
                QVERIFY2(heard->text(QAccessible::Name).startsWith(label),
                         qPrintable(heard->text(QAccessible::Name) + QStringLiteral(" / ") + label));
            }
        }
        ShowPage(window, 2);
        QCOMPARE(QAccessible::queryAccessibleInterface(Button(window, "save"))->text(QAccessible::Description),
                 QStringLiteral("Saves the table year by year as a CSV file"));
    }

    void helpShowsThePageInView()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (int page = 0; page < 3; ++page) {
            ShowPage(window, page);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_F1);
            Button(window, "help")->click();
        }
        QCOMPARE(g_helpRequests, (std::vector<std::int32_t>{411, 411, 412, 412, 413, 413}));
        QCOMPARE(window.windowTitle(), QStringLiteral("Comparison Details \u2014 Tallimer"));
    }

    // An error in one of the window's handlers reaches the program's guard, as every
    // handler's error does, never Qt's event loop.
    void theHandlersRunUnderTheProgramsGuard()
    {
        static std::vector<std::string> caught;
        caught.clear();
        details::DetailsHost host;
        host.RequestHelp = [](std::int32_t) -> bool { throw std::runtime_error("the help viewer failed"); };
        host.RunGuarded = [](const std::function<void()>& handler, QWidget*) {
            try {
                handler();
            } catch (const std::exception& error) {
                caught.emplace_back(error.what());
            }
        };
        DetailsWindow window(nullptr, host);
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Button(window, "help")->click();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_F1);
        QCOMPARE(caught, (std::vector<std::string>{"the help viewer failed", "the help viewer failed"}));
    }

    void chartsArePairedWithTheirTables()
    {
        DetailsWindow window(nullptr, {&RecordHelp});
        window.SetContributions(analysis::Contributions::Once);
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        auto* rates = window.findChild<QChartView*>(QStringLiteral("ratesChart"));
        QVERIFY(rates);
        QVERIFY(!rates->accessibleName().isEmpty());
        QCOMPARE(rates->accessibleDescription(),
                 QStringLiteral("The two lines cross at the break-even federal rate of 9.26 %. The ordinary IRA goes "
                                "from $186,966.88 at 0 % to $104,551.00 at 50 %; the Roth IRA stays at $171,699.75. "
                                "The table below holds the same figures."));
        // Two lines and the two marks, drawn once the page is in view; the marks stand at the
        // rate in percent, as the axis counts: the rate entered at 28, the break-even at
        // f* = 9.26 % (see the break-even sentence).
        ShowPage(window, 1);
        QCOMPARE(rates->chart()->series().size(), 4);
        QVERIFY(MarkAt(rates, "Your rate (28.00 %)", 28.0, 1e-9));
        QVERIFY(MarkAt(rates, "Break-even (9.26 %)", 9.26, 0.005));
        auto* years = window.findChild<QChartView*>(QStringLiteral("yearsChart"));
        // Under the withdrawal rules: at 36 the panels' 2,466.09 less 10 % of the total 2,320.00.
        QVERIFY2(years->accessibleDescription().contains(QStringLiteral("$2,234.09 to $140,813.98")),
                 qPrintable(years->accessibleDescription()));
        QVERIFY(years->accessibleDescription().contains(QStringLiteral("The Roth IRA leads from age 60 on.")));
        // Two lines and the mark of the age from which the Roth IRA leads.
        ShowPage(window, 2);
        QCOMPARE(years->chart()->series().size(), 3);
        QCOMPARE(years->chart()->series().back()->name(), QStringLiteral("Roth IRA ahead from 60"));
        QVERIFY(MarkAt(years, "Roth IRA ahead from 60", 60.0, 0));
        // A rate beyond the chart is said beside it.
        window.ShowSnapshot(fixtures::SnapshotWith({{Input::FedIncomeRet, U"62.00"}}, fixtures::UnitedStates()));
        ShowPage(window, 1);
        QVERIFY2(LabelText(window, "ratesNote")
                     .endsWith(QStringLiteral(" Your federal rate at retirement (62.00 %) lies beyond the chart.")),
                 qPrintable(LabelText(window, "ratesNote")));
        QCOMPARE(rates->chart()->series().size(), 3);
    }

private:
    QFont m_startFont;
};

TALLIMER_WIDGET_TEST_MAIN(DetailsWindowTest)
#include "tst_detailswindow.moc"
