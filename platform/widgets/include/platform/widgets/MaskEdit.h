#pragma once
// The masked entry field. Its rules live in maskmodel::MaskModel; this widget feeds the
// model keys, focus and clicks and shows what it says. It is a QLineEdit for the native
// look, accessibility and selection drawing only: none of QLineEdit's own editing runs.

#include <QLineEdit>
#include <QString>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "maskmodel/MaskModel.h"

// The check on leaving failed: a changed field has a blank required position.
class EDBEditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TMaskEdit final : public QLineEdit {
    Q_OBJECT
public:
    // The message of the failed check (the error box adds the final period).
    static constexpr const char* ValidateErrorMessage = "Invalid input value.  Use escape key to abandon changes";

    explicit TMaskEdit(QWidget* parent);
    ~TMaskEdit() override;

    // "<edit mask>;1;<blank>", see maskmodel::MaskModel. The current text is kept as far as
    // it fits. Throws std::invalid_argument for a mask the field does not support.
    void SetEditMask(const QString& mask);
    // The mask and then the text, as SetEditMask and SetText one after the other, with the
    // field drawn once, for the text.
    void SetEditMaskAndText(const QString& mask, std::u32string_view text);
    // Stored only: the mask's length governs the text.
    void SetMaxLength(int length) { m_maxLength = length; }
    int MaxLength() const { return m_maxLength; }

    // The shown text with each blank as a space.
    std::u32string Text() const { return m_model.Text(); }
    // A differing text replaces the shown one, puts the cursor on the first position and
    // becomes what Escape restores; the text already shown changes nothing.
    void SetText(std::u32string_view text);
    QString ShownText() const;

    std::size_t SelStart() const { return m_model.GetSelection().start; }
    std::size_t SelLength() const { return m_model.GetSelection().length; }
    bool Modified() const { return m_model.Modified(); }
    const maskmodel::MaskModel& Model() const { return m_model; }
    // How often the field has beeped (refused keys, failed checks).
    int BeepCount() const { return m_beeps; }

    // Raised, guarded, for each typed character before the field applies it; the handler
    // may rewrite the field's Text and change or clear (0) the key. If it raises, the key
    // has no further effect.
    std::function<void(char32_t& key)> OnKeyPress;
    // Raised, guarded, when the focus leaves the field and the check on leaving passed.
    std::function<void()> OnExit;

signals:
    void beeped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void typeCharacter(char32_t key);
    void copySelection();
    void cutSelection();
    void pasteClipboard();
    void undo();
    // Enter: the check without leaving.
    void checkInPlace();
    // The focus went to another control of the window.
    void leave();
    void reportFailedCheck();
    void beep();
    // Shows the model's text and, while the field is being edited, its selection.
    void syncView();
    // Someone wrote the QLineEdit's text behind the model's back.
    void adoptForeignText();
    std::size_t positionAt(const QPoint& point);
    void followDecimalSeparator();

    maskmodel::MaskModel m_model;
    int m_maxLength = 0;
    int m_beeps = 0;
    // Entered and not yet left: losing the focus to another window keeps this.
    bool m_entered = false;
    // Inside the check on leaving or OnExit: focus events caused by the error box or by
    // giving the focus back are not entering or leaving.
    bool m_inLeave = false;
    bool m_syncing = false;
    bool m_dragging = false;
    std::size_t m_pressed = 0;
};
