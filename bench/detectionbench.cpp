// Weighs the decoding rule's detection, and the two detectors it is built on, on real text: the
// translations in this machine's message catalogues (/usr/share/locale), each language made
// into files in the encodings of its script by iconv: one line, ten lines and about 40 KB. An
// answer is right when the file reads in it as in the encoding it was made in (which is the
// text it was made from, but where iconv wrote a character by a look-alike's bytes: the wave
// dash 〜 by those of the fullwidth tilde ～ in Shift_JIS and EUC-JP). Prints,
// for each encoding, how often each was right, wrong or asked (ICU's detector at its safest
// threshold, uchardet with every answer taken, and the layer's whole rule), and a last line for
// scripts/bench. With --smoke: a few files of each, to show that it builds and runs.

#include "decoder.h"
#include "encodingdetector.h"
#include "iconvbytes.h"
#include "smokerun.h"

#include <uchardet.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct Language
{
    const char *locale;
    Encoding encoding;
};

constexpr Language Languages[] = {
    {"zh_CN", Encoding::Gb18030},  {"zh_TW", Encoding::Big5},     {"zh_TW", Encoding::Gb18030},
    {"ja", Encoding::ShiftJis},    {"ja", Encoding::EucJp},       {"ko", Encoding::EucKr},
    {"ru", Encoding::Windows1251}, {"ru", Encoding::Koi8R},       {"ru", Encoding::Iso8859_5},
    {"uk", Encoding::Windows1251}, {"bg", Encoding::Windows1251}, {"el", Encoding::Windows1253},
    {"el", Encoding::Iso8859_7},   {"tr", Encoding::Windows1254}, {"he", Encoding::Windows1255},
    {"he", Encoding::Iso8859_8},   {"ar", Encoding::Windows1256}, {"de", Encoding::Windows1252},
    {"fr", Encoding::Windows1252}, {"es", Encoding::Windows1252}, {"pt", Encoding::Windows1252},
    {"it", Encoding::Windows1252}, {"sv", Encoding::Windows1252}, {"fr", Encoding::Iso8859_15},
    {"pl", Encoding::Windows1250}, {"cs", Encoding::Windows1250}, {"hu", Encoding::Windows1250},
    {"sk", Encoding::Windows1250}, {"ro", Encoding::Windows1250}, {"hr", Encoding::Windows1250},
    {"pl", Encoding::Iso8859_2},   {"cs", Encoding::Iso8859_2},   {"lt", Encoding::Windows1257},
    {"lv", Encoding::Windows1257}, {"et", Encoding::Windows1257}, {"vi", Encoding::Windows1258},
    {"zh_CN", Encoding::Utf16LE},  {"zh_CN", Encoding::Utf16BE},  {"ja", Encoding::Utf16LE},
    {"de", Encoding::Utf16LE},     {"ru", Encoding::Utf16BE},
};

std::uint32_t Word(const std::string &bytes, std::size_t at, bool swapped)
{
    std::uint32_t word = 0;
    if (at + 4 > bytes.size())
        return 0;
    for (int i = 0; i < 4; ++i)
        word |= std::uint32_t(static_cast<unsigned char>(bytes[at + std::size_t(i)])) << (8 * (swapped ? 3 - i : i));
    return word;
}

