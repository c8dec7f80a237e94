// The result panels' pop-up menu and its two commands: where a right click opens it, when
// its commands are available, their shortcuts from anywhere in the window, and the table
// that Copy Results puts on the clipboard.

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "details/loader/DetailsLoader.h"
#include "ModuleFaults.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Guard.h"
#include "platform/runtime/Regional.h"
#include "Setup.h"
#include "SettingsFixtures.h"
#include "ApplicationTestMain.h"

namespace {

constexpr auto kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// What Copy Results gives with the default inputs, from the result rows the window shows.
QString defaultResultsTable(std::initializer_list<const char*> ordinary, std::initializer_list<const char*> roth)
{
    const char* rows[] = {"Starting Value",
                          "Earnings Till Retirement",
                          "Total",
                          "Tax Liability",
                          "Cash Value",
                          "Tax Savings on Contribution",
                          "Earnings on Tax Savings",
                          "Comparable Value"};
    QString table = QStringLiteral("\tOrdinary IRA\tRoth IRA\n");
    const char* const* o = ordinary.begin();
    const char* const* r = roth.begin();
    for (const char* row : rows)
        table += QString::fromUtf8(row) + u'\t' + QString::fromUtf8(*o++) + u'\t' + QString::fromUtf8(*r++) + u'\n';
    return table;
}

QWidget* detailsWindowShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("DetailsWindow") && widget->isVisible())
            return widget;
    return nullptr;
}

// A figure of the open details window, by its label's name; empty when it is not open.
QString detailsText(const char* label)
{
    QWidget* window = detailsWindowShown();
    auto* shown = window ? window->findChild<QLabel*>(QLatin1String(label)) : nullptr;
    // As read: without the marks that isolate each figure for right-to-left text.
    return shown ? shown->text().remove(QChar(0x2068)).remove(QChar(0x2069)) : QString();
}

const QString kSentinel = QStringLiteral("left on the clipboard by someone else");

// Calls back when an event of the type reaches the object it watches, before the object
// handles it.
class EventSeen final : public QObject {
public:
    EventSeen(QEvent::Type type, std::function<void()> seen) : m_type(type), m_seen(std::move(seen)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

}  // namespace

class TestResultsMenu final : public QObject {
    Q_OBJECT

    std::unique_ptr<TSetup> m_form;
    QStringList m_boxes;
    // Files in the module's place that the loader refuses, readable by everyone but for the
    // folder that may not be entered (ModuleFaults.h).
    QTemporaryDir m_faultsFolder;
    std::vector<fixtures::ModuleFault> m_faults;

    void showForm(const RegionalSettings& settings = fixtures::UnitedStates())
    {
        SetCurrentRegionalSettings(settings);
        m_form = std::make_unique<TSetup>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTRY_VERIFY(m_form->MaskEdit1->hasFocus());
    }

    void compute()
    {
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'|')));
    }

    QWidget* control(const QString& name)
    {
        auto* w = m_form->findChild<QWidget*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    QMenu* openMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // A right click in the middle of the control, given to the window as the mouse gives
    // it, so that Qt finds the control under the pointer and makes the context menu event.
    void rightClickAt(QWidget* w)
    {
        QWindow* window = m_form->windowHandle();
        const QPoint inWindow = window->mapFromGlobal(w->mapToGlobal(w->rect().center()));
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, inWindow);
    }

    QMenu* rightClick(QWidget* w)
    {
        rightClickAt(w);
        if (!QTest::qWaitFor([this] { return openMenu() != nullptr; }, 2000))
            return nullptr;
        return openMenu();
    }

    void closeMenu()
    {
        if (QMenu* menu = openMenu()) {
            menu->close();
            QTRY_VERIFY(!openMenu());
        }
    }

    QStringList entries(const QMenu* menu) const
    {
        QStringList result;
        for (const QAction* action : menu->actions())
            result << action->text() + u'|' + action->shortcut().toString(QKeySequence::PortableText) + u'|'
                          + (action->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("greyed"));
        return result;
    }

