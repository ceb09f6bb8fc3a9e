// Decodes a 100 MB GB18030 file and a 100 MB Big5 file to UTF-8, with the decoding layer as
// the boxes and linesift-cli read a file (blocks read, decoded and written out) and with
// iconv, in the same run on the same files, each writing a file whose bytes are compared with
// the text the files were made from (by iconv). Also times what else a file's way through the
// layer costs: detection, the UTF-8 check, the boxes' CR LF breaks. Prints a table and a last
// line for scripts/bench. With --smoke: 1 MB files once, to show that it builds and agrees.

#include "benchfiles.h"
#include "bestseconds.h"
#include "crlfbreaks.h"
#include "decoder.h"
#include "encodingdetector.h"
#include "peercommand.h"
#include "smokerun.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

// Lines such as people keep in these files: names, addresses, orders and telephone numbers,
// Chinese and ASCII mixed, in the characters of each script.
struct Script
{
    std::array<std::string_view, 20> surnames;
    std::array<std::string_view, 10> givenNames;
    std::array<std::string_view, 8> places;
    std::array<std::string_view, 4> roads;
    std::array<std::string_view, 4> statuses;
    std::string_view number;
    std::string_view order;
    std::string_view telephone;
};

constexpr Script Simplified{
    {"王"sv, "李"sv, "张"sv, "刘"sv, "陈"sv, "杨"sv, "黄"sv, "赵"sv, "吴"sv, "周"sv,
     "徐"sv, "孙"sv, "马"sv, "朱"sv, "胡"sv, "郭"sv, "何"sv, "高"sv, "林"sv, "罗"sv},
    {"伟"sv, "芳"sv, "娜"sv, "敏"sv, "静"sv, "丽"sv, "强"sv, "磊"sv, "军"sv, "秀英"sv},
    {"北京市朝阳区"sv, "上海市浦东新区"sv, "广州市天河区"sv, "深圳市南山区"sv, "杭州市西湖区"sv, "成都市武侯区"sv,
     "武汉市洪山区"sv, "南京市鼓楼区"sv},
    {"建国路"sv, "人民路"sv, "解放路"sv, "中山路"sv},
    {"已发货"sv, "待付款"sv, "已签收"sv, "退款中"sv},
    "号"sv,
    "订单号"sv,
    "电话"sv,
};

constexpr Script Traditional{
    {"王"sv, "李"sv, "張"sv, "劉"sv, "陳"sv, "楊"sv, "黃"sv, "趙"sv, "吳"sv, "周"sv,
     "徐"sv, "孫"sv, "馬"sv, "朱"sv, "胡"sv, "郭"sv, "何"sv, "高"sv, "林"sv, "羅"sv},
    {"偉"sv, "芳"sv, "娜"sv, "敏"sv, "靜"sv, "麗"sv, "強"sv, "磊"sv, "軍"sv, "秀英"sv},
    {"臺北市大安區"sv, "新北市板橋區"sv, "臺中市西屯區"sv, "高雄市苓雅區"sv, "臺南市東區"sv, "桃園市中壢區"sv,
     "新竹市東區"sv, "香港九龍灣"sv},
    {"忠孝東路"sv, "中山北路"sv, "民生路"sv, "復興南路"sv},
    {"已出貨"sv, "待付款"sv, "已簽收"sv, "退款中"sv},
    "號"sv,
    "訂單號"sv,
    "電話"sv,
};

// About `bytes` bytes once encoded in a double-byte encoding (a Chinese character is three
// bytes of UTF-8 and two there), in lines broken by CR LF.
std::string GenerateText(const Script &script, std::size_t bytes)
{
    std::mt19937_64 random(20240601);
    const auto pick = [&](const auto &pool) { return pool[random() % pool.size()]; };
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += char('0' + random() % 10);
        return text;
    };
    std::string text;
    std::size_t encoded = 0;
    while (encoded < bytes) {
        std::string line;
        line.append(pick(script.surnames)).append(pick(script.givenNames)).append(" ");
        line.append(pick(script.places)).append(pick(script.roads)).append(digits(3)).append(script.number);
        line.append(" ").append(script.order).append(" 2024-").append(digits(7)).append(" ");
        line.append(pick(script.statuses)).append(" ").append(script.telephone).append(" 1").append(digits(10));
        line.append("\r\n");
        const auto ascii = std::size_t(std::count_if(line.begin(), line.end(), [](char c) { return c >= 0; }));
        encoded += ascii + (line.size() - ascii) / 3 * 2;
        text += line;
    }
    return text;
}

constexpr std::size_t Block = std::size_t(256) * 1024;

// The file read in blocks, decoded and written out, as a program reads a file through the
// layer; false on any problem.
bool DecodeFile(Encoding encoding, const std::filesystem::path &from, const std::filesystem::path &to)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool fine = in >= 0 && out >= 0;
    Decoder decoder(encoding);
    std::vector<char> block(Block);
    std::string text;
    for (ssize_t got = 1; fine && got > 0;) {
        got = read(in, block.data(), block.size());
        text.clear();
        fine = got > 0 ? decoder.decode(std::string_view(block.data(), std::size_t(got)), text)
                       : got == 0 && decoder.finish(text);
        fine = fine && write(out, text.data(), text.size()) == ssize_t(text.size());
    }
    if (in >= 0)
        close(in);
    if (out >= 0)
        close(out);
    return fine;
}

