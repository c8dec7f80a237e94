// Help topic numbers of the controls: each widget's own, and the one found up its parents.

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "WidgetTestEnvironment.h"
#include "platform/widgets/HelpContext.h"

class TestHelpContext final : public QObject {
    Q_OBJECT

private slots:
    void topicsAreFoundUpTheParentChain()
    {
        QWidget form;
        auto* field = new QWidget(&form);
        auto* button = new QPushButton(&form);
        auto* panel = new QWidget(&form);
        auto* panelLabel = new QLabel(panel);
        auto* inner = new QWidget(field);
        SetHelpContext(field, 310);
        SetHelpContext(panel, 400);
        auto* negative = new QWidget(&form);
        SetHelpContext(negative, -5);

        QCOMPARE(HelpContext(field), 310);
        QCOMPARE(HelpContext(inner), 0);
        QCOMPARE(FindHelpContext(field), 310);
        QCOMPARE(FindHelpContext(inner), 310);       // its own is 0: the parent's
        QCOMPARE(FindHelpContext(panelLabel), 400);  // a label on a panel: the panel's
        QCOMPARE(FindHelpContext(button), 0);        // neither it nor the form has one
        QCOMPARE(FindHelpContext(&form), 0);
        QCOMPARE(FindHelpContext(negative), -5);  // any non-zero number is a topic
        QCOMPARE(FindHelpContext(nullptr), 0);

        SetHelpContext(field, 0);
        QCOMPARE(FindHelpContext(inner), 0);
        SetHelpContext(&form, 77);
        QCOMPARE(FindHelpContext(inner), 77);  // up to the form itself
    }

    void theChainEndsAtTheWindow()
    {
        QWidget form;
        SetHelpContext(&form, 77);
        auto* dialog = new QWidget(&form, Qt::Window);
        auto* control = new QWidget(dialog);
        QCOMPARE(FindHelpContext(control), 0);
        QCOMPARE(FindHelpContext(dialog), 0);
    }
};

TALLIMER_WIDGET_TEST_MAIN(TestHelpContext)
#include "tst_helpcontext.moc"
