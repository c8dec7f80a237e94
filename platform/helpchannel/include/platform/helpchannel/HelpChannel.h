#pragma once
// The local channel on which the first help viewer of a user takes the requests of the
// program and of later viewers, so that there is only ever one help window. Both sides
// speak over a plain local (AF_UNIX) stream socket: the program then needs no network
// library at start-up, and the socket's folder, mode and peer are under our own control.
// The messages are those of HelpProtocol.h.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/helpchannel/HelpProtocol.h"

namespace help_channel {

// The folder that holds the user's channels: XDG_RUNTIME_DIR when it is a folder of the
// user's own that nobody else may enter (mode 0700), as the XDG base directory rules ask;
// otherwise "tallimer-<uid>" in the temporary folder, made with mode 0700 when it is
// missing. Anything else found there (a symbolic link, a file, someone else's folder, one
// that others may enter) is refused: then `path` is empty and `problem` says why.
struct ChannelFolder {
    QString path;
    QString problem;
};
ChannelFolder UserChannelFolder();

// The name of the user's own channel, in UserChannelFolder().
QString DefaultName();

// Where a channel lives: a path as it is, a bare name in UserChannelFolder(); empty when
// that folder is refused.
QString SocketPath(const QString& channel);

// One line sent to the channel and the line that came back. Only a listener of the
// user's own is spoken to: one of another user's counts as nobody listening.
struct Exchange {
    bool connected = false;            // false: nobody (of the user's own) listens on the channel
    std::optional<QByteArray> answer;  // nullopt when no whole line came in time
};
Exchange SendLine(const QString& channel, const QByteArray& line, int timeoutMs);

// How long a viewer has to answer a request: an open one answers at once, and one that
// does not (stopped, or busy) is replaced.
inline constexpr int kAnswerMs = 3000;

// One request and its answer.
struct Reply {
    bool connected = false;                       // false: nobody (of the user's own) listens
    std::optional<help_protocol::Answer> answer;  // nullopt when none came in time, or none that reads
};
Reply Ask(const QString& channel, const help_protocol::Request& request, int timeoutMs = kAnswerMs);

// The same without waiting, for a program whose window must keep answering: false at once
// when nobody of the user's own listens on the channel; otherwise the request is on its
// way, and `done` runs later on this thread's event loop with the answer, or with nullopt
// when none came within timeoutMs. `context` owns the pending request: if it goes first,
// `done` never runs.
bool AskLater(const QString& channel, const help_protocol::Request& request, int timeoutMs,
              std::function<void(std::optional<help_protocol::Answer>)> done, QObject* context);

// The listening side: answers each request that arrives through `answer`, and every line
// that is no request with an error. Connections of other users are closed unanswered.
// Runs on the event loop of the thread it lives in.
class Server final : public QObject {
public:
    using Responder = std::function<help_protocol::Answer(const help_protocol::Request&)>;

    explicit Server(Responder answer, QObject* parent = nullptr);
    ~Server() override;  // stops listening and removes the socket it made

    // Starts listening on `channel`. A socket left behind by a viewer that is gone is
    // replaced; with takeOver, so is one of a viewer of the user's own that still runs but
    // does not answer. False when someone else's socket, or a live one without takeOver,
    // is there, or the socket cannot be made.
    bool Listen(const QString& channel, bool takeOver = false);
    QString Path() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace help_channel
