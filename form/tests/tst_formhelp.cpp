// The window's help requests: F1 in every control and in the result panels' menu, and the
// Help button by every way of pressing it. The requests go to a stand-in viewer that listens on a channel of this
// test, in a thread of its own, and records what it is asked. Without a viewer that can
// start, the help engine's own box, here and from the details window alike.

#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/runtime/Application.h"
#include "platform/runtime/Guard.h"
#include "platform/runtime/Regional.h"
#include "Setup.h"
#include "details/loader/DetailsLoader.h"
#include "platform/helpchannel/HelpChannel.h"
#include "platform/helpchannel/HelpEngine.h"
#include "SettingsFixtures.h"
#include "ApplicationTestMain.h"

namespace {

class StandInViewer final : public QThread {
public:
    explicit StandInViewer(QString channel) : m_channel(std::move(channel)) {}

    ~StandInViewer() override
    {
        quit();
        wait();
    }

    bool Start()
    {
        start();
        return QTest::qWaitFor([this] { return m_listening.loadAcquire() != 0; }, 5000)
               && m_listening.loadAcquire() == 1;
    }

    QList<help_protocol::ShowRequest> Requests()
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

    void Clear()
    {
        QMutexLocker lock(&m_mutex);
        m_requests.clear();
    }

protected:
    void run() override
    {
        help_channel::Server server([this](const help_protocol::Request& request) -> help_protocol::Answer {
            if (const auto* show = std::get_if<help_protocol::ShowRequest>(&request)) {
                QMutexLocker lock(&m_mutex);
                m_requests << *show;
            }
            return help_protocol::OkAnswer{};
        });
        if (!server.Listen(m_channel)) {
            m_listening.storeRelease(2);
            return;
        }
        m_listening.storeRelease(1);
        exec();
    }

private:
    QString m_channel;
    QAtomicInt m_listening = 0;
    QMutex m_mutex;
    QList<help_protocol::ShowRequest> m_requests;
};

// No control of the window has this topic.
constexpr int kBarrierTopic = 1;

help_protocol::ShowRequest Shown(int topic)
{
    return {QString::number(topic), QStringLiteral("Roth.hlp")};
}

const QString kMissingViewer = QStringLiteral("/nonexistent/tallimer-help");

// The help engine's boxes on the screen.
QList<QMessageBox*> HelpBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

QWidget* DetailsWindowShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("DetailsWindow") && w->isVisible())
            return w;
    return nullptr;
}

}  // namespace

class TestFormHelp final : public QObject {
    Q_OBJECT

    std::unique_ptr<StandInViewer> m_viewer;
    std::unique_ptr<TSetup> m_form;
    QStringList m_boxes;
    QString m_channel;

    QWidget* Control(const QString& name)
    {
        auto* w = m_form->findChild<QWidget*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    void Focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->hasFocus());
    }

    // The requests that came since the last call are `expected` and nothing else. The
    // barrier is a request of the test's own, made once the key or click has been handled
    // and what it queued has run: the stand-in takes it after any that came before it.
    void ExpectRequests(QList<help_protocol::ShowRequest> expected)
    {
        QMetaObject::invokeMethod(
            qApp, [] { RequestHelp(kBarrierTopic); }, Qt::QueuedConnection);
        QTRY_VERIFY(m_viewer->Requests().contains(Shown(kBarrierTopic)));
        expected << Shown(kBarrierTopic);
        QCOMPARE(m_viewer->Requests(), expected);
        m_viewer->Clear();
    }

