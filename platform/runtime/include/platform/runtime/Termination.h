#pragma once
// The end of the session. When the desktop session ends (the session manager's request)
// or the system ends the program (SIGTERM, or SIGHUP when its terminal goes away), the
// program ends at once with exit code 0: no question, no box, nothing saved.

// Catches SIGTERM and SIGHUP from now on: the signal handler only writes one byte into a
// pipe (the one thing a signal handler may safely do), which the event loop reads once it
// runs, and then ends with exit code 0. Needs no application object: call it first thing
// in main, so that a signal while the program starts is not fatal. Later calls change
// nothing.
void InstallEndSignalHandlers();

// Installs the handlers on the running application object. Call it once, after the
// QApplication exists and before its event loop runs; later calls change nothing.
//
// - SIGTERM and SIGHUP (InstallEndSignalHandlers, if it has not run yet): the event loop
//   ends with exit code 0. A box or a print job that is in progress ends its own loop first.
// - The session manager asking whether the program may end (Qt's commit-data request):
//   the answer is yes; nothing is saved and no question is asked. When the session
//   manager then ends the session, Qt's quit ends the event loop with exit code 0, and
//   the program asks the session manager not to restart it, as it keeps no state.
void InstallSessionEndHandlers();

// What the handlers do once the end has been asked for: end the event loop, and every
// loop nested in it, with exit code 0.
void EndSessionNow();
