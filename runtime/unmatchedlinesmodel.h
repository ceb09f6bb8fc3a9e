#pragma once

#include "nearmiss.h"

#include <QAbstractTableModel>

#include <memory>

// The listed unmatched removal lines of a run as a table: the line's number in 编辑框2, the
// line, what differs, and the closest source line with its number. Each cell is made when the
// view asks for it, so that a long list costs the view only the rows it shows.
class UnmatchedLinesModel : public QAbstractTableModel
{
public:
    enum Column { Position, Line, Difference, ClosestPosition, Closest, ColumnCount };

    UnmatchedLinesModel(std::shared_ptr<const NearMisses> unmatched, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows as lines of text, their cells separated by tabs, for the clipboard.
    QString rowsAsText(const QModelIndexList &rows) const;

private:
    QString cell(int row, int column) const;

    std::shared_ptr<const NearMisses> m_unmatched;
};
