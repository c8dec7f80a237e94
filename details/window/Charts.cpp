#include "details/window/Charts.h"

#include <QCategoryAxis>
#include <QChart>
#include <QEvent>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "details/text/DetailsText.h"

namespace details {

namespace {

// The hues, one for each meaning: blue and orange for the two accounts (told apart also
// without colour vision), purple, crimson and green for the marks.
int Hue(ChartMeaning meaning)
{
    switch (meaning) {
    case ChartMeaning::Ordinary:
        return 212;
    case ChartMeaning::Roth:
        return 28;
    case ChartMeaning::BreakEven:
        return 285;
    case ChartMeaning::YourRate:
        return 345;
    case ChartMeaning::RothAhead:
        return 125;
    }
    return 0;
}

double Channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) + 0.0722 * Channel(rgb.blueF());
}

// Both charts show comparable values.
QString MoneyAxisTitle()
{
    return QStringLiteral("Comparable value");
}

// The gap between ticks that a label needs: its height and a little air.
constexpr int kLabelAir = 8;

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor MeaningColor(ChartMeaning meaning, const QColor& background)
{
    // From a middle lightness towards black on a light background, towards white on a dark
    // one, until the contrast is enough; the hue stays.
    const bool dark = Luminance(background) < 0.18;
    double lightness = 0.45;
    QColor color = QColor::fromHslF(Hue(meaning) / 360.0, 0.8, lightness);
    while (ContrastRatio(color, background) < 3.0 && lightness > 0.0 && lightness < 1.0) {
        lightness = std::clamp(lightness + (dark ? 0.02 : -0.02), 0.0, 1.0);
        color = QColor::fromHslF(Hue(meaning) / 360.0, 0.8, lightness);
    }
    return color;
}

std::optional<ChartDrawing> AcrossRatesChart(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                                             const RegionalSettings& settings)
{
    ChartDrawing drawing{{{ChartMeaning::Ordinary, QStringLiteral("Ordinary IRA"), {}},
                          {ChartMeaning::Roth, QStringLiteral("Roth IRA"), {}}},
                         {},
                         {0, analysis::kAcrossRatesMaxPercent, QStringLiteral("%d %%"),
                          QStringLiteral("Federal income tax rate at retirement")}};
    for (const analysis::RatePoint& point : analysis.AcrossRates) {
        drawing.Lines[0].Points.emplace_back(point.FederalRetPercent, point.Ordinary);
        drawing.Lines[1].Points.emplace_back(point.FederalRetPercent, point.Roth);
    }
    // The marks stand at the rate in percent, as the axis counts; the figures are fractions.
    const analysis::BreakEven& be = analysis.Treatments[0].BreakEven;
    if (be.Kind == analysis::BreakEvenKind::Within)
        drawing.Marks.push_back({ChartMeaning::BreakEven,
                                 QStringLiteral("Break-even (%1)").arg(PercentText(be.Federal, settings)),
                                 be.Federal * 100.0});
    const double entered = inputs.Comparison.FedIncomeRet;
    drawing.Marks.push_back({ChartMeaning::YourRate,
                             QStringLiteral("Your rate (%1)").arg(PercentText(entered, settings)), entered * 100.0});
    return drawing;
}

std::optional<ChartDrawing> YearsChart(const analysis::Analysis& analysis, const analysis::AnalysisInputs&,
                                       const RegionalSettings&)
{
    if (analysis.Years.empty())
        return std::nullopt;
    ChartDrawing drawing{{{ChartMeaning::Ordinary, QStringLiteral("Ordinary IRA"), {}},
                          {ChartMeaning::Roth, QStringLiteral("Roth IRA"), {}}},
                         {},
                         {}};
    for (const analysis::YearRow& year : analysis.Years) {
        drawing.Lines[0].Points.emplace_back(year.Age, year.OrdinaryComparable);
        drawing.Lines[1].Points.emplace_back(year.Age, year.RothTotal);
    }
    if (analysis.RothAheadFromAge)
        drawing.Marks.push_back({ChartMeaning::RothAhead,
                                 QStringLiteral("Roth IRA ahead from %1").arg(*analysis.RothAheadFromAge),
                                 static_cast<double>(*analysis.RothAheadFromAge)});
    // A single year: a year either side, so that the axis has a width.
    const analysis::YearRow& first = analysis.Years.front();
    const analysis::YearRow& last = analysis.Years.back();
    const bool oneYear = first.Age == last.Age;
    drawing.X = {oneYear ? first.Age - 1.0 : first.Age, oneYear ? last.Age + 1.0 : last.Age, QStringLiteral("%d"),
                 QStringLiteral("Retirement age")};
    return drawing;
}

