#include "details/window/DetailsWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "details/window/Charts.h"
#include "details/window/ColumnWidth.h"
#include "details/window/CsvFile.h"
#include "details/text/DetailsText.h"
#include "details/text/Placement.h"
#include "details/window/SentenceLabel.h"
#include "details/text/WithdrawalText.h"

namespace details {

namespace {

using analysis::BreakEvenKind;
using analysis::NothingToCompare;

// Where the user last left the window during this run: a later opening comes back there.
std::optional<QRect> g_lastGeometry;
// The choice is kept between openings too.
analysis::Contributions g_lastMode = analysis::Contributions::Once;
// So are the rules, the way of converting and the gain share.
analysis::Request g_lastRequest;

// The row of a table for a contributions mode's choice.
std::size_t ChoiceIndex(analysis::Contributions mode)
{
    return static_cast<std::size_t>(mode);
}

using Sentence = SentenceLabel;

// A table view whose Ctrl+C copies the selected rows (the window says how).
class FigureView final : public QTableView {
public:
    FigureView(QWidget* parent, const char* objectName, const QString& accessibleName, FigureModel* model)
        : QTableView(parent)
    {
        setObjectName(QLatin1String(objectName));
        setAccessibleName(accessibleName);
        setModel(model);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        // A click selects a row, Shift+click and Shift+arrows extend it.
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Tab leaves the table; the arrow keys move inside it.
        setTabKeyNavigation(false);
        setWordWrap(false);
        setCornerButtonEnabled(false);
        // The corner over the row headers names them ("Age"), as Copy and the file do.
        if (auto* corner = findChild<QAbstractButton*>())
            corner->installEventFilter(this);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setHighlightSections(false);
        FitRows();
        // Fitted when seen: a table on a page out of view waits until it is shown.
        connect(model, &QAbstractItemModel::modelReset, this, &FigureView::FitWhenShown);
        connect(model, &QAbstractItemModel::dataChanged, this, &FigureView::FitWhenShown);
    }

    void FitWhenShown()
    {
        m_fitted = false;
        if (isVisible())
            FitColumns();
    }

    // Columns as wide as their contents, sharing out what width is left, so that a table
    // neither cuts a figure off nor leaves an empty strip beside it.
    void FitColumns()
    {
        m_fitted = true;
        FitCorner();
        resizeColumnsToContents();
        const int columns = model()->columnCount();
        if (columns == 0)
            return;
        int used = 0;
        for (int c = 0; c < columns; ++c)
            used += columnWidth(c);
        if (KeepsItsWidth)
            setMinimumWidth(used + verticalHeader()->sizeHint().width() + 2 * frameWidth());
        const int spare = viewport()->width() - used;
        if (spare <= 0)
            return;
        for (int c = 0; c < columns; ++c)
            setColumnWidth(c, columnWidth(c) + spare / columns + (c < spare % columns ? 1 : 0));
    }

    std::function<void()> OnCopy;
    bool KeepsItsWidth = false;  // at least as wide as its columns

    // No taller than its minimum by wish: the page gives it what room is left, and the
    // window is sized by what each part needs.
    QSize sizeHint() const override { return {QTableView::sizeHint().width(), minimumHeight()}; }

    // Measured from one cell of each shape of text where the font allows (a column of 99
    // money figures has a handful), else cell by cell as Qt does.
    int sizeHintForColumn(int column) const override
    {
        ensurePolished();
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        if (const std::optional<int> width = ColumnContentsWidth(*this, option, column))
            return *width;
        return QTableView::sizeHintForColumn(column);
    }

    // Rows as high as the text needs, at any font and scale.
    void FitRows() { verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6); }

    // The height that shows the header and this many rows without scrolling.
    int HeightFor(int rows) const
    {
        return horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize()
               + 2 * frameWidth() + 2;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* corner = qobject_cast<QAbstractButton*>(watched);
        if (!corner || event->type() != QEvent::Paint)
            return QTableView::eventFilter(watched, event);
        QStyleOptionHeader option;
        option.initFrom(corner);
        // Drawn as the headers beside it are, not as the disabled button it is.
        option.state |= QStyle::State_Enabled;
        option.palette = horizontalHeader()->palette();
        option.rect = corner->rect();
        option.text = CornerText();
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.orientation = Qt::Horizontal;
        QPainter painter(corner);
        style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }

    QString CornerText() const { return TwoLineHeader(static_cast<const FigureModel*>(model())->Table().Corner); }

    void FitCorner()
    {
        // The row headers at least as wide as the corner's name.
        const QString text = CornerText();
        int width = 0;
        for (const QString& line : text.split(u'\n'))
            width = std::max(width, verticalHeader()->fontMetrics().horizontalAdvance(line));
        verticalHeader()->setMinimumWidth(text.isEmpty() ? 0 : width + 12);
        // And the header row tall enough for its lines.
        const int lines = text.isEmpty() ? 0 : static_cast<int>(text.count(u'\n')) + 1;
        horizontalHeader()->setMinimumHeight(lines * horizontalHeader()->fontMetrics().height() + 8);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy) && OnCopy) {
            OnCopy();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void changeEvent(QEvent* event) override
    {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            FitRows();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        FitColumns();
    }

    void showEvent(QShowEvent* event) override
    {
        QTableView::showEvent(event);
        if (!m_fitted)
            FitColumns();
    }

private:
    bool m_fitted = false;
};

// A page's scrolling area, which asks for the whole height of its page at its width: the
// window is sized so that no page scrolls where the screen allows, and only then scrolls.
class PageScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const QWidget* content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const int width = std::max(viewport()->width(), content->minimumSizeHint().width());
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        return {content->minimumSizeHint().width() + 2 * frameWidth(), height + 2 * frameWidth()};
    }
};

