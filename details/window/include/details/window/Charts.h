#pragma once
// The details window's charts: lines of comparable values against a money axis, with
// vertical marks (the break-even, the rate entered, the age from which the Roth IRA leads).
// Each meaning keeps its own colour in every palette, made readable against the plot's
// background; the money axis shows as many ticks as its labels have room for, never a
// shortened label.

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <optional>
#include <vector>

#include "analysis/Analysis.h"
#include "money/RegionalSettings.h"

class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace details {

enum class ChartMeaning { Ordinary, Roth, BreakEven, YourRate, RothAhead };

// The meaning's colour (its hue fixed, its lightness chosen) with a contrast of at least
// 3 : 1 against the background, as graphics need to be told apart from it.
QColor MeaningColor(ChartMeaning meaning, const QColor& background);
// The contrast ratio of two colours by their relative luminance (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);

struct ChartLine {
    ChartMeaning Meaning;
    QString Name;
    std::vector<QPointF> Points;
};
struct ChartMark {
    ChartMeaning Meaning;
    QString Name;
    double X;
};
struct ChartAxis {
    double Min = 0;
    double Max = 1;
    QString LabelFormat;  // QValueAxis's, "%d %%"
    QString Title;
};

// What a chart shows: its lines, its marks and its x axis.
struct ChartDrawing {
    std::vector<ChartLine> Lines;
    std::vector<ChartMark> Marks;
    ChartAxis X;
};

// The rates chart: the two comparable values across the federal rate at retirement (in
// percent, as its axis), the break-even where it lies inside the chart and the rate entered.
std::optional<ChartDrawing> AcrossRatesChart(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                                             const RegionalSettings& settings);
// The years chart: the two comparable values by retirement age and the age from which the
// Roth IRA leads; nothing without a year.
std::optional<ChartDrawing> YearsChart(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                                       const RegionalSettings& settings);

class FigureChart final : public QChartView {
    Q_OBJECT
public:
    FigureChart(QWidget* parent, const QString& objectName, const QString& accessibleName);

    // Draws the lines and the marks inside the x axis' range; marks outside it are left out.
    // Clear takes every line and mark away.
    void Draw(const std::vector<ChartLine>& lines, const std::vector<ChartMark>& marks, const ChartAxis& x,
              const RegionalSettings& settings, const QPalette& palette);
    void Draw(const ChartDrawing& drawing, const RegionalSettings& settings, const QPalette& palette)
    {
        Draw(drawing.Lines, drawing.Marks, drawing.X, settings, palette);
    }
    void Clear();

    // The height that the labels, the titles and the legend need at the current font, with
    // room for a money axis of at least four ticks.
    int NeededHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void FitTicks();
    int LabelHeight() const;
    QLineSeries* AddSeries();

    QValueAxis* m_x = nullptr;
    QCategoryAxis* m_y = nullptr;
    std::vector<QLineSeries*> m_lines;
    std::vector<QLineSeries*> m_marks;
    double m_low = 0;
    double m_high = 0;
    int m_ticks = 0;
    RegionalSettings m_settings;
};

}  // namespace details
