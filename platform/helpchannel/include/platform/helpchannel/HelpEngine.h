#pragma once
// The help engine: shows a topic of the help file in the help viewer, a program of its
// own that is built and installed with this one ("tallimer-help" beside the program).
// A request goes to the viewer that is already open, if there is one, and otherwise
// starts it. What the viewer makes of the request (a missing file, a missing topic) it
// reports in its own window. A viewer that cannot be started the engine reports itself,
// as a help engine does: a box naming the viewer and the system's reason, one at a time,
// which does not wait for the user. The program shows nothing of its own.

#include <QString>
#include <cstdint>

// The help file of every request, as a bare file name ("Roth.hlp"). The viewer looks for
// it beside its own program and in the installed data folder, never in the working folder.
void SetHelpFile(const QString& fileName);
QString HelpFile();

// Asks the viewer to show topic `context` of the help file, without waiting for it: the
// request goes to the open viewer, or a viewer is started for it; an open viewer that
// does not take it within a few seconds (stopped, or hanging) is replaced by a fresh one.
// False when no help file is set, or when no viewer could be started (said in the engine's
// box). Callers may ignore the result.
bool RequestHelp(std::int32_t context);

// The viewer program that RequestHelp starts. Empty (the default) means "tallimer-help"
// in the folder of the running program; tests name the one they built.
void SetHelpViewerProgram(const QString& path);
QString HelpViewerProgram();

// The local channel by which an open viewer takes requests. Empty (the default) means
// the user's own channel; tests use one of their own so as not to meet a real viewer.
void SetHelpChannelName(const QString& name);
QString HelpChannelName();
