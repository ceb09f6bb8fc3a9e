#include "chineseinterface.h"

#include "qtcatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

void UseChineseInterface()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China));

    // Qt's widgets and dialogs, and the browser engine's menus; the plain edition has no use for
    // the engine's, which cost nothing there but a small file read.
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &catalogue : {QStringLiteral("qtbase_zh_CN"), QStringLiteral("qtwebengine_zh_CN")}) {
        auto *translator = new QtCatalogue(QCoreApplication::instance());
        if (translator->load(catalogue, directory))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}