FigureChart::FigureChart(QWidget* parent, const QString& objectName, const QString& accessibleName)
    : QChartView(new QChart, parent)
{
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setRenderHint(QPainter::Antialiasing);
    // Tab reaches the chart, so that a screen reader reads its description; a focus frame
    // shows where the keyboard is.
    setFocusPolicy(Qt::TabFocus);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    chart()->legend()->setAlignment(Qt::AlignBottom);
    // The theme once, then every colour set by Draw, none left to the theme.
    chart()->setTheme(QChart::ChartThemeLight);
    chart()->setPlotAreaBackgroundVisible(false);
    m_x = new QValueAxis;
    m_x->setTickType(QValueAxis::TicksDynamic);
    m_x->setTickAnchor(0);
    m_x->setMinorTickCount(0);
    m_x->setShadesVisible(false);
    m_y = new QCategoryAxis;
    m_y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_y->setShadesVisible(false);
    m_y->setTitleText(MoneyAxisTitle());
    chart()->addAxis(m_x, Qt::AlignBottom);
    chart()->addAxis(m_y, Qt::AlignLeft);
    connect(chart(), &QChart::plotAreaChanged, this, [this] { FitTicks(); });
    setMinimumHeight(NeededHeight());
}

int FigureChart::LabelHeight() const
{
    return fontMetrics().height();
}

int FigureChart::NeededHeight() const
{
    const int h = LabelHeight();
    // Margins, the legend, the x axis' labels and title; a plot with room for five ticks
    // and for the money axis' title, which stands along it.
    QFont bold = font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(MoneyAxisTitle()) + 2 * kLabelAir;
    return 8 + 24 + (h + 12) + 2 * (h + kLabelAir) + std::max(5 * (h + kLabelAir), title);
}

QSize FigureChart::sizeHint() const
{
    // What it needs; the page gives it more when there is more.
    return {QChartView::sizeHint().width(), NeededHeight()};
}

void FigureChart::Clear()
{
    for (QLineSeries* series : m_lines)
        chart()->removeSeries(series);
    for (QLineSeries* series : m_marks)
        chart()->removeSeries(series);
    qDeleteAll(m_lines);
    qDeleteAll(m_marks);
    m_lines.clear();
    m_marks.clear();
}

QLineSeries* FigureChart::AddSeries()
{
    auto* series = new QLineSeries;
    chart()->addSeries(series);
    series->attachAxis(m_x);
    series->attachAxis(m_y);
    return series;
}

