#include "platform/widgets/MaskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "platform/runtime/Guard.h"
#include "platform/runtime/Regional.h"

namespace {

std::u32string ToU32(const QString& text)
{
    return text.toStdU32String();
}

QString ToQString(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent), m_model({}, CurrentRegionalSettings().DecimalSep)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setDragEnabled(false);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, [this] { adoptForeignText(); });
    connect(&RegionalSettingsNotifier::instance(), &RegionalSettingsNotifier::changed, this,
            [this] { followDecimalSeparator(); });
}

TMaskEdit::~TMaskEdit() = default;

void TMaskEdit::SetEditMask(const QString& mask)
{
    maskmodel::MaskModel next(ToU32(mask), CurrentRegionalSettings().DecimalSep);
    next.SetText(m_model.Text());
    m_model = std::move(next);
    syncView();
}

void TMaskEdit::SetEditMaskAndText(const QString& mask, std::u32string_view text)
{
    maskmodel::MaskModel next(ToU32(mask), CurrentRegionalSettings().DecimalSep);
    next.SetText(m_model.Text());
    next.SetText(text);
    m_model = std::move(next);
    syncView();
}

void TMaskEdit::SetText(std::u32string_view text)
{
    if (m_model.SetText(text))
        syncView();
}

QString TMaskEdit::ShownText() const
{
    return ToQString(m_model.ShownText());
}

// --- Keys ----------------------------------------------------------------------------

void TMaskEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool onlyShiftOrControl = !(modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier));
    event->accept();

    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return event->ignore();  // the window's focus chain
    if (event->matches(QKeySequence::Copy))
        return copySelection();
    if (event->matches(QKeySequence::Cut))
        return cutSelection();
    if (event->matches(QKeySequence::Paste))
        return pasteClipboard();
    if (event->matches(QKeySequence::SelectAll)) {
        m_model.SelectAll();
        return syncView();
    }
    if (event->matches(QKeySequence::Undo))
        return undo();
    if (event->matches(QKeySequence::Redo))
        return;  // one level of undo: nothing to redo

    if (onlyShiftOrControl) {
        const bool control = modifiers.testFlag(Qt::ControlModifier);
        switch (event->key()) {
        case Qt::Key_Left:
            control ? m_model.Home(shift) : m_model.Left(shift);
            return syncView();
        case Qt::Key_Right:
            control ? m_model.End(shift) : m_model.Right(shift);
            return syncView();
        case Qt::Key_Home:
            m_model.Home(shift);
            return syncView();
        case Qt::Key_End:
            m_model.End(shift);
            return syncView();
        case Qt::Key_Delete:
            m_model.Delete();
            return syncView();
        case Qt::Key_Backspace:
            m_model.Backspace();
            return syncView();
        case Qt::Key_Insert:
            return;  // the field always overwrites
        default:
            break;
        }
    }
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            if (m_model.Escape())
                return syncView();
            return event->ignore();
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return checkInPlace();
        default:
            break;
        }
    }

    // The keypad's decimal key is the decimal separator, whatever character the keyboard
    // layout gives it: a US layout gives "." where the regional separator is ",".
    const bool keypadDecimal = event->modifiers().testFlag(Qt::KeypadModifier)
                               && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    if (keypadDecimal && !command)
        return typeCharacter(CurrentRegionalSettings().DecimalSep);

    // Shortcuts, Alt+letters, F1 and keys that type nothing belong to the window.
    bool typed = false;
    if (!command) {
        for (const char32_t c : ToU32(event->text())) {
            if (!QChar::isPrint(c))  // control characters included
                continue;
            typed = true;
            const QPointer<TMaskEdit> self(this);
            typeCharacter(c);
            if (!self)
                return;
        }
    }
    if (!typed)
        event->ignore();
}

void TMaskEdit::typeCharacter(char32_t key)
{
    if (OnKeyPress) {
        bool completed = false;
        const QPointer<TMaskEdit> self(this);
        RunGuarded(
            [&] {
                OnKeyPress(key);
                completed = true;
            },
            this);
        if (!self)
            return;
        if (!completed)
            return syncView();  // the field keeps its text and its cursor
    }
    if (key != 0 && m_model.KeyChar(key) == maskmodel::KeyResult::Refused)
        beep();
    syncView();
}

void TMaskEdit::copySelection()
{
    const std::u32string selected = m_model.SelectedText();
    if (!selected.empty())
        QGuiApplication::clipboard()->setText(ToQString(selected));
}

void TMaskEdit::cutSelection()
{
    const std::u32string cut = m_model.Cut();
    if (!cut.empty())
        QGuiApplication::clipboard()->setText(ToQString(cut));
    syncView();
}

void TMaskEdit::pasteClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    if (m_model.Paste(ToU32(text)) == maskmodel::KeyResult::Refused)
        beep();
    syncView();
}

void TMaskEdit::undo()
{
    if (m_model.Escape())
        syncView();
}

void TMaskEdit::beep()
{
    ++m_beeps;
    QApplication::beep();
    emit beeped();
}

// --- The check on leaving --------------------------------------------------------------

