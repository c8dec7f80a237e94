// The module's one entry point: the window of the process, opened, raised and updated.

#include <QPointer>

#include "DetailsWindow.h"
#include "details/loader/DetailsModule.h"

namespace {

details::HelpRequest g_requestHelp = nullptr;
// The open window; it deletes itself when closed, and the pointer then reads null.
QPointer<details::DetailsWindow> g_window;

void Show(QWidget* owner, const details::DetailsSnapshot& snapshot)
{
    if (!g_window) {
        g_window = new details::DetailsWindow(owner, g_requestHelp);
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window->ShowSnapshot(snapshot);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}

void Update(const details::DetailsSnapshot& snapshot)
{
    if (g_window)
        g_window->ShowSnapshot(snapshot);
}

constexpr details::DetailsModule kModule{&Show, &Update};

}  // namespace

extern "C" __attribute__((visibility("default"))) const details::DetailsModule*
tallimer_details_module_v1(const details::DetailsHost* host)
{
    g_requestHelp = host ? host->RequestHelp : nullptr;
    return &kModule;
}