// The Summary's page margins: less room above and below than the style's default, so that
// the Summary, the longest page, still shows whole on a screen 768 pixels high.
void SummaryMargins(QVBoxLayout& layout)
{
    const QMargins margins = layout.contentsMargins();
    layout.setContentsMargins(margins.left(), margins.top() / 2, margins.right(), margins.bottom() / 2);
}

// What each page holds, in the order of the tabs (DetailsPage): whatever differs from one
// page to another is read from here.
struct PageDescription {
    DetailsPage Page;
    const char* ObjectName = nullptr;  // its scrolling area's
    const char* Title = nullptr;       // its tab's, with its mnemonic
    std::int32_t HelpTopic = 0;        // what F1 and Help show while it is in view
    // Its table: the view's object name, what a screen reader hears of it, and how Copy's and
    // Save's names speak of it ("Copy the table across rates").
    const char* TableName = nullptr;
    const char* TableAccessibleName = nullptr;
    const char* TableWhat = nullptr;
    // Save as CSV…'s suggested file name, before the choice of contributions is added to it
    // (CsvFileName); none: the page has no file of its own and no Save.
    const char* CsvFileName = nullptr;
    // A page of figures (none of these on the Summary): its figures as a table, its chart
    // and the chart's description, the note above the chart, and the object names of its
    // stack (the figures or the sentence that there are none), of that sentence and of the
    // chart.
    FigureTable (*Figures)(const analysis::Analysis&) = nullptr;
    std::optional<ChartDrawing> (*Chart)(const analysis::Analysis&, const analysis::AnalysisInputs&,
                                         const RegionalSettings&) = nullptr;
    QString (*ChartDescription)(const analysis::Analysis&, const RegionalSettings&) = nullptr;
    QString (*Note)(const analysis::Analysis&, const analysis::AnalysisInputs&, const RegionalSettings&) = nullptr;
    const char* StackName = nullptr;
    const char* NothingName = nullptr;
    const char* NoteName = nullptr;
    const char* ChartName = nullptr;
    const char* ChartAccessibleName = nullptr;
};

constexpr std::array<PageDescription, kPageCount> kPages{{
    {
        .Page = DetailsPage::Summary,
        .ObjectName = "summaryPage",
        .Title = "&Summary",
        .HelpTopic = kSummaryHelpTopic,
        .TableName = "treatments",
        .TableAccessibleName = "The ordinary IRA under three ways of investing its tax saving",
        .TableWhat = "the table of the three treatments",
    },
    {
        .Page = DetailsPage::AcrossRates,
        .ObjectName = "acrossRatesPage",
        .Title = "&Across Retirement Rates",
        .HelpTopic = kAcrossRatesHelpTopic,
        .TableName = "ratesTable",
        .TableAccessibleName = "Comparable values across federal rates at retirement",
        .TableWhat = "the table across rates",
        .CsvFileName = "comparison-across-rates",
        .Figures = &AcrossRatesFigures,
        .Chart = &AcrossRatesChart,
        .ChartDescription = &RatesChartDescription,
        .Note = &RatesNoteText,
        .StackName = "ratesPages",
        .NothingName = "ratesNothing",
        .NoteName = "ratesNote",
        .ChartName = "ratesChart",
        .ChartAccessibleName = "Chart of the comparable values across federal rates at retirement",
    },
    {
        .Page = DetailsPage::Years,
        .ObjectName = "yearsPage",
        .Title = "&Year by Year",
        .HelpTopic = kYearsHelpTopic,
        .TableName = "yearsTable",
        .TableAccessibleName = "The comparison year by year",
        .TableWhat = "the table year by year",
        .CsvFileName = "comparison-year-by-year",
        .Figures = &YearsFigures,
        .Chart = &YearsChart,
        .ChartDescription = &YearsChartDescription,
        .Note = &YearsNoteText,
        .StackName = "yearsPages",
        .NothingName = "yearsNothing",
        .NoteName = "yearsNote",
        .ChartName = "yearsChart",
        .ChartAccessibleName = "Chart of the comparable values year by year",
    },
}};

// Each page where its enum says, and asking for the help file's topic of that page.
constexpr bool PagesAreInOrder()
{
    for (std::size_t i = 0; i < kPageCount; ++i)
        if (static_cast<std::size_t>(kPages[i].Page) != i || kPages[i].HelpTopic != kPageHelpTopics[i].Number)
            return false;
    return true;
}
static_assert(PagesAreInOrder(), "kPages in the order of DetailsPage, each with its page's help topic");

const PageDescription& Describe(DetailsPage page)
{
    return kPages[static_cast<std::size_t>(page)];
}

constexpr std::array<DetailsPage, kPageCount> kAllPages{DetailsPage::Summary, DetailsPage::AcrossRates,
                                                        DetailsPage::Years};

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

void ForgetWhereItWasLeft()
{
    g_lastGeometry.reset();
}

