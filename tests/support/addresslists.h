#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lists of e-mail addresses of one form, userNNNNNNN@example.com, as people paste them.

// Drawn at random; the same count always gives the same list.
std::vector<std::string> RandomAddresses(std::size_t count);

// Made in advance against the unkeyed std::hash: each address's hash puts it in one of the
// first `firstSlots` slots of a table of `slots` (a power of two), so that in a table that
// places lines by that hash and probes linearly they all pile up in one run.
std::vector<std::string> AddressesCollidingUnderStdHash(std::size_t count, std::size_t slots, std::size_t firstSlots);
