#pragma once
// The window controls the form is built from: labels that size themselves to their
// captions, push buttons, the help button, panels and pictures.

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <optional>
#include <utility>

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// A text label on a box of its own colour (drawn only where its parent's background
// behind it is of another colour). Whenever its caption or font changes it takes the size of the caption on one line; a
// right-justified label keeps its right edge, the others their left edge. Its text takes the palette's colour while
// that is readable on the label's background, and black or white where it is not (a
// white label under a dark desktop palette).
class TLabel final : public QLabel {
public:
    // Made with its caption, which it is sized to at its first AutoSize or font change; a
    // label whose caption is final when it is made is so measured once.
    explicit TLabel(QWidget* parent, const QString& caption = QString());

    void SetCaption(const QString& caption);
    QString Caption() const { return m_caption; }
    void SetAlignment(TAlignment alignment);
    void SetColor(const QColor& color);

    // Fits the box to the caption now (as after loading the form).
    void AutoSize();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitTextColor();

    QString m_caption;

    TAlignment m_alignment = TAlignment::taLeftJustify;
    std::optional<QColor> m_color;
    bool m_sizing = false;
    bool m_fittingColor = false;
};

// A push button. Space and Enter press it while it has the focus; a letter alone presses
// the button of the window whose mnemonic it is. It is never a default button.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);

    std::function<void()> OnClick;

    // What a press does; the help button replaces the ordinary click.
    virtual void Press();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The help button: its press asks for the help topic of its place in the window instead
// of running a click handler, and its mnemonic (Alt+H) does so without taking the focus.
class TBitBtn final : public TButton {
public:
    explicit TBitBtn(QWidget* parent);

    // Called with the button's help topic when it is pressed.
    std::function<void(int)> OnHelp;

    void Press() override;

protected:
    bool event(QEvent* event) override;
};

// A rectangle with a raised one-pixel bevel that holds other controls; never focused.
// A right click on it or on a control inside it that has no menu of its own shows its
// pop-up menu, if it has one.
class TPanel final : public QFrame {
public:
    explicit TPanel(QWidget* parent);
    void SetColor(const QColor& color);
    // The menu comes from menu, asked each time it is to be shown, so that it need not be
    // built before it is first opened; not owned, it may be shared by several controls. A
    // screen reader opens it by the panel's accessible "ShowMenu" action.
    void SetPopupMenu(std::function<QMenu*()> menu) { m_popupMenu = std::move(menu); }
    bool HasPopupMenu() const { return bool(m_popupMenu); }
    // Shows the pop-up menu at globalPos; false when the panel has none.
    bool ShowPopupMenu(const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<QMenu*()> m_popupMenu;
};

// A picture drawn by a function at the screen's own resolution, so it stays sharp.
class TImage final : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QSize&)>;
    TImage(QWidget* parent, Painter painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
};
