// The window, control by control: positions and sizes in pixels at 96 pixels per inch,
// measured from the top-left corner of the parent's client area.

#include "SetupDefinition.h"

namespace setup_definition {

namespace {

using enum TAlignment;
using T = TSetup;
using I = fields::Input;

// clang-format off
constexpr Field entryFields[] = {
    // member        name          input               left top  w  tab help  key press               exit
    {&T::MaskEdit1,  "MaskEdit1",  I::FedIncomeNow,      138, 114, 37,  0, 310, &T::MaskEdit1KeyPress,  &T::MaskEdit1Exit},
    {&T::MaskEdit2,  "MaskEdit2",  I::FedIncomeRet,      192, 114, 37,  1, 310, &T::MaskEdit2KeyPress,  &T::MaskEdit2Exit},
    {&T::MaskEdit3,  "MaskEdit3",  I::FedCapGainsNow,    138, 138, 37,  2, 320, &T::MaskEdit3KeyPress,  &T::MaskEdit3Exit},
    {&T::MaskEdit4,  "MaskEdit4",  I::FedCapGainsRet,    192, 138, 37,  3, 320, &T::MaskEdit4KeyPress,  &T::MaskEdit4Exit},
    {&T::MaskEdit5,  "MaskEdit5",  I::StateIncomeNow,    138, 162, 37,  4, 330, &T::MaskEdit5KeyPress,  &T::MaskEdit5Exit},
    {&T::MaskEdit6,  "MaskEdit6",  I::StateIncomeRet,    192, 162, 37,  5, 330, &T::MaskEdit6KeyPress,  &T::MaskEdit6Exit},
    {&T::MaskEdit7,  "MaskEdit7",  I::StateCapGainsNow,  138, 186, 37,  6, 340, &T::MaskEdit7KeyPress,  &T::MaskEdit7Exit},
    {&T::MaskEdit8,  "MaskEdit8",  I::StateCapGainsRet,  192, 186, 37,  7, 340, &T::MaskEdit8KeyPress,  &T::MaskEdit8Exit},
    {&T::MaskEdit9,  "MaskEdit9",  I::AgeNow,            138, 210, 31,  8, 350, nullptr,                nullptr},
    {&T::MaskEdit10, "MaskEdit10", I::RetireAge,         192, 210, 31,  9, 350, nullptr,                nullptr},
    {&T::MaskEdit13, "MaskEdit13", I::Amount,            156, 246, 91, 12, 360, &T::MaskEdit13KeyPress, &T::MaskEdit13Exit},
    {&T::MaskEdit11, "MaskEdit11", I::CapGainsROI,       156, 282, 43, 10, 370, &T::MaskEdit11KeyPress, &T::MaskEdit11Exit},
    {&T::MaskEdit12, "MaskEdit12", I::DividendROI,       156, 312, 43, 11, 380, &T::MaskEdit12KeyPress, &T::MaskEdit12Exit},
};

// Captions sit six pixels below the top of the field they name (120 against 114). The federal and
// state captions are right-justified to end at 133, five pixels left of the Now column at 138: for
// example, 33 + 100 = 133. Each percent sign starts at its field's right edge plus five: 138 + 37
// + 5 = 180. The age row has no sign.
constexpr Label labels[] = {
    // member        name       caption                         left top  w    alignment        bold
    {&T::Label7,  "Label7",  "Now",                          138,  96,  26, taLeftJustify,  true},
    {&T::Label9,  "Label9",  "At",                           192,  84,  13, taLeftJustify,  true},
    {&T::Label10, "Label10", "Retirement",                   192,  96,  62, taLeftJustify,  true},
    {&T::Label2,  "Label2",  "Federal:  Income Tax",          33, 120, 100, taRightJustify, false},
    {&T::Label3,  "Label3",  "Cap Gains",                     84, 144,  49, taRightJustify, false},
    {&T::Label5,  "Label5",  "State:  Income Tax",            43, 168,  90, taRightJustify, false},
    {&T::Label6,  "Label6",  "Cap Gains",                     84, 192,  49, taRightJustify, false},
    {&T::Label11, "Label11", "Age",                          109, 216,  19, taRightJustify, false},
    {&T::Label15, "Label15", "Contribution/Transfer Amt.",    26, 252, 124, taRightJustify, false},
    {&T::Label13, "Label13", "Capital Gains ROI",             60, 288,  84, taRightJustify, false},
    {&T::Label14, "Label14", "Dividend ROI",                  80, 318,  64, taRightJustify, false},
    {&T::Label38, "Label38", "Ordinary IRA",                 420,  96,  73, taCenter,       true},
    {&T::Label39, "Label39", "Roth IRA",                     534,  96,  53, taCenter,       true},
    // The percent signs, 5 pixels right of their fields.
    {&T::Label4,  "Label4",  "%",                            180, 120,   8, taLeftJustify,  false},
    {&T::Label1,  "Label1",  "%",                            234, 120,   8, taLeftJustify,  false},
    {&T::Label40, "Label40", "%",                            180, 144,   8, taLeftJustify,  false},
    {&T::Label45, "Label45", "%",                            234, 144,   8, taLeftJustify,  false},
    {&T::Label41, "Label41", "%",                            180, 168,   8, taLeftJustify,  false},
    {&T::Label46, "Label46", "%",                            234, 168,   8, taLeftJustify,  false},
    {&T::Label42, "Label42", "%",                            180, 192,   8, taLeftJustify,  false},
    {&T::Label47, "Label47", "%",                            234, 192,   8, taLeftJustify,  false},
    {&T::Label43, "Label43", "%",                            204, 288,   8, taLeftJustify,  false},
    {&T::Label44, "Label44", "%",                            204, 318,   8, taLeftJustify,  false},
};

// Panel1 spans 414 to 505 and Panel2 516 to 607, an eleven-pixel gap. Both share PopupMenu1 and
// help topic 400, so F1 from either panel's menu asks for the same topic.
constexpr Panel panels[] = {
    // member       name      left top  w   h    help  heading         pop-up menu
    {&T::Panel1, "Panel1", 414, 114, 91, 253, 400, "Ordinary IRA", &T::PopupMenu1},
    {&T::Panel2, "Panel2", 516, 114, 91, 253, 400, "Roth IRA",     &T::PopupMenu1},
};

using R = ComparisonResults;

// Every caption ends at the same right edge: 337 + 66 = 403, 267 + 136 = 403. That is eleven
// pixels before Panel1 starts at 414. TopInPanel is Top less the panel's top of 114 (132 − 114 =
// 18), and rows step down by 30. The last value label ends at 228 + 13 = 241, inside the panel's
// height of 253. Each value label is paired with a pointer to the ComparisonResults member it
// shows, ordinary and Roth alike.
constexpr ResultRow resultRows[] = {
    // caption                                                      left  w   top   Ordinary IRA                                   Roth IRA                                           top in panel
    {&T::Label8,  "Label8",  "Starting Value",               337,  66, 132, &T::Label22, "Label22", &R::Amount,          &T::Label30, "Label30", &R::RothAmount,           18},
    {&T::Label12, "Label12", "Earnings Till Retirement:",    289, 114, 162, &T::Label23, "Label23", &R::Earnings,        &T::Label31, "Label31", &R::RothEarnings,         48},
    {&T::Label16, "Label16", "Total:",                       376,  27, 192, &T::Label24, "Label24", &R::Total,           &T::Label32, "Label32", &R::RothTotal,            78},
    {&T::Label17, "Label17", "Tax Liability:",               345,  58, 222, &T::Label25, "Label25", &R::TaxLiability,    &T::Label33, "Label33", &R::RothTaxLiability,    108},
    {&T::Label18, "Label18", "Cash Value:",                  346,  57, 252, &T::Label26, "Label26", &R::CashValue,       &T::Label34, "Label34", &R::RothCashValue,       138},
    {&T::Label19, "Label19", "Tax Savings on Contribution:", 267, 136, 282, &T::Label27, "Label27", &R::TaxSavings,      &T::Label35, "Label35", &R::RothTaxSavings,      168},
    {&T::Label20, "Label20", "Earnings on Tax Savings:",     282, 121, 312, &T::Label28, "Label28", &R::SavingsEarnings, &T::Label36, "Label36", &R::RothSavingsEarnings, 198},
    {&T::Label21, "Label21", "Comparable Value:",            314,  89, 342, &T::Label29, "Label29", &R::ComparableValue, &T::Label37, "Label37", &R::RothComparableValue, 228},
};

// Tab numbers continue after the fields' 0 to 12. Exit has 14 and Print 15, so Tab reaches Exit
// before Print even though Print lies to its left. The buttons start 90 pixels apart.
constexpr Button buttons[] = {
    // member         name        caption    left  top  w   h  tab  on click
    {&T::Button1,  "Button1",  "Compute", 180, 378, 75, 25, 13, &T::Button1Click},
    {&T::BtnPrint, "BtnPrint", "Print",   270, 378, 75, 25, 15, &T::BtnPrintClick},
    {&T::Button2,  "Button2",  "Exit",    360, 378, 75, 25, 14, &T::Button2Click},
};

// Both act on the figures of the last Compute, so neither is available before it. The
// shortcuts are keys that no field, button or menu of the window uses.
constexpr Command commands[] = {
    // member                   name                    caption                      shortcut        on execute
    {&T::CopyResults,        "CopyResults",        "&Copy Results",             "Ctrl+Shift+C", &T::CopyResultsExecute},
    {&T::ComparisonDetails,  "ComparisonDetails",  "Comparison &Details…",      "Ctrl+Shift+D", &T::ComparisonDetailsExecute},
};

// The members of the commands table, in the order the results menu lists them.
constexpr QAction* TSetup::* resultsMenuItems[] = {&T::CopyResults, &T::ComparisonDetails};
// clang-format on

}  // namespace

// ControlsExtent is Panel2's right edge (516 + 91 = 607) by the buttons' bottom edge (378 + 25 =
// 403). OuterSize adds the frame and title bar to this.
const Window kWindow{"Tallimer by Quorvel Software", {630, 433}, {607, 403}, "Liberation Sans", 11};
// A field in the top row spans 114 to 135, leaving three pixels before the next row at 138. The
// value labels of the result rows use the same 13-pixel height as kResultLabel.
const ControlHeights kHeights{21, 13};
// The spans refer to constexpr arrays with static storage, so they stay valid for the whole run.
// The array order is not the tab order: MaskEdit13 comes before MaskEdit11 but has tab number 12.
const std::span<const Field> kFields{entryFields};
// Header captions first, then the row captions, then the percent signs.
const std::span<const Label> kLabels{labels};
// Panel1 and Panel2 in left-to-right order.
const std::span<const Panel> kPanels{panels};
// One entry for each result row, top to bottom.
const std::span<const ResultRow> kResultRows{resultRows};
// Within its panel: right edge 85, six pixels inside the panel's right edge.
const ResultLabel kResultLabel{47, 38, 13};
// Compute, Print and Exit in left-to-right order. Their tab numbers are carried in each row.
const std::span<const Button> kButtons{buttons};
// The shortcut strings are parsed as QKeySequence text. Ctrl+Shift+D opens the details window once
// Compute has run.
const std::span<const Command> kCommands{commands};
// The result panels' topic ("The result rows").
const PopupMenu kResultsMenu{&T::PopupMenu1, "PopupMenu1", 400, resultsMenuItems};
// The "&" makes Alt+H press the button from inside a field without leaving it. The button has the
// same top and size as the other buttons and starts 57 pixels after Exit's right edge at 435. Its
// help topic is 10, and its tab number of 18 puts it last.
const HelpButton kHelpButton{&T::BitBtn1, "BitBtn1", "&Help", 492, 378, 75, 25, 18, 10};
// The banner spans 12 to 72 vertically, twelve pixels above the "At" header at 84.
const Image kBanner{&T::Image1, "Image1", 84, 12, 468, 60};

}  // namespace setup_definition
