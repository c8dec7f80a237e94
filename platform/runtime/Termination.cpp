#include "platform/runtime/Termination.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The self-pipe: written by the signal handler, read by the event loop.
int g_pipe[2] = {-1, -1};

extern "C" void OnEndSignal(int)
{
    // Only async-signal-safe calls here: write(2) one byte and keep errno intact.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void DrainPipe()
{
    char buffer[64];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

// The end signals reach the event loop through the pipe; one that came before the loop
// ran waits in the pipe until it does.
void WatchSignalPipe(QCoreApplication* app)
{
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(g_pipe[0]), QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        DrainPipe();
        EndSessionNow();
    });
}

void InstallSessionManagerAnswers([[maybe_unused]] QCoreApplication* app)
{
#ifndef QT_NO_SESSIONMANAGER
    auto* gui = qobject_cast<QGuiApplication*>(app);
    if (!gui)
        return;
    // Asked whether the session may end: yes, always, without a question (the manager
    // is not cancelled and no interaction is requested). Qt asks the same thing at a
    // mere checkpoint of the session, so the program does not end here: it ends when the
    // session manager ends the session, through Qt's quit, with exit code 0.
    QObject::connect(gui, &QGuiApplication::commitDataRequest, gui,
                     [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    // Nothing outlives the process, so there is no state to save and nothing to restart.
    QObject::connect(gui, &QGuiApplication::saveStateRequest, gui,
                     [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
#endif
}

}  // namespace

void EndSessionNow()
{
    // Every running loop is told to end; nested ones (a box, or the event processing of
    // a page being printed) finish first, then the event loop returns 0.
    QCoreApplication::exit(0);
}

void InstallEndSignalHandlers()
{
    if (g_pipe[0] >= 0)
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "tallimer: cannot watch for SIGTERM and SIGHUP: %s\n", std::strerror(errno));
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0 || ::sigaction(SIGHUP, &action, nullptr) != 0)
        std::fprintf(stderr, "tallimer: cannot watch for SIGTERM and SIGHUP: %s\n", std::strerror(errno));
}

void InstallSessionEndHandlers()
{
    static bool installed = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (installed || !app)
        return;
    installed = true;
    InstallEndSignalHandlers();
    if (g_pipe[0] >= 0)
        WatchSignalPipe(app);
    InstallSessionManagerAnswers(app);
}