private slots:
    void initTestCase()
    {
        m_channel = QStringLiteral("tallimer-help-test-form-%1").arg(QCoreApplication::applicationPid());
        m_viewer = std::make_unique<StandInViewer>(m_channel);
        QVERIFY(m_viewer->Start());
        SetHelpChannelName(m_channel);
        // Should the stand-in not answer, no real viewer is started instead.
        SetHelpViewerProgram(kMissingViewer);
        // The details window is the module of this build.
        details::SetDetailsModuleFile(QStringLiteral(TALLIMER_TEST_DETAILS_MODULE));
        SetHelpFile(QStringLiteral("Roth.hlp"));
        SetCurrentRegionalSettings(fixtures::UnitedStates());
        SetErrorBoxPresenter([this](const QString&, const QString& text) { m_boxes << text; });
    }

    void init()
    {
        m_form = std::make_unique<TSetup>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_viewer->Clear();
        m_boxes.clear();
    }

    void cleanup()
    {
        // Closed boxes go at the next turn of the event loop: none is left for the end.
        QList<QPointer<QMessageBox>> boxes;
        for (QMessageBox* box : HelpBoxes()) {
            boxes << box;
            box->close();
        }
        QTRY_VERIFY(std::all_of(boxes.begin(), boxes.end(), [](const QPointer<QMessageBox>& box) { return !box; }));
        if (QWidget* details = DetailsWindowShown())
            details->close();
        m_form.reset();
        SetHelpChannelName(m_channel);
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'|')));
    }

    void f1AsksForTheTopicOfTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("topic");
        const std::pair<const char*, int> table[] = {
            {"MaskEdit1", 310},  {"MaskEdit2", 310},  {"MaskEdit3", 320},  {"MaskEdit4", 320}, {"MaskEdit5", 330},
            {"MaskEdit6", 330},  {"MaskEdit7", 340},  {"MaskEdit8", 340},  {"MaskEdit9", 350}, {"MaskEdit10", 350},
            {"MaskEdit13", 360}, {"MaskEdit11", 370}, {"MaskEdit12", 380}, {"BitBtn1", 10},    {"Button1", 0},
            {"Button2", 0},      {"BtnPrint", 0}};
        for (const auto& [name, topic] : table)
            QTest::newRow(name) << QString::fromLatin1(name) << topic;
    }

    void f1AsksForTheTopicOfTheFocusedControl()
    {
        QFETCH(QString, control);
        QFETCH(int, topic);
        QWidget* w = Control(control);
        Focus(w);
        QTest::keyClick(w, Qt::Key_F1);
        ExpectRequests(topic ? QList<help_protocol::ShowRequest>{Shown(topic)} : QList<help_protocol::ShowRequest>{});
        QVERIFY(w->hasFocus());  // asking for help moves nothing
        QVERIFY(m_form->isVisible());
    }

    void aClickOnHelpMovesTheFocusFirst()
    {
        auto* field = m_form->MaskEdit5;
        Focus(field);
        QTest::keyClick(field, Qt::Key_5);  // the whole text was selected: now "5_.__"
        QCOMPARE(field->Text(), std::u32string(U"5 .  "));
        QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
        ExpectRequests({Shown(10)});
        QVERIFY(m_form->BitBtn1->hasFocus());
        QCOMPARE(field->Text(), std::u32string(U" 5.00"));  // the field was left, and rewritten
    }

    void altHAsksForTheOverviewAndLeavesTheFieldAlone()
    {
        auto* field = m_form->MaskEdit3;
        Focus(field);
        QTest::keyClick(field, Qt::Key_5);
        QTest::keyClick(field, Qt::Key_H, Qt::AltModifier);
        ExpectRequests({Shown(10)});
        QVERIFY(field->hasFocus());
        QCOMPARE(field->Text(), std::u32string(U"5 .  "));  // not left, so not rewritten
    }

    void spaceAndEnterOnTheHelpButton()
    {
        Focus(m_form->BitBtn1);
        QTest::keyClick(m_form->BitBtn1, Qt::Key_Space);
        ExpectRequests({Shown(10)});
        QTest::keyClick(m_form->BitBtn1, Qt::Key_Return);
        ExpectRequests({Shown(10)});
    }

    void hAloneWhileAButtonHasTheFocus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("shift");
        QTest::newRow("Compute, h") << QStringLiteral("Button1") << false;
        QTest::newRow("Exit, H") << QStringLiteral("Button2") << true;
        QTest::newRow("Print, h") << QStringLiteral("BtnPrint") << false;
        QTest::newRow("Help, H") << QStringLiteral("BitBtn1") << true;
    }

    void hAloneWhileAButtonHasTheFocus()
    {
        QFETCH(QString, button);
        QFETCH(bool, shift);
        QWidget* w = Control(button);
        Focus(w);
        QTest::keyClick(w, Qt::Key_H, shift ? Qt::ShiftModifier : Qt::NoModifier);
        ExpectRequests({Shown(10)});
        QVERIFY(m_form->isVisible());  // Exit was not pressed
    }

    void hInAFieldIsNoHelp()
    {
        Focus(m_form->MaskEdit1);
        QTest::keyClick(m_form->MaskEdit1, Qt::Key_H);
        ExpectRequests({});
    }

    void f1WhileTheResultsMenuIsOpenAsksForTheResultRows_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* name : {"Panel1", "Label37"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void f1WhileTheResultsMenuIsOpenAsksForTheResultRows()
    {
        QFETCH(QString, control);
        QWidget* field = m_form->MaskEdit2;
        Focus(field);
        QWidget* w = Control(control);
        QWindow* window = m_form->windowHandle();
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier,
                          window->mapFromGlobal(w->mapToGlobal(w->rect().center())));
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The menu has the keyboard while it is open, so the key goes to it.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_F1);
        ExpectRequests({Shown(400)});  // the panel's topic, not the field's 310
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_VERIFY(field->hasFocus());
    }

    // No viewer listens and none can be started: F1 and Help, pressed again and again, give
    // the help engine's one box naming the viewer and the system's reason, and the program
    // no box of its own (cleanup). The details window's Help and F1 reach the same box.
    void aViewerThatCannotStartIsSaidOnceWhateverAsks()
    {
        SetHelpChannelName(m_channel + QStringLiteral("-nobody"));
        const QString said =
            QStringLiteral("The help could not be opened: its viewer \"%1\" could not be started (%2).")
                .arg(kMissingViewer, QString::fromLocal8Bit(std::strerror(ENOENT)));
        Focus(m_form->MaskEdit3);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_form->MaskEdit3, Qt::Key_F1);
        QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
        QCOMPARE(HelpBoxes().size(), 1);
        QCOMPARE(HelpBoxes()[0]->text(), said);
        QVERIFY(m_form->isVisible());
        const QPointer<QMessageBox> first = HelpBoxes()[0];
        first->close();
        QTRY_VERIFY(!first);  // gone, and the activation it gives back with it
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

        QTest::mouseClick(m_form->Button1, Qt::LeftButton);  // Compute, for something to show
        QTest::keyClick(m_form->Button1, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(DetailsWindowShown());
        QWidget* details = DetailsWindowShown();
        QVERIFY(QTest::qWaitForWindowExposed(details));
        details->activateWindow();
        // Active itself, not only beside the active calculator, which owns it.
        QTRY_COMPARE(QApplication::activeWindow(), details);
        auto* help = details->findChild<QPushButton*>(QStringLiteral("help"));
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        QTest::mouseClick(help, Qt::LeftButton);
        QTest::keyClick(details, Qt::Key_F1);
        QCOMPARE(HelpBoxes().size(), 1);
        QCOMPARE(HelpBoxes()[0]->text(), said);
        QCOMPARE(HelpBoxes()[0]->parentWidget(), details);  // beside the window that asked
        QVERIFY(m_viewer->Requests().isEmpty());
    }
};

TALLIMER_APPLICATION_TEST_MAIN(TestFormHelp)

#include "tst_formhelp.moc"
