// A column's width from one cell of each shape of text against Qt's own answer from every
// cell, for the figures the details window's tables hold, in the fonts it is drawn in.

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "details/window/ColumnWidth.h"
#include "WidgetTestEnvironment.h"

namespace {

// A plain view whose item option the test can read.
class View final : public QTableView {
public:
    QStyleOptionViewItem Option() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
    // Qt's own answer, from every cell.
    int EveryCell(int column) const { return QTableView::sizeHintForColumn(column); }
};

}  // namespace

class ColumnWidthTest final : public QObject {
    Q_OBJECT

private slots:
    void digitShape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shape");
        QTest::newRow("money") << QStringLiteral("$12,345.67") << QStringLiteral("$00,000.00");
        QTest::newRow("negative") << QStringLiteral("-$9.80") << QStringLiteral("-$0.00");
        QTest::newRow("percent") << QStringLiteral("28.50 %") << QStringLiteral("00.00 %");
        QTest::newRow("no digits") << QStringLiteral("Roth IRA") << QStringLiteral("Roth IRA");
        // Only the ASCII digits: other scripts' digits keep their own widths.
        QTest::newRow("Bengali digits") << QStringLiteral("\u09e7\u09e8") << QStringLiteral("\u09e7\u09e8");
    }

    void digitShape()
    {
        QFETCH(QString, text);
        QFETCH(QString, shape);
        QCOMPARE(details::DigitShape(text), shape);
    }

    // Columns whose widest cell is a rare shape among many of another, or lies among
    // equal shapes, in the window's fonts and sizes.
    void widthAsQtMeasuresEveryCell_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::newRow("default font") << QString() << 0;
        QTest::newRow("Liberation Sans 11") << QStringLiteral("Liberation Sans") << 11;
        QTest::newRow("Liberation Sans 22") << QStringLiteral("Liberation Sans") << 22;
        QTest::newRow("DejaVu Sans 13") << QStringLiteral("DejaVu Sans") << 13;
    }

    void widthAsQtMeasuresEveryCell()
    {
        QFETCH(QString, family);
        QFETCH(int, pixels);
        View view;
        if (!family.isEmpty()) {
            QFont font(family);
            font.setPixelSize(pixels);
            view.setFont(font);
        }
        QVERIFY2(details::DigitsAlike(view.font()), "the window's fonts have digits of one width");
        QStandardItemModel model(99, 5);
        for (int row = 0; row < 99; ++row) {
            const double growth = std::pow(1.21, row);
            model.setItem(row, 0, new QStandardItem(QString::number(row + 1)));
            model.setItem(row, 1, new QStandardItem(QStringLiteral("$%L1").arg(2000.0 * growth, 0, 'f', 2)));
            model.setItem(row, 2, new QStandardItem(QStringLiteral("%1 %").arg(row / 2.0, 0, 'f', 2)));
            // One long figure among short ones, and a negative one.
            model.setItem(row, 3,
                          new QStandardItem(row == 57  ? QStringLiteral("$1,111,111.11")
                                            : row == 3 ? QStringLiteral("-$8.00")
                                                       : QStringLiteral("$%1.00").arg(row % 10)));
            // Texts alike but for what is not a digit: each measured.
            model.setItem(row, 4,
                          new QStandardItem(row == 60   ? QStringLiteral("$7.00 (at 60)")
                                            : row == 80 ? QStringLiteral("$7,00")
                                                        : QStringLiteral("$7.00")));
        }
        view.setModel(&model);
        for (int column = 0; column < model.columnCount(); ++column) {
            const std::optional<int> width = details::ColumnContentsWidth(view, view.Option(), column);
            QVERIFY(width);
            QCOMPARE(*width, view.EveryCell(column));
        }
        view.setShowGrid(false);
        QCOMPARE(details::ColumnContentsWidth(view, view.Option(), 1), view.EveryCell(1));
    }

    // Where the shapes cannot tell (a span), the view's own answer is asked for.
    void aSpanIsLeftToTheView()
    {
        View view;
        QStandardItemModel model(3, 2);
        for (int row = 0; row < 3; ++row)
            model.setItem(row, 0, new QStandardItem(QStringLiteral("$1.00")));
        view.setModel(&model);
        QVERIFY(details::ColumnContentsWidth(view, view.Option(), 0));
        view.setSpan(1, 0, 1, 2);
        QVERIFY(!details::ColumnContentsWidth(view, view.Option(), 0));
    }
};

TALLIMER_WIDGET_TEST_MAIN(ColumnWidthTest)
#include "tst_columnwidth.moc"
