#pragma once
// The details window: what the comparison of the last Compute means, beyond the two
// panels. Its own window beside the main window, owned by it and not modal; it shows one
// snapshot at a time and follows every later Compute while open. The sentences and tables
// come from DetailsText, the charts from Charts; this is their layout.

#include <QDialog>
#include <QMargins>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "details/window/FigureModel.h"
#include "details/text/FigureText.h"
#include "details/text/HelpTopics.h"
#include "analysis/Analysis.h"
#include "details/api/DetailsHost.h"
#include "fields/Inputs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace details {

class FigureChart;

// The rectangles (in the desktop's coordinates) of the main window's fields, panels and
// buttons shown in it, which the details window is placed to leave in view.
std::vector<QRect> OwnerControls(const QWidget& owner);

// A later opening comes back where the user left the last one during this run; after this
// it opens as the first one did.
void ForgetWhereItWasLeft();

// The window's pages, in the order of their tabs; what each holds is described once, in
// DetailsWindow.cpp's kPages.
enum class DetailsPage { Summary, AcrossRates, Years };
constexpr std::size_t kPageCount = 3;
static_assert(kPageHelpTopics.size() == kPageCount, "a help topic for each page");

class DetailsWindow final : public QDialog {
    Q_OBJECT
public:
    DetailsWindow(QWidget* owner, const DetailsHost& host);

    void ShowSnapshot(const DetailsSnapshot& snapshot);
    // One contribution, the same amount every year or converting a balance; every page
    // follows.
    void SetContributions(analysis::Contributions mode);
    analysis::Contributions Contributions() const { return m_mode; }
    // The withdrawal rules, counted or not; converting, the way of paying the tax that the
    // pages follow and the gain share of a sale. Every page follows each.
    void SetRules(const analysis::WithdrawalRules& rules);
    analysis::WithdrawalRules Rules() const { return m_request.Rules; }
    void SetWay(analysis::ConversionWay way);
    analysis::ConversionWay Way() const { return m_request.Way; }
    void SetGainShare(double share);

    // The two tables as Save as CSV… gives them.
    const FigureTable& AcrossRatesTable() const { return Parts(DetailsPage::AcrossRates).Figures; }
    const FigureTable& YearsTable() const { return Parts(DetailsPage::Years).Figures; }
    // Sized for a screen whose room for the window (inside its frame) is this: as narrow
    // as the figures allow, as tall as every page needs to show whole, never larger.
    void FitInto(QSize room);

    // The help topic of the page in view.
    std::int32_t HelpTopic() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The widgets and figures of one page, as its builder made them.
    struct PageParts {
        QTableView* Table = nullptr;  // what Copy acts on
        FigureModel* Model = nullptr;
        // A page of figures only (none on the Summary):
        QStackedWidget* Stack = nullptr;  // its figures, or the sentence that there are none
        QLabel* Nothing = nullptr;
        QLabel* Note = nullptr;  // above the chart, where the page has one
        FigureChart* Chart = nullptr;
        bool ChartDrawn = false;  // the chart shows m_analysis
        bool Shown = false;       // its sentences and table show m_analysis
        FigureTable Figures;      // what Save as CSV... writes
    };
    PageParts& Parts(DetailsPage page) { return m_pages[static_cast<std::size_t>(page)]; }
    const PageParts& Parts(DetailsPage page) const { return m_pages[static_cast<std::size_t>(page)]; }
    DetailsPage CurrentPage() const;

    QWidget* BuildChoice();
    QWidget* BuildInputs();
    QWidget* BuildSummary();
    QWidget* BuildRules();
    QWidget* BuildConversion(QWidget* parent);
    // A page of figures: its note, its chart over its table, or the sentence that there is
    // nothing to compare.
    QWidget* BuildFigures(DetailsPage page);
    QScrollArea* Page(QWidget* content, const char* objectName);

    void Analyse();
    void ShowInputs();
    // The page's sentences and table brought up to date with m_analysis, once.
    void ShowPage(DetailsPage page);
    void ShowSummary();
    void ShowFigures(DetailsPage page);
    void DrawCharts();
    void ShowButtons();
    void FitToContent();
    void PlaceBesideOwner();
    // The frame's margins (the main window's until this one's are known), the available
    // area of the screen the window is on, and the room for its inside there.
    QMargins FrameMargins() const;
    QRect AvailableArea() const;
    QSize RoomOnScreen() const;
    double PixelRatio() const;
    // Within the screen's available area after its size may have changed.
    void KeepOnScreen();

    // The table of the page in view, its title line and its rows as selected.
    QTableView* CurrentTable() const;
    void CopyTable(QTableView* view, bool selectedRowsOnly);
    void SaveTable(const FigureTable& table, const QString& fileName);
    // Runs a handler of the window under the program's guard: an error it throws reaches the
    // program's error box, never Qt's event loop.
    void Guarded(const std::function<void()>& handler);

    DetailsHost m_host;  // the program's help request, error box and guard
    DetailsSnapshot m_snapshot;
    bool m_hasSnapshot = false;
    bool m_sized = false;   // by FitInto or as the user left the last one
    bool m_placed = false;  // placed and given the keyboard at its first showing
    analysis::Contributions m_mode = analysis::Contributions::Once;
    analysis::Request m_request;  // the rules, the way and the gain share; the mode is m_mode
    analysis::Analysis m_analysis;
    std::array<FigureModel, kPageCount> m_models;
    std::array<PageParts, kPageCount> m_pages;

    std::array<QRadioButton*, 3> m_choice{};
    QCheckBox* m_countRules = nullptr;
    QCheckBox* m_fiveYears = nullptr;
    QLabel* m_rulesSentence = nullptr;    // after the verdict
    QLabel* m_conversionRules = nullptr;  // after the three ways' verdict
    QWidget* m_conversion = nullptr;      // the Summary's three ways, shown when converting
    QComboBox* m_wayChoice = nullptr;
    QSpinBox* m_gainShare = nullptr;
    QLabel* m_waysVerdict = nullptr;
    QLabel* m_wayExplanations = nullptr;
    QTableView* m_waysTable = nullptr;
    FigureModel m_waysModel;
    std::array<QLabel*, fields::kInputCount> m_inputValues{};
    QTabWidget* m_tabs = nullptr;
    QLabel* m_contributions = nullptr;
    QLabel* m_nothing = nullptr;
    QWidget* m_comparison = nullptr;  // the Summary's figures, hidden when there are none
    QLabel* m_verdict = nullptr;
    QLabel* m_breakEven = nullptr;
    QLabel* m_rothAhead = nullptr;
    QLabel* m_lowest = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_save = nullptr;
};

}  // namespace details
