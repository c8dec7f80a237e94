// A label's box as it is seen on its parent: in the label's own colour wherever that is not
// the colour the parent paints behind it, also after the parent's colour changes.

#include <QImage>
#include <QTest>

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
};

TALLIMER_WIDGET_TEST_MAIN(TestLabel)

#include "tst_label.moc"
