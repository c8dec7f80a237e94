// The help file parser: the shipped help file, the markup, and damaged files refused with
// the line and what is wrong.

#include <QFile>
#include <QTest>

#include "HelpDocument.h"
#include "HelpRender.h"

namespace {

HelpParser::Result Parse(const QByteArray& text)
{
    return HelpParser::Parse(text);
}

QString Plain(const HelpBlock& block)
{
    QString text;
    for (const HelpSpan& span : block.spans)
        text += span.text;
    return text;
}

}  // namespace

class TestHelpDocument final : public QObject {
    Q_OBJECT

private slots:
    void theShippedHelpFileHasEveryTopicTheWindowAsksFor()
    {
        QFile file(QStringLiteral(TALLIMER_SOURCE_HELP_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const HelpParser::Result result = HelpParser::Parse(file.readAll());
        QVERIFY2(result.document, qPrintable(result.error.Text()));
        const std::int32_t wanted[] = {10, 310, 320, 330, 340, 350, 360, 370, 380, 400};
        for (std::int32_t number : wanted) {
            const HelpTopic* topic = result.document->Find(number);
            QVERIFY2(topic, qPrintable(QStringLiteral("no topic %1").arg(number)));
            QVERIFY(!topic->title.isEmpty());
            // Real text, not a stub: a few sentences at least.
            int words = 0;
            for (const HelpBlock& block : topic->blocks)
                words += int(Plain(block).split(u' ', Qt::SkipEmptyParts).size());
            QVERIFY2(words >= 40, qPrintable(QStringLiteral("topic %1 has %2 words").arg(number).arg(words)));
            QVERIFY(RenderTopicHtml(*topic).contains(topic->title.toHtmlEscaped()));
        }
        // The overview leads to every input's topic and to the result rows.
        const QString overview = RenderTopicHtml(*result.document->Find(10));
        for (std::int32_t number : wanted) {
            if (number != 10)
                QVERIFY2(overview.contains(QStringLiteral("href=\"topic:%1\"").arg(number)), qPrintable(QString::number(number)));
        }
    }

    void paragraphsListsHeadingsAndLinks()
    {
        const HelpParser::Result result = Parse(
            "TALLIMER HELP 1\n"
            "# a comment before the first topic\n"
            "\n"
            "== 10 The overview\n"
            "First line\n"
            "  and its continuation.\n"
            "# a comment inside the paragraph\n"
            "still the same paragraph, see [[20]].\n"
            "\n"
            "=== A heading\n"
            "- one item with [[20|a link]]\n"
            "  that goes on\n"
            "- two\n"
            "After the list.\n"
            "\n"
            "\\- not an item, \\# not a comment\n"
            "== 20 The other topic\n"
            "Back to [[10]].\n");
        QVERIFY2(result.document, qPrintable(result.error.Text()));
        const auto& topics = result.document->Topics();
        QCOMPARE(topics.size(), 2);
        QCOMPARE(topics[0].number, 10);
        QCOMPARE(topics[0].title, QStringLiteral("The overview"));
        QCOMPARE(topics[0].line, 4);
        const auto& blocks = topics[0].blocks;
        QCOMPARE(blocks.size(), 6);
        QCOMPARE(blocks[0].kind, HelpBlock::Kind::Paragraph);
        QCOMPARE(Plain(blocks[0]), QStringLiteral("First line and its continuation. still the same paragraph, see The other topic."));
        QCOMPARE(blocks[0].spans[1].link, 20);  // a link without text shows its topic's title
        QCOMPARE(blocks[1].kind, HelpBlock::Kind::Heading);
        QCOMPARE(Plain(blocks[1]), QStringLiteral("A heading"));
        QCOMPARE(blocks[2].kind, HelpBlock::Kind::ListItem);
        QCOMPARE(Plain(blocks[2]), QStringLiteral("one item with a link that goes on"));
        QCOMPARE(blocks[2].spans[1].text, QStringLiteral("a link"));
        QCOMPARE(blocks[3].kind, HelpBlock::Kind::ListItem);
        QCOMPARE(blocks[4].kind, HelpBlock::Kind::Paragraph);
        QCOMPARE(Plain(blocks[4]), QStringLiteral("After the list."));
        QCOMPARE(Plain(blocks[5]), QStringLiteral("- not an item, \\# not a comment"));

        const QString html = RenderTopicHtml(topics[0]);
        QVERIFY(html.contains(QStringLiteral("<ul>\n<li>one item with <a href=\"topic:20\">a link</a> that goes on</li>\n<li>two</li>\n</ul>")));
        QVERIFY(html.contains(QStringLiteral("<h3>A heading</h3>")));
    }

    void textIsEscapedInTheRendering()
    {
        const HelpParser::Result result = Parse("TALLIMER HELP 1\n== 1 A <b> & c\n5 < 6 & \"x\"\n");
        QVERIFY(result.document);
        const QString html = RenderTopicHtml(result.document->Topics().first());
        QVERIFY(html.contains(QStringLiteral("A &lt;b&gt; &amp; c")));
        QVERIFY(html.contains(QStringLiteral("5 &lt; 6 &amp; &quot;x&quot;")));
    }

    void windowsLineEndsAByteOrderMarkAndNoFinalLineBreakAreRead()
    {
        const HelpParser::Result result = Parse("\xEF\xBB\xBFTALLIMER HELP 1\r\n== 7 Seven\r\nText \xC3\xA9t\xC3\xA9.");
        QVERIFY2(result.document, qPrintable(result.error.Text()));
        QCOMPARE(Plain(result.document->Find(7)->blocks.first()), QStringLiteral("Text \u00e9t\u00e9."));
    }

    void damagedFilesAreRefusedWithTheLineAndTheReason_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << 1 << QStringLiteral("the file is empty");
        QTest::newRow("another kind of file") << QByteArray("{\\rtf1\\ansi\n") << 1
                                              << QStringLiteral("not a Tallimer help file");
        QTest::newRow("a later version") << QByteArray("TALLIMER HELP 2\n== 1 A\nx\n") << 1
                                         << QStringLiteral("format version \"2\" is not one this viewer reads");
        QTest::newRow("no topic") << QByteArray("TALLIMER HELP 1\n# nothing\n") << 2
                                  << QStringLiteral("the file defines no topic");
        QTest::newRow("text before the first topic") << QByteArray("TALLIMER HELP 1\nHello\n== 1 A\nx\n") << 2
                                                     << QStringLiteral("text before the first topic");
        QTest::newRow("topic line without blank") << QByteArray("TALLIMER HELP 1\n==10 A\nx\n") << 2
                                                  << QStringLiteral("a topic line must read \"== NUMBER TITLE\"");
        QTest::newRow("topic line without number") << QByteArray("TALLIMER HELP 1\n==   \nx\n") << 2
                                                   << QStringLiteral("a topic line must read");
        QTest::newRow("a word for a number") << QByteArray("TALLIMER HELP 1\n== ten Overview\nx\n") << 2
                                             << QStringLiteral("\"ten\" is not a topic number");
        QTest::newRow("topic 0") << QByteArray("TALLIMER HELP 1\n== 0 Zero\nx\n") << 2
                                 << QStringLiteral("\"0\" is not a topic number");
        QTest::newRow("a signed number") << QByteArray("TALLIMER HELP 1\n== -5 Minus\nx\n") << 2
                                         << QStringLiteral("\"-5\" is not a topic number");
        QTest::newRow("beyond 32 bits") << QByteArray("TALLIMER HELP 1\n== 2147483648 Big\nx\n") << 2
                                        << QStringLiteral("\"2147483648\" is not a topic number");
        QTest::newRow("no title") << QByteArray("TALLIMER HELP 1\n== 310\nx\n") << 2
                                  << QStringLiteral("topic 310 has no title");
        QTest::newRow("the same number twice") << QByteArray("TALLIMER HELP 1\n== 330 A\nx\n\n== 330 B\ny\n") << 5
                                               << QStringLiteral("topic 330 is already defined on line 2");
        QTest::newRow("a topic without text") << QByteArray("TALLIMER HELP 1\n== 1 A\n# only a comment\n== 2 B\nx\n") << 2
                                              << QStringLiteral("topic 1 has no text");
        QTest::newRow("the last topic without text") << QByteArray("TALLIMER HELP 1\n== 1 A\nx\n== 2 B\n\n") << 4
                                                     << QStringLiteral("topic 2 has no text");
        QTest::newRow("a link to nowhere") << QByteArray("TALLIMER HELP 1\n== 1 A\nfirst\nsee [[395]]\n") << 4
                                           << QStringLiteral("the link to topic 395 leads nowhere");
        QTest::newRow("an open link") << QByteArray("TALLIMER HELP 1\n== 1 A\nsee [[1|here\n") << 3
                                      << QStringLiteral("is not closed with \"]]\" on the same line");
        QTest::newRow("a link without number") << QByteArray("TALLIMER HELP 1\n== 1 A\nsee [[here]]\n") << 3
                                               << QStringLiteral("\"[[here]]\" is not a link");
        QTest::newRow("a link with empty text") << QByteArray("TALLIMER HELP 1\n== 1 A\nsee [[1|]]\n") << 3
                                                << QStringLiteral("\"[[1|]]\" is not a link");
        QTest::newRow("an empty heading") << QByteArray("TALLIMER HELP 1\n== 1 A\nx\n===\n") << 4
                                          << QStringLiteral("a heading line \"===\" needs its text");
        QTest::newRow("an empty list item") << QByteArray("TALLIMER HELP 1\n== 1 A\n-\n") << 3
                                            << QStringLiteral("a list item \"- \" needs its text");
        QTest::newRow("not UTF-8") << QByteArray("TALLIMER HELP 1\n== 1 A\nok\nLatin-1 caf\xE9\n") << 4
                                   << QStringLiteral("not valid UTF-8");
        QTest::newRow("a NUL byte") << QByteArray("TALLIMER HELP 1\n== 1 A\nbro") + QByteArray(1, '\0') + QByteArray("ken\n") << 3
                                    << QStringLiteral("control character U+0000");
        QTest::newRow("binary garbage") << QByteArray("TALLIMER HELP 1\n\x01\x02\x03\n") << 2
                                        << QStringLiteral("control character U+0001");
        QTest::newRow("a cut-off UTF-8 sequence") << QByteArray("TALLIMER HELP 1\n== 1 A\n\xE2\x82") << 3
                                                  << QStringLiteral("not valid UTF-8");
    }

    void damagedFilesAreRefusedWithTheLineAndTheReason()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, reason);
        const HelpParser::Result result = Parse(text);
        QVERIFY(!result.document);
        QCOMPARE(result.error.line, line);
        QVERIFY2(result.error.message.contains(reason), qPrintable(result.error.message));
        QVERIFY(result.error.Text().startsWith(QStringLiteral("line %1: ").arg(line)));
    }

    void aHugeFileIsRefusedWhole()
    {
        QByteArray text("TALLIMER HELP 1\n== 1 A\n");
        text += QByteArray(HelpParser::kMaxFileSize, 'x');
        const HelpParser::Result result = Parse(text);
        QVERIFY(!result.document);
        QCOMPARE(result.error.line, 0);
        QVERIFY(result.error.Text().startsWith(QStringLiteral("the file is larger than 4 MiB")));
    }

    // Every way of cutting the shipped file short is either read or refused, never a crash.
    void truncatedCopiesOfTheShippedFileNeverCrash()
    {
        QFile file(QStringLiteral(TALLIMER_SOURCE_HELP_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        int refused = 0;
        for (qsizetype length = 0; length < whole.size(); length += 7) {
            const HelpParser::Result result = HelpParser::Parse(whole.left(length));
            if (!result.document) {
                ++refused;
                QVERIFY(result.error.line >= 0);
                QVERIFY(!result.error.message.isEmpty());
            }
        }
        QVERIFY(refused > 0);
    }
};

QTEST_APPLESS_MAIN(TestHelpDocument)
#include "tst_helpdocument.moc"
