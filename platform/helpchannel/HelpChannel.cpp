#include "platform/helpchannel/HelpChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace help_channel {

namespace {

// A request is a few hundred bytes; a peer that sends more without a line break is not
// one of ours.
constexpr qsizetype kLongestLine = 64 * 1024;

class Socket final {
public:
    explicit Socket(int fd = -1) : m_fd(fd) {}
    ~Socket() { Reset(); }
    Socket(Socket&& other) noexcept : m_fd(other.Release()) {}
    Socket& operator=(Socket&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Why a folder may not hold the user's channels; empty when it may.
QString UnsafeFolder(const QByteArray& path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return QStringLiteral("cannot be examined (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("is a symbolic link");
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("is not a folder");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user");
    if ((status.st_mode & 07777) != S_IRWXU)
        return QStringLiteral("may be entered by other users (mode %1)")
            .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

// Whether the process on the other end of a connected socket is the user's own.
bool PeerIsOurs(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::geteuid();
}

std::optional<sockaddr_un> AddressOf(const QString& channel)
{
    const QByteArray path = QFile::encodeName(SocketPath(channel));
    sockaddr_un address{};
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return address;
}

// A socket connected to a listener of the user's own on the channel, or none.
Socket Connect(const QString& channel, int extraFlags)
{
    const std::optional<sockaddr_un> address = AddressOf(channel);
    if (!address)
        return Socket();
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | extraFlags, 0));
    if (socket.fd() < 0 || ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0
        || !PeerIsOurs(socket.fd()))
        return Socket();
    return socket;
}

bool WaitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(qMin<qint64>(deadline.remainingTime(), INT_MAX)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool SendAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        if (!WaitFor(fd, POLLOUT, deadline))
            return false;
        const ssize_t n =
            ::send(fd, data.constData() + sent, static_cast<size_t>(data.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (n > 0)
            sent += n;
    }
    return true;
}

// Reads what has arrived into `line`; false when the peer closed or broke the connection
// (or sent too much for a line).
bool ReadAvailable(int fd, QByteArray& line)
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            line.append(buffer, n);
            if (line.size() > kLongestLine)
                return false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && errno == EAGAIN;
    }
}

std::optional<QByteArray> ReceiveLine(int fd, const QDeadlineTimer& deadline)
{
    QByteArray line;
    while (!line.contains('\n')) {
        if (!WaitFor(fd, POLLIN, deadline) || !ReadAvailable(fd, line)) {
            if (line.contains('\n'))
                break;
            return std::nullopt;
        }
    }
    return line.left(line.indexOf('\n') + 1);
}

// A request on its way: the answer is read as the event loop finds it readable.
class PendingRequest final : public QObject {
public:
    using Done = std::function<void(std::optional<help_protocol::Answer>)>;

    PendingRequest(Socket socket, int timeoutMs, Done done, QObject* context)
        : QObject(context), m_socket(socket.Release()), m_notifier(m_socket.fd(), QSocketNotifier::Read),
          m_done(std::move(done))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] {
            if (!ReadAvailable(m_socket.fd(), m_line) || m_line.contains('\n'))
                Finish();
        });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { Finish(); });
        m_timer.start(timeoutMs);
    }

private:
    void Finish()
    {
        m_notifier.setEnabled(false);
        m_timer.stop();
        std::optional<help_protocol::Answer> answer;
        if (const qsizetype end = m_line.indexOf('\n'); end >= 0)
            answer = help_protocol::DecodeAnswer(m_line.left(end + 1));
        const Done done = std::exchange(m_done, nullptr);
        deleteLater();
        if (done)
            done(std::move(answer));
    }

    Socket m_socket;
    QSocketNotifier m_notifier;
    QTimer m_timer;
    QByteArray m_line;
    Done m_done;
};

}  // namespace

ChannelFolder UserChannelFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/') && UnsafeFolder(runtime).isEmpty())
        return {QFile::decodeName(runtime), {}};

    const QString own = QDir::tempPath() + QStringLiteral("/tallimer-%1").arg(static_cast<qulonglong>(::geteuid()));
    const QByteArray path = QFile::encodeName(own);
    if (::mkdir(path.constData(), S_IRWXU) == 0) {
        ::chmod(path.constData(), S_IRWXU);  // whatever the umask took away
        return {own, {}};
    }
    if (errno != EEXIST)
        return {{}, QStringLiteral("%1 cannot be made (%2)").arg(own, QString::fromLocal8Bit(std::strerror(errno)))};
    if (const QString unsafe = UnsafeFolder(path); !unsafe.isEmpty())
        return {{}, QStringLiteral("%1 %2").arg(own, unsafe)};
    return {own, {}};
}

QString DefaultName()
{
    return QStringLiteral("tallimer-help.socket");
}

QString SocketPath(const QString& channel)
{
    if (channel.startsWith(u'/'))
        return channel;
    const ChannelFolder folder = UserChannelFolder();
    return folder.path.isEmpty() || channel.isEmpty() ? QString() : folder.path + u'/' + channel;
}

Exchange SendLine(const QString& channel, const QByteArray& line, int timeoutMs)
{
    Exchange exchange;
    const Socket socket = Connect(channel, 0);
    if (socket.fd() < 0)
        return exchange;
    exchange.connected = true;
    const QDeadlineTimer deadline(timeoutMs);
    if (SendAll(socket.fd(), line, deadline))
        exchange.answer = ReceiveLine(socket.fd(), deadline);
    return exchange;
}

