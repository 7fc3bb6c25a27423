#pragma once
// zlib streams (RFC 1950) at level 9, window bits 15, memory level 8, default strategy.

#include <cstddef>
#include <cstdint>
#include <vector>

// Output receives the compressed bytes; False (Output untouched) on a zlib failure.
bool ZlibDeflate(const std::uint8_t* Data, std::size_t Size, std::vector<std::uint8_t>& Output);
// True only for one complete zlib stream spanning all of Data (checksum included, nothing after it);
// Output is untouched on failure.
bool ZlibInflate(const std::uint8_t* Data, std::size_t Size, std::vector<std::uint8_t>& Output);