DetailsWindow::DetailsWindow(QWidget* owner, const DetailsHost& host)
    : QDialog(owner), m_host(host), m_mode(g_lastMode), m_request(g_lastRequest)
{
    setObjectName(QStringLiteral("DetailsWindow"));
    setWindowTitle(QStringLiteral("Comparison Details \u2014 Tallimer"));
    setModal(false);
    setSizeGripEnabled(true);
    // A window of its own beside the main window (minimised and restored on its own), not a
    // box above it.
    setWindowFlags(Qt::Window);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildChoice());
    layout->addWidget(BuildRules());
    layout->addWidget(BuildInputs());
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    for (const DetailsPage page : kAllPages) {
        Parts(page).Model = &m_models[static_cast<std::size_t>(page)];
        QWidget* content = page == DetailsPage::Summary ? BuildSummary() : BuildFigures(page);
        m_tabs->addTab(Page(content, Describe(page).ObjectName), QString::fromUtf8(Describe(page).Title));
    }
    layout->addWidget(m_tabs, 1);

    // The buttons stay outside every scrolling area: Copy and Save as CSV… act on the table
    // of the page in view.
    auto* buttons = new QHBoxLayout;
    m_copy = new QPushButton(QStringLiteral("&Copy"), this);
    m_copy->setObjectName(QStringLiteral("copy"));
    m_save = new QPushButton(QStringLiteral("Sa&ve as CSV\u2026"), this);
    m_save->setObjectName(QStringLiteral("save"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("help"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    for (QPushButton* button : {m_copy, m_save, help, close})
        button->setAutoDefault(false);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_copy, &QPushButton::clicked, this, [this] { Guarded([this] { CopyTable(CurrentTable(), false); }); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (const char* fileName = Describe(CurrentPage()).CsvFileName)
            SaveTable(Parts(CurrentPage()).Figures, CsvFileName(QString::fromUtf8(fileName), m_mode));
    });
    const auto showHelp = [this] {
        Guarded([this] {
            if (m_host.RequestHelp)
                m_host.RequestHelp(HelpTopic());
        });
    };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        Guarded([this] {
            ShowPage(CurrentPage());
            ShowButtons();
            DrawCharts();
        });
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, showHelp);
    // Ctrl+Tab and Ctrl+Shift+Tab change pages wherever the keyboard is in the window (the
    // tabs themselves handle them only inside a page).
    const auto turnPage = [this](int step) {
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + m_tabs->count()) % m_tabs->count());
    };
    auto* nextPage = new QShortcut(this);
    nextPage->setKeys(QKeySequence::keyBindings(QKeySequence::NextChild));
    connect(nextPage, &QShortcut::activated, this, [turnPage] { turnPage(1); });
    auto* previousPage = new QShortcut(this);
    previousPage->setKeys(QKeySequence::keyBindings(QKeySequence::PreviousChild)
                          + QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
    connect(previousPage, &QShortcut::activated, this, [turnPage] { turnPage(-1); });

    // The main window's commands (Copy Results, Comparison Details…) by their keys from
    // here too.
    if (owner)
        for (QAction* action : owner->actions())
            if (!action->shortcut().isEmpty())
                addAction(action);

    setTabOrder(m_choice[0], m_choice[1]);
    setTabOrder(m_choice[1], m_choice[2]);
    ShowButtons();
}

QWidget* DetailsWindow::BuildChoice()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("contributionsChoice"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(row);
    const analysis::Contributions modes[3] = {analysis::Contributions::Once, analysis::Contributions::EveryYear,
                                              analysis::Contributions::Conversion};
    const char* const names[3] = {"once", "everyYear", "conversion"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(ContributionsChoiceText(modes[i]), row);
        button->setObjectName(QLatin1String(names[i]));
        button->setChecked(modes[i] == m_mode);
        group->addButton(button);
        layout->addWidget(button);
        m_choice[i] = button;
        connect(button, &QRadioButton::toggled, this, [this, mode = modes[i]](bool on) {
            if (on)
                Guarded([this, mode] { SetContributions(mode); });
        });
    }
    layout->addStretch(1);
    return row;
}

QWidget* DetailsWindow::BuildRules()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("rulesChoice"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_countRules = new QCheckBox(CountRulesText(), row);
    m_countRules->setObjectName(QStringLiteral("countRules"));
    m_countRules->setChecked(m_request.Rules.Counted);
    m_fiveYears = new QCheckBox(FiveYearsText(), row);
    m_fiveYears->setObjectName(QStringLiteral("fiveYears"));
    m_fiveYears->setChecked(m_request.Rules.FiveYearsMet);
    m_fiveYears->setEnabled(m_request.Rules.Counted);
    for (QCheckBox* box : {m_countRules, m_fiveYears}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] {
            Guarded([this] { SetRules({m_countRules->isChecked(), m_fiveYears->isChecked()}); });
        });
    }
    layout->addStretch(1);
    return row;
}

