#pragma once
// The guard around every event handler: an error that escapes a handler is shown in the
// error box, and the event loop goes on. Qt does
// not carry C++ exceptions through its event loop, so every place where an event enters
// the program's own code calls its handler through RunGuarded.

#include <QString>
#include <functional>

class QWidget;

// Runs handler; any exception that escapes it reaches ShowErrorBox. Never throws. origin
// is the control whose event the handler answers: its window owns the box.
void RunGuarded(const std::function<void()>& handler, QWidget* origin = nullptr) noexcept;

// The error box: the message with one "." after it, the application title as caption,
// a stop icon and one OK button, modal over every window of the program. Its owner is
// the window of the innermost guarded handler's origin, else the program's main window,
// whichever window of the desktop is active: a box shown while another program is active
// still stays with its window and gets no task-bar entry of its own.
void ShowErrorBox(const QString& message);

// The window that owns an error box when no origin is known (the main window).
void SetErrorBoxOwner(QWidget* window);

// A stop box with one OK button, modal over every window of the program (or handed to
// the presenter that a test installed).
void ShowStopBox(const QString& caption, const QString& text);

// The caption of every error box (the application title).
void SetErrorBoxCaption(const QString& caption);
QString ErrorBoxCaption();

// Tests replace the modal box so that nothing waits for a person. Pass nullptr to restore it.
using ErrorBoxPresenter = std::function<void(const QString& caption, const QString& text)>;
void SetErrorBoxPresenter(ErrorBoxPresenter presenter);