private slots:
    void init()
    {
        m_boxes.clear();
        SetErrorBoxCaption(QStringLiteral("Tallimer"));
        SetErrorBoxPresenter(
            [this](const QString& caption, const QString& body) { m_boxes << caption + QStringLiteral(" | ") + body; });
        QGuiApplication::clipboard()->setText(kSentinel);
    }

    void initTestCase()
    {
        // The module of this build, as the program finds it beside itself.
        details::SetDetailsModuleFile(QStringLiteral(TALLIMER_TEST_DETAILS_MODULE));
        QVERIFY(m_faultsFolder.isValid());
        QVERIFY(QFile::setPermissions(m_faultsFolder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                                 | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                                 | QFileDevice::ExeOther));
    }

    void cleanupTestCase()
    {
        // The folder that may not be entered, given back to be removed.
        QFile::setPermissions(m_faultsFolder.path() + QStringLiteral("/closed"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void cleanup()
    {
        closeMenu();
        if (QWidget* window = detailsWindowShown())
            window->close();
        m_form.reset();
        SetErrorBoxPresenter(nullptr);
        SetCurrentRegionalSettings(fixtures::UnitedStates());
    }

    // A module file that cannot be used (cut short, a pipe, a link to nothing or in a loop,
    // in a folder the user may not enter): the box names the module and why, and the
    // calculator goes on with its inputs and results as they were. First of the tests that
    // ask for the details: the module, once loaded, stays loaded and is not looked for again.
    void aModuleThatCannotBeLoadedLeavesTheCalculatorAsItWas_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("asUser");
        m_faults = fixtures::MakeModuleFaults(m_faultsFolder.path(), QStringLiteral(TALLIMER_TEST_DETAILS_MODULE));
        for (const fixtures::ModuleFault& fault : m_faults)
            QTest::newRow(fault.Name) << fault.Path << fault.Said << fault.AsUser;
    }

    void aModuleThatCannotBeLoadedLeavesTheCalculatorAsItWas()
    {
        QFETCH(QString, file);
        QFETCH(QString, said);
        QFETCH(bool, asUser);
        showForm();
        m_form->MaskEdit13->SetText(U"       3000.00");
        compute();
        const auto fieldTexts = [this] {
            QStringList texts;
            for (const TMaskEdit* field : m_form->findChildren<TMaskEdit*>())
                texts << field->objectName() + u'=' + QString::fromStdU32String(field->Text());
            texts.sort();
            return texts;
        };
        const auto results = [this] {
            QStringList captions;
            for (const TLabel* label : m_form->ResultLabels())
                captions << label->Caption();
            return captions;
        };
        const QStringList inputs = fieldTexts();
        const QStringList shown = results();
        QCOMPARE(inputs.size(), 13);
        QVERIFY2(m_form->Label22->Caption().contains(QStringLiteral("$3,000.00")), qPrintable(shown.join(u'|')));

        details::SetDetailsModuleFile(file);
        fixtures::AsUser(asUser, [this] { QTest::keyClick(m_form->MaskEdit1, Qt::Key_D, kCtrlShift); });
        details::SetDetailsModuleFile(QStringLiteral(TALLIMER_TEST_DETAILS_MODULE));
        QCOMPARE(m_boxes,
                 QStringList{QStringLiteral("Tallimer | The comparison details cannot be shown: ") + said + u'.'});
        m_boxes.clear();
        QVERIFY(!detailsWindowShown());
        QVERIFY(m_form->isVisible());
        QCOMPARE(fieldTexts(), inputs);
        QCOMPARE(results(), shown);
        // And it goes on: the next Compute and Copy Results work on the same inputs.
        compute();
        QCOMPARE(results(), shown);
        QTest::keyClick(m_form->MaskEdit1, Qt::Key_C, kCtrlShift);
        QVERIFY(
            QGuiApplication::clipboard()->text().contains(QStringLiteral("Starting Value\t$3,000.00\t$3,000.00\n")));
    }

    void aRightClickOnEitherPanelOrAValueInItOpensTheMenu_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* name : {"Panel1", "Panel2", "Label22", "Label29", "Label30", "Label37"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void aRightClickOnEitherPanelOrAValueInItOpensTheMenu()
    {
        QFETCH(QString, control);
        showForm();
        // Built when it is first opened, and then the one menu of both panels.
        QCOMPARE(m_form->findChildren<QMenu*>(), QList<QMenu*>());
        QWidget* w = this->control(control);
        QMenu* menu = rightClick(w);
        QVERIFY(menu);
        QCOMPARE(menu, static_cast<QMenu*>(m_form->PopupMenu1));
        QCOMPARE(entries(menu), QStringList({QStringLiteral("&Copy Results|Ctrl+Shift+C|greyed"),
                                             QStringLiteral("Comparison &Details…|Ctrl+Shift+D|greyed")}));
        closeMenu();
        QCOMPARE(rightClick(m_form->Panel1 == w->parentWidget() ? m_form->Panel2 : m_form->Panel1), menu);
        closeMenu();
        QCOMPARE(m_form->findChildren<QMenu*>(), QList<QMenu*>({menu}));
        // The panels never take the focus: it is back where it was.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->MaskEdit1));
        QVERIFY(m_boxes.isEmpty());
    }

    void noOtherControlOpensIt_data()
    {
        QTest::addColumn<QString>("control");
        // A row caption and a heading lie beside the panels, not in them.
        for (const char* name : {"Label8", "Label38", "Button1", "Image1"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void noOtherControlOpensIt()
    {
        QFETCH(QString, control);
        showForm();
        QWidget* w = this->control(control);
        // The click reaches the control as a context menu event, which it has handled by
        // the time the filter has seen it and the event has returned.
        bool reached = false;
        EventSeen seen(QEvent::ContextMenu, [&reached] { reached = true; });
        w->installEventFilter(&seen);
        rightClickAt(w);
        QTRY_VERIFY(reached);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(openMenu(), nullptr);
    }

    void theCommandsBecomeAvailableWithTheFirstComputeAndStaySo()
    {
        showForm();
        compute();
        QMenu* menu = rightClick(m_form->Label25);
        QVERIFY(menu);
        QCOMPARE(entries(menu), QStringList({QStringLiteral("&Copy Results|Ctrl+Shift+C|enabled"),
                                             QStringLiteral("Comparison &Details…|Ctrl+Shift+D|enabled")}));
        closeMenu();

        // A Compute that fails leaves the panels, and with them the figures to copy.
        m_form->MaskEdit4->SetText(U"5-.  ");
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_form->CopyResults->isEnabled());
        QVERIFY(m_form->ComparisonDetails->isEnabled());
        m_form->CopyResults->trigger();
        QVERIFY(QGuiApplication::clipboard()->text().contains(
            QStringLiteral("Comparable Value\t$140,813.98\t$171,699.75\n")));
    }

    void chosenFromTheMenuCopyResultsCopies()
    {
        showForm();
        compute();
        QMenu* menu = rightClick(m_form->Panel2);
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_C);  // the menu's own letter
        QTRY_VERIFY(!openMenu());
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("\tOrdinary IRA\tRoth IRA\n")));
    }

    void copyResultsPutsTheTableAsShown_data()
    {
        QTest::addColumn<bool>("deutschmark");
        QTest::addColumn<QString>("table");
        QTest::newRow("United States") << false
                                       << defaultResultsTable({"$2,000.00", "$169,699.75", "$171,699.75", "$53,020.88",
                                                               "$118,678.87", "$771.20", "$21,363.91", "$140,813.98"},
                                                              {"$2,000.00", "$169,699.75", "$171,699.75", "$0.00",
                                                               "$171,699.75", "$0.00", "$0.00", "$171,699.75"});
        QTest::newRow("Deutschmark") << true
                                     << defaultResultsTable({"2.000,00 DM", "169.699,75 DM", "171.699,75 DM",
                                                             "53.020,88 DM", "118.678,87 DM", "771,20 DM",
                                                             "21.363,91 DM", "140.813,98 DM"},
                                                            {"2.000,00 DM", "169.699,75 DM", "171.699,75 DM", "0,00 DM",
                                                             "171.699,75 DM", "0,00 DM", "0,00 DM", "171.699,75 DM"});
    }

    void copyResultsPutsTheTableAsShown()
    {
        QFETCH(bool, deutschmark);
        QFETCH(QString, table);
        showForm(deutschmark ? fixtures::Deutschmark() : fixtures::UnitedStates());
        compute();
        QTest::keyClick(m_form->MaskEdit1, Qt::Key_C, kCtrlShift);
        QCOMPARE(QGuiApplication::clipboard()->text(), table);
    }

    void theShortcutsWorkFromAFieldAndFromAButton_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* name : {"MaskEdit1", "MaskEdit9", "MaskEdit13", "Button1", "BitBtn1"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void theShortcutsWorkFromAFieldAndFromAButton()
    {
        QFETCH(QString, control);
        showForm();
        QWidget* w = this->control(control);
        w->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->hasFocus());
        auto* field = qobject_cast<TMaskEdit*>(w);
        const std::u32string textBefore = field ? field->Text() : std::u32string();

        // Before the first Compute there is nothing to copy.
        QTest::keyClick(w, Qt::Key_C, kCtrlShift);
        QCOMPARE(QGuiApplication::clipboard()->text(), kSentinel);

        compute();
        w->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->hasFocus());
        int detailsAsked = 0;
        connect(m_form->ComparisonDetails, &QAction::triggered, this, [&] { ++detailsAsked; });
        QTest::keyClick(w, Qt::Key_C, kCtrlShift);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("\tOrdinary IRA\tRoth IRA\n")));
        QTest::keyClick(w, Qt::Key_D, kCtrlShift);
        QCOMPARE(detailsAsked, 1);
        // Taken by the window, not by the control: nothing typed, nothing moved.
        QVERIFY(w->hasFocus());
        if (field) {
            QCOMPARE(field->Text(), textBefore);
            QCOMPARE(field->BeepCount(), 0);
        }
        QVERIFY(m_boxes.isEmpty());
    }

    void theShortcutsWorkWhileTheMenuIsOpen()
    {
        showForm();
        compute();
        QMenu* menu = rightClick(m_form->Panel1);
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_C, kCtrlShift);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("\tOrdinary IRA\tRoth IRA\n")));
        // The command is done, so the menu has served its purpose.
        QTRY_VERIFY(!openMenu());
    }

    void theDetailsWindowShowsTheLastComputeAndFollowsTheNext()
    {
        showForm();
        compute();
        QVERIFY(!detailsWindowShown());  // a Compute opens nothing
        QTest::keyClick(m_form->MaskEdit1, Qt::Key_D, kCtrlShift);
        QTRY_VERIFY(detailsWindowShown());
        QVERIFY2(detailsText("verdict").contains(QStringLiteral("$30,885.77 (21.93\u00a0%)")),
                 qPrintable(detailsText("verdict")));
        QCOMPARE(detailsText("input2"), QStringLiteral("28.00 %"));
        QCOMPARE(m_form->LastCompute()->FieldTexts[fields::Index(fields::Input::FedIncomeRet)],
                 std::u32string(U"28.00"));

        // The next Compute is followed, figures and inputs alike.
        m_form->MaskEdit2->SetText(U"36.00");
        compute();
        QCOMPARE(detailsText("input2"), QStringLiteral("36.00 %"));
        QCOMPARE(m_form->LastCompute()->Inputs.Comparison.FedIncomeRet, 0.36);
        QVERIFY(!detailsText("verdict").isEmpty());
        QVERIFY2(!detailsText("verdict").contains(QStringLiteral("$30,885.77")), qPrintable(detailsText("verdict")));
        const QString followed = detailsText("verdict");

        // A Compute that fails changes nothing, here as on the panels.
        m_form->MaskEdit2->SetText(U"2-.  ");
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(m_boxes.size(), 1);
        m_boxes.clear();
        QCOMPARE(detailsText("input2"), QStringLiteral("36.00 %"));
        QCOMPARE(detailsText("verdict"), followed);
    }

    void theSnapshotHoldsWhatTheCapitalGainsRatesAtRetirementSay()
    {
        // The two fields that no panel shows reach the details through the snapshot.
        showForm(fixtures::Deutschmark());
        m_form->MaskEdit4->SetText(U"15,00");
        m_form->MaskEdit8->SetText(U" 5,50");
        compute();
        const details::DetailsSnapshot& last = *m_form->LastCompute();
        QCOMPARE(last.Inputs.FedCapGainsRet, 0.15);
        QCOMPARE(last.Inputs.StateCapGainsRet, 0.055);
        QCOMPARE(last.FieldTexts[fields::Index(fields::Input::FedCapGainsRet)], std::u32string(U"15,00"));
        QVERIFY(last.Settings.CurrencySymbol == U"DM");
        QCOMPARE(last.Inputs.Comparison.AgeNow, 35);
        QCOMPARE(last.Inputs.Comparison.Amount, 2000.0);
    }

    void aScreenReaderOpensTheMenuAndChoosesItsCommands()
    {
        // As a pointer-less session does it: the panel's accessible action, then the item's.
        showForm();
        compute();
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(m_form->Panel2);
        QVERIFY(panel && panel->actionInterface());
        QCOMPARE(panel->role(), QAccessible::Border);  // what Qt makes of any frame
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Roth IRA"));
        QVERIFY(panel->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        panel->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(openMenu());

        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(openMenu());
        QVERIFY(menu);
        QCOMPARE(menu->childCount(), 2);
        QAccessibleInterface* copy = menu->child(0);
        QCOMPARE(copy->text(QAccessible::Name), QStringLiteral("Copy Results"));
        QVERIFY(copy->actionInterface());
        // Announced with its shortcut (the bus gives it as the item's key binding).
        QCOMPARE(copy->text(QAccessible::Accelerator), QStringLiteral("Ctrl+Shift+C"));
        copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!openMenu());
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("\tOrdinary IRA\tRoth IRA\n")));
    }
};

TALLIMER_APPLICATION_TEST_MAIN(TestResultsMenu)

#include "tst_resultsmenu.moc"
