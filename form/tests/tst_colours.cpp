// The window's texts stay readable whatever palette the desktop gives: the white result
// panels stay white, their values and every other label get a text colour that stands out
// from what is behind them, measured on the rendered pixels as a person sees them; under
// the palette the window was drawn for, nothing changes.

#include <algorithm>

#include <QHash>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QtMath>

#include "platform/runtime/Application.h"
#include "platform/runtime/Guard.h"
#include "platform/runtime/Regional.h"
#include "Setup.h"
#include "SettingsFixtures.h"
#include "ApplicationTestMain.h"

namespace {

// The contrast ratio of two colours on screen, 1 (the same) to 21 (black on white).
qreal contrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](int value) {
            const qreal v = value / 255.0;
            return v <= 0.04045 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The colour that covers most of area: the background of a label or a panel.
QColor mostCommon(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// How far the text stands out: the contrast of the pixel of area that differs most from
// the background (the middle of a stroke, where the glyph has its full colour).
qreal textContrast(const QImage& image, const QRect& area, const QColor& background)
{
    qreal best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = qMax(best, contrastRatio(QColor::fromRgb(image.pixel(x, y)), background));
    return best;
}

void setAll(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setColor(QPalette::All, role, color);
}

// A desktop's dark scheme (the "darker" scheme of Debian's Qt settings tool): light text
// on dark faces, fields and windows.
QPalette darkScheme()
{
    QPalette p;
    setAll(p, QPalette::Window, QColor(0x22, 0x20, 0x20));
    setAll(p, QPalette::WindowText, QColor(0xff, 0xff, 0xff));
    setAll(p, QPalette::Button, QColor(0x42, 0x42, 0x45));
    setAll(p, QPalette::ButtonText, QColor(0xff, 0xff, 0xff));
    setAll(p, QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    setAll(p, QPalette::Text, QColor(0xff, 0xff, 0xff));
    setAll(p, QPalette::Light, QColor(0x97, 0x97, 0x97));
    setAll(p, QPalette::Midlight, QColor(0x5e, 0x5c, 0x5b));
    setAll(p, QPalette::Mid, QColor(0x4a, 0x49, 0x47));
    setAll(p, QPalette::Dark, QColor(0x30, 0x2f, 0x2e));
    setAll(p, QPalette::Shadow, QColor(0xe7, 0xe4, 0xe0));
    setAll(p, QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
    setAll(p, QPalette::HighlightedText, QColor(0xf9, 0xf9, 0xf9));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return p;
}

// A dark theme that left the buttons' text dark: captions on the form's face, drawn in the
// button text colour, would vanish as well.
QPalette mismatchedScheme()
{
    QPalette p = darkScheme();
    setAll(p, QPalette::ButtonText, QColor(0x30, 0x30, 0x30));
    return p;
}

// A light scheme whose window text is pale grey: readable on its own faces, not on white.
QPalette paleTextScheme()
{
    QPalette p = QApplication::palette();
    setAll(p, QPalette::WindowText, QColor(0xc8, 0xc8, 0xc8));
    setAll(p, QPalette::ButtonText, QColor(0x10, 0x10, 0x10));
    return p;
}

}  // namespace

class TestColours final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TSetup> m_form;
    QPalette m_default;
    QStringList m_boxes;

    void showForm()
    {
        m_form = std::make_unique<TSetup>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    QImage render() const
    {
        QWidget* area = m_form->ClientArea();
        return area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QRect boxOf(const QWidget* control) const
    {
        return QRect(control->mapTo(m_form->ClientArea(), QPoint(0, 0)), control->size());
    }

    // Every label's text against what lies behind it, and the panels as defined.
    void expectReadable()
    {
        const QImage image = render();
        for (TPanel* panel : {m_form->Panel1, m_form->Panel2})
            QCOMPARE(mostCommon(image, boxOf(panel)), QColor(Qt::white));
        const auto values = m_form->ResultLabels();
        for (TLabel* label : m_form->findChildren<TLabel*>()) {
            const bool value = std::find(values.begin(), values.end(), label) != values.end();
            // A value stands on its panel's white; any other label on its own box.
            const QColor background =
                value ? mostCommon(image, boxOf(label->parentWidget())) : mostCommon(image, boxOf(label));
            const qreal ratio = textContrast(image, boxOf(label), background);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 \"%2\": %3 : 1 on %4")
                                                  .arg(label->objectName(), label->Caption())
                                                  .arg(ratio, 0, 'f', 2)
                                                  .arg(background.name())));
        }
    }

private slots:
    void initTestCase() { m_default = QApplication::palette(); }

    void init()
    {
        SetCurrentRegionalSettings(fixtures::UnitedStates());
        m_boxes.clear();
        SetErrorBoxPresenter([this](const QString& caption, const QString& text) { m_boxes << caption + text; });
    }

    void cleanup()
    {
        m_form.reset();
        QApplication::setPalette(m_default);
        SetErrorBoxPresenter(nullptr);
    }

    void everyTextIsReadableAfterCompute_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("the palette the window was drawn for") << QPalette(m_default);
        QTest::newRow("a dark scheme") << darkScheme();
        QTest::newRow("a dark scheme with dark button text") << mismatchedScheme();
        QTest::newRow("a light scheme with pale window text") << paleTextScheme();
    }

    void everyTextIsReadableAfterCompute()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        showForm();
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(m_form->Label22->Caption(), QStringLiteral("     $2,000.00"));
        expectReadable();
    }

    void theWindowFollowsAPaletteChangeAndComesBackUnchanged()
    {
        showForm();
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        const QImage before = render();
        // Under the palette it was drawn for, every label keeps the palette's own text colour.
        for (const TLabel* label : m_form->findChildren<TLabel*>())
            QVERIFY2(label->palette().color(label->foregroundRole()) == m_default.color(label->foregroundRole()),
                     qPrintable(label->objectName()));

        // The desktop turns dark while the program runs, and back; the window learns of it
        // a moment later, through the event loop.
        QApplication::setPalette(darkScheme());
        QTRY_COMPARE(m_form->Client()->palette().color(QPalette::Button), darkScheme().color(QPalette::Button));
        expectReadable();
        QCOMPARE(m_form->Label22->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(m_form->Label8->palette().color(m_form->Label8->foregroundRole()), QColor(Qt::white));
        QApplication::setPalette(m_default);
        QTRY_COMPARE(m_form->Client()->palette().color(QPalette::Button), m_default.color(QPalette::Button));
        QVERIFY(render() == before);
    }
};

TALLIMER_APPLICATION_TEST_MAIN(TestColours)

#include "tst_colours.moc"
