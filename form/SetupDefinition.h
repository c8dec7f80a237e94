#pragma once
// The kinds of rows that make up the window's definition (SetupDefinition.cpp).

#include <QSize>
#include <span>

#include "Setup.h"
#include "calc/Comparison.h"
#include "fields/Inputs.h"

namespace setup_definition {

using KeyPressHandler = void (TSetup::*)(QObject*, char32_t&);
using ExitHandler = void (TSetup::*)(QObject*);
using ClickHandler = void (TSetup::*)(QObject*);

struct Window {
    const char* Caption;
    QSize OuterSize;       // frame and title bar included
    QSize ControlsExtent;  // right-most and lowest edge of the controls
    const char* FontFamily;
    int FontPixelHeight;  // at 96 pixels per inch
};

// An entry field; its caption (what a screen reader announces), mask, length and default
// text are its input's (fields/Inputs.h).
struct Field {
    TMaskEdit* TSetup::*Member;
    const char* Name;
    fields::Input Input;
    int Left, Top, Width;
    int TabOrder;
    int HelpContext;
    KeyPressHandler OnKeyPress;  // null for the age fields
    ExitHandler OnExit;
};

struct Label {
    TLabel* TSetup::*Member;
    const char* Name;
    const char* Caption;
    int Left, Top, Width;
    TAlignment Alignment;
    bool Bold;
};

struct Panel {
    TPanel* TSetup::*Member;
    const char* Name;
    int Left, Top, Width, Height;
    int HelpContext;
    const char* Heading;
    TPopupMenu* TSetup::*PopupMenu;  // null for none
};

// A command of the window, by its shortcut from anywhere in it and from the pop-up menu.
struct Command {
    QAction* TSetup::*Member;
    const char* Name;
    const char* Caption;   // "&" before the letter that picks it in the menu
    const char* Shortcut;  // in QKeySequence's portable text
    ClickHandler OnExecute;
};

// A pop-up menu: the commands it shows, in order, and its own help topic (F1 while open).
struct PopupMenu {
    TPopupMenu* TSetup::*Member;
    const char* Name;
    int HelpContext;
    std::span<QAction * TSetup::*const> Items;
};

using ResultValue = double ComparisonResults::*;

// One row of the result area: its caption on the window and a value on each panel, each
// value label with the result it shows.
struct ResultRow {
    TLabel* TSetup::*CaptionMember;
    const char* CaptionName;
    const char* Caption;
    int CaptionLeft, CaptionWidth, Top;
    TLabel* TSetup::*OrdinaryMember;
    const char* OrdinaryName;
    ResultValue OrdinaryValue;
    TLabel* TSetup::*RothMember;
    const char* RothName;
    ResultValue RothValue;
    int TopInPanel;
};

struct ResultLabel {
    int Left, Width, Height;
};

struct Button {
    TButton* TSetup::*Member;
    const char* Name;
    const char* Caption;
    int Left, Top, Width, Height;
    int TabOrder;
    ClickHandler OnClick;
};

struct HelpButton {
    TBitBtn* TSetup::*Member;
    const char* Name;
    const char* Caption;
    int Left, Top, Width, Height;
    int TabOrder;
    int HelpContext;
};

struct Image {
    TImage* TSetup::*Member;
    const char* Name;
    int Left, Top, Width, Height;
};

// Every entry field has one height, and so has every label before it sizes itself.
struct ControlHeights {
    int Field, Label;
};

extern const Window kWindow;
extern const ControlHeights kHeights;
extern const std::span<const Field> kFields;
extern const std::span<const Label> kLabels;
extern const std::span<const Panel> kPanels;
extern const std::span<const ResultRow> kResultRows;
extern const ResultLabel kResultLabel;
extern const std::span<const Button> kButtons;
extern const std::span<const Command> kCommands;
extern const PopupMenu kResultsMenu;
extern const HelpButton kHelpButton;
extern const Image kBanner;

}  // namespace setup_definition
