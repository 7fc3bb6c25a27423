// The notes as the host project stores them: one string value in a component stream
// ("TPF0", list begin, string, end of list) inside an "mmst" container. This is the whole of
// program 0's chunk, so anything a host or a user hands back is read defensively.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The chunk for the given notes (UTF-8; invalid sequences are stored as U+FFFD).
std::vector<uint8_t> NotesToChunk(std::string_view notes);

// The notes held by a chunk, or empty text when the chunk is too short, misnamed, truncated or
// otherwise unreadable. Never throws; allocates only in proportion to the chunk's own size.
std::string NotesFromChunk(std::span<const uint8_t> chunk);

