#pragma once

#include <random>
#include <span>
#include <string>

// pieces strings picked at random from alphabet, one after another: over a small alphabet of
// line breaks, halves of them and short lines, texts full of repeats, empty lines and lines
// that are prefixes of one another.
std::string RandomPieces(std::mt19937 &random, std::span<const std::string> alphabet, int pieces);
