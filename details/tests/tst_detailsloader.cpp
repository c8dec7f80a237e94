// The loader: nothing of the module before the first ShowDetails, a missing module said in
// the error box rather than a crash, and the real module opened, followed and closed.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>

#include "SettingsFixtures.h"
#include "SnapshotFixtures.h"
#include "WidgetTestEnvironment.h"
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
    return label ? label->text() : QString();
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

    void missingModuleIsSaid()
    {
        const QString missing = QStringLiteral("/nonexistent/lib/tallimer/tallimer-details.so");
        details::SetDetailsModuleFile(missing);
        QWidget owner;
        QVERIFY(!details::ShowDetails(&owner,
                                      fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates())));
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].startsWith(QStringLiteral("Tallimer|The comparison details cannot be shown: ")),
                 qPrintable(m_boxes[0]));
        QVERIFY2(m_boxes[0].contains(missing) && m_boxes[0].endsWith(u'.'), qPrintable(m_boxes[0]));
        QVERIFY(!DetailsWindowShown());
        // A file that is no module is refused the same way.
        details::SetDetailsModuleFile(QStringLiteral(TALLIMER_TEST_NOT_A_MODULE));
        QVERIFY(!details::ShowDetails(&owner,
                                      fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates())));
        QCOMPARE(m_boxes.size(), 2);
        QVERIFY(!Mapped("libQt6Charts"));
    }

    // A relative path would be found from the working folder: refused before any lookup,
    // even where the working folder holds the very module.
    void relativeModulePathIsRefused()
    {
        const QFileInfo module(QStringLiteral(TALLIMER_TEST_MODULE));
        const QString relative = module.dir().dirName() + u'/' + module.fileName();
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
        QVERIFY(!Mapped("tallimer-details.so"));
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
        QVERIFY2(Verdict().contains(QStringLiteral("$30,885.77 (21.93 %)")), qPrintable(Verdict()));

        // A later Compute: the open window follows.
        details::UpdateDetails(fixtures::SnapshotWith({{12, U"       4000.00"}}, fixtures::UnitedStates()));
        QVERIFY2(Verdict().contains(QStringLiteral("$61,771.54 (21.93 %)")), qPrintable(Verdict()));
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
