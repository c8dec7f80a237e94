#include "details/window/ColumnWidth.h"

#include <QAbstractItemDelegate>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QTableView>

namespace details {

namespace {

QString Pair(char16_t a, char16_t b)
{
    const QChar pair[2] = {QChar(a), QChar(b)};
    return QString(pair, 2);
}

}  // namespace

QString DigitShape(QString text)
{
    for (QChar& c : text)
        if (c >= u'1' && c <= u'9')
            c = u'0';
    return text;
}

bool DigitsAlike(const QFont& font)
{
    // Asked at every fitting of every column: one answer per font.
    static QHash<QString, bool> answers;
    const QString key = font.key();
    if (const auto known = answers.constFind(key); known != answers.constEnd())
        return *known;
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(u'0');
    bool alike = zero > 0;
    for (char16_t d = u'1'; alike && d <= u'9'; ++d)
        alike = metrics.horizontalAdvance(QChar(d)) == zero;
    // Every pair side by side as wide as two digits: no kerning between them.
    for (char16_t a = u'0'; alike && a <= u'9'; ++a)
        for (char16_t b = u'0'; alike && b <= u'9'; ++b)
            alike = metrics.horizontalAdvance(Pair(a, b)) == 2 * zero;
    // Nor with the signs and separators beside them in a figure.
    for (const char16_t sign : u"$,.-+%()\u00a0 ") {
        if (!alike || sign == 0)
            break;
        const qreal width = metrics.horizontalAdvance(QChar(sign));
        for (char16_t d = u'0'; alike && d <= u'9'; ++d)
            alike = metrics.horizontalAdvance(Pair(sign, d)) == width + zero
                    && metrics.horizontalAdvance(Pair(d, sign)) == width + zero;
    }
    answers.insert(key, alike);
    return alike;
}

std::optional<int> ColumnContentsWidth(const QTableView& view, const QStyleOptionViewItem& option, int column)
{
    const QAbstractItemModel* model = view.model();
    if (!model || !DigitsAlike(option.font))
        return std::nullopt;
    const int rows = model->rowCount(view.rootIndex());
    int hint = 0;
    QSet<QString> measured;
    for (int row = 0; row < rows; ++row) {
        if (view.isRowHidden(row) || view.rowSpan(row, column) != 1 || view.columnSpan(row, column) != 1)
            return std::nullopt;
        const QModelIndex index = model->index(row, column, view.rootIndex());
        // The size hint reads more than the text (alignment, font, decoration); a table
        // whose cells differ in those is asked cell by cell.
        if (model->data(index, Qt::FontRole).isValid() || model->data(index, Qt::DecorationRole).isValid()
            || model->data(index, Qt::CheckStateRole).isValid() || model->data(index, Qt::SizeHintRole).isValid())
            return std::nullopt;
        const QString shape = DigitShape(model->data(index, Qt::DisplayRole).toString());
        if (measured.contains(shape))
            continue;
        measured.insert(shape);
        if (QAbstractItemDelegate* delegate = view.itemDelegateForIndex(index))
            hint = std::max(hint, delegate->sizeHint(option, index).width());
    }
    return view.showGrid() ? hint + 1 : hint;
}

}  // namespace details
