#pragma once
// The details window, loaded at its first use: it draws on Qt Charts, which brings Qt's
// OpenGL libraries along, so it lives in a module of its own that the program loads only
// when the window is first asked for. Start-up pays for none of it.

#include <QString>

#include "details/api/DetailsSnapshot.h"

class QWidget;

namespace details {

// Opens the details window for the snapshot, or raises it and shows the snapshot when it
// is open. The module is loaded at the first call, its file checked first (ModuleFile.h);
// when it cannot be loaded the error box names the module and says why, and the result is
// false (a later call tries again).
bool ShowDetails(QWidget* owner, const DetailsSnapshot& snapshot);

// A later Compute: the open window follows it. Does nothing (and loads nothing) while the
// window has not been opened or has been closed.
void UpdateDetails(const DetailsSnapshot& snapshot);

// The module file that ShowDetails loads: found relative to the running program's folder
// as installed (the build tree has the same layout), unless a test named another. Only an
// absolute path is loaded, so that the working folder never decides which file it is.
QString DetailsModuleFile();
void SetDetailsModuleFile(const QString& path);  // empty: the default

}  // namespace details
