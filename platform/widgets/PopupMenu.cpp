#include "platform/widgets/PopupMenu.h"

#include <QActionEvent>
#include <QKeyEvent>

#include "platform/runtime/Guard.h"
#include "platform/widgets/HelpContext.h"

TPopupMenu::TPopupMenu(QWidget* parent) : QMenu(parent) {}

void TPopupMenu::keyPressEvent(QKeyEvent* event)
{
    // While the menu is open it has the keyboard, so the window's own F1 never sees the key.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        const int context = HelpContext(this);
        close();
        if (context != 0)
            RunGuarded([this, context] {
                if (OnHelp)
                    OnHelp(context);
            });
        return;
    }
    // Nor the window's shortcuts: those of the menu's own items run them from here.
    const QKeySequence pressed(event->keyCombination());
    for (QAction* action : actions()) {
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
            event->accept();
            close();
            action->trigger();
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

void TPopupMenu::actionEvent(QActionEvent* event)
{
    QMenu::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
        connect(event->action(), &QAction::triggered, this, [this] {
            if (isVisible())
                close();
        });
    else if (event->type() == QEvent::ActionRemoved)
        disconnect(event->action(), &QAction::triggered, this, nullptr);
}
