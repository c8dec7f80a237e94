#pragma once
// A pop-up menu that a control shows on a right click (TPanel::SetPopupMenu). Its items
// are the window's commands (TForm::AddCommand), so each shows its shortcut and greys
// with it. F1 while it is open asks for its own help topic. An item run while the menu is
// open in any other way than by choosing it (its shortcut, a screen reader's "Press")
// closes the menu, as choosing it would.

#include <QMenu>
#include <functional>

class TPopupMenu final : public QMenu {
public:
    explicit TPopupMenu(QWidget* parent);

    // Called, guarded, with the menu's help topic (SetHelpContext) when F1 is pressed
    // while it is open; the menu closes first, so that the help viewer gets the keyboard.
    std::function<void(int context)> OnHelp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void actionEvent(QActionEvent* event) override;
};