QWidget* DetailsWindow::BuildConversion(QWidget* parent)
{
    m_conversion = new QWidget(parent);
    m_conversion->setObjectName(QStringLiteral("conversion"));
    auto* layout = new QVBoxLayout(m_conversion);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* choices = new QHBoxLayout;
    auto* wayLabel = new QLabel(WayChoiceText(), m_conversion);
    m_wayChoice = new QComboBox(m_conversion);
    m_wayChoice->setObjectName(QStringLiteral("way"));
    for (const analysis::ConversionWay way : {analysis::ConversionWay::FromSavings,
                                              analysis::ConversionWay::FromBalance, analysis::ConversionWay::BySelling})
        m_wayChoice->addItem(WayName(way).toLower());
    m_wayChoice->setCurrentIndex(static_cast<int>(m_request.Way));
    wayLabel->setBuddy(m_wayChoice);
    auto* shareLabel = new QLabel(GainShareText(), m_conversion);
    m_gainShare = new QSpinBox(m_conversion);
    m_gainShare->setObjectName(QStringLiteral("gainShare"));
    m_gainShare->setRange(0, 100);
    m_gainShare->setSuffix(QStringLiteral(" %"));
    m_gainShare->setValue(static_cast<int>(std::lround(m_request.GainShare * 100)));
    m_gainShare->setAccessibleName(QStringLiteral("Gain share of a sale, in percent"));
    shareLabel->setBuddy(m_gainShare);
    choices->addWidget(wayLabel);
    choices->addWidget(m_wayChoice);
    choices->addSpacing(12);
    choices->addWidget(shareLabel);
    choices->addWidget(m_gainShare);
    choices->addStretch(1);
    layout->addLayout(choices);
    connect(m_wayChoice, &QComboBox::currentIndexChanged, this,
            [this](int index) { Guarded([this, index] { SetWay(static_cast<analysis::ConversionWay>(index)); }); });
    connect(m_gainShare, &QSpinBox::valueChanged, this,
            [this](int percent) { Guarded([this, percent] { SetGainShare(percent / 100.0); }); });

    auto* ways = new FigureView(m_conversion, "ways",
                                QStringLiteral("Keep and convert in three ways of paying the tax"), &m_waysModel);
    ways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ways->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ways->OnCopy = [this, ways] { Guarded([this, ways] { CopyTable(ways, true); }); };
    m_waysTable = ways;
    layout->addWidget(ways);
    m_waysVerdict = new Sentence(m_conversion, "waysVerdict");
    layout->addWidget(m_waysVerdict);
    m_conversionRules = new Sentence(m_conversion, "conversionRules");
    layout->addWidget(m_conversionRules);
    m_wayExplanations = new Sentence(m_conversion, "wayExplanations");
    layout->addWidget(m_wayExplanations);
    return m_conversion;
}

QWidget* DetailsWindow::BuildInputs()
{
    // The inputs as the main window groups them: the four tax rates now and at retirement
    // in two columns, beside them the ages, the amount and the two returns.
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("inputs"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    grid->addWidget(Heading(QStringLiteral("Inputs of the last Compute"), box), 0, 0);
    grid->addWidget(Heading(QStringLiteral("Now"), box), 0, 1, Qt::AlignRight);
    grid->addWidget(Heading(QStringLiteral("At retirement"), box), 0, 2, Qt::AlignRight);
    // Where each input's value stands (its row and column of the grid, and how many columns
    // it spans), in the order the grid is filled; the first of a row brings the row's caption.
    struct Place {
        fields::Input Input;
        int Row, Column, Span;
    };
    using fields::Input;
    constexpr Place kPlaces[] = {
        {Input::FedIncomeNow, 1, 1, 1},     {Input::FedIncomeRet, 1, 2, 1},     {Input::FedCapGainsNow, 2, 1, 1},
        {Input::FedCapGainsRet, 2, 2, 1},   {Input::StateIncomeNow, 3, 1, 1},   {Input::StateIncomeRet, 3, 2, 1},
        {Input::StateCapGainsNow, 4, 1, 1}, {Input::StateCapGainsRet, 4, 2, 1}, {Input::AgeNow, 1, 5, 1},
        {Input::RetireAge, 1, 6, 1},        {Input::Amount, 2, 5, 2},           {Input::CapGainsROI, 3, 5, 2},
        {Input::DividendROI, 4, 5, 2},
    };
    static_assert(std::size(kPlaces) == fields::kInputCount, "every input listed once");
    // A stretching gap between the two blocks.
    grid->setColumnMinimumWidth(3, 6);
    grid->setColumnStretch(3, 1);
    for (const Place& place : kPlaces) {
        // The rates fill columns 1 and 2 under their captions in column 0; the rest 5 and 6
        // beside theirs in column 4.
        const bool firstOfRow = place.Column == 1 || place.Column == 5;
        if (firstOfRow)
            grid->addWidget(new QLabel(QString::fromLatin1(fields::RowName(place.Input)), box), place.Row,
                            place.Column - 1);
        const std::size_t index = fields::Index(place.Input);
        auto* label = new QLabel(box);
        label->setObjectName(QStringLiteral("input%1").arg(index + 1));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, place.Row, place.Column, 1, place.Span, Qt::AlignRight);
        m_inputValues[index] = label;
    }
    return box;
}

QScrollArea* DetailsWindow::Page(QWidget* content, const char* objectName)
{
    auto* scroll = new PageScroll;
    scroll->setObjectName(QLatin1String(objectName));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The area itself is no Tab stop; what it holds is.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    return scroll;
}

