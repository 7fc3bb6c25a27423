// The notes as the host project stores them: one string value in a preset stream ("TPF0", list
// begin, string, end of list) inside an "mmst" container. The container is the whole of
// program 0's chunk, so anything a host or a user hands back is read defensively.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The chunk bytes that hold Notes (UTF-8; invalid sequences are stored as U+FFFD), made in one
// buffer of about their size: long notes are written once, without copies on the way.
std::vector<uint8_t> NotesChunk(std::string_view Notes);

// The notes held by the chunk bytes, read where they are; empty text when the bytes are 8 or
// fewer, misnamed, truncated or otherwise unreadable. Never throws; every length is checked
// against the bytes that remain before anything is allocated.
std::string ReadNotes(std::span<const uint8_t> ChunkBytes);
