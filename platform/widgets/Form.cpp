#include "platform/widgets/Form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/runtime/Guard.h"

TForm::TForm(QSize outerSize, QSize controlsExtent)
    : m_viewport(new QWidget(this)), m_client(new QWidget(m_viewport)), m_outerSize(outerSize)
{
    setFocusPolicy(Qt::NoFocus);
    m_viewport->setFocusPolicy(Qt::NoFocus);

    // The client grows with the window (empty background right of and below the
    // controls) but never below the controls' extent: then the scroll bars appear.
    m_client->setMinimumSize(controlsExtent);
    m_client->setFocusPolicy(Qt::NoFocus);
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
    return QWidget::eventFilter(watched, event);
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
    QWidget::setVisible(visible);
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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
    const bool handled = QWidget::event(event);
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

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutClient();
}

void TForm::layOutClient()
{
    const QSize extent = m_client->minimumSize();
    const QSize size = this->size();
    if (!m_horizontal && (size.width() < extent.width() || size.height() < extent.height())) {
        // First made when first needed: a window that fits never has them.
        m_horizontal = new QScrollBar(Qt::Horizontal, this);
        m_vertical = new QScrollBar(Qt::Vertical, this);
        for (QScrollBar* bar : {m_horizontal, m_vertical}) {
            bar->setFocusPolicy(Qt::NoFocus);
            bar->setSingleStep(20);
            bar->hide();
            connect(bar, &QScrollBar::valueChanged, this, [this] { scrollClient(); });
        }
    }
    QSize view = size;
    if (m_horizontal) {
        // One bar takes room from the other direction, which may then need its own.
        const int barHeight = m_horizontal->sizeHint().height();
        const int barWidth = m_vertical->sizeHint().width();
        bool across = size.width() < extent.width();
        bool down = size.height() < extent.height();
        down = down || (across && size.height() - barHeight < extent.height());
        across = across || (down && size.width() - barWidth < extent.width());
        view = QSize(size.width() - (down ? barWidth : 0), size.height() - (across ? barHeight : 0));
        m_horizontal->setGeometry(0, view.height(), view.width(), barHeight);
        m_vertical->setGeometry(view.width(), 0, barWidth, view.height());
        m_horizontal->setRange(0, std::max(0, extent.width() - view.width()));
        m_vertical->setRange(0, std::max(0, extent.height() - view.height()));
        m_horizontal->setPageStep(view.width());
        m_vertical->setPageStep(view.height());
        m_horizontal->setVisible(across);
        m_vertical->setVisible(down);
    }
    m_viewport->setGeometry(QRect(QPoint(0, 0), view));
    m_client->resize(view.expandedTo(extent));
    scrollClient();
}

void TForm::scrollClient()
{
    if (m_horizontal)
        m_client->move(-m_horizontal->value(), -m_vertical->value());
}

void TForm::scrollIntoView(const QWidget* control)
{
    if (!m_horizontal || !control || !m_client->isAncestorOf(control))
        return;
    // With a margin around it where the view has room for one, as a scrolled view does.
    const QRect box(control->mapTo(m_client, QPoint(0, 0)), control->size());
    const auto fit = [](QScrollBar* bar, int start, int length, int view) {
        const int margin = std::min(50, std::max(0, (view - length) / 2));
        int value = bar->value();
        if (start - margin < value)
            value = start - margin;
        else if (start + length + margin > value + view)
            value = start + length + margin - view;
        bar->setValue(value);
    };
    fit(m_horizontal, box.left(), box.width(), m_viewport->width());
    fit(m_vertical, box.top(), box.height(), m_viewport->height());
}

bool TForm::focusNextPrevChild(bool next)
{
    // The control that Tab moves to comes into view.
    const bool moved = QWidget::focusNextPrevChild(next);
    if (moved)
        scrollIntoView(focusWidget());
    return moved;
}

void TForm::wheelEvent(QWheelEvent* event)
{
    // What the controls leave of a turn of the wheel scrolls the window, where it can.
    QScrollBar* bar = m_vertical && m_vertical->isVisible() ? m_vertical : m_horizontal;
    if (m_horizontal && m_horizontal->isVisible()
        && std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y()))
        bar = m_horizontal;
    if (bar && bar->isVisible())
        QCoreApplication::sendEvent(bar, event);
    else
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