Reply Ask(const QString& channel, const help_protocol::Request& request, int timeoutMs)
{
    const Exchange exchange = SendLine(channel, help_protocol::Encode(request), timeoutMs);
    Reply reply;
    reply.connected = exchange.connected;
    if (exchange.answer)
        reply.answer = help_protocol::DecodeAnswer(*exchange.answer);
    return reply;
}

bool AskLater(const QString& channel, const help_protocol::Request& request, int timeoutMs,
              std::function<void(std::optional<help_protocol::Answer>)> done, QObject* context)
{
    Socket socket = Connect(channel, SOCK_NONBLOCK);
    if (socket.fd() < 0)
        return false;
    // A request fits into the socket's buffer at once; one that does not is no viewer
    // that reads, and the answer simply does not come.
    const QByteArray line = help_protocol::Encode(request);
    [[maybe_unused]] const ssize_t sent =
        ::send(socket.fd(), line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    new PendingRequest(std::move(socket), timeoutMs, std::move(done), context);
    return true;
}

// --- the listening side ---

struct Server::Private {
    struct Connection {
        std::unique_ptr<Socket> socket;
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray pending;
    };

    Responder answer;
    Socket listening;
    std::unique_ptr<QSocketNotifier> acceptNotifier;
    QString path;
    std::map<int, Connection> connections;

    void Accept(QObject* owner);
    void Read(int fd);
    void Drop(int fd)
    {
        const auto found = connections.find(fd);
        if (found == connections.end())
            return;
        // Called from the notifier's own signal: it goes once that signal has returned.
        found->second.notifier->setEnabled(false);
        found->second.notifier.release()->deleteLater();
        connections.erase(found);
    }
};

Server::Server(Responder answer, QObject* parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->answer = std::move(answer);
}

Server::~Server()
{
    d->connections.clear();
    d->acceptNotifier.reset();
    if (d->listening.fd() >= 0) {
        d->listening.Reset();
        ::unlink(QFile::encodeName(d->path).constData());
    }
}

QString Server::Path() const
{
    return d->path;
}

bool Server::Listen(const QString& channel, bool takeOver)
{
    const std::optional<sockaddr_un> address = AddressOf(channel);
    if (!address || d->listening.fd() >= 0)
        return false;
    const auto* raw = reinterpret_cast<const sockaddr*>(&*address);
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd() < 0)
        return false;

    // The socket is made with no access for others from the start: in the user's own
    // folder anyway, and under a mask for a path that a caller named itself.
    const auto bind = [&] {
        const mode_t previous = ::umask(S_IRWXG | S_IRWXO);
        const int result = ::bind(socket.fd(), raw, sizeof *address);
        ::umask(previous);
        return result == 0;
    };
    if (!bind()) {
        if (errno != EADDRINUSE)
            return false;
        // Something is there. Only a socket of the user's own is replaced: one that
        // nobody answers on any more (a viewer that is gone), or with takeOver any.
        struct stat status {};
        if (::lstat(address->sun_path, &status) != 0 || status.st_uid != ::geteuid() || !S_ISSOCK(status.st_mode))
            return false;
        if (!takeOver && Connect(channel, 0).fd() >= 0)
            return false;  // a live viewer of the user's own
        ::unlink(address->sun_path);
        if (!bind())
            return false;
    }
    ::chmod(address->sun_path, S_IRUSR | S_IWUSR);
    if (::listen(socket.fd(), 16) != 0) {
        ::unlink(address->sun_path);
        return false;
    }
    d->path = QFile::decodeName(address->sun_path);
    d->listening.Reset(socket.Release());
    d->acceptNotifier = std::make_unique<QSocketNotifier>(d->listening.fd(), QSocketNotifier::Read);
    connect(d->acceptNotifier.get(), &QSocketNotifier::activated, this, [this] { d->Accept(this); });
    return true;
}

void Server::Private::Accept(QObject* owner)
{
    for (;;) {
        const int fd = ::accept4(listening.fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;  // none left (EAGAIN), or a connection that went away before it was taken
        if (!PeerIsOurs(fd)) {
            ::close(fd);  // another user's requests are not ours to show
            continue;
        }
        Connection& connection = connections[fd];
        connection.socket = std::make_unique<Socket>(fd);
        connection.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(connection.notifier.get(), &QSocketNotifier::activated, owner, [this, fd] { Read(fd); });
    }
}

void Server::Private::Read(int fd)
{
    const auto found = connections.find(fd);
    if (found == connections.end())
        return;
    Connection& connection = found->second;
    // A peer may close its side once it has sent its request: that request is answered.
    const bool open = ReadAvailable(fd, connection.pending) && connection.pending.size() <= kLongestLine;
    qsizetype end;
    while ((end = connection.pending.indexOf('\n')) >= 0) {
        const QByteArray line = connection.pending.left(end + 1);
        connection.pending.remove(0, end + 1);
        const std::optional<help_protocol::Request> request = help_protocol::DecodeRequest(line);
        if (!request && line.trimmed().isEmpty())
            continue;
        const help_protocol::Answer reply =
            request ? answer(*request)
                    : help_protocol::Answer(help_protocol::ErrorAnswer{QStringLiteral("unknown request")});
        const QByteArray written = help_protocol::Encode(reply);
        // Answers are short and the peer is waiting for them; one that does not fit into
        // the socket's buffer is a peer that does not read, and is dropped.
        if (::send(fd, written.constData(), static_cast<size_t>(written.size()), MSG_NOSIGNAL | MSG_DONTWAIT)
            != written.size()) {
            Drop(fd);
            return;
        }
    }
    if (!open)
        Drop(fd);  // closed, broken, or far too long for a request
}

}  // namespace help_channel
