// The floor of the details window's benchmark: a plain Qt window that shows what the
// details window shows (the choice, the inputs, the same sentences, the three tables and
// the two charts, in the same fonts) built plainly: every page at once, its sentences plain
// word-wrapped labels (the same picture at the least cost Qt has), and after a change only
// the page in view filled anew, another page when it is shown. A module of its own, so
// that its opening loads Qt Charts as the details window's opening does.
//
// Its objects are named as the details window's are ("once", "everyYear", "tabs"), so that
// the benchmark drives both alike.

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <array>

#include "details/text/DetailsText.h"

namespace {

using analysis::Contributions;

QLabel* Sentence(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    // The same picture as the window's selectable sentences; a plain label draws it at the
    // least cost Qt has.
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

void Fill(QStandardItemModel& model, const details::ShownTable& table)
{
    model.clear();
    model.setColumnCount(static_cast<int>(table.Columns.size()));
    model.setRowCount(static_cast<int>(table.Rows.size()));
    model.setHorizontalHeaderLabels(table.Columns);
    model.setVerticalHeaderLabels(table.Rows);
    for (std::size_t r = 0; r < table.Cells.size(); ++r)
        for (qsizetype c = 0; c < table.Cells[r].size(); ++c) {
            auto* item = new QStandardItem(table.Cells[r][c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            model.setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
}

QTableView* Table(QWidget* parent, QStandardItemModel* model)
{
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setWordWrap(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

struct Chart {
    QChartView* View = nullptr;
    QLineSeries* Lines[2] = {};
    QLineSeries* Mark = nullptr;
    QValueAxis* X = nullptr;
    QCategoryAxis* Y = nullptr;
};

Chart MakeChart(QWidget* parent, const QString& xTitle, const QString& xFormat)
{
    Chart chart;
    auto* c = new QChart;
    c->setMargins(QMargins(4, 4, 4, 4));
    c->legend()->setAlignment(Qt::AlignBottom);
    chart.X = new QValueAxis;
    chart.X->setTitleText(xTitle);
    chart.X->setLabelFormat(xFormat);
    chart.Y = new QCategoryAxis;
    chart.Y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart.Y->setTitleText(QStringLiteral("Comparable value"));
    QFont bold = parent->font();
    bold.setBold(true);
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(chart.X), static_cast<QAbstractAxis*>(chart.Y)}) {
        axis->setLabelsFont(parent->font());
        axis->setTitleFont(bold);
    }
    c->legend()->setFont(parent->font());
    c->addAxis(chart.X, Qt::AlignBottom);
    c->addAxis(chart.Y, Qt::AlignLeft);
    for (QLineSeries*& line : chart.Lines) {
        line = new QLineSeries;
        c->addSeries(line);
        line->attachAxis(chart.X);
        line->attachAxis(chart.Y);
    }
    chart.Lines[0]->setName(QStringLiteral("Ordinary IRA"));
    chart.Lines[1]->setName(QStringLiteral("Roth IRA"));
    chart.Mark = new QLineSeries;
    c->addSeries(chart.Mark);
    chart.Mark->attachAxis(chart.X);
    chart.Mark->attachAxis(chart.Y);
    chart.View = new QChartView(c, parent);
    chart.View->setRenderHint(QPainter::Antialiasing);
    return chart;
}

// The lines, one mark and a money axis of five ticks at most, labelled as the window labels
// them.
void Draw(Chart& chart, const QList<QPointF>& ordinary, const QList<QPointF>& roth, double xMin, double xMax,
          const QString& markName, double markX, const RegionalSettings& settings)
{
    double low = 0, high = 0;
    bool first = true;
    for (const QList<QPointF>* line : {&ordinary, &roth})
        for (const QPointF& p : *line) {
            low = first ? p.y() : std::min(low, p.y());
            high = first ? p.y() : std::max(high, p.y());
            first = false;
        }
    const std::vector<double> ticks = details::MoneyTicks(low, high, 5);
    for (const QString& label : chart.Y->categoriesLabels())
        chart.Y->remove(label);
    chart.Y->setStartValue(ticks.front());
    for (const double tick : ticks)
        chart.Y->append(details::AxisMoneyText(tick, settings), tick);
    chart.Y->setRange(ticks.front(), ticks.back());
    chart.X->setRange(xMin, xMax);
    chart.Lines[0]->replace(ordinary);
    chart.Lines[1]->replace(roth);
    chart.Mark->setName(markName);
    chart.Mark->replace({QPointF(markX, ticks.front()), QPointF(markX, ticks.back())});
}

class FloorWindow final : public QDialog {
public:
    explicit FloorWindow(QWidget* owner) : QDialog(owner)
    {
        setObjectName(QStringLiteral("DetailsFloor"));
        setWindowTitle(QStringLiteral("Comparison Details \u2014 Tallimer"));
        setWindowFlags(Qt::Window);
        auto* layout = new QVBoxLayout(this);

        auto* choice = new QHBoxLayout;
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 2; ++i) {
            const Contributions mode = i == 0 ? Contributions::Once : Contributions::EveryYear;
            auto* button = new QRadioButton(details::ContributionsChoiceText(mode), this);
            button->setObjectName(i == 0 ? QStringLiteral("once") : QStringLiteral("everyYear"));
            button->setChecked(i == 0);
            group->addButton(button);
            choice->addWidget(button);
            connect(button, &QRadioButton::toggled, this, [this, mode](bool on) {
                if (on) {
                    m_mode = mode;
                    Show();
                }
            });
        }
        choice->addStretch(1);
        layout->addLayout(choice);

        auto* inputs = new QFrame(this);
        inputs->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(inputs);
        grid->addWidget(Heading(QStringLiteral("Inputs of the last Compute"), inputs), 0, 0);
        grid->addWidget(Heading(QStringLiteral("Now"), inputs), 0, 1, Qt::AlignRight);
        grid->addWidget(Heading(QStringLiteral("At retirement"), inputs), 0, 2, Qt::AlignRight);
        // Caption and value in the places the window gives them.
        static const int kPlace[13][3] = {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}, {3, 1, 1}, {3, 2, 1}, {4, 1, 1},
                                          {4, 2, 1}, {1, 5, 1}, {1, 6, 1}, {3, 5, 2}, {4, 5, 2}, {2, 5, 2}};
        for (int i = 0; i < 13; ++i) {
            m_inputs[static_cast<std::size_t>(i)] = new QLabel(inputs);
            grid->addWidget(m_inputs[static_cast<std::size_t>(i)], kPlace[i][0], kPlace[i][1], 1, kPlace[i][2],
                            Qt::AlignRight);
        }
        const char* const captions[8] = {"Federal income tax",
                                         "Federal capital gains tax",
                                         "State income tax",
                                         "State capital gains tax",
                                         "Age",
                                         "Amount",
                                         "Capital gains return",
                                         "Dividend return"};
        for (int r = 0; r < 4; ++r) {
            grid->addWidget(new QLabel(QString::fromLatin1(captions[r]), inputs), r + 1, 0);
            grid->addWidget(new QLabel(QString::fromLatin1(captions[4 + r]), inputs), r + 1, 4);
        }
        grid->setColumnStretch(3, 1);
        layout->addWidget(inputs);

        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("tabs"));
        auto* summary = new QWidget;
        auto* summaryLayout = new QVBoxLayout(summary);
        for (QLabel*& sentence : m_summary) {
            sentence = Sentence(summary);
            summaryLayout->addWidget(sentence);
        }
        // The treatments' table between the Roth IRA's lead and the explanations.
        m_treatmentsView = Table(summary, &m_treatments);
        summaryLayout->insertWidget(4, m_treatmentsView);
        const std::array<QString, 3> explanations = details::TreatmentExplanations();
        m_summary[4]->setText(explanations[0] + u' ' + explanations[1] + u' ' + explanations[2]);
        summaryLayout->addStretch(1);
        m_tabs->addTab(summary, QStringLiteral("&Summary"));

        auto* rates = new QWidget;
        auto* ratesLayout = new QVBoxLayout(rates);
        m_ratesNote = Sentence(rates);
        ratesLayout->addWidget(m_ratesNote);
        m_ratesChart =
            MakeChart(rates, QStringLiteral("Federal income tax rate at retirement"), QStringLiteral("%d %%"));
        ratesLayout->addWidget(m_ratesChart.View, 3);
        m_ratesView = Table(rates, &m_rates);
        ratesLayout->addWidget(m_ratesView, 2);
        m_tabs->addTab(rates, QStringLiteral("&Across Retirement Rates"));

        auto* years = new QWidget;
        auto* yearsLayout = new QVBoxLayout(years);
        m_yearsChart = MakeChart(years, QStringLiteral("Retirement age"), QStringLiteral("%d"));
        yearsLayout->addWidget(m_yearsChart.View, 3);
        m_yearsView = Table(years, &m_years);
        yearsLayout->addWidget(m_yearsView, 2);
        m_tabs->addTab(years, QStringLiteral("&Year by Year"));
        layout->addWidget(m_tabs, 1);
        connect(m_tabs, &QTabWidget::currentChanged, this, [this](int page) { ShowPage(page); });

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(new QPushButton(QStringLiteral("&Copy"), this));
        buttons->addWidget(new QPushButton(QStringLiteral("Sa&ve as CSV\u2026"), this));
        buttons->addStretch(1);
        buttons->addWidget(new QPushButton(QStringLiteral("&Help"), this));
        buttons->addWidget(new QPushButton(QStringLiteral("Close"), this));
        layout->addLayout(buttons);
    }

    void ShowSnapshot(const details::DetailsSnapshot& snapshot)
    {
        m_snapshot = snapshot;
        const std::array<details::InputText, 13> texts = details::InputTexts(snapshot);
        for (std::size_t i = 0; i < texts.size(); ++i)
            m_inputs[i]->setText(texts[i].Value);
        Show();
    }

private:
    // The analysis anew and the page in view with it; another page when it is shown.
    void Show()
    {
        m_analysis = analysis::Analyse(m_snapshot.Inputs, m_mode);
        m_shown = {false, false, false};
        ShowPage(m_tabs->currentIndex());
    }

    void ShowPage(int page)
    {
        if (page < 0 || m_shown[static_cast<std::size_t>(page)])
            return;
        m_shown[static_cast<std::size_t>(page)] = true;
        const analysis::Analysis& a = m_analysis;
        const RegionalSettings& settings = m_snapshot.Settings;
        const analysis::AnalysisInputs& inputs = m_snapshot.Inputs;
        QList<QPointF> ordinary, roth;
        switch (page) {
        case 0:
            m_summary[0]->setText(details::KeepNumbersWithUnits(details::ContributionsText(a, inputs, settings)));
            m_summary[1]->setText(details::KeepNumbersWithUnits(details::VerdictText(a, settings)));
            m_summary[2]->setText(details::KeepNumbersWithUnits(details::BreakEvenText(a, inputs, settings)));
            m_summary[3]->setText(details::RothAheadText(a, inputs));
            m_summary[5]->setText(details::KeepNumbersWithUnits(details::LowestTreatmentText(a, settings)));
            Fill(m_treatments, details::TreatmentsShown(a, settings));
            m_treatmentsView->setFixedHeight(m_treatmentsView->horizontalHeader()->sizeHint().height()
                                             + m_treatments.rowCount()
                                                   * m_treatmentsView->verticalHeader()->defaultSectionSize()
                                             + 2 * m_treatmentsView->frameWidth() + 2);
            m_treatmentsView->resizeColumnsToContents();
            break;
        case 1: {
            m_ratesNote->setText(details::KeepNumbersWithUnits(details::RatesNoteText(a, inputs, settings)));
            Fill(m_rates, details::ShownFigures(details::AcrossRatesFigures(a), settings));
            m_ratesView->resizeColumnsToContents();
            for (const analysis::RatePoint& point : a.AcrossRates) {
                ordinary.append({point.FederalRetPercent, point.Ordinary});
                roth.append({point.FederalRetPercent, point.Roth});
            }
            const double entered = inputs.Comparison.FedIncomeRet;
            Draw(m_ratesChart, ordinary, roth, 0, analysis::kAcrossRatesMaxPercent,
                 QStringLiteral("Your rate (%1)").arg(details::PercentText(entered, settings)), entered * 100.0,
                 settings);
            break;
        }
        case 2:
            Fill(m_years, details::ShownFigures(details::YearsFigures(a), settings));
            m_yearsView->resizeColumnsToContents();
            for (const analysis::YearRow& year : a.Years) {
                ordinary.append({static_cast<double>(year.Age), year.OrdinaryComparable});
                roth.append({static_cast<double>(year.Age), year.RothTotal});
            }
            if (!a.Years.empty()) {
                const double ahead = a.RothAheadFromAge ? *a.RothAheadFromAge : a.Years.front().Age;
                Draw(m_yearsChart, ordinary, roth, a.Years.front().Age, a.Years.back().Age,
                     QStringLiteral("Roth IRA ahead from %1").arg(ahead), ahead, settings);
            }
            break;
        default:
            break;
        }
    }

    details::DetailsSnapshot m_snapshot;
    Contributions m_mode = Contributions::Once;
    analysis::Analysis m_analysis;
    std::array<bool, 3> m_shown{};
    std::array<QLabel*, 13> m_inputs{};
    // The contributions, the verdict, the break-even, the Roth IRA's lead, the
    // explanations and the lowest treatment.
    std::array<QLabel*, 6> m_summary{};
    QTabWidget* m_tabs = nullptr;
    QStandardItemModel m_treatments;
    QTableView* m_treatmentsView = nullptr;
    QLabel* m_ratesNote = nullptr;
    Chart m_ratesChart;
    QStandardItemModel m_rates;
    QTableView* m_ratesView = nullptr;
    Chart m_yearsChart;
    QStandardItemModel m_years;
    QTableView* m_yearsView = nullptr;
};

QPointer<FloorWindow> g_floor;

}  // namespace

// The benchmark's two calls, as the details module's Show and Update.
extern "C" __attribute__((visibility("default"))) void
tallimer_details_floor_show(QWidget* owner, const details::DetailsSnapshot* snapshot)
{
    if (!g_floor) {
        g_floor = new FloorWindow(owner);
        g_floor->setAttribute(Qt::WA_DeleteOnClose);
        g_floor->resize(std::max(g_floor->minimumSizeHint().width(), 560), g_floor->sizeHint().height());
    }
    g_floor->ShowSnapshot(*snapshot);
    g_floor->show();
}

extern "C" __attribute__((visibility("default"))) void
tallimer_details_floor_update(const details::DetailsSnapshot* snapshot)
{
    if (g_floor)
        g_floor->ShowSnapshot(*snapshot);
}
