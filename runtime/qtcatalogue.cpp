#include "qtcatalogue.h"

#include <cstring>

QString QtCatalogue::translate(const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    if (text.isEmpty() && context && std::strcmp(context, "QAbstractFileIconProvider") == 0)
        text = QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
    return text;
}
