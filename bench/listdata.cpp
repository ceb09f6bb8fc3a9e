#include "listdata.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

constexpr std::array Surnames{"王"sv, "李"sv, "张"sv, "刘"sv, "陈"sv, "杨"sv, "黄"sv, "赵"sv, "吴"sv, "周"sv,
                              "徐"sv, "孙"sv, "马"sv, "朱"sv, "胡"sv, "郭"sv, "何"sv, "高"sv, "林"sv, "罗"sv};
constexpr std::array GivenNames{"伟"sv, "芳"sv, "娜"sv, "敏"sv, "静"sv, "丽"sv, "强"sv, "磊"sv,   "军"sv, "洋"sv,
                                "勇"sv, "艳"sv, "杰"sv, "娟"sv, "涛"sv, "明"sv, "超"sv, "秀英"sv, "霞"sv, "平"sv};
constexpr std::array Cities{"北京市朝阳区"sv, "上海市浦东新区"sv, "广州市天河区"sv, "深圳市南山区"sv,
                            "杭州市西湖区"sv, "成都市武侯区"sv,   "武汉市洪山区"sv, "南京市鼓楼区"sv};
constexpr std::array Domains{"example.com"sv, "mail.example.cn"sv, "corp.example.net"sv, "example.org"sv};
constexpr std::array Statuses{"已发货"sv, "待付款"sv, "已签收"sv, "退款中"sv};

class LineMaker
{
public:
    std::string next()
    {
        const unsigned kind = pick(100);
        if (kind < 2)
            return {};
        if (kind < 25)
            return "user" + number(7) + "@" + std::string(any(Domains));
        if (kind < 45)
            return "1" + number(10);
        if (kind < 65)
            return std::string(any(Surnames)) + std::string(any(GivenNames)) + " " + std::string(any(Cities))
                   + number(3) + "号";
        if (kind < 85)
            return "订单号 2024-" + number(7) + " " + std::string(any(Statuses));
        return "ID:" + number(6) + " " + std::string(any(Surnames)) + std::string(any(GivenNames)) + "_" + number(2);
    }

    unsigned pick(unsigned below) { return std::uniform_int_distribution<unsigned>(0, below - 1)(m_random); }

private:
    std::string number(int digits)
    {
        std::string text(static_cast<std::size_t>(digits), '0');
        for (char &digit : text)
            digit = static_cast<char>('0' + pick(10));
        return text;
    }

    template<typename Pool>
    std::string_view any(const Pool &pool)
    {
        return pool[pick(static_cast<unsigned>(pool.size()))];
    }

    std::mt19937_64 m_random{20240601};
};

Text JoinLines(const std::vector<std::string> &lines)
{
    Text text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text.append(LineBreak);
        text.append(lines[i]);
    }
    return text;
}

} // namespace

ListData GenerateLists(std::size_t sourceLines, std::size_t removalLines)
{
    LineMaker maker;
    ListData data{{}, {}, sourceLines, removalLines};

    std::vector<std::string> source;
    source.reserve(sourceLines);
    for (std::size_t i = 0; i < sourceLines; ++i) {
        // One line in ten repeats an earlier one.
        if (!source.empty() && maker.pick(10) == 0)
            source.push_back(source[maker.pick(static_cast<unsigned>(source.size()))]);
        else
            source.push_back(maker.next());
    }

    std::vector<std::string> removal;
    removal.reserve(removalLines);
    while (removal.size() < removalLines) {
        std::string line = source.empty() || maker.pick(2) == 0
                               ? maker.next()
                               : source[maker.pick(static_cast<unsigned>(source.size()))];
        if (!line.empty())
            removal.push_back(std::move(line));
    }

    data.source = JoinLines(source);
    data.removal = JoinLines(removal);
    return data;
}
