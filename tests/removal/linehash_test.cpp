#include "linehash.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace std::string_view_literals;

namespace {

struct KnownHash
{
    std::string_view line;
    std::uint64_t hash;
};

void PrintTo(const KnownHash &c, std::ostream *out)
{
    *out << c.line.size() << " bytes";
}

class LineHashTest : public testing::TestWithParam<KnownHash>
{
};

} // namespace

// SipHash-1-3's own values under one key (they are also Python's hashes of these bytes with
// PYTHONHASHSEED=1): a round too few or a key word swapped would weaken the hash unseen.
TEST_P(LineHashTest, IsSipHashOneThree)
{
    const LineHash hash({0xaed66ce184be2329ULL, 0xebe9bbf1f1499052ULL});
    EXPECT_EQ(hash(GetParam().line), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(Vectors, LineHashTest,
                         testing::Values(KnownHash{"a"sv, 15433848885072367219ULL},
                                         KnownHash{"abc"sv, 13779435337733863029ULL},
                                         KnownHash{"0123456789abcdef"sv, 3673576830174574914ULL},
                                         KnownHash{"user1234567@example.com"sv, 5706122443825618464ULL},
                                         KnownHash{"订单号 2024-1234567 已发货"sv, 1526024406883234334ULL}));
