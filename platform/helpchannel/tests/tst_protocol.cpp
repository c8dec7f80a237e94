// The help channel's messages on the wire: the lines they are written as, and the lines
// that are refused.

#include <QTest>

#include "platform/helpchannel/HelpProtocol.h"

using namespace help_protocol;

Q_DECLARE_METATYPE(help_protocol::Request)
Q_DECLARE_METATYPE(help_protocol::Answer)

class TestHelpProtocol final : public QObject {
    Q_OBJECT

private slots:
    void requestsAreWrittenAsOneLine_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("show a topic") << Request(ShowRequest{QStringLiteral("310"), QStringLiteral("Roth.hlp")})
                                      << QByteArray("show\t310\tRoth.hlp\n");
        QTest::newRow("a file name with a tab, a line break, a percent sign and an accent")
            << Request(ShowRequest{QStringLiteral("10"), QStringLiteral("/odd\tname\nwith %25 and \u00e9.hlp")})
            << QByteArray("show\t10\t%2Fodd%09name%0Awith%20%2525%20and%20%C3%A9.hlp\n");
        QTest::newRow("a file name that begins with U+FEFF, which is no byte order mark here")
            << Request(ShowRequest{QStringLiteral("10"), QStringLiteral("\uFEFFRoth.hlp")})
            << QByteArray("show\t10\t%EF%BB%BFRoth.hlp\n");
        QTest::newRow("a topic that is not a number is passed on as it is")
            << Request(ShowRequest{QStringLiteral("ten"), QStringLiteral("Roth.hlp")})
            << QByteArray("show\tten\tRoth.hlp\n");
        QTest::newRow("show with a Wayland activation token")
            << Request(ShowRequest{QStringLiteral("10"), QStringLiteral("Roth.hlp"), QStringLiteral("a1b2_c3")})
            << QByteArray("show\t10\tRoth.hlp\ta1b2_c3\n");
        QTest::newRow("status") << Request(StatusRequest{}) << QByteArray("status\n");
        QTest::newRow("quit") << Request(QuitRequest{}) << QByteArray("quit\n");
    }

    void requestsAreWrittenAsOneLine()
    {
        QFETCH(Request, request);
        QFETCH(QByteArray, line);
        QCOMPARE(Encode(request), line);
        QVERIFY(DecodeRequest(line) == request);
        QVERIFY(DecodeRequest(line.chopped(1)) == request);           // without its line break
        QVERIFY(DecodeRequest(line.chopped(1) + "\r\n") == request);  // or with a carriage return
    }

    void answersAreWrittenAsOneLine_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("ok") << Answer(OkAnswer{}) << QByteArray("ok\n");
        QTest::newRow("error") << Answer(ErrorAnswer{QStringLiteral("unknown request")})
                               << QByteArray("error\tunknown%20request\n");
        QTest::newRow("status of a topic shown")
            << Answer(StatusAnswer{360, QStringLiteral("Contribution or transfer amount"), true, 4242,
                                   QStringLiteral("/usr/share/tallimer/Roth.hlp"), QString()})
            << QByteArray("status\t360\tContribution%20or%20transfer%20amount\t1\t4242\t%2Fusr%2Fshare%2Ftallimer%"
                          "2FRoth.hlp\t\n");
        QTest::newRow("status of a problem shown in a hidden window")
            << Answer(StatusAnswer{0, QString(), false, 7, QString(), QStringLiteral("\"Missing.hlp\"\twas not found")})
            << QByteArray("status\t0\t\t0\t7\t\t%22Missing.hlp%22%09was%20not%20found\n");
    }

    void answersAreWrittenAsOneLine()
    {
        QFETCH(Answer, answer);
        QFETCH(QByteArray, line);
        QCOMPARE(Encode(answer), line);
        QVERIFY(DecodeAnswer(line) == answer);
    }

    void linesThatAreNoMessageAreRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray("\n");
        QTest::newRow("unknown name") << QByteArray("dance\n");
        QTest::newRow("show without a file") << QByteArray("show\t10\n");
        QTest::newRow("show with one field too many") << QByteArray("show\t10\tRoth.hlp\ttoken\textra\n");
        QTest::newRow("status with a field") << QByteArray("status\tnow\n");
        QTest::newRow("a name in capitals") << QByteArray("QUIT\n");
    }

    void linesThatAreNoMessageAreRefused()
    {
        QFETCH(QByteArray, line);
        QVERIFY(!DecodeRequest(line));
        QVERIFY(!DecodeAnswer(line));
    }

    void statusAnswersWhoseNumbersDoNotReadAreRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("topic not a number") << QByteArray("status\tx\tT\t1\t42\tF\t\n");
        QTest::newRow("visible neither 0 nor 1") << QByteArray("status\t10\tT\tyes\t42\tF\t\n");
        QTest::newRow("pid not a number") << QByteArray("status\t10\tT\t1\t-\tF\t\n");
        QTest::newRow("a field missing") << QByteArray("status\t10\tT\t1\t42\tF\n");
    }

    void statusAnswersWhoseNumbersDoNotReadAreRefused()
    {
        QFETCH(QByteArray, line);
        QVERIFY(!DecodeAnswer(line));
    }
};

QTEST_GUILESS_MAIN(TestHelpProtocol)
#include "tst_protocol.moc"
