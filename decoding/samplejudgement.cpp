#include "samplejudgement.h"

#include "decoder.h"

#include <uchardet.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr std::size_t LikelyListLength = 5;
constexpr std::size_t DoubleByteEvidence = 48;
constexpr std::size_t SingleByteEvidence = 32;
constexpr int LatinSupport = 30;
constexpr int OtherSingleByteSupport = 10;

struct Match
{
    Encoding encoding;
    int icuConfidence; // -1: not among ICU's matches
};

// A detector's name for one of the encodings weighed here: a legacy encoding, since the sample
// is not UTF-8 and the Unicode forms without a mark are judged apart.
std::optional<Encoding> Weighed(const char *name)
{
    const std::string_view detected = name ? name : "";
    // ISO-8859-13 has the Baltic letters where Windows-1257 has them.
    const std::optional<Encoding> encoding
        = detected == "ISO-8859-13" ? std::optional(Encoding::Windows1257) : EncodingNamed(detected);
    if (!encoding || !IsAsciiCompatible(*encoding) || *encoding == Encoding::Utf8)
        return std::nullopt;
    return encoding;
}

std::optional<Encoding> UchardetAnswer(std::string_view sample)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                                                  uchardet_delete);
    if (uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0)
        return std::nullopt;
    uchardet_data_end(detector.get());
    return Weighed(uchardet_get_charset(detector.get()));
}

std::vector<Match> IcuMatches(std::string_view sample)
{
    std::vector<Match> matches;
    UErrorCode error = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&error), ucsdet_close);
    ucsdet_setText(detector.get(), sample.data(), std::int32_t(sample.size()), &error);
    std::int32_t count = 0;
    const UCharsetMatch **found = ucsdet_detectAll(detector.get(), &count, &error);
    if (U_FAILURE(error))
        return matches;
    for (std::int32_t i = 0; i < count; ++i) {
        if (const auto encoding = Weighed(ucsdet_getName(found[i], &error)))
            matches.push_back({*encoding, ucsdet_getConfidence(found[i], &error)});
    }
    return matches;
}

std::optional<std::string> DecodedSample(Encoding encoding, std::string_view sample)
{
    // The sample's last line may be cut inside a character: no finish().
    Decoder decoder(encoding);
    std::string text;
    if (!decoder.decode(sample, text))
        return std::nullopt;
    return text;
}

bool IsDoubleByte(Encoding encoding)
{
    return encoding == Encoding::Gb18030 || encoding == Encoding::Big5 || encoding == Encoding::ShiftJis
           || encoding == Encoding::EucJp || encoding == Encoding::EucKr;
}

bool IsLatinScript(Encoding encoding)
{
    return encoding == Encoding::Windows1250 || encoding == Encoding::Windows1252 || encoding == Encoding::Windows1254
           || encoding == Encoding::Windows1257 || encoding == Encoding::Windows1258 || encoding == Encoding::Iso8859_2
           || encoding == Encoding::Iso8859_15;
}

// The bytes at which Windows-1252 and ISO-8859-15 read differently (€, Š, š, Ž, ž, Œ, œ, Ÿ
// against ¤, ¦, ¨, ´, ¸, ¼, ½, ¾), which no detector tells apart.
bool ReadsApartIn1252And8859_15(std::string_view sample)
{
    return sample.find_first_of("\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE") != std::string_view::npos;
}

// Whether a quarter or more of the sample's bytes of 0xC0 or more, Windows-1252's and
// ISO-8859-15's accented letters, stand in runs of three or more. Western languages write such
// letters one or two at a time between plain ones, while the scripts whose letters all lie there
// in their own code pages (Hebrew, Arabic, Greek, Cyrillic) write whole words of them.
bool HoldsRunsOfAccentedLetters(std::string_view sample)
{
    constexpr std::size_t LongRun = 3;
    std::size_t letters = 0;
    std::size_t inLongRuns = 0;
    std::size_t run = 0;
    for (std::size_t at = 0; at <= sample.size(); ++at) {
        if (at < sample.size() && static_cast<unsigned char>(sample[at]) >= 0xC0) {
            ++letters;
            ++run;
            continue;
        }
        if (run >= LongRun)
            inLongRuns += run;
        run = 0;
    }
    return letters > 0 && inLongRuns * 4 >= letters;
}

} // namespace

Judgement JudgeSample(std::string_view sample, std::size_t nonAsciiBytes)
{
    const std::optional<Encoding> answer = UchardetAnswer(sample);
    std::vector<Match> matches;
    if (answer)
        matches.push_back({*answer, -1});
    // The one of the two that no detector tells apart from the answer comes next.
    if (answer == Encoding::Windows1252 || answer == Encoding::Iso8859_15)
        matches.push_back({answer == Encoding::Windows1252 ? Encoding::Iso8859_15 : Encoding::Windows1252, -1});
    for (const Match &match : IcuMatches(sample))
        matches.push_back(match);
    // Chinese first among the rest, for the users that the windows are for.
    matches.push_back({Encoding::Gb18030, -1});
    matches.push_back({Encoding::Big5, -1});

    Judgement judgement;
    std::vector<std::string> texts; // what each likely encoding reads, in the same order
    int answerSupport = -1;
    std::optional<std::string> answerText;
    for (const Match &match : matches) {
        const std::optional<std::string> text = DecodedSample(match.encoding, sample);
        if (!text)
            continue;
        if (answer && match.encoding == *answer && !answerText)
            answerText = text;
        if (answerText && *text == *answerText)
            answerSupport = std::max(answerSupport, match.icuConfidence);
        if (std::find(texts.begin(), texts.end(), *text) != texts.end())
            continue;
        if (judgement.likely.size() < LikelyListLength) {
            judgement.likely.push_back(match.encoding);
            texts.push_back(*text);
        }
    }
    if (!answerText)
        return judgement;
    const bool enough = nonAsciiBytes >= (IsDoubleByte(*answer) ? DoubleByteEvidence : SingleByteEvidence);
    const bool supported
        = IsDoubleByte(*answer) || answerSupport >= (IsLatinScript(*answer) ? LatinSupport : OtherSingleByteSupport);
    const bool western = *answer == Encoding::Windows1252 || *answer == Encoding::Iso8859_15;
    const bool told = !western || (!ReadsApartIn1252And8859_15(sample) && !HoldsRunsOfAccentedLetters(sample));
    if (enough && supported && told)
        judgement.confident = answer;
    return judgement;
}