struct Measured
{
    const char *name;
    std::size_t bytes = 0;
    double layer = 0;
    double iconv = 0;
    double detection = 0;
    bool detected = false;
    bool agrees = false;
};

Measured MeasureFile(const char *name, Encoding encoding, const std::string &text, int repetitions,
                     const std::filesystem::path &folder)
{
    Measured measured{name};
    const std::filesystem::path utf8 = folder / "text.txt";
    const std::filesystem::path file = folder / "encoded.txt";
    const std::filesystem::path output = folder / "decoded.txt";
    WriteFile(utf8, text);
    if (RunPeerCommand({"iconv", "-f", "UTF-8", "-t", name, utf8}, file) < 0)
        return measured;
    const std::string bytes = ReadFile(file);
    measured.bytes = bytes.size();

    Detection detection;
    measured.detection = BestSeconds(repetitions, [&] {
        EncodingDetector detector;
        for (std::size_t at = 0; at < bytes.size() && !detector.feed(std::string_view(bytes).substr(at, Block));)
            at += Block;
        detection = detector.finish();
    });
    measured.detected = detection.outcome == Detection::Outcome::Decided && detection.encoding == encoding;

    bool decoded = true;
    measured.layer = BestSeconds(repetitions, [&] { decoded = DecodeFile(encoding, file, output) && decoded; });
    const bool layerAgrees = decoded && ReadFile(output) == text;
    bool iconvAgrees = false;
    measured.iconv = TimePeer(repetitions, {"iconv", "-f", name, "-t", "UTF-8", file}, output, text, iconvAgrees);
    measured.agrees = layerAgrees && iconvAgrees;
    return measured;
}

double MbPerSecond(std::size_t bytes, double seconds)
{
    return double(bytes) / 1e6 / seconds;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = IsSmokeRun(argc, argv);
    const std::size_t size = smoke ? std::size_t(1) << 20 : std::size_t(100) * 1000 * 1000;
    const int repetitions = smoke ? 1 : 5;
    const std::filesystem::path folder = MakeScratchFolder();

    const std::string simplified = GenerateText(Simplified, size);
    const std::string traditional = GenerateText(Traditional, size);
    const std::vector<Measured> results{
        MeasureFile("GB18030", Encoding::Gb18030, simplified, repetitions, folder),
        MeasureFile("BIG5", Encoding::Big5, traditional, repetitions, folder),
    };
    std::filesystem::remove_all(folder);

    std::printf("decoding to UTF-8, file to file in blocks of %zu KiB, best of %d; iconv on the same files\n",
                Block / 1024, repetitions);
    std::printf("%-8s %9s %10s %10s %11s %11s %12s %13s  %s\n", "file", "MB", "layer ms", "iconv ms", "layer MB/s",
                "iconv MB/s", "decode/iconv", "detection ms", "same text");
    bool allAgree = true;
    for (const Measured &m : results) {
        allAgree = allAgree && m.agrees && m.detected;
        std::printf("%-8s %9.1f %10.1f %10.1f %11.0f %11.0f %11.2fx %13.2f  %s\n", m.name, double(m.bytes) / 1e6,
                    m.layer * 1e3, m.iconv * 1e3, MbPerSecond(m.bytes, m.layer), MbPerSecond(m.bytes, m.iconv),
                    m.iconv / m.layer, m.detection * 1e3,
                    !m.detected ? "NO (detected otherwise)"
                    : m.agrees  ? "yes"
                                : "NO");
    }

    // In memory: the UTF-8 check of a file that is UTF-8 (ASCII and Chinese), and the boxes'
    // line breaks on the same text with LF breaks.
    std::string lf = simplified;
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    const std::string ascii(lf.size(), 'a');
    std::string scratch;
    const auto check = [&](const std::string &text) {
        return BestSeconds(repetitions, [&] {
            Decoder utf8(Encoding::Utf8);
            for (std::size_t at = 0; at < text.size(); at += Block) {
                scratch.clear();
                utf8.decode(std::string_view(text).substr(at, Block), scratch);
            }
        });
    };
    const double mixedCheck = check(lf);
    const double asciiCheck = check(ascii);
    const double breaks = BestSeconds(repetitions, [&] {
        CrLfBreaks crLf;
        for (std::size_t at = 0; at < lf.size(); at += Block) {
            scratch.clear();
            crLf.append(std::string_view(lf).substr(at, Block), scratch);
        }
    });
    std::printf("\nin memory, %.0f MB: UTF-8 check %.0f MB/s (ASCII alone %.0f MB/s, copy included), "
                "LF to CR LF %.0f MB/s\n",
                double(lf.size()) / 1e6, MbPerSecond(lf.size(), mixedCheck), MbPerSecond(ascii.size(), asciiCheck),
                MbPerSecond(lf.size(), breaks));

    std::printf("\ndecoding: decode/iconv GB18030 %.1fx, decode/iconv Big5 %.1fx\n",
                results[0].iconv / results[0].layer, results[1].iconv / results[1].layer);
    return allAgree ? 0 : 1;
}
