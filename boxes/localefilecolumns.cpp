#include "localefilecolumns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {

// QFileSystemModel's columns.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

} // namespace

QVariant LocaleFileColumns::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    if (index.column() == DateColumn)
        return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    return files->isDir(file) ? QIdentityProxyModel::data(index, role) : QLocale().formattedDataSize(files->size(file));
}
