#pragma once
// The width that a table's column needs for its cells, as QTableView::sizeHintForColumn
// works it out (the widest of the delegate's size hints, a pixel more for the grid), from
// one cell of each shape of text instead of every cell: where the font's ten digits are all
// as wide and none of them kerns with another, texts that differ only in their digits are
// as wide. A column of 99 money figures has a handful of shapes.

#include <QString>
#include <optional>

class QFont;
class QStyleOptionViewItem;
class QTableView;

namespace details {

// The text with every digit made a zero: "$12,345.67" gives "$00,000.00".
QString DigitShape(QString text);

// Whether the font draws every digit as wide as any other, also beside one another and
// beside the signs and separators of a figure.
bool DigitsAlike(const QFont& font);

// Empty where the shapes do not tell the widths (the digits of the view's font differ in
// width, or the view has spans or hidden rows): then the view's own answer is needed.
// option is the view's item option (QTableView::initViewItemOption).
std::optional<int> ColumnContentsWidth(const QTableView& view, const QStyleOptionViewItem& option, int column);

}  // namespace details
