#pragma once
// The channel on which the first viewer of a user takes the requests of later ones, so
// that there is only ever one help window. The protocol is in platform/help/HelpChannel.h.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class HelpViewerWindow;

class HelpViewerServer final : public QObject {
public:
    HelpViewerServer(HelpViewerWindow& window, QObject* parent = nullptr);

    // Starts listening on `name`. False when another viewer already listens there; a
    // channel left behind by a viewer that no longer runs is taken over.
    bool Listen(const QString& name);

private:
    void Serve(QLocalSocket* socket);
    void Answer(QLocalSocket* socket, const QStringList& fields);

    HelpViewerWindow& m_window;
    QLocalServer* m_server;
};
