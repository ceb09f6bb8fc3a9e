#pragma once

#include <QIdentityProxyModel>

// The file dialogs' sizes and dates in the program's locale. Qt's model of the file system
// writes them in the system's locale (QLocale::system()), which the program's Chinese locale
// (QLocale::setDefault) does not change: under an English or C locale a Chinese dialog listed
// "12 bytes" and "24 Dec 2026 21:47:14" where the Chinese is "12 字节" and "2026/12/24 21:47".
class LocaleFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override;
};
