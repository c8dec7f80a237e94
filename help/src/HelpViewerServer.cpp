#include "HelpViewerServer.h"

#include <QCoreApplication>
#include <QTimer>

#include "HelpViewerWindow.h"

HelpViewerServer::HelpViewerServer(HelpViewerWindow& window, QObject* parent)
    : QObject(parent), m_window(window),
      m_server(new help_channel::Server([this](const help_protocol::Request& request) { return Serve(request); }, this))
{
}

bool HelpViewerServer::Listen(const QString& name, bool takeOver)
{
    return m_server->Listen(name, takeOver);
}

help_protocol::Answer HelpViewerServer::Serve(const help_protocol::Request& request)
{
    using namespace help_protocol;
    if (const auto* show = std::get_if<ShowRequest>(&request)) {
        m_window.ShowRequest(show->file, show->topic, show->activationToken);
        return OkAnswer{};
    }
    if (std::holds_alternative<StatusRequest>(request)) {
        return StatusAnswer{m_window.CurrentTopic(), m_window.CurrentTitle(),
                            m_window.isVisible(),    QCoreApplication::applicationPid(),
                            m_window.FilePath(),     m_window.Problem()};
    }
    // Quit: the answer goes out first, then the event loop ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    return OkAnswer{};
}
