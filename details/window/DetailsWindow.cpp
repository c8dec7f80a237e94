#include "details/window/DetailsWindow.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "details/window/CsvFile.h"

namespace details {

namespace {

using analysis::BreakEvenKind;
using analysis::Leader;

// The thirteen inputs by field: MaskEdit1 .. MaskEdit13.
struct InputCaption {
    const char* name;
    bool percent;
};
constexpr InputCaption kInputs[13] = {
    {"Federal income tax now", true},
    {"Federal income tax at retirement", true},
    {"Federal capital gains tax now", true},
    {"Federal capital gains tax at retirement", true},
    {"State income tax now", true},
    {"State income tax at retirement", true},
    {"State capital gains tax now", true},
    {"State capital gains tax at retirement", true},
    {"Age now", false},
    {"Retirement age", false},
    {"Capital gains return per year", true},
    {"Dividend return per year", true},
    {"Amount", false},
};

QLabel* Sentence(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(true);
    // Selectable by keyboard, so that Tab reaches each sentence and a screen reader reads it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A table whose columns fit their contents and share out what width is left, so that it
// neither cuts a figure off nor leaves an empty strip beside it.
class FittedTable final : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    void FitColumns()
    {
        resizeColumnsToContents();
        const int columns = columnCount();
        if (columns == 0)
            return;
        int used = 0;
        for (int c = 0; c < columns; ++c)
            used += columnWidth(c);
        const int spare = viewport()->width() - used;
        if (spare <= 0)
            return;
        for (int c = 0; c < columns; ++c)
            setColumnWidth(c, columnWidth(c) + spare / columns + (c < spare % columns ? 1 : 0));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTableWidget::resizeEvent(event);
        FitColumns();
    }
};

FittedTable* FigureTableWidget(QWidget* parent, const char* objectName, const QString& accessibleName)
{
    auto* table = new FittedTable(parent);
    table->setObjectName(QLatin1String(objectName));
    table->setAccessibleName(accessibleName);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table; the arrow keys move inside it.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setVisible(false);
    // Rows as high as the text needs, at any scale.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setHighlightSections(false);
    table->setWordWrap(false);
    return table;
}

void FillTable(FittedTable* widget, const FigureTable& table, const RegionalSettings& settings)
{
    widget->clear();
    widget->setColumnCount(static_cast<int>(table.Headers.size()));
    widget->setRowCount(static_cast<int>(table.Rows.size()));
    widget->setHorizontalHeaderLabels(table.Headers);
    for (int r = 0; r < widget->rowCount(); ++r) {
        const std::vector<double>& row = table.Rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < widget->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(
                CellText(row[static_cast<std::size_t>(c)], table.Kinds[static_cast<std::size_t>(c)], settings));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            widget->setItem(r, c, item);
        }
    }
    widget->FitColumns();
}

QString LeaderName(Leader leader)
{
    return leader == Leader::Roth ? QStringLiteral("Roth IRA") : QStringLiteral("ordinary IRA");
}

// Ticks for a money axis: about five steps of 1, 2 or 5 times a power of ten.
std::vector<double> MoneyTicks(double low, double high)
{
    if (high - low < 1.0) {
        low -= 1.0;
        high += 1.0;
    }
    const double raw = (high - low) / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    const double step = (normal <= 1.0 ? 1.0 : normal <= 2.0 ? 2.0 : normal <= 5.0 ? 5.0 : 10.0) * magnitude;
    std::vector<double> ticks;
    for (double tick = std::floor(low / step) * step; tick < high + step * 0.999 && ticks.size() < 20; tick += step)
        ticks.push_back(tick);
    return ticks;
}

bool DarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

// A chart of two lines against a money axis, with optional vertical marks.
struct Line {
    QString name;
    std::vector<QPointF> points;
};
struct Mark {
    QString name;
    double x;
};

// The palette is the window's: on a change of palette the window hears of it before its
// children do.
void DrawLines(QChartView* view, const std::vector<Line>& lines, const std::vector<Mark>& marks, QValueAxis* xAxis,
               const RegionalSettings& settings, const QPalette& palette)
{
    QChart* chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTheme(DarkPalette(palette) ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setBackgroundBrush(palette.base());
    chart->legend()->setLabelColor(palette.color(QPalette::Text));
    chart->legend()->setAlignment(Qt::AlignBottom);

    double low = 0, high = 0;
    bool first = true;
    for (const Line& line : lines)
        for (const QPointF& p : line.points) {
            low = first ? p.y() : std::min(low, p.y());
            high = first ? p.y() : std::max(high, p.y());
            first = false;
        }
    const std::vector<double> ticks = MoneyTicks(low, high);
    auto* yAxis = new QCategoryAxis;
    yAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    yAxis->setStartValue(ticks.front());
    for (const double tick : ticks)
        yAxis->append(MoneyText(tick, settings), tick);
    yAxis->setRange(ticks.front(), ticks.back());
    yAxis->setLabelsColor(palette.color(QPalette::Text));
    xAxis->setLabelsColor(palette.color(QPalette::Text));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    for (const Line& line : lines) {
        auto* series = new QLineSeries;
        series->setName(line.name);
        for (const QPointF& p : line.points)
            series->append(p);
        series->setPointsVisible(line.points.size() < 3);
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        QPen pen = series->pen();
        pen.setWidthF(2.0);
        series->setPen(pen);
    }
    for (const Mark& mark : marks) {
        if (mark.x < xAxis->min() || mark.x > xAxis->max())
            continue;
        auto* series = new QLineSeries;
        series->setName(mark.name);
        series->append(mark.x, ticks.front());
        series->append(mark.x, ticks.back());
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        QPen pen = series->pen();
        pen.setStyle(Qt::DashLine);
        pen.setWidthF(1.5);
        series->setPen(pen);
    }
}

QChartView* ChartView(QWidget* parent, const char* objectName, const QString& accessibleName)
{
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(objectName));
    view->setAccessibleName(accessibleName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(200);
    // Tab reaches the chart, so that a screen reader reads its description.
    view->setFocusPolicy(Qt::TabFocus);
    return view;
}

QString FieldText(const std::u32string& text)
{
    return QString::fromStdU32String(text).trimmed();
}

}  // namespace

QString VerdictText(const analysis::Analysis& analysis, const RegionalSettings& settings)
{
    const analysis::Verdict& verdict = analysis.Verdict;
    if (verdict.Ahead == Leader::Equal)
        return QStringLiteral("The two accounts come out equal: both comparable values are %1.")
            .arg(MoneyText(analysis.Results.RothComparableValue, settings));
    const QString winner = LeaderName(verdict.Ahead);
    const QString other = LeaderName(verdict.Ahead == Leader::Roth ? Leader::Ordinary : Leader::Roth);
    QString by = MoneyText(verdict.Difference, settings);
    if (verdict.HasFraction)
        by += QStringLiteral(" (%1)").arg(PercentText(verdict.FractionOfSmaller, settings));
    return QStringLiteral("The %1 comes out ahead: its comparable value is %2 more than the %3's.")
        .arg(winner, by, other);
}

QString BreakEvenText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                      const RegionalSettings& settings)
{
    const analysis::BreakEven& be = analysis.Treatments[0].BreakEven;
    const QString state = PercentText(inputs.Comparison.StateIncomeRet, settings);
    const QString entered = PercentText(inputs.Comparison.FedIncomeRet, settings);
    switch (be.Kind) {
    case BreakEvenKind::None:
        return QStringLiteral(
            "There is no break-even rate: with an amount of zero or less the IRA's total is not positive, and no "
            "tax rate at retirement brings the two accounts level.");
    case BreakEvenKind::RothAtAnyFederalRate:
        return QStringLiteral(
                   "No federal rate from 0.00 % to 99.99 % brings the two level: the Roth IRA comes out ahead at any "
                   "federal rate at retirement. They would be level at a combined rate of %1, which the state rate at "
                   "retirement you entered (%2) already exceeds.")
            .arg(PercentText(be.Combined, settings), state);
    case BreakEvenKind::OrdinaryAtAnyFederalRate:
        return QStringLiteral(
                   "No federal rate from 0.00 % to 99.99 % brings the two level: the ordinary IRA comes out ahead at "
                   "any federal rate at retirement. They would be level at a combined rate of %1, a federal rate of %2 "
                   "at the state rate at retirement you entered (%3).")
            .arg(PercentText(be.Combined, settings), PercentText(be.Federal, settings), state);
    case BreakEvenKind::Within:
        break;
    }
    QString text =
        QStringLiteral("The two accounts come out equal at a combined income tax rate at retirement of %1. With the "
                       "state rate at retirement you entered (%2), that is a federal rate of %3. ")
            .arg(PercentText(be.Combined, settings), state, PercentText(be.Federal, settings));
    const QString points = PercentNumber(std::fabs(be.FederalGap) * 100.0, settings);
    if (points == PercentNumber(0.0, settings))
        text += QStringLiteral("Your federal rate at retirement, %1, is that rate.").arg(entered);
    else
        text += QStringLiteral("Your federal rate at retirement, %1, lies %2 points %3 it.")
                    .arg(entered, points, be.FederalGap > 0 ? QStringLiteral("above") : QStringLiteral("below"));
    text += QStringLiteral(" Above the break-even the Roth IRA comes out ahead, below it the ordinary IRA.");
    return text;
}