QWidget* DetailsWindow::BuildSummary()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    SummaryMargins(*layout);
    m_contributions = new Sentence(page, "contributions");
    layout->addWidget(m_contributions);
    m_nothing = new Sentence(page, "nothingToCompare");
    layout->addWidget(m_nothing);
    layout->addWidget(BuildConversion(page));

    m_comparison = new QWidget(page);
    auto* figures = new QVBoxLayout(m_comparison);
    figures->setContentsMargins(0, 0, 0, 0);
    // Paragraphs a little closer than the style's default, for the same reason.
    figures->setSpacing(std::max(2, figures->spacing() - 2));
    m_verdict = new Sentence(m_comparison, "verdict");
    // What a comparable value is, where the window first names it: over the sentence and
    // heard after it (the help says it too), so that every page still fits the screen.
    m_verdict->setToolTip(ComparableValueExplanation());
    m_verdict->setAccessibleDescription(ComparableValueExplanation());
    figures->addWidget(m_verdict);
    m_breakEven = new Sentence(m_comparison, "breakEven");
    figures->addWidget(m_breakEven);
    // The rules' sentence right after the verdict it explains.
    m_rulesSentence = new Sentence(m_comparison, "rules");
    figures->insertWidget(figures->indexOf(m_verdict) + 1, m_rulesSentence);
    m_rothAhead = new Sentence(m_comparison, "rothAhead");
    figures->addWidget(m_rothAhead);
    const PageDescription& summary = Describe(DetailsPage::Summary);
    auto* treatments = new FigureView(m_comparison, summary.TableName, QString::fromUtf8(summary.TableAccessibleName),
                                      Parts(DetailsPage::Summary).Model);
    treatments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treatments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Never a column cut off: the table is as wide as its columns, and the page scrolls
    // where the window is narrower.
    treatments->KeepsItsWidth = true;
    treatments->OnCopy = [this, treatments] { Guarded([this, treatments] { CopyTable(treatments, true); }); };
    Parts(DetailsPage::Summary).Table = treatments;
    figures->addWidget(treatments);
    auto* explanations = new Sentence(m_comparison, "treatmentExplanations");
    const std::array<QString, 3> texts = TreatmentExplanations();
    explanations->setText(texts[0] + u' ' + texts[1] + u' ' + texts[2]);
    figures->addWidget(explanations);
    m_lowest = new Sentence(m_comparison, "lowestTreatment");
    figures->addWidget(m_lowest);
    layout->addWidget(m_comparison);
    layout->addStretch(1);
    return page;
}

QWidget* DetailsWindow::BuildFigures(DetailsPage which)
{
    const PageDescription& description = Describe(which);
    PageParts& parts = Parts(which);
    parts.Stack = new QStackedWidget;
    parts.Stack->setObjectName(QLatin1String(description.StackName));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    if (description.NoteName) {
        parts.Note = new Sentence(page, description.NoteName);
        // Its "side fund" and "comparable values" explained, as on the Summary.
        parts.Note->setToolTip(ComparableValueExplanation());
        parts.Note->setAccessibleDescription(ComparableValueExplanation());
        layout->addWidget(parts.Note);
    }
    parts.Chart =
        new FigureChart(page, QLatin1String(description.ChartName), QString::fromUtf8(description.ChartAccessibleName));
    layout->addWidget(parts.Chart, 3);
    auto* table =
        new FigureView(page, description.TableName, QString::fromUtf8(description.TableAccessibleName), parts.Model);
    table->setMinimumHeight(table->HeightFor(4));
    table->OnCopy = [this, table] { Guarded([this, table] { CopyTable(table, true); }); };
    parts.Table = table;
    layout->addWidget(table, 2);
    parts.Stack->addWidget(page);
    // Nothing to compare: the sentence at the top of the page, where the Summary has it.
    auto* nothing = new QWidget;
    auto* nothingLayout = new QVBoxLayout(nothing);
    SummaryMargins(*nothingLayout);
    parts.Nothing = new Sentence(nothing, description.NothingName);
    nothingLayout->addWidget(parts.Nothing);
    nothingLayout->addStretch(1);
    parts.Stack->addWidget(nothing);
    return parts.Stack;
}

void DetailsWindow::ShowSnapshot(const DetailsSnapshot& snapshot)
{
    m_snapshot = snapshot;
    m_hasSnapshot = true;
    ShowInputs();
    Analyse();
}

void DetailsWindow::SetContributions(analysis::Contributions mode)
{
    g_lastMode = mode;
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_choice[ChoiceIndex(mode)]->setChecked(true);
    if (m_hasSnapshot)
        Analyse();
}

void DetailsWindow::SetRules(const analysis::WithdrawalRules& rules)
{
    g_lastRequest.Rules = rules;
    m_countRules->setChecked(rules.Counted);
    m_fiveYears->setChecked(rules.FiveYearsMet);
    m_fiveYears->setEnabled(rules.Counted);
    if (rules.Counted == m_request.Rules.Counted && rules.FiveYearsMet == m_request.Rules.FiveYearsMet)
        return;
    m_request.Rules = rules;
    if (m_hasSnapshot)
        Analyse();
}

void DetailsWindow::SetWay(analysis::ConversionWay way)
{
    g_lastRequest.Way = way;
    m_wayChoice->setCurrentIndex(static_cast<int>(way));
    if (way == m_request.Way)
        return;
    m_request.Way = way;
    if (m_hasSnapshot)
        Analyse();
}

