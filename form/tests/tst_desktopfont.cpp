// The desktop's default font once the window is up: when the desktop changes it, the boxes
// and menus opened afterwards take the new one, while the window keeps its own.

#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>
#include <qpa/qwindowsysteminterface.h>
#include <memory>

#include "platform/runtime/Regional.h"
#include "Setup.h"
#include "SettingsFixtures.h"
#include "ApplicationTestMain.h"

namespace {

// A desktop theme whose default font the test changes; everything else is the platform's.
class ChangingFontTheme final : public QPlatformTheme {
public:
    explicit ChangingFontTheme(QPlatformTheme* platform) : m_platform(platform) {}
    QFont systemFont;

    const QFont* font(Font type) const override { return type == SystemFont ? &systemFont : m_platform->font(type); }
    const QPalette* palette(Palette type) const override { return m_platform->palette(type); }
    QVariant themeHint(ThemeHint hint) const override { return m_platform->themeHint(hint); }

private:
    QPlatformTheme* m_platform;
};

bool sameFont(const QFont& shown, const QFont& wanted)
{
    return shown.family() == wanted.family() && shown.pixelSize() == wanted.pixelSize();
}

}  // namespace

class TestDesktopFont final : public QObject {
    Q_OBJECT

private slots:
    void aChangedDesktopFontReachesLaterBoxesAndMenus()
    {
        SetCurrentRegionalSettings(fixtures::UnitedStates());
        QPlatformTheme* platform = QGuiApplicationPrivate::platform_theme;
        auto theme = std::make_unique<ChangingFontTheme>(platform);
        theme->systemFont = QApplication::font();
        QGuiApplicationPrivate::platform_theme = theme.get();
        // Qt owns the platform's theme again before this one goes, whatever fails below.
        const auto restore = qScopeGuard([platform] { QGuiApplicationPrivate::platform_theme = platform; });

        auto form = std::make_unique<TSetup>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QFont windowFont = form->font();

        QFont changed(QStringLiteral("DejaVu Serif"));
        changed.setPixelSize(17);
        theme->systemFont = changed;
        QWindowSystemInterface::handleThemeChange();
        QWindowSystemInterface::flushWindowSystemEvents();

        const bool defaultFollowed = sameFont(QApplication::font(), changed);
        QFont boxFont, menuFont;
        {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Tallimer"), QStringLiteral("late"), QMessageBox::Ok,
                            form.get());
            QMenu menu(form.get());
            boxFont = box.font();
            menuFont = menu.font();
        }
        const QFont windowFontAfter = form->font();
        form.reset();

        QVERIFY2(defaultFollowed, qPrintable(QApplication::font().toString()));
        QVERIFY2(sameFont(boxFont, changed), qPrintable(boxFont.toString()));
        QVERIFY2(sameFont(menuFont, changed), qPrintable(menuFont.toString()));
        QCOMPARE(windowFontAfter, windowFont);
    }
};

TALLIMER_APPLICATION_TEST_MAIN(TestDesktopFont)

#include "tst_desktopfont.moc"
