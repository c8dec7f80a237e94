// The loader: nothing of the module before the first ShowDetails, a missing module said in
// the error box rather than a crash, and the real module opened, followed and closed.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QtTest>

#include "SettingsFixtures.h"
#include "SnapshotFixtures.h"
#include "WidgetTestEnvironment.h"
#include "details/api/DetailsModule.h"
#include "details/loader/DetailsLoader.h"
#include "platform/runtime/Guard.h"

namespace {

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

    // Before any test function, whatever runs: the module, once loaded, stays loaded.
    void initTestCase()
    {
        details::UpdateDetails(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        QVERIFY(!Mapped("tallimer-details.so"));
        QVERIFY(!Mapped("libQt6Charts"));
        QVERIFY(!Mapped("libQt6OpenGL"));
        QVERIFY(!DetailsWindowShown());
    }

    // A module that cannot be used is said in the error box, naming the file, and no
    // window opens; the message after the box's own words comes from the loader's cause.
    void refusedModuleIsSaid_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("said");  // each in the box's text

        const QString missing = QStringLiteral("/nonexistent/lib/tallimer/tallimer-details.so");
        QTest::newRow("missing") << missing << QStringList{missing};
        QTest::newRow("not a shared object")
            << QStringLiteral(TALLIMER_TEST_NOT_A_MODULE) << QStringList{QStringLiteral(TALLIMER_TEST_NOT_A_MODULE)};
        QTest::newRow("without the entry point")
            << QStringLiteral(TALLIMER_TEST_MODULE_WITHOUT_ENTRY)
            << QStringList{QStringLiteral(TALLIMER_TEST_MODULE_WITHOUT_ENTRY),
                           QStringLiteral(" has no entry point tallimer_details_module.")};
        QTest::newRow("another layout") << QStringLiteral(TALLIMER_TEST_MODULE_OF_ANOTHER_LAYOUT)
                                        << QStringList{
                                               QStringLiteral(TALLIMER_TEST_MODULE_OF_ANOTHER_LAYOUT)
                                               + QStringLiteral(" was built for another version of the program.")};
    }
    void refusedModuleIsSaid()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, said);
        // Whatever ran before: a refused module maps nothing of the window's libraries.
        const bool chartsBefore = Mapped("libQt6Charts");
        details::SetDetailsModuleFile(file);
        QWidget owner;
        QVERIFY(!details::ShowDetails(&owner,
                                      fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates())));
        QCOMPARE(m_boxes.size(), 1);
        const QString& box = m_boxes[0];
        QVERIFY2(box.startsWith(QStringLiteral("Tallimer|The comparison details cannot be shown: ")), qPrintable(box));
        QVERIFY2(box.endsWith(u'.'), qPrintable(box));
        for (const QString& part : said)
            QVERIFY2(box.contains(part), qPrintable(box + QStringLiteral(" lacks ") + part));
        QVERIFY(!DetailsWindowShown());
        QCOMPARE(Mapped("libQt6Charts"), chartsBefore);
    }

    // The real module reads the stamp first: another version or another layout gets no
    // calls, and the host is not taken.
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
        const details::DetailsAbiStamp laterVersion{own.Version + 1, own.Fingerprint};
        QVERIFY(entry(&laterVersion, &host) == nullptr);
        const details::DetailsAbiStamp otherLayout{own.Version, own.Fingerprint ^ 1u};
        QVERIFY(entry(&otherLayout, &host) == nullptr);
    }

    // What the fingerprint is built from: a change of any shape changes it.
    void fingerprintFollowsTheShapes()
    {
        const std::uint64_t base = details::Fingerprint({8, 16, 24});
        QVERIFY(details::Fingerprint({8, 16, 25}) != base);
        QVERIFY(details::Fingerprint({16, 8, 24}) != base);
        QVERIFY(details::Fingerprint({8, 16, 24, 0}) != base);
        QCOMPARE(details::Fingerprint({8, 16, 24}), base);
        // FNV-1a's published value for no input.
        QCOMPARE(details::Fingerprint({}), std::uint64_t{0xcbf29ce484222325u});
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
};

TALLIMER_WIDGET_TEST_MAIN(DetailsLoaderTest)
#include "tst_detailsloader.moc"
