#include "startbutton.h"

using namespace Qt::StringLiterals;

QString StartButtonName()
{
    return u"按钮1"_s;
}
