/*
 * Presents a ShownTable as a flat Qt table model: one row per entry of Cells, one column per name
 * in Columns, and names from Rows as vertical headers. SetTable either swaps the data in place and
 * signals the change, when the shape matches, or resets the model. Indexes or sections out of
 * range give an empty QVariant.
 */
#include "details/window/FigureModel.h"

namespace details {

void FigureModel::SetTable(ShownTable table)
{
    // Column names must match exactly, but rows and cells only by count, so renamed rows still
    // take the in-place path.
    const bool sameShape = table.Columns == m_table.Columns && table.Rows.size() == m_table.Rows.size()
                           && table.Cells.size() == m_table.Cells.size();
    if (sameShape) {
        // A later Compute changes the figures, not the table: the views keep their selection.
        m_table = std::move(table);
        if (!m_table.Cells.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        // Row names can differ even when the shape matches, so the vertical headers are refreshed
        // too.
        emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
        return;
    }
    // A different shape resets the model, and views lose their selection.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int FigureModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_table.Cells.size());
}

int FigureModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_table.Columns.size());
}

QVariant FigureModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    // Row count comes from Cells, so a row with no entry in Rows is named with an empty string
    // through value().
    const QStringList& row = m_table.Cells[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.value(index.column());
    case Qt::AccessibleTextRole:
        // Heard with its row and column, as a sighted reader sees them.
        return QStringLiteral("%1, %2: %3")
            .arg(m_table.Rows.value(index.row()), m_table.Columns.value(index.column()), row.value(index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant FigureModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return TwoLineHeader(m_table.Columns.value(section));
        if (role == Qt::AccessibleTextRole)
            return m_table.Columns.value(section);
        // What a less plain name means, shown over the header and heard after its name.
        if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
            const QString note = m_table.ColumnNotes.value(section);
            // With no note, the tooltip is just the column name; with one, it reads "name: note".
            // The accessible description is the bare note, because AccessibleTextRole already
            // gives the name.
            if (role == Qt::AccessibleDescriptionRole || note.isEmpty())
                return role == Qt::ToolTipRole ? m_table.Columns.value(section) : note;
            return QStringLiteral("%1: %2").arg(m_table.Columns.value(section), note);
        }
        return {};
    }
    if (section < 0 || section >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_table.Rows.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

}  // namespace details
