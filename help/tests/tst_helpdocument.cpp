// The help file parser: the shipped help file, the markup, and damaged files refused with
// the line and what is wrong.

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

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

constexpr QChar kZeroWidthSpace = u'\u200B';

// The longest stretch of the rendered text, markup left out, without a blank or a
// zero-width space.
qsizetype LongestUnbroken(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    qsizetype longest = 0;
    for (const QString& piece : html.split(QRegularExpression(QStringLiteral("[ \\n\u200B]"))))
        longest = std::max(longest, piece.size());
    return longest;
}

// The file that the viewer must still read and show at once: one word of a million letters.
QByteArray HugeWordFile()
{
    return QByteArray("TALLIMER HELP 1\n== 10 Huge\n") + QByteArray(1000000, 'x') + '\n';
}

// The file that it must refuse at once, without quoting all of it: a 170 kB line of "[[".
QByteArray HugeBadLinkFile()
{
    QByteArray line;
    for (int i = 0; i < 85000; ++i)
        line += "[[";
    return QByteArray("TALLIMER HELP 1\n== 10 Huge\n") + line + "]]\n";
}

}  // namespace

class TestHelpDocument final : public QObject {
    Q_OBJECT

private slots:
    // Which topics the window asks for, and that they hold real text, the form's tests check
    // (form/tests/tst_helptopics.cpp); here, that the file reads and shows as written.
    void theShippedHelpFileReadsAndRenders()
    {
        QFile file(QStringLiteral(TALLIMER_SOURCE_HELP_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const HelpParser::Result result = HelpParser::Parse(file.readAll());
        QVERIFY2(result.document, qPrintable(result.error.Text()));
        QVERIFY(!result.document->Topics().isEmpty());
        for (const HelpTopic& topic : result.document->Topics()) {
            const QString html = RenderTopicHtml(topic);
            QVERIFY2(html.contains(topic.title.toHtmlEscaped()), qPrintable(QString::number(topic.number)));
            // Ordinary text is rendered as written, without a break put in.
            QVERIFY2(!html.contains(kZeroWidthSpace), qPrintable(QString::number(topic.number)));
        }
    }

    void paragraphsListsHeadingsAndLinks()
    {
        const HelpParser::Result result = Parse("TALLIMER HELP 1\n"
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
        QCOMPARE(Plain(blocks[0]),
                 QStringLiteral("First line and its continuation. still the same paragraph, see The other topic."));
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
        QVERIFY(html.contains(QStringLiteral(
            "<ul>\n<li>one item with <a href=\"topic:20\">a link</a> that goes on</li>\n<li>two</li>\n</ul>")));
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
        QTest::newRow("another kind of file")
            << QByteArray("{\\rtf1\\ansi\n") << 1 << QStringLiteral("not a Tallimer help file");
        QTest::newRow("a later version") << QByteArray("TALLIMER HELP 2\n== 1 A\nx\n") << 1
                                         << QStringLiteral("format version \"2\" is not one this viewer reads");
        QTest::newRow("no topic") << QByteArray("TALLIMER HELP 1\n# nothing\n") << 2
                                  << QStringLiteral("the file defines no topic");
        QTest::newRow("text before the first topic")
            << QByteArray("TALLIMER HELP 1\nHello\n== 1 A\nx\n") << 2 << QStringLiteral("text before the first topic");
        QTest::newRow("topic line without blank") << QByteArray("TALLIMER HELP 1\n==10 A\nx\n") << 2
                                                  << QStringLiteral("a topic line must read \"== NUMBER TITLE\"");
        QTest::newRow("topic line without number")
            << QByteArray("TALLIMER HELP 1\n==   \nx\n") << 2 << QStringLiteral("a topic line must read");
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
        QTest::newRow("a topic without text") << QByteArray("TALLIMER HELP 1\n== 1 A\n# only a comment\n== 2 B\nx\n")
                                              << 2 << QStringLiteral("topic 1 has no text");
        QTest::newRow("the last topic without text")
            << QByteArray("TALLIMER HELP 1\n== 1 A\nx\n== 2 B\n\n") << 4 << QStringLiteral("topic 2 has no text");
        QTest::newRow("a link to nowhere") << QByteArray("TALLIMER HELP 1\n== 1 A\nfirst\nsee [[395]]\n") << 4
                                           << QStringLiteral("the link to topic 395 leads nowhere");
        QTest::newRow("an open link") << QByteArray("TALLIMER HELP 1\n== 1 A\nsee [[1|here\n") << 3
                                      << QStringLiteral("is not closed with \"]]\" on the same line");
        QTest::newRow("a link without number") << QByteArray("TALLIMER HELP 1\n== 1 A\nsee [[here]]\n") << 3
                                               << QStringLiteral("\"[[here]]\" is not a link");
        QTest::newRow("a link with empty text")
            << QByteArray("TALLIMER HELP 1\n== 1 A\nsee [[1|]]\n") << 3 << QStringLiteral("\"[[1|]]\" is not a link");
        QTest::newRow("an empty heading") << QByteArray("TALLIMER HELP 1\n== 1 A\nx\n===\n") << 4
                                          << QStringLiteral("a heading line \"===\" needs its text");
        QTest::newRow("an empty list item")
            << QByteArray("TALLIMER HELP 1\n== 1 A\n-\n") << 3 << QStringLiteral("a list item \"- \" needs its text");
        QTest::newRow("not UTF-8") << QByteArray("TALLIMER HELP 1\n== 1 A\nok\nLatin-1 caf\xE9\n") << 4
                                   << QStringLiteral("not valid UTF-8");
        QTest::newRow("a NUL byte") << QByteArray("TALLIMER HELP 1\n== 1 A\nbro") + QByteArray(1, '\0')
                                           + QByteArray("ken\n")
                                    << 3 << QStringLiteral("control character U+0000");
        QTest::newRow("binary garbage") << QByteArray("TALLIMER HELP 1\n\x01\x02\x03\n") << 2
                                        << QStringLiteral("control character U+0001");
        QTest::newRow("a cut-off UTF-8 sequence")
            << QByteArray("TALLIMER HELP 1\n== 1 A\n\xE2\x82") << 3 << QStringLiteral("not valid UTF-8");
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

    void aHugeWordIsReadWhole()
    {
        const HelpParser::Result result = Parse(HugeWordFile());
        QVERIFY2(result.document, qPrintable(result.error.Text()));
        const HelpTopic* topic = result.document->Find(10);
        QVERIFY(topic);
        QCOMPARE(topic->blocks.size(), 1);
        QCOMPARE(Plain(topic->blocks.first()), QString(1000000, u'x'));
    }

    // A message quotes a bounded excerpt of what is wrong, never a whole huge line.
    void hugePiecesAreQuotedInShort_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QString excerpt = QString(kMaxQuoted, u'[') + u'\u2026';
        QTest::newRow("a 170 kB line of [[")
            << HugeBadLinkFile() << 3
            << QStringLiteral("\"[[%1]]\" is not a link; write [[NUMBER]] or [[NUMBER|text]]").arg(excerpt);
        QTest::newRow("a huge topic number")
            << QByteArray("TALLIMER HELP 1\n== ") + QByteArray(200000, '7') + " A\nx\n"
            << 2
            << QStringLiteral("\"%1\u2026\" is not a topic number (a whole number from 1 to 2147483647)")
                   .arg(QString(kMaxQuoted, u'7'));
        QTest::newRow("a huge version")
            << QByteArray("TALLIMER HELP ") + QByteArray(200000, '9') + "\n== 1 A\nx\n"
            << 1
            << QStringLiteral("format version \"%1\u2026\" is not one this viewer reads (it reads version 1)")
                   .arg(QString(kMaxQuoted, u'9'));
        QTest::newRow("a short piece is quoted whole")
            << QByteArray("TALLIMER HELP 1\n== 1 A\nsee [[") + QByteArray(kMaxQuoted - 2, 'a') + "]]\n"
            << 3
            << QStringLiteral("\"[[%1]]\" is not a link; write [[NUMBER]] or [[NUMBER|text]]")
                   .arg(QString(kMaxQuoted - 2, u'a'));
    }

    void hugePiecesAreQuotedInShort()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        const HelpParser::Result result = Parse(text);
        QVERIFY(!result.document);
        QCOMPARE(result.error.line, line);
        QCOMPARE(result.error.message, message);
    }

    void anExcerptNeverSplitsACharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("excerpt");
        const QString a59 = QString(kMaxQuoted - 1, u'a');
        QTest::newRow("a surrogate pair across the limit") << a59 + QStringLiteral("\U0001F600tail") << a59 + u'\u2026';
        QTest::newRow("an accent just after the limit") << a59 + QStringLiteral("e\u0301tail") << a59 + u'\u2026';
        QTest::newRow("exactly the limit") << QString(kMaxQuoted, u'b') << QString(kMaxQuoted, u'b');
        QTest::newRow("one letter with many accents")
            << u'x' + QString(1000, u'\u0301') << u'x' + QString(kMaxQuoted - 1, u'\u0301') + u'\u2026';
    }

    void anExcerptNeverSplitsACharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, excerpt);
        QCOMPARE(QuotedExcerpt(text), excerpt);
    }

    // The pane gets a break opportunity (a zero-width space) in every long run of text that
    // has none, wherever the run lies; all else is rendered as written.
    void longRunsWithoutABreakGetOne_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");  // the rendered text without the spaces put in
        QTest::addColumn<bool>("broken");
        QByteArray links, hangul, korean, nbsp, spaced, title;
        QString linksShown, hangulShown, koreanShown, nbspShown, spacedShown;
        for (int i = 0; i < 2000; ++i) {
            links += "x[[1|y]]";
            linksShown += QStringLiteral("x<a href=\"topic:1\">y</a>");
            hangul += "\xEA\xB0\x80";  // U+AC00
            hangulShown += u'\uAC00';
            korean += "\xEA\xB0\x80\xEA\xB0\x80 ";
            koreanShown += QStringLiteral("\uAC00\uAC00 ");
            nbsp += "x\xC2\xA0";
            nbspShown += QStringLiteral("x\u00A0");
            spaced += "word ";
            spacedShown += QStringLiteral("word ");
        }
        QTest::newRow("a huge word") << QByteArray(1000000, 'x') << QString(1000000, u'x') << true;
        QTest::newRow("a run across many links") << links << linksShown << true;
        QTest::newRow("Hangul without blanks") << hangul << hangulShown << true;
        QTest::newRow("no-break spaces") << nbsp + 'x' << nbspShown + u'x' << true;
        QTest::newRow("Korean words") << korean.trimmed() << koreanShown.trimmed() << false;
        QTest::newRow("many short words") << spaced.trimmed() << spacedShown.trimmed() << false;
        QTest::newRow("a long word with marks, escaped")
            << QByteArray("<&>") + QByteArray(300, 'e') + "\xCC\x81" + QByteArray(300, 'e')
            << QStringLiteral("&lt;&amp;&gt;") + QString(300, u'e') + u'\u0301' + QString(300, u'e') << true;
    }

    void longRunsWithoutABreakGetOne()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QFETCH(bool, broken);
        const HelpParser::Result result = Parse("TALLIMER HELP 1\n== 1 T\n" + text + '\n');
        QVERIFY2(result.document, qPrintable(result.error.Text()));
        QString html = RenderTopicHtml(result.document->Topics().first());
        QCOMPARE(html.contains(kZeroWidthSpace), broken);
        QVERIFY(LongestUnbroken(html) < 1000);  // a blank or a space put in at least every so often
        // A space is never put between a letter and its accent.
        QVERIFY(!html.contains(QStringLiteral("\u200B\u0301")));
        html.remove(kZeroWidthSpace);
        QCOMPARE(html, QStringLiteral("<h2>T</h2>\n<p>%1</p>\n").arg(shown));
    }

    void hugeTitlesAndProblemsGetBreaksToo()
    {
        const HelpParser::Result result = Parse("TALLIMER HELP 1\n== 1 " + QByteArray(100000, 't') + "\nx\n");
        QVERIFY2(result.document, qPrintable(result.error.Text()));
        QVERIFY(LongestUnbroken(RenderTopicHtml(result.document->Topics().first())) < 1000);
        const QString problem = RenderProblemHtml(QStringLiteral("first\n") + QString(100000, u'p'));
        QVERIFY(LongestUnbroken(problem) < 1000);
        QCOMPARE(
            QString(problem).remove(kZeroWidthSpace),
            QStringLiteral("<h2>Help is not available</h2>\n<p>first</p>\n<p>%1</p>\n").arg(QString(100000, u'p')));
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
