#pragma once
// The program's window: a sizeable top-level window whose client area scrolls its
// controls when it is smaller than they need. Resizing never moves a control.

#include <QScrollArea>
#include <functional>

class TForm : public QScrollArea {
public:
    TForm(QSize outerSize, QSize controlsExtent);

    // The parent of the controls.
    QWidget* Client() const { return m_client; }
    // What the window shows inside its frame: the part of Client() in view.
    QWidget* ClientArea() const { return viewport(); }

    // Runs, guarded, each time the window is about to become visible.
    std::function<void()> OnShow;
    // Runs, guarded, when F1 is pressed, with the widget that has the focus.
    std::function<void(QWidget* focused)> OnHelpKey;

    // Ends the program: the form is the main form, so closing it quits the event loop.
    void CloseForm();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitOuterSize();

    QWidget* m_client;
    QSize m_outerSize;
    bool m_outerSized = false;
};
