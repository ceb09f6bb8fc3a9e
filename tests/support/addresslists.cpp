#include "addresslists.h"

#include <functional>
#include <random>
#include <string_view>

namespace {

std::string Address(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    return "user" + std::string(digits.size() < 8 ? 8 - digits.size() : 0, '0') + digits + "@example.com";
}

} // namespace

std::vector<std::string> RandomAddresses(std::size_t count)
{
    std::mt19937_64 random(7);
    std::vector<std::string> lines;
    while (lines.size() < count)
        lines.push_back(Address(random() % 100'000'000));
    return lines;
}

std::vector<std::string> AddressesCollidingUnderStdHash(std::size_t count, std::size_t slots, std::size_t firstSlots)
{
    std::vector<std::string> lines;
    for (std::uint64_t number = 0; lines.size() < count; ++number) {
        std::string line = Address(number);
        if ((std::hash<std::string_view>{}(line) & (slots - 1)) < firstSlots)
            lines.push_back(std::move(line));
    }
    return lines;
}
