#include "Charts.h"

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

#include "DetailsText.h"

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
    chart()->removeAllSeries();
    for (QAbstractAxis* axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
    m_x = nullptr;
    m_y = nullptr;
    m_marks.clear();
    m_ticks = 0;
}

void FigureChart::Draw(const std::vector<ChartLine>& lines, const std::vector<ChartMark>& marks, const ChartAxis& x,
                       const RegionalSettings& settings, const QPalette& palette)
{
    Clear();
    m_settings = settings;
    QChart* c = chart();
    const QColor background = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    QColor grid = text;
    grid.setAlphaF(0.18);
    c->setTheme(QChart::ChartThemeLight);  // then every colour set here, none left to the theme
    c->setBackgroundBrush(background);
    c->setPlotAreaBackgroundVisible(false);
    c->legend()->setLabelColor(text);
    c->legend()->setFont(font());

    QFont bold = font();
    bold.setBold(true);
    const auto style = [&](QAbstractAxis* axis, const QString& title) {
        axis->setLabelsFont(font());
        axis->setLabelsColor(text);
        axis->setTitleFont(bold);
        axis->setTitleBrush(text);
        axis->setTitleText(title);
        axis->setGridLineColor(grid);
        axis->setLinePenColor(grid);
        axis->setShadesVisible(false);
    };

    m_x = new QValueAxis;
    m_x->setRange(x.Min, x.Max);
    m_x->setLabelFormat(x.LabelFormat);
    m_x->setTickType(QValueAxis::TicksDynamic);
    m_x->setTickAnchor(0);
    m_x->setMinorTickCount(0);
    style(m_x, x.Title);
    m_y = new QCategoryAxis;
    m_y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    style(m_y, MoneyAxisTitle());
    c->addAxis(m_x, Qt::AlignBottom);
    c->addAxis(m_y, Qt::AlignLeft);

    bool first = true;
    for (const ChartLine& line : lines)
        for (const QPointF& p : line.Points) {
            m_low = first ? p.y() : std::min(m_low, p.y());
            m_high = first ? p.y() : std::max(m_high, p.y());
            first = false;
        }

    for (const ChartLine& line : lines) {
        auto* series = new QLineSeries;
        series->setName(line.Name);
        for (const QPointF& p : line.Points)
            series->append(p);
        series->setPointsVisible(line.Points.size() < 3);
        c->addSeries(series);
        series->attachAxis(m_x);
        series->attachAxis(m_y);
        QPen pen(MeaningColor(line.Meaning, background));
        pen.setWidthF(2.5);
        series->setPen(pen);
    }
    for (const ChartMark& mark : marks) {
        if (mark.X < x.Min || mark.X > x.Max)
            continue;
        auto* series = new QLineSeries;
        series->setName(mark.Name);
        c->addSeries(series);
        series->attachAxis(m_x);
        series->attachAxis(m_y);
        QPen pen(MeaningColor(mark.Meaning, background));
        pen.setStyle(Qt::DashLine);
        pen.setWidthF(2.0);
        series->setPen(pen);
        series->append(mark.X, m_low);
        series->append(mark.X, m_high);
        m_marks.push_back(series);
    }
    FitTicks();
}

void FigureChart::FitTicks()
{
    if (!m_x || !m_y)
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
