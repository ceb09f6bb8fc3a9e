#include "box.h"

using namespace Qt::StringLiterals;

QString BoxName(Box box)
{
    switch (box) {
    case Box::Source:
        return u"编辑框1"_s;
    case Box::Removal:
        return u"编辑框2"_s;
    case Box::Result:
        return u"编辑框3"_s;
    }
    Q_UNREACHABLE();
    return QString();
}