void FigureChart::Draw(const std::vector<ChartLine>& lines, const std::vector<ChartMark>& marks, const ChartAxis& x,
                       const RegionalSettings& settings, const QPalette& palette)
{
    m_settings = settings;
    QChart* c = chart();
    const QColor background = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    QColor grid = text;
    grid.setAlphaF(0.18);
    c->setBackgroundBrush(background);
    c->legend()->setLabelColor(text);
    c->legend()->setFont(font());
    QFont bold = font();
    bold.setBold(true);
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(m_x), static_cast<QAbstractAxis*>(m_y)}) {
        axis->setLabelsFont(font());
        axis->setLabelsColor(text);
        axis->setTitleFont(bold);
        axis->setTitleBrush(text);
        axis->setGridLineColor(grid);
        axis->setLinePenColor(grid);
    }
    m_x->setRange(x.Min, x.Max);
    m_x->setLabelFormat(x.LabelFormat);
    m_x->setTitleText(x.Title);

    bool first = true;
    for (const ChartLine& line : lines)
        for (const QPointF& p : line.Points) {
            m_low = first ? p.y() : std::min(m_low, p.y());
            m_high = first ? p.y() : std::max(m_high, p.y());
            first = false;
        }

    // The series are kept from one drawing to the next and given their new points: far
    // cheaper than building the chart anew at every Compute.
    std::vector<const ChartMark*> shownMarks;
    for (const ChartMark& mark : marks)
        if (mark.X >= x.Min && mark.X <= x.Max)
            shownMarks.push_back(&mark);
    if (m_lines.size() != lines.size() || m_marks.size() != shownMarks.size()) {
        Clear();
        for (std::size_t i = 0; i < lines.size(); ++i)
            m_lines.push_back(AddSeries());
        for (std::size_t i = 0; i < shownMarks.size(); ++i)
            m_marks.push_back(AddSeries());
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QLineSeries* series = m_lines[i];
        series->setName(lines[i].Name);
        series->replace(QList<QPointF>(lines[i].Points.begin(), lines[i].Points.end()));
        series->setPointsVisible(lines[i].Points.size() < 3);
        QPen pen(MeaningColor(lines[i].Meaning, background));
        pen.setWidthF(2.5);
        series->setPen(pen);
    }
    for (std::size_t i = 0; i < shownMarks.size(); ++i) {
        QLineSeries* series = m_marks[i];
        series->setName(shownMarks[i]->Name);
        QPen pen(MeaningColor(shownMarks[i]->Meaning, background));
        pen.setStyle(Qt::DashLine);
        pen.setWidthF(2.0);
        series->setPen(pen);
        series->replace({QPointF(shownMarks[i]->X, m_low), QPointF(shownMarks[i]->X, m_high)});
    }
    m_ticks = 0;
    FitTicks();
}

void FigureChart::FitTicks()
{
    if (m_lines.empty())
        return;
    const QRectF plot = chart()->plotArea();
    const int h = LabelHeight();
    // The money axis' labels stand one per tick plus one at its start, each needing its
    // height and some air (fewer ticks, never shortened labels).
    const int fitting = plot.height() > 0 ? static_cast<int>(plot.height() / (h + kLabelAir)) - 1 : 5;
    const std::vector<double> ticks = MoneyTicks(m_low, m_high, std::clamp(fitting, 2, 7));
    if (static_cast<int>(ticks.size()) != m_ticks) {
        m_ticks = static_cast<int>(ticks.size());
        for (const QString& label : m_y->categoriesLabels())
            m_y->remove(label);
        const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
        m_y->setStartValue(ticks.front() - step * 1e-6);
        for (const double tick : ticks)
            m_y->append(AxisMoneyText(tick, m_settings), tick);
        m_y->setRange(ticks.front() - step * 1e-6, ticks.back());
        for (QLineSeries* mark : m_marks)
            mark->replace({QPointF(mark->at(0).x(), ticks.front()), QPointF(mark->at(0).x(), ticks.back())});
    }
    // The x axis: the smallest round step whose labels fit side by side.
    const double span = m_x->max() - m_x->min();
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("100 %")) + 2 * kLabelAir;
    const double room = plot.width() > 0 ? plot.width() / width : 6;
    double interval = span;
    for (const double step : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0})
        if (span / step + 1 <= room) {
            interval = step;
            break;
        }
    if (m_x->tickInterval() != interval)
        m_x->setTickInterval(interval);
}

void FigureChart::paintEvent(QPaintEvent* event)
{
    QChartView::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void FigureChart::focusInEvent(QFocusEvent* event)
{
    QChartView::focusInEvent(event);
    viewport()->update();
}

void FigureChart::focusOutEvent(QFocusEvent* event)
{
    QChartView::focusOutEvent(event);
    viewport()->update();
}

void FigureChart::changeEvent(QEvent* event)
{
    QChartView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        setMinimumHeight(NeededHeight());
}

}  // namespace details
