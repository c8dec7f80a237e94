#pragma once
// The details window: what the comparison of the last Compute means, beyond the two
// panels. Its own window, owned by the main window and not modal; it shows one snapshot
// at a time and follows every later Compute while open.

#include <QWidget>
#include <cstdint>

#include "details/window/FigureText.h"
#include "analysis/Analysis.h"
#include "details/api/DetailsModule.h"

class QChart;
class QChartView;
class QLabel;
class QStackedWidget;
class QTableWidget;
class QTabWidget;

namespace details {

// The help topic of the window (F1 and its Help button).
constexpr std::int32_t kDetailsHelpTopic = 410;

using HelpRequest = bool (*)(std::int32_t context);

class DetailsWindow final : public QWidget {
    Q_OBJECT
public:
    DetailsWindow(QWidget* owner, const DetailsHost& host);

    void ShowSnapshot(const DetailsSnapshot& snapshot);

    // The two tables as Copy and Save as CSV… give them.
    const FigureTable& AcrossRatesTable() const { return m_acrossRates; }
    const FigureTable& YearsTable() const { return m_years; }
    const RegionalSettings& Settings() const { return m_snapshot.Settings; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildInputs();
    QWidget* BuildSummary();
    QWidget* BuildAcrossRates();
    QWidget* BuildYears();
    QWidget* TableButtons(const QString& what, const FigureTable* table, const QString& fileName);

    void ShowInputs();
    void ShowSummary();
    void ShowAcrossRates();
    void ShowYears();
    void DrawCharts();
    void FitToContent();

    void CopyTable(const FigureTable& table);
    void SaveTable(const FigureTable& table, const QString& fileName);

    HelpRequest m_requestHelp = nullptr;
    DetailsHost m_host;  // the program's error box and guard, for Save as CSV…
    DetailsSnapshot m_snapshot;
    bool m_hasSnapshot = false;
    bool m_fitted = false;
    analysis::Analysis m_analysis;
    FigureTable m_treatments;
    FigureTable m_acrossRates;
    FigureTable m_years;

    std::array<QLabel*, 13> m_inputValues{};
    QWidget* m_content = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_verdict = nullptr;
    QLabel* m_breakEven = nullptr;
    QTableWidget* m_treatmentTable = nullptr;
    QLabel* m_ratesNote = nullptr;
    QChartView* m_ratesChart = nullptr;
    QTableWidget* m_ratesTable = nullptr;
    QStackedWidget* m_yearsPages = nullptr;
    QChartView* m_yearsChart = nullptr;
    QTableWidget* m_yearsTable = nullptr;
};

// The window's sentences, for the snapshot's analysis (shared with the tests, which check
// them against the figures they expect).
QString VerdictText(const analysis::Analysis& analysis, const RegionalSettings& settings);
QString BreakEvenText(const analysis::Analysis& analysis, const analysis::AnalysisInputs& inputs,
                      const RegionalSettings& settings);

}  // namespace details