void DetailsWindow::SetGainShare(double share)
{
    g_lastRequest.GainShare = share;
    m_gainShare->setValue(static_cast<int>(std::lround(share * 100)));
    if (share == m_request.GainShare)
        return;
    m_request.GainShare = share;
    if (m_hasSnapshot)
        Analyse();
}

void DetailsWindow::Analyse()
{
    analysis::Request request = m_request;
    request.Mode = m_mode;
    m_analysis = analysis::Analyse(m_snapshot.Inputs, request);
    // What Save as CSV… writes and what a screen reader hears of each chart, for every page
    // (a few strings); the widgets of a page out of view wait until it is shown.
    for (const DetailsPage page : kAllPages) {
        if (Describe(page).Figures)
            Parts(page).Figures = Describe(page).Figures(m_analysis);
        if (Describe(page).ChartDescription)
            Parts(page).Chart->setAccessibleDescription(
                Describe(page).ChartDescription(m_analysis, m_snapshot.Settings));
    }
    for (PageParts& parts : m_pages) {
        parts.ChartDrawn = false;
        parts.Shown = false;
    }
    // Before the first showing every page counts: the window is sized to the tallest.
    for (const DetailsPage page : kAllPages)
        if (!m_placed || page == CurrentPage())
            ShowPage(page);
    DrawCharts();
    ShowButtons();
}

void DetailsWindow::ShowPage(DetailsPage page)
{
    PageParts& parts = Parts(page);
    if (!m_hasSnapshot || parts.Shown)
        return;
    parts.Shown = true;
    if (page == DetailsPage::Summary)
        ShowSummary();
    else
        ShowFigures(page);
}

DetailsPage DetailsWindow::CurrentPage() const
{
    const int index = m_tabs->currentIndex();
    return index >= 0 && index < static_cast<int>(kPageCount) ? kAllPages[static_cast<std::size_t>(index)]
                                                              : DetailsPage::Summary;
}

std::int32_t DetailsWindow::HelpTopic() const
{
    // On the rules' check boxes and on the choices of converting, their own topics.
    const QWidget* focus = focusWidget();
    if (focus && (focus == m_countRules || focus == m_fiveYears))
        return kWithdrawalRulesHelpTopic;
    if (focus
        && (focus == m_choice[ChoiceIndex(analysis::Contributions::Conversion)] || m_conversion->isAncestorOf(focus)))
        return kConvertingHelpTopic;
    return Describe(CurrentPage()).HelpTopic;
}

void DetailsWindow::ShowInputs()
{
    const std::array<InputText, fields::kInputCount> texts = InputTexts(m_snapshot);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        m_inputValues[i]->setText(texts[i].Value);
        // Heard as caption and value, as a sighted reader takes them in.
        m_inputValues[i]->setAccessibleName(texts[i].Caption + QStringLiteral(": ") + texts[i].Value);
    }
}

void DetailsWindow::ShowSummary()
{
    const RegionalSettings& settings = m_snapshot.Settings;
    const analysis::AnalysisInputs& inputs = m_snapshot.Inputs;
    const QString nothing = NothingToCompareText(m_analysis, inputs, settings);
    m_nothing->setText(nothing);
    m_nothing->setVisible(!nothing.isEmpty());
    m_contributions->setText(KeepNumbersWithUnits(ContributionsText(m_analysis, inputs, settings)));
    m_contributions->setVisible(nothing.isEmpty());
    const bool converting = m_mode == analysis::Contributions::Conversion;
    m_comparison->setVisible(nothing.isEmpty() && !converting);
    m_conversion->setVisible(nothing.isEmpty() && converting);
    const QString rules = RulesText(m_analysis, inputs, settings);
    for (QLabel* label : {m_rulesSentence, m_conversionRules}) {
        label->setText(KeepNumbersWithUnits(rules));
        label->setVisible(!rules.isEmpty());
    }
    FigureModel& treatments = *Parts(DetailsPage::Summary).Model;
    treatments.SetTable(TreatmentsShown(m_analysis, settings));
    m_waysModel.SetTable(WaysShown(m_analysis, settings));
    if (converting) {
        m_waysVerdict->setText(KeepNumbersWithUnits(WaysVerdictText(m_analysis, settings)));
        const std::array<QString, 3> ways = WayExplanations(m_analysis, inputs, settings);
        m_wayExplanations->setText(nothing.isEmpty() ? KeepNumbersWithUnits(ways[0] + u' ' + ways[1] + u' ' + ways[2])
                                                     : QString());
    }
    if (!nothing.isEmpty())
        return;
    if (converting) {
        auto* view = static_cast<FigureView*>(m_waysTable);
        view->setFixedHeight(view->HeightFor(m_waysModel.rowCount()));
        return;
    }
    m_verdict->setText(KeepNumbersWithUnits(VerdictText(m_analysis, settings)));
    m_breakEven->setText(KeepNumbersWithUnits(BreakEvenText(m_analysis, inputs, settings)));
    m_rothAhead->setText(RothAheadText(m_analysis, inputs));
    m_lowest->setText(KeepNumbersWithUnits(LowestTreatmentText(m_analysis, settings)));
    auto* view = static_cast<FigureView*>(Parts(DetailsPage::Summary).Table);
    view->setFixedHeight(view->HeightFor(treatments.rowCount()));
}

