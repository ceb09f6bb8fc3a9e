#include "unmatchedlinesmodel.h"

#include "nearmisswords.h"

using namespace Qt::StringLiterals;

namespace {

QString FromText(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

UnmatchedLinesModel::UnmatchedLinesModel(std::shared_ptr<const NearMisses> unmatched, QObject *parent)
    : QAbstractTableModel(parent)
    , m_unmatched(std::move(unmatched))
{
}

int UnmatchedLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_unmatched->listed.size());
}

int UnmatchedLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UnmatchedLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const NearMiss &miss = m_unmatched->listed[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column());
    case Qt::ToolTipRole:
        if (index.column() == Difference && miss.kind)
            return WordsOf(*miss.kind).detail;
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Position || index.column() == ClosestPosition)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant UnmatchedLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case Position:
        return u"行号"_s;
    case Line:
        return u"需剔除文本中的行"_s;
    case Difference:
        return u"不同之处"_s;
    case ClosestPosition:
        return u"原始行号"_s;
    case Closest:
        return u"原始文本中最接近的行"_s;
    default:
        return QVariant();
    }
}

QString UnmatchedLinesModel::rowsAsText(const QModelIndexList &rows) const
{
    QString text;
    for (const QModelIndex &row : rows) {
        for (int column = 0; column < ColumnCount; ++column) {
            if (column > 0)
                text += u'\t';
            text += cell(row.row(), column);
        }
        text += u'\n';
    }
    return text;
}

QString UnmatchedLinesModel::cell(int row, int column) const
{
    const NearMiss &miss = m_unmatched->listed[static_cast<std::size_t>(row)];
    switch (column) {
    case Position:
        return QString::number(miss.position);
    case Line:
        return FromText(miss.line);
    case Difference:
        return miss.kind ? WordsOf(*miss.kind).label : u"无相近的行"_s;
    case ClosestPosition:
        return miss.kind ? QString::number(miss.closestPosition) : QString();
    case Closest:
        return FromText(miss.closest);
    default:
        return QString();
    }
}