// The translations of one compiled catalogue (GNU's .mo format), split into lines; the
// catalogue's header (the translation of the empty string) left out.
std::vector<std::string> Translations(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    const bool swapped = Word(bytes, 0, false) == 0xde120495;
    if (!swapped && Word(bytes, 0, false) != 0x950412de)
        return {};
    const std::uint32_t count = Word(bytes, 8, swapped);
    const std::uint32_t table = Word(bytes, 16, swapped);
    std::vector<std::string> lines;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t length = Word(bytes, table + 8 * i, swapped);
        const std::uint32_t offset = Word(bytes, table + 8 * i + 4, swapped);
        if (offset + std::uint64_t(length) > bytes.size() || bytes.compare(offset, 18, "Project-Id-Version") == 0)
            continue;
        std::string line;
        for (const char c : bytes.substr(offset, length)) {
            if (c == '\n' || c == '\0') {
                if (!line.empty())
                    lines.push_back(std::move(line));
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::string> Encoded(const std::string &text, Encoding encoding)
{
    try {
        return IconvBytes(text, encoding);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool HasNonAscii(const std::string &line)
{
    return std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

struct Sample
{
    const char *size;
    std::string text;
};

// One line, ten lines and about 40 KB, of the catalogues' lines that the encoding can hold.
std::vector<Sample> Samples(const Language &language, bool smoke)
{
    std::vector<std::vector<std::string>> catalogues;
    const std::filesystem::path folder = std::filesystem::path("/usr/share/locale") / language.locale / "LC_MESSAGES";
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto &path : paths) {
        std::vector<std::string> lines;
        for (std::string &line : Translations(path)) {
            Decoder utf8(Encoding::Utf8);
            std::string checked;
            if (utf8.decode(line, checked) && utf8.finish(checked) && Encoded(line, language.encoding))
                lines.push_back(std::move(line));
        }
        if (lines.size() > 20)
            catalogues.push_back(std::move(lines));
    }
    std::vector<Sample> samples;
    if (catalogues.empty())
        return samples;
    std::vector<const std::string *> nonAscii;
    for (const auto &lines : catalogues) {
        for (const std::string &line : lines) {
            if (HasNonAscii(line) && line.size() >= 8 && line.size() <= 200)
                nonAscii.push_back(&line);
        }
    }
    std::mt19937 random(7);
    const auto pick = [&](std::size_t below) { return std::size_t(random() % below); };
    for (int i = 0; i < (smoke ? 2 : 40) && !nonAscii.empty(); ++i)
        samples.push_back({"line", *nonAscii[pick(nonAscii.size())] + "\n"});
    for (int i = 0; i < (smoke ? 1 : 15); ++i) {
        const auto &lines = catalogues[pick(catalogues.size())];
        const std::size_t start = pick(lines.size() - 10);
        std::string text;
        for (std::size_t at = start; at < start + 10; ++at)
            text += lines[at] + "\n";
        samples.push_back({"10 lines", text});
    }
    for (int i = 0; i < (smoke ? 1 : 4); ++i) {
        std::shuffle(catalogues.begin(), catalogues.end(), random);
        std::string text;
        for (const auto &lines : catalogues) {
            for (const std::string &line : lines)
                text += line + "\n";
            if (text.size() > 40'000)
                break;
        }
        samples.push_back({"40 KB", text});
    }
    return samples;
}

std::optional<std::string> Reading(Encoding encoding, const std::string &file)
{
    Decoder decoder(encoding);
    std::string text;
    if (!decoder.decode(file, text) || !decoder.finish(text))
        return std::nullopt;
    return text;
}

bool ReadsAs(Encoding encoding, const std::string &file, const std::string &text)
{
    return Reading(encoding, file) == text;
}

std::optional<Encoding> Offered(const char *name)
{
    const std::string_view detected = name ? name : "";
    return detected == "ISO-8859-13" ? std::optional(Encoding::Windows1257) : EncodingNamed(detected);
}

std::optional<Encoding> UchardetAnswer(const std::string &file)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                                                  uchardet_delete);
    uchardet_handle_data(detector.get(), file.data(), file.size());
    uchardet_data_end(detector.get());
    return Offered(uchardet_get_charset(detector.get()));
}

// ICU's first match among the encodings offered that decodes the file, if its confidence is
// `threshold` or more.
std::optional<Encoding> IcuAnswer(const std::string &file, int threshold)
{
    UErrorCode error = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&error), ucsdet_close);
    ucsdet_setText(detector.get(), file.data(), std::int32_t(file.size()), &error);
    std::int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &count, &error);
    for (std::int32_t i = 0; U_SUCCESS(error) && i < count; ++i) {
        const std::optional<Encoding> encoding = Offered(ucsdet_getName(matches[i], &error));
        Decoder decoder(encoding.value_or(Encoding::Utf8));
        std::string decoded;
        if (encoding && decoder.decode(file, decoded) && decoder.finish(decoded))
            return ucsdet_getConfidence(matches[i], &error) >= threshold ? encoding : std::nullopt;
    }
    return std::nullopt;
}

struct Counts
{
    int right = 0;
    int wrong = 0;
    int asked = 0;
    int offered = 0; // asked, and the right reading among those offered

    void count(const std::optional<Encoding> &answer, const std::string &file, const std::string &text)
    {
        if (!answer)
            ++asked;
        else if (ReadsAs(*answer, file, text))
            ++right;
        else
            ++wrong;
    }
};

struct Tally
{
    int files = 0;
    Counts icu;
    Counts uchardet;
    Counts rule;
};

void Print(const char *label, const Tally &t)
{
    std::printf("%-14s %6d %6d %5d %5d %6d %5d %5d %6d %5d %5d %7d\n", label, t.files, t.icu.right, t.icu.wrong,
                t.icu.asked, t.uchardet.right, t.uchardet.wrong, t.uchardet.asked, t.rule.right, t.rule.wrong,
                t.rule.asked, t.rule.offered);
}

void Add(Tally &to, const Tally &from)
{
    to.files += from.files;
    for (auto [into, add] : {std::pair{&to.icu, &from.icu}, {&to.uchardet, &from.uchardet}, {&to.rule, &from.rule}}) {
        into->right += add->right;
        into->wrong += add->wrong;
        into->asked += add->asked;
        into->offered += add->offered;
    }
}

// ICU's detector is wrong even at high confidences; 80 is the threshold at which it was wrong
// least while still answering at all on the measured files.
constexpr int IcuThreshold = 80;

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = IsSmokeRun(argc, argv);
    std::map<std::string, Tally> byEncoding;
    std::map<std::string, Tally> bySize;
    double detecting = 0;
    std::size_t detected = 0;
    int validUtf8 = 0;
    for (const Language &language : Languages) {
        const std::string name(EncodingName(language.encoding));
        for (const Sample &sample : Samples(language, smoke)) {
            const std::optional<std::string> file = Encoded(sample.text, language.encoding);
            if (!file)
                continue;
            // A file that is valid UTF-8 is UTF-8 by the rule, whatever it was made in.
            if (ReadsAs(Encoding::Utf8, *file, *file)) {
                ++validUtf8;
                continue;
            }
            const std::optional<std::string> text = Reading(language.encoding, *file);
            if (!text)
                continue;
            Tally one;
            one.files = 1;
            const bool unicode = !IsAsciiCompatible(language.encoding);
            one.icu.count(unicode ? std::nullopt : IcuAnswer(*file, IcuThreshold), *file, *text);
            one.uchardet.count(unicode ? std::nullopt : UchardetAnswer(*file), *file, *text);

            const auto start = std::chrono::steady_clock::now();
            EncodingDetector detector;
            detector.feed(*file);
            const Detection detection = detector.finish();
            detecting += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            detected += file->size();
            one.rule.count(detection.outcome == Detection::Outcome::Decided ? std::optional(detection.encoding)
                                                                            : std::nullopt,
                           *file, *text);
            if (detection.outcome == Detection::Outcome::Binary)
                std::printf("refused as binary: %s in %s, %s\n", language.locale, name.c_str(), sample.size);
            if (one.rule.wrong > 0)
                std::printf("read wrong: %s in %s, %s, as %s\n", language.locale, name.c_str(), sample.size,
                            std::string(EncodingName(detection.encoding)).c_str());
            for (const LikelyEncoding &likely : detection.likely) {
                if (ReadsAs(likely.encoding, *file, *text)) {
                    ++one.rule.offered;
                    break;
                }
            }
            Add(byEncoding[name], one);
            Add(bySize[sample.size], one);
        }
    }

    std::printf("detection on message catalogues made into files by iconv; ICU alone at confidence %d\n", IcuThreshold);
    std::printf("%-14s %6s %6s %5s %5s %6s %5s %5s %6s %5s %5s %7s\n", "encoding", "files", "ICU +", "-", "?", "uch. +",
                "-", "?", "rule +", "-", "?", "offered");
    Tally all;
    for (const auto &[name, tally] : byEncoding) {
        Print(name.c_str(), tally);
        Add(all, tally);
    }
    std::printf("\n");
    for (const auto &[size, tally] : bySize)
        Print(size.c_str(), tally);
    Print("all", all);
    std::printf("\nthe rule's detection: %.1f MB/s over the files; %d files left out, valid UTF-8 as made\n",
                double(detected) / 1e6 / detecting, validUtf8);
    if (all.files == 0)
        std::printf("\nno message catalogues under /usr/share/locale: nothing was weighed\n");
    std::printf("\ndetection: %d files, %d wrong, %d asked (%d offered the right reading)\n", all.files, all.rule.wrong,
                all.rule.asked, all.rule.offered);
    return all.rule.wrong == 0 ? 0 : 1;
}
