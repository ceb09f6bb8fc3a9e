#include "fatalbox.h"

#include <QCoreApplication>
#include <QMessageBox>

QMessageBox *NewFatalBox(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}
