#pragma once
// Bringing up the window system. Without a usable display Qt's platform plugin prints
// several lines and aborts; the programs say so in one line on standard error and end
// with exit code 1 instead.
//
//   QApplication app(display::CheckedArgc("tallimer", argc, argv), argv);
//   display::Started();

namespace display {

// Ends the process (one line, exit code 1) when no display is named at all; otherwise
// holds back what the platform plugin says while it starts, and turns its fatal error
// into the one line. Returns argc, for the application object's constructor.
int& CheckedArgc(const char* program, int& argc, char** argv);

// The platform has started: what it said meanwhile is passed on as usual.
void Started();

}  // namespace display