void TMaskEdit::reportFailedCheck()
{
    // The model has put the cursor on the first blank required position.
    syncView();
    beep();
    const QPointer<TMaskEdit> self(this);
    RunGuarded([] { throw EDBEditError(ValidateErrorMessage); }, this);
    if (self)
        syncView();
}

void TMaskEdit::checkInPlace()
{
    if (m_model.Validate())
        reportFailedCheck();
}

void TMaskEdit::leave()
{
    const QPointer<TMaskEdit> self(this);
    m_inLeave = true;
    // A field that is being hidden or disabled cannot take the focus back.
    if (isVisible() && isEnabled() && m_model.Validate()) {
        // The field cannot be left: take the focus back before the error is shown, with
        // no new snapshot and no AutoSelect (the focus events this causes are ignored).
        setFocus(Qt::OtherFocusReason);
        reportFailedCheck();
    } else {
        m_entered = false;
        syncView();
        if (OnExit)
            RunGuarded([this] { OnExit(); }, this);
        if (self)
            syncView();
    }
    if (self)
        m_inLeave = false;
}

// --- Focus ---------------------------------------------------------------------------

void TMaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_inLeave)
        return;
    // Getting the focus back from another window (or a menu) is no new entry; any other
    // reason is one, even if the field missed its leaving while the window was inactive.
    const Qt::FocusReason reason = event->reason();
    const bool returning = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (!m_entered || !returning) {
        m_entered = true;
        m_model.FocusEnter(reason != Qt::MouseFocusReason);
    }
    syncView();
}

void TMaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_inLeave || !m_entered)
        return;
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return syncView();  // another window or a menu: the field is not left
    leave();
}

// --- Mouse ---------------------------------------------------------------------------

std::size_t TMaskEdit::positionAt(const QPoint& point)
{
    // cursorPositionAt gives the nearest gap between characters; the clicked character is
    // the one left of that gap when the click lies left of it.
    int gap = cursorPositionAt(point);
    if (gap > 0) {
        const QSignalBlocker blocker(this);
        setCursorPosition(gap);
        if (point.x() < cursorRect().center().x())
            --gap;
    }
    return static_cast<std::size_t>(gap);
}

void TMaskEdit::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press that did not bring the focus (another field refused to be left) does nothing.
    if (event->button() != Qt::LeftButton || !hasFocus())
        return;
    m_pressed = positionAt(event->position().toPoint());
    m_dragging = true;
    m_model.ClickAt(m_pressed);
    syncView();
}

void TMaskEdit::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_dragging || !(event->buttons() & Qt::LeftButton) || !hasFocus())
        return;
    m_model.DragTo(m_pressed, positionAt(event->position().toPoint()));
    syncView();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // No selection clipboard and no middle-button paste behind the model's back.
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void TMaskEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !hasFocus())
        return;
    m_dragging = false;
    m_model.SelectAll();
    syncView();
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (!hasFocus())
        return;
    const bool hasSelection = !m_model.SelectedText().empty();
    QMenu menu(this);
    auto add = [&](const QString& label, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction* action = menu.addAction(label + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add(tr("&Undo"), QKeySequence::Undo, m_model.Modified(), [this] { undo(); });
    menu.addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelection, [this] { cutSelection(); });
    add(tr("&Copy"), QKeySequence::Copy, hasSelection, [this] { copySelection(); });
    add(tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { pasteClipboard(); });
    add(tr("Delete"), QKeySequence::Delete, hasSelection, [this] {
        m_model.Delete();
        syncView();
    });
    menu.addSeparator();
    add(tr("Select &All"), QKeySequence::SelectAll, true, [this] {
        m_model.SelectAll();
        syncView();
    });
    menu.exec(event->globalPos());
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->ignore();
}
void TMaskEdit::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}
void TMaskEdit::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}
void TMaskEdit::dropEvent(QDropEvent* event)
{
    event->ignore();
}

// --- View ----------------------------------------------------------------------------

void TMaskEdit::syncView()
{
    const QScopedValueRollback syncing(m_syncing, true);
    const QString shown = ShownText();
    if (QLineEdit::text() != shown)
        QLineEdit::setText(shown);
    if (!m_entered && !hasFocus()) {
        deselect();
        setCursorPosition(0);
        return;
    }
    const maskmodel::Selection sel = m_model.GetSelection();
    const int anchor = static_cast<int>(m_model.AnchorEnd());
    const int active = static_cast<int>(m_model.ActiveEnd());
    if (sel.length == 0)
        setCursorPosition(static_cast<int>(sel.start));
    else if (sel.length == 1)
        setSelection(static_cast<int>(sel.start) + 1, -1);  // the caret before the position
    else
        setSelection(anchor, active - anchor);
}

void TMaskEdit::adoptForeignText()
{
    if (m_syncing)
        return;
    // QLineEdit's own setters (or an assistive tool) wrote the text: let the mask shape it.
    m_model.SetText(ToU32(QLineEdit::text()));
    syncView();
}

void TMaskEdit::followDecimalSeparator()
{
    m_model.SetPointChar(CurrentRegionalSettings().DecimalSep);
    syncView();
}
