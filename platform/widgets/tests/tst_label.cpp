// A label's box as it is seen on its parent: in the label's own colour wherever that is not
// the colour the parent paints behind it, also after the parent's colour changes; its text
// readable there while it is disabled, by itself or with its parent; what it draws is its
// latest caption, whether that was set before it was first shown or after.

#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "WidgetTestEnvironment.h"
#include "platform/widgets/Controls.h"

namespace {

// The colour seen at the label's top-left corner and in the middle of its bottom edge, on
// the parent as drawn: the caption (a full stop at the right) covers neither.
std::pair<QColor, QColor> boxSeen(TPanel& panel, const TLabel& label)
{
    const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint corner = label.geometry().topLeft();
    const QPoint bottom(label.geometry().center().x(), label.geometry().bottom());
    return {image.pixelColor(corner), image.pixelColor(bottom)};
}

// How far the most distinct pixel of the label's box stands out from the box's colour.
qreal textContrast(TPanel& panel, const TLabel& label, const QColor& background)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal lb = luminance(background);
    const QImage image = panel.grab(label.geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    qreal best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const qreal l = luminance(image.pixelColor(x, y));
            best = std::max(best, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
        }
    return best;
}

}  // namespace

class TestLabel final : public QObject {
    Q_OBJECT

private slots:
    void theBoxShowsTheLabelsColourOnAnyParent_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("label");  // invalid: none of its own
        QTest::addColumn<QColor>("panelLater");
        QTest::addColumn<QColor>("seenLater");
        const QColor white(Qt::white), yellow(Qt::yellow), blue(Qt::blue);
        QTest::newRow("white on white, the panel turns blue") << white << white << blue << white;
        QTest::newRow("yellow on white, the panel turns blue") << white << yellow << blue << yellow;
        QTest::newRow("yellow on yellow, the panel turns white") << yellow << yellow << white << yellow;
        QTest::newRow("no colour of its own: the panel's, before and after") << white << QColor() << blue << blue;
    }

    void theBoxShowsTheLabelsColourOnAnyParent()
    {
        QFETCH(QColor, panel);
        QFETCH(QColor, label);
        QFETCH(QColor, panelLater);
        QFETCH(QColor, seenLater);

        TPanel parent(nullptr);
        parent.setFrameStyle(QFrame::NoFrame);
        parent.resize(120, 40);
        parent.SetColor(panel);
        TLabel text(&parent, QStringLiteral("          ."));
        text.setGeometry(10, 10, 80, 13);
        text.SetAlignment(TAlignment::taRightJustify);
        if (label.isValid())
            text.SetColor(label);
        const QColor seen = label.isValid() ? label : panel;
        QCOMPARE(boxSeen(parent, text), std::make_pair(seen, seen));

        parent.SetColor(panelLater);
        QCOMPARE(boxSeen(parent, text), std::make_pair(seenLater, seenLater));
    }

    void itDrawsItsLatestCaptionBeforeAndAfterItIsFirstShown()
    {
        const auto drawn = [](TPanel& panel) { return panel.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const auto expected = [&](const QString& caption) {
            TPanel panel(nullptr);
            panel.resize(120, 40);
            TLabel label(&panel, caption);
            label.setGeometry(10, 10, 80, 13);
            label.AutoSize();
            return drawn(panel);
        };
        TPanel panel(nullptr);
        panel.resize(120, 40);
        TLabel label(&panel, QStringLiteral("Label22"));
        label.setGeometry(10, 10, 80, 13);
        label.SetCaption(QStringLiteral("$0.00"));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(label.Caption(), QStringLiteral("$0.00"));
        QCOMPARE(label.text(), QStringLiteral("$0.00"));
        QCOMPARE(drawn(panel), expected(QStringLiteral("$0.00")));
        label.SetCaption(QStringLiteral("$2,000.00"));
        QCOMPARE(label.text(), QStringLiteral("$2,000.00"));
        QCOMPARE(drawn(panel), expected(QStringLiteral("$2,000.00")));
    }

    void aDisabledLabelsTextStaysReadable_data()
    {
        QTest::addColumn<bool>("throughItsParent");
        QTest::newRow("the label disabled") << false;
        QTest::newRow("its panel disabled") << true;
    }

    void aDisabledLabelsTextStaysReadable()
    {
        QFETCH(bool, throughItsParent);
        // A palette whose disabled text is pale grey: 1.6 : 1 on white.
        TPanel panel(nullptr);
        panel.setFrameStyle(QFrame::NoFrame);
        panel.resize(120, 40);
        panel.SetColor(Qt::white);
        QPalette palette = panel.palette();
        const QColor text(0x00, 0x00, 0x80), paleDisabled(0xd0, 0xd0, 0xd0);
        palette.setColor(QPalette::Active, QPalette::WindowText, text);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, text);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, paleDisabled);
        panel.setPalette(palette);
        TLabel label(&panel, QStringLiteral("Label HW"));
        label.setGeometry(10, 10, 80, 13);
        label.AutoSize();
        label.SetColor(Qt::white);
        const qreal enabled = textContrast(panel, label, Qt::white);
        QVERIFY2(enabled >= 4.5, qPrintable(QString::number(enabled)));

        QWidget& disabled = throughItsParent ? static_cast<QWidget&>(panel) : label;
        disabled.setEnabled(false);
        const qreal greyed = textContrast(panel, label, Qt::white);
        QVERIFY2(greyed >= 4.5, qPrintable(QString::number(greyed)));

        disabled.setEnabled(true);
        QCOMPARE(label.palette().color(QPalette::Active, label.foregroundRole()), text);
        QCOMPARE(textContrast(panel, label, Qt::white), enabled);
    }
};

TALLIMER_WIDGET_TEST_MAIN(TestLabel)

#include "tst_label.moc"
