#pragma once
// The program's window: a sizeable top-level window whose client area scrolls its
// controls when it is smaller than they need. Resizing never moves a control.

#include <QIcon>
#include <QKeySequence>
#include <QWidget>
#include <functional>

class QAction;
class QScrollBar;

class TForm : public QWidget {
public:
    TForm(QSize outerSize, QSize controlsExtent);

    // The parent of the controls.
    QWidget* Client() const { return m_client; }
    // What the window shows inside its frame: the part of Client() in view.
    QWidget* ClientArea() const { return m_viewport; }
    // The scroll bars, each shown while the window is narrower (or lower) than its
    // controls; none are made before the window is first smaller than them (a screen too
    // small for it), which a window that fits never is.
    QScrollBar* HorizontalScrollBar() const { return m_horizontal; }
    QScrollBar* VerticalScrollBar() const { return m_vertical; }

    // Runs, guarded, each time the window is about to become visible.
    std::function<void()> OnShow;
    // Runs, guarded, when F1 is pressed, with the widget that has the focus.
    std::function<void(QWidget* focused)> OnHelpKey;

    // A command of the window: its shortcut works wherever the focus is in the window (a
    // field passes on every key with Ctrl that is not its own), and every menu that holds
    // it shows that shortcut and greys it while it is disabled. Owned by the form.
    QAction* AddCommand(const QString& caption, const QKeySequence& shortcut, std::function<void()> onExecute);

    // Ends the program: the form is the main form, so closing it quits the event loop.
    void CloseForm();

    // The window's icon, given to the window system once the window's first picture is on
    // the screen (or the window is minimised before it): drawing it at the sizes a task bar
    // takes is not worth delaying that picture for.
    void SetIconAfterFirstPaint(const QIcon& icon);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void fitOuterSize();
    void giveIcon();
    void layOutClient();
    void scrollClient();
    void scrollIntoView(const QWidget* control);

    QWidget* m_viewport;
    QWidget* m_client;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    QSize m_outerSize;
    bool m_outerSized = false;
    QIcon m_pendingIcon;
};