DetailsWindow::DetailsWindow(QWidget* owner, const DetailsHost& host)
    : QWidget(owner, Qt::Window), m_requestHelp(host.RequestHelp), m_host(host)
{
    setObjectName(QStringLiteral("DetailsWindow"));
    setWindowTitle(QStringLiteral("Comparison Details"));
    setAccessibleName(QStringLiteral("Comparison Details"));

    auto* layout = new QVBoxLayout(this);
    // Everything but the buttons scrolls when the window is smaller than it (a small
    // screen at twice the scale); the buttons stay in reach.
    auto* content = new QWidget;
    m_content = content;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(BuildInputs());
    m_tabs = new QTabWidget(content);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(BuildSummary(), QStringLiteral("&Summary"));
    m_tabs->addTab(BuildAcrossRates(), QStringLiteral("&Across Retirement Rates"));
    m_tabs->addTab(BuildYears(), QStringLiteral("&Year by Year"));
    contentLayout->addWidget(m_tabs, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("content"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("help"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    const auto showHelp = [this] {
        if (m_requestHelp)
            m_requestHelp(kDetailsHelpTopic);
    };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, showHelp);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    resize(780, 680);
}

QWidget* DetailsWindow::BuildInputs()
{
    auto* box = new QGroupBox(QStringLiteral("Inputs of the last Compute"), this);
    box->setObjectName(QStringLiteral("inputs"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(12);
    // Three columns of caption and value, in the order of the fields.
    for (int i = 0; i < 13; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(kInputs[i].name) + u':', box);
        auto* value = new QLabel(box);
        value->setObjectName(QStringLiteral("input%1").arg(i + 1));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        caption->setBuddy(value);
        m_inputValues[static_cast<std::size_t>(i)] = value;
        const int row = i % 5, column = (i / 5) * 2;
        grid->addWidget(caption, row, column);
        grid->addWidget(value, row, column + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    return box;
}

QWidget* DetailsWindow::BuildSummary()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading(QStringLiteral("Which comes out ahead"), page));
    m_verdict = Sentence(page, "verdict");
    layout->addWidget(m_verdict);
    layout->addSpacing(6);
    layout->addWidget(Heading(QStringLiteral("The break-even tax rate at retirement"), page));
    m_breakEven = Sentence(page, "breakEven");
    layout->addWidget(m_breakEven);
    layout->addSpacing(6);
    layout->addWidget(Heading(QStringLiteral("How the tax saving is invested"), page));
    m_treatmentTable = FigureTableWidget(
        page, "treatments", QStringLiteral("The ordinary IRA under three ways of investing its tax saving"));
    m_treatmentTable->verticalHeader()->setVisible(true);
    m_treatmentTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_treatmentTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_treatmentTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    layout->addWidget(m_treatmentTable);
    const char* explanations[3][2] = {
        {"taxedEveryYear",
         "Taxed every year (the main window's figures): the saving goes into a taxable account whose capital gains "
         "and dividends pay tax every year at today's rates, the harshest choice, because the tax paid each year no "
         "longer earns."},
        {"gainsDeferred",
         "Gains deferred: the saving is held as a buy-and-hold account would hold it, the dividends paying tax each "
         "year and the capital gains only once, at retirement, at the capital gains rates at retirement, so that "
         "the tax not yet paid keeps earning until then."},
        {"savingSpent",
         "Saving spent: the tax saving is not invested and the ordinary IRA is worth its cash value alone, which "
         "understates it: a Roth contribution costs you that tax as well, and only investing the saving makes both "
         "choices cost you the same today."},
    };
    for (const auto& explanation : explanations) {
        QLabel* label = Sentence(page, explanation[0]);
        label->setText(QString::fromUtf8(explanation[1]));
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return page;
}

QWidget* DetailsWindow::TableButtons(const QString& what, const FigureTable* table, const QString& fileName)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* copy = new QPushButton(QStringLiteral("&Copy"), row);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setAccessibleName(QStringLiteral("Copy %1").arg(what));
    auto* save = new QPushButton(QStringLiteral("Sa&ve as CSV…"), row);
    save->setObjectName(QStringLiteral("save"));
    save->setAccessibleName(QStringLiteral("Save %1 as CSV").arg(what));
    layout->addStretch(1);
    layout->addWidget(copy);
    layout->addWidget(save);
    connect(copy, &QPushButton::clicked, this, [this, table] { CopyTable(*table); });
    connect(save, &QPushButton::clicked, this, [this, table, fileName] { SaveTable(*table, fileName); });
    return row;
}

QWidget* DetailsWindow::BuildAcrossRates()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("acrossRatesPage"));
    auto* layout = new QVBoxLayout(page);
    m_ratesNote = Sentence(page, "ratesNote");
    layout->addWidget(m_ratesNote);
    m_ratesChart = ChartView(page, "ratesChart",
                             QStringLiteral("Chart of the comparable values across federal rates at retirement"));
    layout->addWidget(m_ratesChart, 3);
    m_ratesTable =
        FigureTableWidget(page, "ratesTable", QStringLiteral("Comparable values across federal rates at retirement"));
    layout->addWidget(m_ratesTable, 2);
    layout->addWidget(TableButtons(QStringLiteral("the table across rates"), &m_acrossRates,
                                   QStringLiteral("comparison-across-rates.csv")));
    return page;
}

QWidget* DetailsWindow::BuildYears()
{
    m_yearsPages = new QStackedWidget;
    m_yearsPages->setObjectName(QStringLiteral("yearsPages"));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_yearsChart = ChartView(page, "yearsChart", QStringLiteral("Chart of the comparable values year by year"));
    layout->addWidget(m_yearsChart, 3);
    m_yearsTable = FigureTableWidget(page, "yearsTable", QStringLiteral("The comparison year by year"));
    layout->addWidget(m_yearsTable, 2);
    layout->addWidget(TableButtons(QStringLiteral("the table year by year"), &m_years,
                                   QStringLiteral("comparison-year-by-year.csv")));
    m_yearsPages->addWidget(page);

    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    QLabel* none = Sentence(empty, "noYears");
    none->setText(QStringLiteral(
        "With a retirement age at or below the age now there are no years to show: the money has no time to grow."));
    emptyLayout->addWidget(none);
    emptyLayout->addStretch(1);
    m_yearsPages->addWidget(empty);
    return m_yearsPages;
}

void DetailsWindow::ShowSnapshot(const DetailsSnapshot& snapshot)
{
    m_snapshot = snapshot;
    m_hasSnapshot = true;
    m_analysis = analysis::Analyse(snapshot.Inputs);
    ShowInputs();
    ShowSummary();
    ShowAcrossRates();
    ShowYears();
    DrawCharts();
}

void DetailsWindow::showEvent(QShowEvent* event)
{
    // Sized once, as it is first shown: only then do the style and the tables give their
    // final widths.
    if (!m_fitted) {
        m_fitted = true;
        FitToContent();
        // The keyboard starts on the pages' tabs: the arrow keys and Ctrl+Tab turn the
        // pages, Tab goes on through the figures.
        m_tabs->tabBar()->setFocus();
    }
    QWidget::showEvent(event);
}

void DetailsWindow::FitToContent()
{
    // Wide enough for the figures without scrolling, or what the screen has room for.
    const QMargins margins = layout()->contentsMargins();
    const QSize content = m_content->minimumSizeHint();
    const int buttons = findChild<QPushButton*>(QStringLiteral("close"))->sizeHint().height() + layout()->spacing();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = std::max(780, content.width() + margins.left() + margins.right() + scrollBar);
    // The wrapped sentences' height at that width.
    const int contentWidth = width - margins.left() - margins.right() - scrollBar;
    const int contentHeight =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(contentWidth) : content.height();
    QSize size(width, std::max(680, contentHeight + margins.top() + margins.bottom() + buttons));
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
}

void DetailsWindow::ShowInputs()
{
    for (int i = 0; i < 13; ++i) {
        QString text = FieldText(m_snapshot.FieldTexts[static_cast<std::size_t>(i)]);
        if (kInputs[i].percent)
            text += QStringLiteral(" %");
        QLabel* value = m_inputValues[static_cast<std::size_t>(i)];
        value->setText(text);
        value->setAccessibleName(QString::fromLatin1(kInputs[i].name));
    }
}

void DetailsWindow::ShowSummary()
{
    const RegionalSettings& settings = m_snapshot.Settings;
    m_verdict->setText(VerdictText(m_analysis, settings));
    m_breakEven->setText(BreakEvenText(m_analysis, m_snapshot.Inputs, settings));

    // The treatments side by side: one column each, a row per figure.
    static const char* const kNames[3] = {"Taxed every year", "Gains deferred", "Saving spent"};
    static const char* const kRows[5] = {"Tax saving at retirement", "Ordinary IRA comparable value",
                                         "Ordinary IRA less Roth IRA", "Break-even combined rate",
                                         "Break-even federal rate"};
    m_treatmentTable->clear();
    m_treatmentTable->setColumnCount(3);
    m_treatmentTable->setRowCount(5);
    QStringList headers, rows;
    for (const char* name : kNames)
        headers << QString::fromLatin1(name);
    for (const char* row : kRows)
        rows << QString::fromLatin1(row);
    m_treatmentTable->setHorizontalHeaderLabels(headers);
    m_treatmentTable->setVerticalHeaderLabels(rows);
    for (int c = 0; c < 3; ++c) {
        const analysis::Treatment& t = m_analysis.Treatments[static_cast<std::size_t>(c)];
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
            federal = QStringLiteral("none (Roth IRA ahead)");
            break;
        case BreakEvenKind::OrdinaryAtAnyFederalRate:
            combined = PercentText(t.BreakEven.Combined, settings);
            federal = QStringLiteral("none (ordinary IRA ahead)");
            break;
        }
        const QString cells[5] = {MoneyText(t.SideFundValue, settings), MoneyText(t.OrdinaryComparable, settings),
                                  MoneyText(t.DifferenceToRoth, settings), combined, federal};
        for (int r = 0; r < 5; ++r) {
            auto* item = new QTableWidgetItem(cells[r]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_treatmentTable->setItem(r, c, item);
        }
    }
    static_cast<FittedTable*>(m_treatmentTable)->FitColumns();
}

void DetailsWindow::ShowAcrossRates()
{
    const RegionalSettings& settings = m_snapshot.Settings;
    m_acrossRates.Headers = {QStringLiteral("Federal rate at retirement"), QStringLiteral("Ordinary IRA"),
                             QStringLiteral("Roth IRA")};
    m_acrossRates.Kinds = {FigureKind::Percent, FigureKind::Money, FigureKind::Money};
    m_acrossRates.Rows.clear();
    for (const analysis::RatePoint& point : m_analysis.AcrossRates)
        m_acrossRates.Rows.push_back({point.FederalRetPercent, point.Ordinary, point.Roth});
    FillTable(static_cast<FittedTable*>(m_ratesTable), m_acrossRates, settings);
    m_ratesNote->setText(
        QStringLiteral("The comparable values of both accounts for a federal income tax rate at retirement from 0 % "
                       "to 50 %, the state rate at retirement staying at %1 as entered. The ordinary IRA's side fund "
                       "is taxed every year.")
            .arg(PercentText(m_snapshot.Inputs.Comparison.StateIncomeRet, settings)));
}

void DetailsWindow::ShowYears()
{
    const RegionalSettings& settings = m_snapshot.Settings;
    m_years.Headers = {QStringLiteral("Age"),
                       QStringLiteral("IRA total"),
                       QStringLiteral("Tax on it"),
                       QStringLiteral("Tax saving invested"),
                       QStringLiteral("Ordinary IRA comparable value"),
                       QStringLiteral("Roth IRA total")};
    m_years.Kinds = {FigureKind::Count, FigureKind::Money, FigureKind::Money,
                     FigureKind::Money, FigureKind::Money, FigureKind::Money};
    m_years.Rows.clear();
    for (const analysis::YearRow& year : m_analysis.Years)
        m_years.Rows.push_back({static_cast<double>(year.Age), year.IraTotal, year.Tax, year.SideFund,
                                year.OrdinaryComparable, year.RothTotal});
    FillTable(static_cast<FittedTable*>(m_yearsTable), m_years, settings);
    m_yearsPages->setCurrentIndex(m_years.Rows.empty() ? 1 : 0);
}

void DetailsWindow::DrawCharts()
{
    const RegionalSettings& settings = m_snapshot.Settings;
    {
        std::vector<Line> lines{{QStringLiteral("Ordinary IRA"), {}}, {QStringLiteral("Roth IRA"), {}}};
        for (const analysis::RatePoint& point : m_analysis.AcrossRates) {
            lines[0].points.emplace_back(point.FederalRetPercent, point.Ordinary);
            lines[1].points.emplace_back(point.FederalRetPercent, point.Roth);
        }
        std::vector<Mark> marks;
        const analysis::BreakEven& be = m_analysis.Treatments[0].BreakEven;
        QString description;
        if (be.Kind == BreakEvenKind::Within) {
            marks.push_back(
                {QStringLiteral("Break-even (%1)").arg(PercentText(be.Federal, settings)), be.Federal * 100.0});
            description = QStringLiteral("The two lines cross at the break-even federal rate of %1. ")
                              .arg(PercentText(be.Federal, settings));
        } else {
            description = QStringLiteral("The two lines do not cross at any federal rate at retirement. ");
        }
        const double entered = m_snapshot.Inputs.Comparison.FedIncomeRet * 100.0;
        marks.push_back({QStringLiteral("Your rate (%1)").arg(PercentText(entered / 100.0, settings)), entered});
        if (!m_analysis.AcrossRates.empty()) {
            const analysis::RatePoint& a = m_analysis.AcrossRates.front();
            const analysis::RatePoint& b = m_analysis.AcrossRates.back();
            description +=
                QStringLiteral("The ordinary IRA goes from %1 at 0 % to %2 at 50 %; the Roth IRA stays at %3. "
                               "The table below holds the same figures.")
                    .arg(MoneyText(a.Ordinary, settings), MoneyText(b.Ordinary, settings), MoneyText(a.Roth, settings));
        }
        m_ratesChart->setAccessibleDescription(description);
        auto* xAxis = new QValueAxis;
        xAxis->setRange(0, analysis::kAcrossRatesMaxPercent);
        xAxis->setTickCount(11);
        xAxis->setLabelFormat(QStringLiteral("%d %%"));
        xAxis->setTitleText(QStringLiteral("Federal income tax rate at retirement"));
        DrawLines(m_ratesChart, lines, marks, xAxis, settings, palette());
    }
    if (!m_analysis.Years.empty()) {
        std::vector<Line> lines{{QStringLiteral("Ordinary IRA"), {}}, {QStringLiteral("Roth IRA"), {}}};
        for (const analysis::YearRow& year : m_analysis.Years) {
            lines[0].points.emplace_back(year.Age, year.OrdinaryComparable);
            lines[1].points.emplace_back(year.Age, year.RothTotal);
        }
        const analysis::YearRow& first = m_analysis.Years.front();
        const analysis::YearRow& last = m_analysis.Years.back();
        m_yearsChart->setAccessibleDescription(
            QStringLiteral("From age %1 to %2 the ordinary IRA's comparable value grows from %3 to %4 and the Roth "
                           "IRA's from %5 to %6. The table below holds the same figures.")
                .arg(QString::number(first.Age), QString::number(last.Age),
                     MoneyText(first.OrdinaryComparable, settings), MoneyText(last.OrdinaryComparable, settings),
                     MoneyText(first.RothTotal, settings), MoneyText(last.RothTotal, settings)));
        auto* xAxis = new QValueAxis;
        if (first.Age < last.Age)
            xAxis->setRange(first.Age, last.Age);
        else
            xAxis->setRange(first.Age - 1, last.Age + 1);
        xAxis->setLabelFormat(QStringLiteral("%d"));
        xAxis->setTickType(QValueAxis::TicksDynamic);
        xAxis->setTickAnchor(0);
        const int span = last.Age - first.Age;
        xAxis->setTickInterval(span > 50 ? 10 : span > 20 ? 5 : span > 8 ? 2 : 1);
        xAxis->setTitleText(QStringLiteral("Age"));
        DrawLines(m_yearsChart, lines, {}, xAxis, settings, palette());
    }
}

void DetailsWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_hasSnapshot)
        DrawCharts();
}

void DetailsWindow::CopyTable(const FigureTable& table)
{
    QGuiApplication::clipboard()->setText(
        TabSeparatedText(table, ContributionsLine(m_analysis.Mode), m_snapshot.Settings));
}

void DetailsWindow::SaveTable(const FigureTable& table, const QString& fileName)
{
    // Under the program's guard, a failure shown in the program's error box.
    const auto save = [&] {
        SaveTableAsCsv(this, table, ContributionsLine(m_analysis.Mode), fileName, m_snapshot.Settings,
                       m_host.ShowError ? ErrorPresenter(m_host.ShowError) : ErrorPresenter());
    };
    if (m_host.RunGuarded)
        m_host.RunGuarded(save, this);
    else
        save();
}

}  // namespace details
