// The shipped help file against the details window: the window's topic and one topic for
// each of its pages are in the file with real text, the window's topic leads to every page
// topic and each leads back, and each topic number the window asks for is a topic whose
// title says what it is for. The numbers are the window's own (details/text/HelpTopics.h),
// so that a renumbered or a swapped topic fails here.

#include <QFile>
#include <QSet>
#include <QTest>
#include <cstdint>
#include <vector>

#include "HelpDocument.h"
#include "details/text/HelpTopics.h"

namespace {

using details::kPageHelpTopics;
constexpr std::int32_t kWindowTopic = details::kWindowHelpTopic.Number;

HelpParser::Result ShippedHelp()
{
    QFile file(QStringLiteral(TALLIMER_SOURCE_HELP_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return HelpParser::Parse(file.readAll());
}

QSet<std::int32_t> Links(const HelpTopic& topic)
{
    QSet<std::int32_t> links;
    for (const HelpBlock& block : topic.blocks)
        for (const HelpSpan& span : block.spans)
            if (span.link != 0)
                links.insert(span.link);
    return links;
}

int Words(const HelpTopic& topic)
{
    int words = 0;
    for (const HelpBlock& block : topic.blocks)
        for (const HelpSpan& span : block.spans)
            words += int(span.text.split(u' ', Qt::SkipEmptyParts).size());
    return words;
}

}  // namespace

class TestDetailsTopics final : public QObject {
    Q_OBJECT

private slots:
    void theWindowsTopicLeadsToAPageTopicEachAndBack()
    {
        const HelpParser::Result help = ShippedHelp();
        QVERIFY2(help.document, qPrintable(help.error.Text()));
        const HelpTopic* window = help.document->Find(kWindowTopic);
        QVERIFY2(window, "no topic for the details window");
        const QSet<std::int32_t> fromWindow = Links(*window);
        for (const details::NamedHelpTopic& topic : kPageHelpTopics) {
            const std::int32_t number = topic.Number;
            const HelpTopic* page = help.document->Find(number);
            QVERIFY2(page, qPrintable(QStringLiteral("no topic %1").arg(number)));
            // Real text, not a stub: a few sentences at least.
            QVERIFY2(Words(*page) >= 40,
                     qPrintable(QStringLiteral("topic %1 has %2 words").arg(number).arg(Words(*page))));
            QVERIFY2(fromWindow.contains(number),
                     qPrintable(QStringLiteral("topic %1 has no link to %2").arg(kWindowTopic).arg(number)));
            QVERIFY2(Links(*page).contains(kWindowTopic),
                     qPrintable(QStringLiteral("topic %1 has no link to %2").arg(number).arg(kWindowTopic)));
        }
    }

    void theTopicsTheWindowAsksForAreItsTopics()
    {
        const HelpParser::Result help = ShippedHelp();
        QVERIFY2(help.document, qPrintable(help.error.Text()));
        std::vector<details::NamedHelpTopic> ours{details::kWindowHelpTopic};
        ours.insert(ours.end(), kPageHelpTopics.begin(), kPageHelpTopics.end());
        QSet<std::int32_t> numbers;
        for (const details::NamedHelpTopic& named : ours) {
            const QString name = QStringLiteral("topic %1").arg(named.Number);
            QVERIFY2(!numbers.contains(named.Number), qPrintable(name + QStringLiteral(" is asked for twice")));
            numbers.insert(named.Number);
            const HelpTopic* topic = help.document->Find(named.Number);
            QVERIFY2(topic, qPrintable(name + QStringLiteral(": no such topic")));
            // The title names what the window asks for it for.
            const QString title = topic->title.toLower();
            for (const QString& word : QString::fromLatin1(named.TitleWords).split(u' ', Qt::SkipEmptyParts))
                QVERIFY2(title.contains(word),
                         qPrintable(
                             name + QStringLiteral(": the title \"%1\" does not say \"%2\"").arg(topic->title, word)));
        }
    }
};

QTEST_APPLESS_MAIN(TestDetailsTopics)
#include "tst_detailstopics.moc"
