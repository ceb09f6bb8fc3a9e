#include "randompieces.h"

std::string RandomPieces(std::mt19937 &random, std::span<const std::string> alphabet, int pieces)
{
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (int i = 0; i < pieces; ++i)
        text += alphabet[pick(random)];
    return text;
}
