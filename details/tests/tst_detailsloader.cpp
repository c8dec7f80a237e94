// The loader: nothing of the module before the first ShowDetails, a module it cannot use
// (a file cut short, a pipe, a link to nothing, another build's) said in the error box naming
// the module and why, rather than a crash or a hang, and the real module opened, followed
// and closed.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

#include "ModuleFaults.h"
#include "SettingsFixtures.h"
#include "SnapshotFixtures.h"
#include "WidgetTestEnvironment.h"
#include "details/api/DetailsModule.h"
#include "details/loader/DetailsLoader.h"
#include "platform/runtime/Guard.h"

namespace {

// The test modules built from changed copies (details/tests/CMakeLists.txt).
constexpr const char* kOtherBuilds[] = {"with_members_swapped",       "with_a_member_retyped",
                                        "with_a_separator_retyped",   "with_a_host_call_changed",
                                        "with_a_module_call_changed", "of_other_sources"};

QString ModuleOf(const char* build)
{
    return QStringLiteral(TALLIMER_TEST_MODULES "/libdetails_module_%1.so").arg(QLatin1String(build));
}

bool Mapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

QWidget* DetailsWindowShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("DetailsWindow") && widget->isVisible())
            return widget;
    return nullptr;
}

QString Verdict()
{
    QWidget* window = DetailsWindowShown();
    auto* label = window ? window->findChild<QLabel*>(QStringLiteral("verdict")) : nullptr;
    // As read: without the marks that isolate each figure for right-to-left text.
    return label ? label->text().remove(QChar(0x2068)).remove(QChar(0x2069)) : QString();
}

}  // namespace

class DetailsLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_boxes.clear();
        SetErrorBoxCaption(QStringLiteral("Tallimer"));
        SetErrorBoxPresenter([this](const QString& caption, const QString& text) { m_boxes << caption + u'|' + text; });
    }
    void cleanup() { SetErrorBoxPresenter(nullptr); }
    void cleanupTestCase()
    {
        // The folder the user may not enter, given back to be removed.
        QFile::setPermissions(m_folder.path() + QStringLiteral("/closed"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Before any test function, whatever runs: the module, once loaded, stays loaded.
    void initTestCase()
    {
        details::UpdateDetails(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        QVERIFY(!Mapped("tallimer-details.so"));
        QVERIFY(!Mapped("libQt6Charts"));
        QVERIFY(!Mapped("libQt6OpenGL"));
        QVERIFY(!DetailsWindowShown());
        // The faults' folder, open to the ordinary user the tests act as (AsUser).
        QVERIFY(m_folder.isValid());
        QVERIFY(QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                           | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                           | QFileDevice::ExeOther));
    }

    // A module that cannot be used is said in the error box, naming the module and why,
    // and no window opens: the loader's checks of the file, the system's loader, the entry
    // point and the stamp.
    void refusedModuleIsSaid_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said");  // after the box's own words
        QTest::addColumn<bool>("asUser");   // see fixtures::AsUser

        const auto named = [](const QString& path) { return QStringLiteral("the module \"%1\"").arg(path); };
        QTest::newRow("not a shared object") << QStringLiteral(TALLIMER_TEST_NOT_A_MODULE)
                                             << named(QStringLiteral(TALLIMER_TEST_NOT_A_MODULE))
                                                    + QStringLiteral(" is not a shared object: it has no ELF header")
                                             << false;
        QTest::newRow("without the entry point") << QStringLiteral(TALLIMER_TEST_MODULE_WITHOUT_ENTRY)
                                                 << named(QStringLiteral(TALLIMER_TEST_MODULE_WITHOUT_ENTRY))
                                                        + QStringLiteral(" has no entry point tallimer_details_module")
                                                 << false;
        // Built from this build's headers changed as a later change would change them, or
        // from other sources of the rooms both sides carry; each answers by its own stamp.
        const QString anotherVersion = QStringLiteral(" was built for another version of the program");
        QTest::newRow("another layout") << QStringLiteral(TALLIMER_TEST_MODULE_OF_ANOTHER_LAYOUT)
                                        << named(QStringLiteral(TALLIMER_TEST_MODULE_OF_ANOTHER_LAYOUT))
                                               + anotherVersion
                                        << false;
        for (const char* other : kOtherBuilds) {
            const QString module = ModuleOf(other);
            QTest::newRow(other) << module << named(module) + anotherVersion << false;
        }
        m_faults = fixtures::MakeModuleFaults(m_folder.path(), QStringLiteral(TALLIMER_TEST_MODULE));
        for (const fixtures::ModuleFault& fault : m_faults)
            QTest::newRow(fault.Name) << fault.Path << fault.Said << fault.AsUser;
    }
    void refusedModuleIsSaid()
    {
        QFETCH(QString, file);
        QFETCH(QString, said);
        QFETCH(bool, asUser);
        // Whatever ran before: a refused module maps nothing of the window's libraries.
        const bool chartsBefore = Mapped("libQt6Charts");
        details::SetDetailsModuleFile(file);
        QWidget owner;
        const bool shown = fixtures::AsUser(asUser, [&] {
            return details::ShowDetails(&owner,
                                        fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        });
        QVERIFY(!shown);
        QCOMPARE(m_boxes,
                 QStringList{QStringLiteral("Tallimer|The comparison details cannot be shown: ") + said + u'.'});
        QVERIFY(!DetailsWindowShown());
        QCOMPARE(Mapped("libQt6Charts"), chartsBefore);
    }

    // A refused module that stays loaded keeps the name it was loaded by: the next module
    // is still the one loaded and judged, not the one left behind.
    void aRefusedModuleLeftLoadedDoesNotStandInForTheNext()
    {
        QWidget owner;
        const details::DetailsSnapshot snapshot =
            fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates());
        const QString left = ModuleOf("never_unloaded");
        details::SetDetailsModuleFile(left);
        QVERIFY(!details::ShowDetails(&owner, snapshot));
        QVERIFY(Mapped("libdetails_module_never_unloaded.so"));
        const QString next = QStringLiteral(TALLIMER_TEST_MODULE_OF_ANOTHER_LAYOUT);
        details::SetDetailsModuleFile(next);
        QVERIFY(!details::ShowDetails(&owner, snapshot));
        const QString said = QStringLiteral("Tallimer|The comparison details cannot be shown: the module \"%1\" ");
        QCOMPARE(m_boxes,
                 (QStringList{said.arg(left) + QStringLiteral("has no entry point tallimer_details_module."),
                              said.arg(next) + QStringLiteral("was built for another version of the program.")}));
    }

    // The real module reads the stamp first: another version, another layout or another
    // build gets no calls, and the host is not taken.
    void moduleRefusesAnotherStamp()
    {
        QLibrary library(QStringLiteral(TALLIMER_TEST_MODULE));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        using Entry = decltype(&tallimer_details_module);
        const auto entry = reinterpret_cast<Entry>(library.resolve(TALLIMER_DETAILS_ENTRY_NAME));
        QVERIFY(entry);
        const details::DetailsHost host{};
        const details::DetailsAbiStamp own = details::kDetailsAbiStamp;
        QVERIFY(entry(nullptr, &host) == nullptr);
        QVERIFY(entry(&own, nullptr) == nullptr);
        const details::DetailsAbiStamp laterVersion{own.Version + 1, own.Fingerprint, own.Build};
        QVERIFY(entry(&laterVersion, &host) == nullptr);
        const details::DetailsAbiStamp otherLayout{own.Version, own.Fingerprint ^ 1u, own.Build};
        QVERIFY(entry(&otherLayout, &host) == nullptr);
        const details::DetailsAbiStamp otherBuild{own.Version, own.Fingerprint, own.Build ^ 1u};
        QVERIFY(entry(&otherBuild, &host) == nullptr);
    }

    // The modules built from other headers or sources refuse this build's stamp by their own
    // comparison, where the same module built from this build's takes it: the refusals
    // above come from the change, not from the way they are built.
    void modulesOfOtherBuildsRefuseThisBuildsStamp()
    {
        const details::DetailsHost host{};
        QStringList answers;
        for (const char* build : {"of_this_build", kOtherBuilds[0], kOtherBuilds[1], kOtherBuilds[2], kOtherBuilds[3],
                                  kOtherBuilds[4], kOtherBuilds[5]}) {
            QLibrary library(ModuleOf(build));
            QVERIFY2(library.load(), qPrintable(library.errorString()));
            using Entry = decltype(&tallimer_details_module);
            const auto entry = reinterpret_cast<Entry>(library.resolve(TALLIMER_DETAILS_ENTRY_NAME));
            QVERIFY(entry);
            answers << QString::fromLatin1(build) + (entry(&details::kDetailsAbiStamp, &host) ? u'+' : u'-');
        }
        QCOMPARE(answers,
                 (QStringList{QStringLiteral("of_this_build+"), QStringLiteral("with_members_swapped-"),
                              QStringLiteral("with_a_member_retyped-"), QStringLiteral("with_a_separator_retyped-"),
                              QStringLiteral("with_a_host_call_changed-"),
                              QStringLiteral("with_a_module_call_changed-"), QStringLiteral("of_other_sources-")}));
    }

    // A relative path would be found from the working folder: refused before any lookup,
    // even where the working folder holds the very module.
    void relativeModulePathIsRefused()
    {
        const QFileInfo module(QStringLiteral(TALLIMER_TEST_MODULE));
        const QString relative = module.dir().dirName() + u'/' + module.fileName();
        const bool moduleBefore = Mapped("tallimer-details.so");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(module.absolutePath() + QStringLiteral("/..")));
        QVERIFY(QFileInfo::exists(relative));
        details::SetDetailsModuleFile(relative);
        QWidget owner;
        const bool shown =
            details::ShowDetails(&owner, fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(!shown);
        QCOMPARE(m_boxes, QStringList{QStringLiteral("Tallimer|The comparison details cannot be shown: "
                                                     "the module's path \"%1\" is not absolute.")
                                          .arg(relative)});
        QCOMPARE(Mapped("tallimer-details.so"), moduleBefore);
        QVERIFY(!DetailsWindowShown());
    }

    void opensFollowsAndCloses()
    {
        details::SetDetailsModuleFile(QStringLiteral(TALLIMER_TEST_MODULE));
        QWidget owner;
        QVERIFY(details::ShowDetails(&owner,
                                     fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates())));
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(Mapped("tallimer-details.so"));
        QWidget* window = DetailsWindowShown();
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), &owner);
        QVERIFY(window->isWindow());
        QVERIFY(!window->isModal());
        QVERIFY2(Verdict().contains(QStringLiteral("$30,885.77 (21.93\u00a0%)")), qPrintable(Verdict()));

        // A later Compute: the open window follows.
        details::UpdateDetails(
            fixtures::SnapshotWith({{fields::Input::Amount, U"       4000.00"}}, fixtures::UnitedStates()));
        QVERIFY2(Verdict().contains(QStringLiteral("$61,771.54 (21.93\u00a0%)")), qPrintable(Verdict()));
        // Asked again: the same window, raised, with the snapshot given.
        QVERIFY(details::ShowDetails(&owner,
                                     fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates())));
        QCOMPARE(DetailsWindowShown(), window);
        QVERIFY(Verdict().contains(QStringLiteral("$30,885.77")));

        // Closed, it is gone, and an update brings nothing back.
        QPointer<QWidget> closed = window;
        window->close();
        QTRY_VERIFY(closed.isNull());
        details::UpdateDetails(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        QVERIFY(!DetailsWindowShown());
        QVERIFY(details::ShowDetails(&owner,
                                     fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates())));
        QVERIFY(DetailsWindowShown());
        QVERIFY(m_boxes.isEmpty());
    }

private:
    QStringList m_boxes;
    QTemporaryDir m_folder;
    std::vector<fixtures::ModuleFault> m_faults;
};

TALLIMER_WIDGET_TEST_MAIN(DetailsLoaderTest)
#include "tst_detailsloader.moc"