void DetailsWindow::ShowFigures(DetailsPage page)
{
    const PageDescription& description = Describe(page);
    PageParts& parts = Parts(page);
    const RegionalSettings& settings = m_snapshot.Settings;
    ShownTable shown = ShownFigures(parts.Figures, settings);
    if (page == DetailsPage::Years)
        MarkRowsTheRulesTouch(shown, m_analysis);
    parts.Model->SetTable(std::move(shown));
    if (parts.Note)
        parts.Note->setText(KeepNumbersWithUnits(description.Note(m_analysis, m_snapshot.Inputs, settings)));
    const QString nothing = NothingToCompareText(m_analysis, m_snapshot.Inputs, settings);
    parts.Nothing->setText(nothing);
    parts.Stack->setCurrentIndex(nothing.isEmpty() ? 0 : 1);
}

void DetailsWindow::DrawCharts()
{
    // Only the chart in view is drawn; the other follows when its page is shown.
    const PageDescription& description = Describe(CurrentPage());
    PageParts& parts = Parts(CurrentPage());
    if (!m_hasSnapshot || !description.Chart || parts.ChartDrawn)
        return;
    parts.ChartDrawn = true;
    if (m_analysis.Nothing != NothingToCompare::No) {
        parts.Chart->Clear();
        return;
    }
    if (const std::optional<ChartDrawing> drawing =
            description.Chart(m_analysis, m_snapshot.Inputs, m_snapshot.Settings))
        parts.Chart->Draw(*drawing, m_snapshot.Settings, palette());
}

void DetailsWindow::ShowButtons()
{
    const PageDescription& page = Describe(CurrentPage());
    const bool figures = m_analysis.Nothing == NothingToCompare::No && m_hasSnapshot;
    // Each name starts with the button's visible label, so that a user who says the label
    // reaches it; what it acts on follows, or is its description.
    m_copy->setAccessibleName(QStringLiteral("Copy %1").arg(QLatin1String(page.TableWhat)));
    m_save->setAccessibleName(QStringLiteral("Save as CSV\u2026"));
    m_save->setAccessibleDescription(QStringLiteral("Saves %1 as a CSV file").arg(QLatin1String(page.TableWhat)));
    m_copy->setEnabled(figures);
    m_save->setVisible(page.CsvFileName != nullptr);
    m_save->setEnabled(figures);
}

QTableView* DetailsWindow::CurrentTable() const
{
    if (CurrentPage() == DetailsPage::Summary && m_mode == analysis::Contributions::Conversion)
        return m_waysTable;
    return Parts(CurrentPage()).Table;
}

void DetailsWindow::CopyTable(QTableView* view, bool selectedRowsOnly)
{
    if (m_analysis.Nothing != NothingToCompare::No)
        return;
    const auto* model = static_cast<const FigureModel*>(view->model());
    std::vector<int> rows;
    if (selectedRowsOnly) {
        for (const QModelIndex& index : view->selectionModel()->selectedRows())
            rows.push_back(index.row());
        if (rows.empty() && view->currentIndex().isValid())
            rows.push_back(view->currentIndex().row());
        std::sort(rows.begin(), rows.end());
    }
    QGuiApplication::clipboard()->setText(
        TabSeparated(model->Table(), rows, ContributionsTitle(m_analysis, m_snapshot.Inputs, m_snapshot.Settings)));
}

void DetailsWindow::showEvent(QShowEvent* event)
{
    // Sized and placed once, as it is first shown: only then do the style and the tables
    // give their final sizes.
    if (!m_placed) {
        if (!m_sized)
            FitToContent();
        PlaceBesideOwner();
        m_placed = true;
        // The keyboard starts on the choice; Tab goes on to the pages' tabs and through the
        // figures.
        m_choice[ChoiceIndex(m_mode)]->setFocus();
    }
    QDialog::showEvent(event);
}

void DetailsWindow::hideEvent(QHideEvent* event)
{
    // Where the user left the window beside the main window, for its next opening.
    if (m_placed && parentWidget())
        g_lastGeometry = QRect(pos(), size());
    QDialog::hideEvent(event);
}

QMargins DetailsWindow::FrameMargins() const
{
    // Before its first mapping the window system may know no frame of this window yet: the
    // main window's, drawn by the same window manager, stands in for it.
    const auto margins = [](const QWidget& window) {
        const QRect frame = window.frameGeometry(), inside = window.geometry();
        return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                        frame.bottom() - inside.bottom());
    };
    if (frameGeometry() != geometry())
        return margins(*this);
    if (parentWidget() && parentWidget()->isVisible())
        return margins(*parentWidget());
    return {};
}

QRect DetailsWindow::AvailableArea() const
{
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    const QWidget* owner = parentWidget();
    return UsableArea(ScreenOf(screens, m_placed || !owner ? frameGeometry() : owner->frameGeometry()), PixelRatio());
}

