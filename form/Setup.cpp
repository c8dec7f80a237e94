/*
 * Builds the program's one window at construction from the setup_definition tables. Member
 * pointers in those tables tie each definition to the TSetup field it fills and the handler it
 * calls. Every size and position goes through a TFormScaling made from the window's font and the
 * screen's logical DPI. The input fields, the buttons and the help button collect their tab orders
 * as they are built; the list is sorted and chained at the end. The results menu is built only
 * when a panel first opens it.
 */
#include "Setup.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "Pictures.h"
#include "platform/runtime/Regional.h"
#include "platform/widgets/Scaling.h"
#include "SetupDefinition.h"
#include "platform/widgets/HelpContext.h"
#include "platform/helpchannel/HelpEngine.h"

// This is set in the constructor before any control exists.
TSetup* Setup = nullptr;

namespace {

using namespace setup_definition;

// Without a primary screen, scaling falls back to 96 pixels per inch.
qreal screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// Only one trailing colon is removed; any other caption is returned unchanged.
QString withoutColon(const char* caption)
{
    QString text = QString::fromUtf8(caption);
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

}  // namespace

TSetup::TSetup() : TForm(kWindow.OuterSize, kWindow.ControlsExtent)
{
    Setup = this;
    BuildFromDefinition();
}

// There are two labels per result row, with the ordinary panel's in the first half and the Roth
// panel's in the second. With eight rows, row 0 fills slots 0 and 8.
std::array<TLabel*, 16> TSetup::ResultLabels() const
{
    std::array<TLabel*, 16> labels{};
    for (std::size_t i = 0; i < kResultRows.size(); ++i) {
        labels[i] = this->*kResultRows[i].OrdinaryMember;
        labels[kResultRows.size() + i] = this->*kResultRows[i].RothMember;
    }
    return labels;
}

TPopupMenu* TSetup::ResultsMenu()
{
    // Built when first opened: its commands and their shortcuts work without it.
    TPopupMenu*& menu = this->*kResultsMenu.Member;
    // A later call returns the menu built by the first one. The reference writes through to the
    // member, so PopupMenu1 holds that menu.
    if (menu)
        return menu;
    menu = new TPopupMenu(this);
    menu->setObjectName(QString::fromUtf8(kResultsMenu.Name));
    SetHelpContext(menu, kResultsMenu.HelpContext);
    for (QAction* TSetup::*item : kResultsMenu.Items)
        menu->addAction(this->*item);
    // Help pressed while the menu is open asks for the context the menu was given.
    menu->OnHelp = [](int context) { RequestHelp(context); };
    return menu;
}

void TSetup::BuildFromDefinition()
{
    const TFormScaling scale(QString::fromUtf8(kWindow.FontFamily), kWindow.FontPixelHeight, screenPixelsPerInch());
    setWindowTitle(QString::fromUtf8(kWindow.Caption));
    SetIconAfterFirstPaint(ApplicationIcon());
    setFont(scale.Font());
    // The client never shrinks below the scaled controls extent, so no control is clipped.
    Client()->setMinimumSize(scale.Size(kWindow.ControlsExtent));
    QWidget* client = Client();
    QFont bold = scale.Font();
    bold.setBold(true);

    std::vector<std::pair<int, QWidget*>> tabStops;

    // The fields open with their inputs' default texts, with the regional point.
    const fields::FieldTexts defaultTexts = fields::DefaultTexts(CurrentRegionalSettings().DecimalSep);
    // A key handler or exit handler is attached only when the definition names one. The lambda
    // passes the field, not the window, as the Sender.
    for (const setup_definition::Field& def : kFields) {
        auto* field = new TMaskEdit(client);
        field->setObjectName(QString::fromUtf8(def.Name));
        field->setGeometry(scale.Rect(def.Left, def.Top, def.Width, kHeights.Field));
        const fields::FieldMask mask = fields::MaskOf(def.Input);
        field->SetMaxLength(mask.Length);
        field->SetEditMaskAndText(QString::fromUtf8(mask.EditMask), defaultTexts[fields::Index(def.Input)]);
        field->setAccessibleName(QString::fromUtf8(fields::Caption(def.Input)));
        SetHelpContext(field, def.HelpContext);
        if (def.OnKeyPress)
            field->OnKeyPress = [this, field, handler = def.OnKeyPress](char32_t& key) {
                (this->*handler)(field, key);
            };
        if (def.OnExit)
            field->OnExit = [this, field, handler = def.OnExit] { (this->*handler)(field); };
        this->*def.Member = field;
        tabStops.emplace_back(def.TabOrder, field);
    }

    // Each label is measured once, with its caption and font final: a bold one when its font
    // is set, the others (in the form's font, which they inherit) by AutoSize. The result
    // labels keep their design captions until the window is first shown, and are measured then.
    enum class Sizing { Now, AtShow };
    const auto makeLabel = [&](QWidget* parent, const char* name, const char* caption, QRect box, TAlignment alignment,
                               bool isBold, Sizing sizing) {
        auto* label = new TLabel(parent, QString::fromUtf8(caption));
        label->setObjectName(QString::fromUtf8(name));
        label->setGeometry(box);
        label->SetAlignment(alignment);
        if (isBold)
            label->setFont(bold);
        else if (sizing == Sizing::Now)
            label->AutoSize();
        return label;
    };

    for (const setup_definition::Label& def : kLabels)
        this->*def.Member =
            makeLabel(client, def.Name, def.Caption, scale.Rect(def.Left, def.Top, def.Width, kHeights.Label),
                      def.Alignment, def.Bold, Sizing::Now);

    // panels[i] receives values[i] below, so the first entry of kPanels holds the ordinary results
    // and the second the Roth results.
    std::array<TPanel*, 2> panels{};
    for (const setup_definition::Command& def : kCommands) {
        QAction* command = AddCommand(QString::fromUtf8(def.Caption), QKeySequence(QString::fromUtf8(def.Shortcut)),
                                      [this, handler = def.OnExecute] { (this->*handler)(this); });
        command->setObjectName(QString::fromUtf8(def.Name));
        command->setEnabled(false);  // until the first Compute
        this->*def.Member = command;
    }

    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        const setup_definition::Panel& def = kPanels[i];
        auto* panel = new TPanel(client);
        panel->setObjectName(QString::fromUtf8(def.Name));
        panel->setGeometry(scale.Rect(def.Left, def.Top, def.Width, def.Height));
        panel->SetColor(Qt::white);
        panel->setAccessibleName(QString::fromUtf8(def.Heading));
        SetHelpContext(panel, def.HelpContext);
        // The results menu's member is compared against kResultsMenu.Member so that menu is built
        // on its first opening. Any other menu is read from its member when it opens.
        if (def.PopupMenu)
            panel->SetPopupMenu(
                [this, menu = def.PopupMenu] { return menu == kResultsMenu.Member ? ResultsMenu() : this->*menu; });
        this->*def.Member = panel;
        panels[i] = panel;
    }

