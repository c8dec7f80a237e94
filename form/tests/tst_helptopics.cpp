// The shipped help file against the window: every topic that a control of the window asks
// for (F1 in it, or the Help button) is in the file with real text, and the overview that
// the Help button shows leads to each of the others; the result panels' menu has each of
// its commands in its own topic with the keys the menu shows. The topics come from the
// window's definition and the keys from the built menu, so that a renumbered topic or a
// changed key fails here.

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QSet>
#include <QTest>
#include <memory>

#include "HelpDocument.h"
#include "Setup.h"
#include "SettingsFixtures.h"
#include "SetupDefinition.h"
#include "platform/runtime/Regional.h"
#include "platform/widgets/HelpContext.h"
#include "platform/widgets/PopupMenu.h"
#include "ApplicationTestMain.h"

namespace {

HelpParser::Result ShippedHelp()
{
    QFile file(QStringLiteral(TALLIMER_SOURCE_HELP_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return HelpParser::Parse(file.readAll());
}

QString Plain(const HelpBlock& block)
{
    QString text;
    for (const HelpSpan& span : block.spans)
        text += span.text;
    return text;
}

int Words(const HelpTopic& topic)
{
    int words = 0;
    for (const HelpBlock& block : topic.blocks) {
        for (const HelpSpan& span : block.spans)
            words += int(span.text.split(u' ', Qt::SkipEmptyParts).size());
    }
    return words;
}

}  // namespace

class TestHelpTopics final : public QObject {
    Q_OBJECT

private slots:
    void everyTopicTheWindowAsksForIsInTheShippedFile()
    {
        const HelpParser::Result help = ShippedHelp();
        QVERIFY2(help.document, qPrintable(help.error.Text()));

        // The topics of the definition: one per entry field, the result panels', the Help button's.
        using namespace setup_definition;
        QSet<std::int32_t> asked{kHelpButton.HelpContext};
        for (const Field& field : kFields)
            asked.insert(field.HelpContext);
        for (const Panel& panel : kPanels)
            asked.insert(panel.HelpContext);
        // The window built from it gives no control a topic of another source.
        SetCurrentRegionalSettings(fixtures::UnitedStates());
        const auto form = std::make_unique<TSetup>();
        for (const QWidget* control : form->findChildren<QWidget*>()) {
            const std::int32_t topic = HelpContext(control);
            QVERIFY2(topic == 0 || asked.contains(topic), qPrintable(control->objectName()));
        }
        const std::int32_t overview = kHelpButton.HelpContext;

        const HelpTopic* overviewTopic = help.document->Find(overview);
        QVERIFY2(overviewTopic, qPrintable(QStringLiteral("no topic %1").arg(overview)));
        QSet<std::int32_t> linkedFromOverview;
        for (const HelpBlock& block : overviewTopic->blocks) {
            for (const HelpSpan& span : block.spans)
                linkedFromOverview.insert(span.link);
        }
        for (const std::int32_t number : asked) {
            const HelpTopic* topic = help.document->Find(number);
            QVERIFY2(topic, qPrintable(QStringLiteral("no topic %1").arg(number)));
            // Real text, not a stub: a few sentences at least.
            QVERIFY2(Words(*topic) >= 40,
                     qPrintable(QStringLiteral("topic %1 has %2 words").arg(number).arg(Words(*topic))));
            if (number != overview)
                QVERIFY2(linkedFromOverview.contains(number),
                         qPrintable(QStringLiteral("the overview has no link to %1").arg(number)));
        }
    }

    void theResultsMenusCommandsAreInItsTopicWithTheirKeys()
    {
        const HelpParser::Result help = ShippedHelp();
        QVERIFY2(help.document, qPrintable(help.error.Text()));
        SetCurrentRegionalSettings(fixtures::UnitedStates());
        const auto form = std::make_unique<TSetup>();
        const TPopupMenu* menu = form->ResultsMenu();
        QCOMPARE(menu, (*form).*setup_definition::kResultsMenu.Member);
        // The topic that F1 in the open menu shows.
        const HelpTopic* topic = help.document->Find(HelpContext(menu));
        QVERIFY2(topic, qPrintable(QStringLiteral("no topic %1").arg(HelpContext(menu))));
        QVERIFY(!menu->actions().isEmpty());
        for (const QAction* item : menu->actions()) {
            // The caption and the keys as the menu shows them: "Copy Results (Ctrl+Shift+C)".
            QString said = item->text().remove(u'&');
            if (!item->shortcut().isEmpty())
                said += QStringLiteral(" (%1)").arg(item->shortcut().toString(QKeySequence::NativeText));
            bool found = false;
            for (const HelpBlock& block : topic->blocks)
                found = found || Plain(block).contains(said);
            QVERIFY2(found, qPrintable(QStringLiteral("topic %1 does not say \"%2\"").arg(topic->number).arg(said)));
        }
    }
};

TALLIMER_APPLICATION_TEST_MAIN(TestHelpTopics)

#include "tst_helptopics.moc"
