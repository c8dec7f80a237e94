// The shipped help file against the details window: the window's topic and one topic for
// each of its pages are in the file with real text, the window's topic leads to every page
// topic and each leads back, and the topic numbers the window's code asks for are those
// topics, each under a title that names what its constant names. The constants are read
// from the window's sources, so that a renumbered or a swapped topic fails here.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cstdint>

#include "HelpDocument.h"

namespace {

// The window's topic and its pages' topics.
constexpr std::int32_t kWindowTopic = 410;
constexpr std::int32_t kPageTopics[] = {411, 412, 413};
// The topics of the withdrawal rules and of converting, which F1 shows on their controls.
constexpr std::int32_t kControlTopics[] = {414, 415};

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

// Every help topic constant of the window's sources, by name: "kSummaryHelpTopic = 411"
// gives {"Summary", 411}.
QMap<QString, std::int32_t> WindowTopicConstants(QString& problem)
{
    static const QRegularExpression constant(QStringLiteral(R"(\bk(\w*?)(?:Help)?Topic\s*(?:=|\{)\s*(\d+))"));
    QMap<QString, std::int32_t> found;
    // The whole room, its include folder too, wherever the constants are declared.
    const QString folder = QStringLiteral(TALLIMER_DETAILS_WINDOW_SOURCES);
    QStringList sources;
    QDirIterator it(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        sources << it.next();
    for (const QString& name : sources) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            problem = QStringLiteral("cannot read ") + file.fileName();
            return {};
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : constant.globalMatch(text)) {
            const QString stem = match.captured(1);
            const std::int32_t number = match.captured(2).toInt();
            if (found.contains(stem) && found.value(stem) != number) {
                problem = QStringLiteral("k%1HelpTopic has two values").arg(stem);
                return {};
            }
            found.insert(stem, number);
        }
    }
    if (sources.isEmpty())
        problem = QStringLiteral("no sources in ") + folder;
    return found;
}

// The words of a constant's name that its topic's title must hold, singular and in lower
// case: "AcrossRates" gives "across" and "rate", "YearByYear" "year", "by" and "year".
QStringList NameWords(const QString& stem)
{
    static const QRegularExpression word(QStringLiteral("[A-Z][a-z0-9]*|[a-z0-9]+"));
    static const QStringList ignored{QStringLiteral("page"), QStringLiteral("window")};
    QStringList words;
    for (const QRegularExpressionMatch& match : word.globalMatch(stem)) {
        QString w = match.captured(0).toLower();
        if (w.size() > 3 && w.endsWith(u's') && !w.endsWith(QStringLiteral("ss")))
            w.chop(1);
        if (!ignored.contains(w))
            words << w;
    }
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
        for (const std::int32_t number : kPageTopics) {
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

    void theWindowsTopicLeadsToTheControlsTopicsAndBack()
    {
        const HelpParser::Result help = ShippedHelp();
        QVERIFY2(help.document, qPrintable(help.error.Text()));
        const QSet<std::int32_t> fromWindow = Links(*help.document->Find(kWindowTopic));
        for (const std::int32_t number : kControlTopics) {
            const HelpTopic* topic = help.document->Find(number);
            QVERIFY2(topic, qPrintable(QStringLiteral("no topic %1").arg(number)));
            QVERIFY2(Words(*topic) >= 40, qPrintable(QStringLiteral("topic %1 is a stub").arg(number)));
            QVERIFY2(fromWindow.contains(number),
                     qPrintable(QStringLiteral("topic %1 has no link to %2").arg(kWindowTopic).arg(number)));
            QVERIFY2(Links(*topic).contains(kWindowTopic),
                     qPrintable(QStringLiteral("topic %1 has no link to %2").arg(number).arg(kWindowTopic)));
        }
    }

    void theTopicsTheWindowAsksForAreItsTopics()
    {
        const HelpParser::Result help = ShippedHelp();
        QVERIFY2(help.document, qPrintable(help.error.Text()));
        QString problem;
        const QMap<QString, std::int32_t> constants = WindowTopicConstants(problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The window's own topic, on F1 wherever no page topic applies.
        QVERIFY2(constants.contains(QStringLiteral("Details")), "no kDetailsHelpTopic in the window's sources");
        QCOMPARE(constants.value(QStringLiteral("Details")), kWindowTopic);

        QSet<std::int32_t> ours{kWindowTopic};
        for (const std::int32_t number : kPageTopics)
            ours.insert(number);
        for (const std::int32_t number : kControlTopics)
            ours.insert(number);
        for (auto it = constants.cbegin(); it != constants.cend(); ++it) {
            const QString name = QStringLiteral("k%1HelpTopic = %2").arg(it.key()).arg(it.value());
            QVERIFY2(ours.contains(it.value()),
                     qPrintable(name + QStringLiteral(": not a topic of the details window")));
            const HelpTopic* topic = help.document->Find(it.value());
            QVERIFY2(topic, qPrintable(name + QStringLiteral(": no such topic")));
            // A page's constant names its page, and the topic's title names it too.
            const QString title = topic->title.toLower();
            for (const QString& word : NameWords(it.key()))
                QVERIFY2(title.contains(word),
                         qPrintable(
                             name + QStringLiteral(": the title \"%1\" does not say \"%2\"").arg(topic->title, word)));
        }
    }
};

QTEST_APPLESS_MAIN(TestDetailsTopics)
#include "tst_detailstopics.moc"
