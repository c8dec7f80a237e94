// The module's one entry point: the window of the process, opened, raised and updated.

#include <QPointer>

#include "details/api/DetailsModule.h"
#include "details/window/DetailsWindow.h"

namespace {

// The program's functions, kept for the life of the module (it is never unloaded).
details::DetailsHost g_host;
// The open window; it deletes itself when closed, and the pointer then reads null.
QPointer<details::DetailsWindow> g_window;

// Every call from the program runs under the program's guard, so that an error in the
// window reaches the program's error box instead of unwinding through the caller.
void Guarded(const std::function<void()>& handler, QWidget* origin)
{
    if (g_host.RunGuarded)
        g_host.RunGuarded(handler, origin);
    else
        handler();
}

void Show(QWidget* owner, const details::DetailsSnapshot& snapshot)
{
    Guarded(
        [&] {
            if (!g_window) {
                g_window = new details::DetailsWindow(owner, g_host);
                g_window->setAttribute(Qt::WA_DeleteOnClose);
            }
            g_window->ShowSnapshot(snapshot);
            g_window->show();
            g_window->raise();
            g_window->activateWindow();
        },
        owner);
}

void Update(const details::DetailsSnapshot& snapshot)
{
    Guarded(
        [&] {
            if (g_window)
                g_window->ShowSnapshot(snapshot);
        },
        g_window);
}

constexpr details::DetailsModule kModule{&Show, &Update};

}  // namespace

extern "C" __attribute__((visibility("default"))) const details::DetailsModule*
tallimer_details_module_v1(const details::DetailsHost* host)
{
    g_host = host ? *host : details::DetailsHost{};
    return &kModule;
}
