#include "help/HelpChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace help_channel {

QString DefaultName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime + QStringLiteral("/tallimer-help.socket");
    return QStringLiteral("tallimer-help-%1").arg(static_cast<qulonglong>(::getuid()));
}

QByteArray EncodeLine(const QStringList& fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            line += '\t';
        line += fields[i].toUtf8().toPercentEncoding();
    }
    line += '\n';
    return line;
}

std::optional<QStringList> DecodeLine(const QByteArray& line)
{
    QByteArray body = line;
    while (body.endsWith('\n') || body.endsWith('\r'))
        body.chop(1);
    if (body.isEmpty())
        return std::nullopt;
    QStringList fields;
    for (const QByteArray& field : body.split('\t'))
        fields << QString::fromUtf8(QByteArray::fromPercentEncoding(field));
    return fields;
}

namespace {

// The program asks over a plain local socket, so that it need not load Qt's network
// library (and what that library loads) at start-up; the viewer's server speaks the same.
class Socket final {
public:
    Socket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Where a channel name lives: a path as it is, a bare name in the temporary folder.
QByteArray socketPath(const QString& channel)
{
    return QFile::encodeName(channel.startsWith(u'/') ? channel : QDir::tempPath() + u'/' + channel);
}

bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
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

bool sendAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        const ssize_t n = ::send(fd, data.constData() + sent, static_cast<size_t>(data.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (n > 0)
            sent += n;
    }
    return true;
}

std::optional<QByteArray> receiveLine(int fd, const QDeadlineTimer& deadline)
{
    QByteArray line;
    char buffer[512];
    while (!line.contains('\n')) {
        if (!waitFor(fd, POLLIN, deadline))
            return std::nullopt;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0)
            return std::nullopt;  // closed before a whole line came
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return std::nullopt;
        }
        line.append(buffer, n);
    }
    return line.left(line.indexOf('\n') + 1);
}

}  // namespace

Reply Ask(const QString& channel, const QStringList& request, int timeoutMs)
{
    Reply reply;
    const QByteArray path = socketPath(channel);
    sockaddr_un address{};
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return reply;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));

    const Socket socket;
    if (socket.fd() < 0)
        return reply;
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return reply;  // no viewer listens there
    reply.connected = true;

    const QDeadlineTimer deadline(timeoutMs);
    if (!sendAll(socket.fd(), EncodeLine(request), deadline))
        return reply;
    if (const std::optional<QByteArray> line = receiveLine(socket.fd(), deadline))
        reply.answer = DecodeLine(*line);
    return reply;
}

}  // namespace help_channel
