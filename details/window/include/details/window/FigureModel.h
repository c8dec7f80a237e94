#pragma once
// A table of the details window as an item model: the cells as shown, each row under its
// header (the rate, the age or the figure's name), for a QTableView.

#include <QAbstractTableModel>

#include "details/text/DetailsText.h"

namespace details {

class FigureModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetTable(ShownTable table);
    const ShownTable& Table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ShownTable m_table;
};

}  // namespace details
