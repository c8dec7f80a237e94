#pragma once
// The guard around every event handler: an error that escapes a handler is shown in the
// error box, and the event loop goes on. Qt does
// not carry C++ exceptions through its event loop, so every place where an event enters
// the program's own code calls its handler through RunGuarded.

#include <QString>
#include <functional>

// Runs handler; any exception that escapes it reaches ShowErrorBox. Never throws.
void RunGuarded(const std::function<void()>& handler) noexcept;

// The error box: the message with one "." after it, the application title as caption,
// a stop icon and one OK button, modal over every window of the program.
void ShowErrorBox(const QString& message);

// A stop box with one OK button, modal over every window of the program (or handed to
// the presenter that a test installed).
void ShowStopBox(const QString& caption, const QString& text);

// The caption of every error box (the application title).
void SetErrorBoxCaption(const QString& caption);

// Tests replace the modal box so that nothing waits for a person. Pass nullptr to restore it.
using ErrorBoxPresenter = std::function<void(const QString& caption, const QString& text)>;
void SetErrorBoxPresenter(ErrorBoxPresenter presenter);