double DetailsWindow::PixelRatio() const
{
    const QScreen* screen = parentWidget() && !m_placed ? parentWidget()->screen() : this->screen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QSize DetailsWindow::RoomOnScreen() const
{
    return RoomInside(AvailableArea().size(), FrameMargins(), PixelRatio());
}

void DetailsWindow::FitToContent()
{
    const QSize room = RoomOnScreen();
    if (g_lastGeometry && parentWidget()) {
        resize(g_lastGeometry->size().boundedTo(room));
        m_sized = true;
        return;
    }
    FitInto(room);
}

void DetailsWindow::KeepOnScreen()
{
    // Longer figures widen the window where it stands: whatever its size now, it stays
    // within the screen, no larger than the room there and moved back in. (On Wayland the
    // compositor keeps it.)
    if (!m_placed || !isVisible() || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    const QSize room = RoomOnScreen();
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    const QMargins margins = FrameMargins();
    const QRect area = AvailableArea();
    const QRect frame(pos(), FrameSize(size(), margins, PixelRatio()));
    const QPoint kept = KeptWithin(area, frame);
    if (kept != frame.topLeft())
        move(kept);
}

void DetailsWindow::FitInto(QSize room)
{
    m_sized = true;
    // The style's sizes, as the window will be shown with them.
    ensurePolished();
    // As narrow as the figures allow (so that it fits beside the main window), the height
    // that lets every page show whole, never more than the screen.
    const int width = std::min(std::max(minimumSizeHint().width(), 560), room.width());
    // The pages' scrolling areas ask for their whole page, so the window's own wish is the
    // height at which none of them scrolls.
    const int height = std::max(sizeHint().height(), minimumSizeHint().height());
    resize(width, std::min(height, room.height()));
    if (!isVisible())
        return;
    // Shown, the pages have their real width: what any of them still lacks is added.
    layout()->activate();
    const auto* current = static_cast<const QScrollArea*>(m_tabs->currentWidget());
    const QSize viewport = current->viewport()->size();
    int missing = 0;
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QWidget* content = static_cast<const QScrollArea*>(m_tabs->widget(i))->widget();
        const int needed = std::max(content->minimumSizeHint().height(),
                                    content->hasHeightForWidth() ? content->heightForWidth(viewport.width()) : 0);
        missing = std::max(missing, needed - viewport.height());
    }
    if (missing > 0)
        resize(width, std::min(height + missing, room.height()));
}

void DetailsWindow::PlaceBesideOwner()
{
    // On Wayland no client places its own windows: the compositor puts it where it will.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QWidget* owner = parentWidget();
    if (!owner || !owner->isVisible())
        return;
    // Before its first mapping the window system may know no frame of this window, and the
    // position given is then that of its inside: the frame's margins tell how far the
    // inside lies from the frame's corner.
    // (Where the platform knows the frame already, the position given is the frame's.)
    const bool frameKnown = geometry().topLeft() != frameGeometry().topLeft();
    const QMargins margins = FrameMargins();
    const QPoint inside = frameKnown ? QPoint() : QPoint(margins.left(), margins.top());
    if (g_lastGeometry) {
        move(g_lastGeometry->topLeft() + inside);
        return;
    }
    PlacementScene scene;
    for (const QScreen* screen : QGuiApplication::screens())
        scene.Screens.push_back(UsableArea(screen->availableGeometry(), screen->devicePixelRatio()));
    scene.Owner = owner->frameGeometry();
    scene.Controls = OwnerControls(*owner);
    move(PlaceBeside(scene, FrameSize(size(), margins, PixelRatio())) + inside);
}

std::vector<QRect> OwnerControls(const QWidget& owner)
{
    // The main window's fields, panels and buttons, which the details window should leave
    // in view: only those of the main window itself, never those of a window it owns (this
    // one among them, which stands wherever it stood before it was placed).
    std::vector<QRect> controls;
    for (const QWidget* child : owner.findChildren<QWidget*>()) {
        if (child->window() != &owner || !child->isVisibleTo(&owner))
            continue;
        if (qobject_cast<const QLineEdit*>(child) || qobject_cast<const QAbstractButton*>(child)
            || (qobject_cast<const QFrame*>(child) && !qobject_cast<const QLabel*>(child)
                && !qobject_cast<const QAbstractScrollArea*>(child)))
            controls.push_back(QRect(child->mapToGlobal(QPoint(0, 0)), child->size()));
    }
    return controls;
}

void DetailsWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Longer figures raise the window's minimum, and Qt widens it to that where it stands:
    // such a growth (never one by the user, who ends beyond the minimum) is kept on the
    // screen.
    const QSize now = event->size(), before = event->oldSize();
    if (before.isValid()
        && ((now.width() > before.width() && now.width() == minimumWidth())
            || (now.height() > before.height() && now.height() == minimumHeight())))
        KeepOnScreen();
}

void DetailsWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The charts take their colours from the palette; the window hears of a new one before
    // its children do.
    if (event->type() == QEvent::PaletteChange && m_hasSnapshot) {
        for (PageParts& parts : m_pages)
            parts.ChartDrawn = false;
        DrawCharts();
    }
}

void DetailsWindow::SaveTable(const FigureTable& table, const QString& fileName)
{
    // Under the program's guard, a failure shown in the program's error box.
    Guarded([&] {
        SaveTableAsCsv(this, table, ContributionsTitle(m_analysis, m_snapshot.Inputs, m_snapshot.Settings), fileName,
                       m_snapshot.Settings, m_host.ShowError ? ErrorPresenter(m_host.ShowError) : ErrorPresenter());
    });
}

void DetailsWindow::Guarded(const std::function<void()>& handler)
{
    if (m_host.RunGuarded)
        m_host.RunGuarded(handler, this);
    else
        handler();
}

}  // namespace details
