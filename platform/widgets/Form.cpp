#include "platform/widgets/Form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <utility>

#include "platform/runtime/Guard.h"

TForm::TForm(QSize outerSize, QSize controlsExtent) : m_client(new QWidget), m_outerSize(outerSize)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The client grows with the window (empty background right of and below the
    // controls) but never below the controls' extent: then the scroll bars appear.
    m_client->setMinimumSize(controlsExtent);
    m_client->setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(m_client);
    setBackgroundRole(QPalette::Button);
    m_client->setBackgroundRole(QPalette::Button);
    m_client->setAutoFillBackground(true);

    // Until the window manager tells the frame's size, the outer size is the client size.
    resize(outerSize);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        RunGuarded(
            [this] {
                if (OnHelpKey)
                    OnHelpKey(QApplication::focusWidget());
            },
            this);
    });
}

QAction* TForm::AddCommand(const QString& caption, const QKeySequence& shortcut, std::function<void()> onExecute)
{
    auto* command = new QAction(caption, this);
    command->setShortcut(shortcut);
    command->setShortcutContext(Qt::WindowShortcut);
    addAction(command);
    connect(command, &QAction::triggered, this, [onExecute = std::move(onExecute)] {
        RunGuarded([&] {
            if (onExecute)
                onExecute();
        });
    });
    return command;
}

void TForm::CloseForm()
{
    close();
}

void TForm::SetIconAfterFirstPaint(const QIcon& icon)
{
    m_pendingIcon = icon;
    m_client->installEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // The client is painted with the window's first picture, which Qt sends to the screen
    // before it takes the next posted event.
    if (watched == m_client && event->type() == QEvent::Paint && !m_pendingIcon.isNull()) {
        m_client->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this, [this] { giveIcon(); }, Qt::QueuedConnection);
    }
    return QScrollArea::eventFilter(watched, event);
}

void TForm::giveIcon()
{
    if (m_pendingIcon.isNull())
        return;
    m_client->removeEventFilter(this);
    setWindowIcon(std::exchange(m_pendingIcon, QIcon()));
}

void TForm::setVisible(bool visible)
{
    // Before Qt readies the controls for the screen, so that what OnShow sets is laid out
    // for drawing once.
    if (visible && !isVisible())
        RunGuarded(
            [this] {
                if (OnShow)
                    OnShow();
            },
            this);
    QScrollArea::setVisible(visible);
}

void TForm::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // A window that is framed by its own decorations (on Wayland) may get no further event
    // once shown: it is not moved, and a compositor that does not activate it sends none.
    // Its frame is known as soon as the show is done.
    QMetaObject::invokeMethod(
        this, [this] { fitOuterSize(); }, Qt::QueuedConnection);
}

void TForm::closeEvent(QCloseEvent* event)
{
    // Nothing to save and nothing to ask: closing the main form ends the program.
    event->accept();
    QCoreApplication::quit();
}

bool TForm::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::Expose:
        fitOuterSize();
        break;
    case QEvent::WindowStateChange:
        // A window minimised before its first paint still shows its icon in the task bar.
        if (isMinimized())
            giveIcon();
        break;
    default:
        break;
    }
    return handled;
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // Keys the controls leave alone (Enter, Esc) press no button of the window.
    event->ignore();
}

void TForm::fitOuterSize()
{
    // The size of the window is its outer size, frame and title bar included; the frame
    // is known only once the window manager has framed the window.
    if (m_outerSized || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    m_outerSized = true;
    // A frame larger than the one the window was designed for (a title bar that the
    // toolkit draws itself, on Wayland) makes the window larger instead of hiding the
    // bottom row behind a scroll bar.
    resize((m_outerSize - frame).expandedTo(m_client->minimumSize()));
}