    for (const setup_definition::ResultRow& row : kResultRows) {
        this->*row.CaptionMember = makeLabel(client, row.CaptionName, row.Caption,
                                             scale.Rect(row.CaptionLeft, row.Top, row.CaptionWidth, kHeights.Label),
                                             TAlignment::taRightJustify, false, Sizing::Now);
        // Each name also serves as the label's caption. A value label therefore shows its own name
        // until FormShow writes the zero money into it.
        const std::pair<TLabel * TSetup::*, const char*> values[] = {{row.OrdinaryMember, row.OrdinaryName},
                                                                     {row.RothMember, row.RothName}};
        for (std::size_t i = 0; i < 2; ++i) {
            TLabel* value =
                makeLabel(panels[i], values[i].second, values[i].second,
                          scale.Rect(kResultLabel.Left, row.TopInPanel, kResultLabel.Width, kResultLabel.Height),
                          TAlignment::taRightJustify, false, Sizing::AtShow);
            value->SetColor(Qt::white);
            // Read as its value together with its row and panel.
            value->setAccessibleDescription(withoutColon(row.Caption) + QStringLiteral(", ")
                                            + QString::fromUtf8(kPanels[i].Heading));
            this->*values[i].first = value;
        }
    }

    for (const setup_definition::Button& def : kButtons) {
        auto* button = new TButton(client);
        button->setObjectName(QString::fromUtf8(def.Name));
        button->setGeometry(scale.Rect(def.Left, def.Top, def.Width, def.Height));
        button->setText(QString::fromUtf8(def.Caption));
        // Each button passes the window as the Sender.
        button->OnClick = [this, handler = def.OnClick] { (this->*handler)(this); };
        this->*def.Member = button;
        tabStops.emplace_back(def.TabOrder, button);
    }

    auto* help = new TBitBtn(client);
    help->setObjectName(QString::fromUtf8(kHelpButton.Name));
    help->setGeometry(scale.Rect(kHelpButton.Left, kHelpButton.Top, kHelpButton.Width, kHelpButton.Height));
    help->setText(QString::fromUtf8(kHelpButton.Caption));
    help->setIcon(HelpGlyph());
    // The 18-by-18 icon size is in design units and is scaled like everything else.
    help->setIconSize(scale.Size(QSize(18, 18)));
    help->setAccessibleName(QStringLiteral("Help"));
    SetHelpContext(help, kHelpButton.HelpContext);
    help->OnHelp = [](int context) { RequestHelp(context); };
    this->*kHelpButton.Member = help;
    tabStops.emplace_back(kHelpButton.TabOrder, help);

    auto* banner = new TImage(client, PaintBanner);
    banner->setObjectName(QString::fromUtf8(kBanner.Name));
    banner->setGeometry(scale.Rect(kBanner.Left, kBanner.Top, kBanner.Width, kBanner.Height));
    banner->setAccessibleName(QStringLiteral("Tallimer: ordinary IRA or Roth IRA"));
    this->*kBanner.Member = banner;

    // std::sort is not stable, so two controls with the same TabOrder may end up in either order.
    // Each control is then chained to the next one in sorted order.
    std::sort(tabStops.begin(), tabStops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);

    OnShow = [this] { FormShow(this); };
    // Help asks for the nearest context FindHelpContext finds for the focused widget. A result of
    // zero requests nothing.
    OnHelpKey = [](QWidget* focused) {
        if (const int context = FindHelpContext(focused))
            RequestHelp(context);
    };
    // The first control in tab order has the focus when the window becomes active.
    tabStops.front().second->setFocus(Qt::OtherFocusReason);
}
