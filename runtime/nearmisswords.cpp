#include "nearmisswords.h"

using namespace Qt::StringLiterals;

NearMissWords WordsOf(NearMissKind kind)
{
    switch (kind) {
    case NearMissKind::Edges:
        return {u"首尾空格不同"_s, u"只是行首或行尾多了或少了空格、制表符"_s};
    case NearMissKind::Case:
        return {u"大小写不同"_s, u"只是英文字母的大小写不同"_s};
    case NearMissKind::Width:
        return {u"全角半角不同"_s, u"只是全角与半角字符不同，例如 ＡＢＣ１２３ 与 ABC123、全角空格与空格"_s};
    case NearMissKind::Blanks:
        return {u"空白字符不同"_s, u"只是行中的空白不同：制表符、不换行空格、零宽字符或连续的空格"_s};
    case NearMissKind::Several:
        return {u"兼有以上几种不同"_s, u"同时有首尾空格、大小写、全角半角、空白字符中的几种不同"_s};
    }
    return {};
}
