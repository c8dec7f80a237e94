// Where the help channel lives, and who may speak on it: only a folder of the user's own
// that nobody else may enter, and only peers of the user's own. Each case plants what
// another local user could leave in the way.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "WidgetTestEnvironment.h"
#include "platform/helpchannel/HelpChannel.h"

namespace {

constexpr uid_t kNobody = 65534;

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

mode_t ModeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(Encoded(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

sockaddr_un AddressOf(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
    return address;
}

// Starts `act` in a child process that has become another user, and returns the child.
// The child uses system calls only, and ends with what `act` returns.
template <class Act> pid_t ForkAsAnotherUser(Act act)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(99);
        ::_exit(act());
    }
    return child;
}

}  // namespace

class TestChannelFolder final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_base;
    QString m_own;  // where the user's own folder goes when the runtime folder is refused

    static bool IsRoot() { return ::geteuid() == 0; }

private slots:
    void init()
    {
        m_base = std::make_unique<QTemporaryDir>();
        QVERIFY(m_base->isValid());
        ::chmod(Encoded(m_base->path()).constData(), 0755);  // so that another user may look in
        qputenv("TMPDIR", Encoded(m_base->path()));
        qunsetenv("XDG_RUNTIME_DIR");
        m_own = m_base->filePath(QStringLiteral("tallimer-%1").arg(::geteuid()));
    }

    void cleanup()
    {
        qunsetenv("TMPDIR");
        m_base.reset();
    }

    void theRuntimeFolderIsUsedOnlyWhenItIsTheUsersAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("used");
        QTest::newRow("a folder of the user's own, mode 0700") << "private" << true;
        QTest::newRow("a folder others may enter and write, mode 0777") << "open" << false;
        QTest::newRow("a folder others may enter, mode 0711") << "enterable" << false;
        QTest::newRow("a symbolic link to a private folder") << "symlink" << false;
        QTest::newRow("a regular file") << "file" << false;
        QTest::newRow("a folder of another user") << "foreign" << false;
        QTest::newRow("a relative path") << "relative" << false;
    }

    void theRuntimeFolderIsUsedOnlyWhenItIsTheUsersAlone()
    {
        QFETCH(QString, kind);
        QFETCH(bool, used);
        const QString runtime = m_base->filePath(QStringLiteral("runtime"));
        const QString target = m_base->filePath(QStringLiteral("target"));
        if (kind == u"symlink") {
            QVERIFY(QDir().mkdir(target));
            ::chmod(Encoded(target).constData(), 0700);
            QVERIFY(QFile::link(target, runtime));
        } else if (kind == u"file") {
            QFile file(runtime);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind != u"relative") {
            QVERIFY(QDir().mkdir(runtime));
            const mode_t mode = kind == u"open" ? 0777 : kind == u"enterable" ? 0711 : 0700;
            QCOMPARE(::chmod(Encoded(runtime).constData(), mode), 0);
            if (kind == u"foreign") {
                if (!IsRoot())
                    QSKIP("giving a folder to another user needs root");
                QCOMPARE(::chown(Encoded(runtime).constData(), kNobody, kNobody), 0);
            }
        }
        qputenv("XDG_RUNTIME_DIR", kind == u"relative" ? QByteArray("runtime") : Encoded(runtime));

        const help_channel::ChannelFolder folder = help_channel::UserChannelFolder();
        QCOMPARE(folder.path, used ? runtime : m_own);
        QVERIFY2(folder.problem.isEmpty(), qPrintable(folder.problem));
        QCOMPARE(help_channel::SocketPath(help_channel::DefaultName()),
                 folder.path + QStringLiteral("/tallimer-help.socket"));
        if (!used)
            QCOMPARE(ModeOf(m_own), mode_t(0700));  // made for the user alone
    }

    void theUsersOwnFolderIsMadePrivateEvenUnderAnOpenMask()
    {
        const mode_t previous = ::umask(0);
        const help_channel::ChannelFolder folder = help_channel::UserChannelFolder();
        ::umask(previous);
        QCOMPARE(folder.path, m_own);
        QCOMPARE(ModeOf(m_own), mode_t(0700));
        // And the socket in it is the user's alone from the moment it exists.
        help_channel::Server server([](const help_protocol::Request&) { return help_protocol::OkAnswer{}; });
        const mode_t open = ::umask(0);
        const bool listening = server.Listen(QStringLiteral("channel"));
        ::umask(open);
        QVERIFY(listening);
        QCOMPARE(server.Path(), m_own + QStringLiteral("/channel"));
        QCOMPARE(ModeOf(server.Path()) & 0077, mode_t(0));
    }

    void whatIsPlantedInPlaceOfTheUsersOwnFolderIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a symbolic link to a folder elsewhere") << "symlink"
                                                               << "is a symbolic link";
        QTest::newRow("a regular file") << "file"
                                        << "is not a folder";
        QTest::newRow("a socket") << "socket"
                                  << "is not a folder";
        QTest::newRow("a folder others may enter") << "open"
                                                   << "may be entered by other users";
        QTest::newRow("a folder of another user") << "foreign"
                                                  << "belongs to another user";
    }

    void whatIsPlantedInPlaceOfTheUsersOwnFolderIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        const QString elsewhere = m_base->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(elsewhere));
        ::chmod(Encoded(elsewhere).constData(), 0777);
        int planted = -1;
        if (kind == u"symlink") {
            QVERIFY(QFile::link(elsewhere, m_own));
        } else if (kind == u"file") {
            QFile file(m_own);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == u"socket") {
            planted = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = AddressOf(Encoded(m_own));
            QCOMPARE(::bind(planted, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            QCOMPARE(::listen(planted, 4), 0);
        } else {
            QVERIFY(QDir().mkdir(m_own));
            QCOMPARE(::chmod(Encoded(m_own).constData(), kind == u"open" ? 0777 : 0700), 0);
            if (kind == u"foreign") {
                if (!IsRoot())
                    QSKIP("giving a folder to another user needs root");
                QCOMPARE(::chown(Encoded(m_own).constData(), kNobody, kNobody), 0);
            }
        }

        const help_channel::ChannelFolder folder = help_channel::UserChannelFolder();
        QVERIFY(folder.path.isEmpty());
        QVERIFY2(folder.problem.contains(problem), qPrintable(folder.problem));
        // No channel at all rather than one that someone else may listen on.
        QVERIFY(help_channel::SocketPath(help_channel::DefaultName()).isEmpty());
        help_channel::Server server([](const help_protocol::Request&) { return help_protocol::OkAnswer{}; });
        QVERIFY(!server.Listen(help_channel::DefaultName()));
        QVERIFY(!help_channel::Ask(help_channel::DefaultName(), help_protocol::StatusRequest{}, 500).connected);
        QVERIFY(QDir(elsewhere).isEmpty());  // nothing was made through the link
        if (planted >= 0)
            ::close(planted);
    }

    void anotherUsersListenerIsNobodyListening()
    {
        if (!IsRoot())
            QSKIP("a listener of another user needs root");
        // A folder where anyone may make a socket, as a caller-named path might be.
        const QString open = m_base->filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        ::chmod(Encoded(open).constData(), 01777);
        const QByteArray path = Encoded(open + QStringLiteral("/channel"));
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t listener = ForkAsAnotherUser([&]() -> int {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = AddressOf(path);
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
                return 97;
            ::chmod(address.sun_path, 0777);
            [[maybe_unused]] const ssize_t w = ::write(ready[1], "1", 1);
            for (;;) {  // answers "ok" to whoever asks, as a hijacker would
                const int peer = ::accept(fd, nullptr, nullptr);
                char buffer[256];
                [[maybe_unused]] const ssize_t r = ::read(peer, buffer, sizeof buffer);
                [[maybe_unused]] const ssize_t a = ::write(peer, "ok\n", 3);
                ::close(peer);
            }
        });
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);

        const QString channel = QFile::decodeName(path);
        const help_channel::Reply reply = help_channel::Ask(channel, help_protocol::StatusRequest{}, 2000);
        QVERIFY(!reply.connected);  // spoken to as if nobody were there
        QVERIFY(!help_channel::AskLater(
            channel, help_protocol::StatusRequest{}, 2000, [](auto) {}, this));
        help_channel::Server server([](const help_protocol::Request&) { return help_protocol::OkAnswer{}; });
        QVERIFY(!server.Listen(channel, true));  // nor is another user's socket taken over
        QVERIFY(QFileInfo::exists(channel));
        ::kill(listener, SIGKILL);
        ::waitpid(listener, nullptr, 0);
    }

    void anotherUsersRequestIsNotAnswered()
    {
        if (!IsRoot())
            QSKIP("a request of another user needs root");
        const QString open = m_base->filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        ::chmod(Encoded(open).constData(), 0777);
        int served = 0;
        help_channel::Server server([&served](const help_protocol::Request&) -> help_protocol::Answer {
            ++served;
            return help_protocol::OkAnswer{};
        });
        QVERIFY(server.Listen(open + QStringLiteral("/channel")));
        ::chmod(Encoded(server.Path()).constData(), 0777);  // reachable by others, for the test's sake

        // The other user connects and asks; the connection is closed without an answer.
        const QByteArray path = Encoded(server.Path());
        int done[2];
        QCOMPARE(::pipe(done), 0);
        const pid_t asker = ForkAsAnotherUser([&]() -> int {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = AddressOf(path);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                return 97;
            [[maybe_unused]] const ssize_t w = ::write(fd, "show\t310\tRoth.hlp\n", 18);
            char buffer[64];
            // Closed unanswered: the end of the stream, or a reset for the unread request.
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            const char result = n > 0 ? '1' : '0';
            [[maybe_unused]] const ssize_t d = ::write(done[1], &result, 1);
            return 0;
        });
        ::close(done[1]);
        char result = 0;
        // The server's event loop must run for the connection to be taken and closed.
        QVERIFY(QTest::qWaitFor(
            [&] {
                pollfd p{done[0], POLLIN, 0};
                return ::poll(&p, 1, 0) > 0;
            },
            10000));
        QCOMPARE(::read(done[0], &result, 1), ssize_t(1));
        ::close(done[0]);
        ::waitpid(asker, nullptr, 0);
        QCOMPARE(result, '0');
        QCOMPARE(served, 0);

        // The user's own requests are answered as ever (asked without waiting, since the
        // server answers on this thread's event loop).
        std::optional<help_protocol::Answer> answer;
        bool answered = false;
        QVERIFY(help_channel::AskLater(
            server.Path(), help_protocol::StatusRequest{}, 5000,
            [&](std::optional<help_protocol::Answer> a) {
                answer = std::move(a);
                answered = true;
            },
            this));
        QTRY_VERIFY(answered);
        QVERIFY(answer && std::holds_alternative<help_protocol::OkAnswer>(*answer));
        QCOMPARE(served, 1);
    }
};

TALLIMER_WIDGET_TEST_MAIN(TestChannelFolder)
#include "tst_channelfolder.moc"
