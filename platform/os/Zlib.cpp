/*
 * Compresses and expands whole in-memory buffers, one zlib stream per call. Both functions hand
 * over the input in slices and gather the output, through a stack buffer, in a local vector. That
 * vector reaches the caller only after the stream has ended properly.
 */
#include "platform/os/Zlib.h"

#include <zlib.h>

#include <climits>

namespace {

// zlib counts in 32-bit units; larger inputs go through in slices.
constexpr std::size_t Slice = 1u << 30;
constexpr std::size_t Chunk = 1u << 16;

}  // namespace

bool ZlibDeflate(const std::uint8_t* Data, std::size_t Size, std::vector<std::uint8_t>& Output) {
  z_stream Z{};
  if (deflateInit2(&Z, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  std::vector<std::uint8_t> Result;
  std::uint8_t Buffer[Chunk];
  std::size_t Consumed = 0;
  int Rc = Z_OK;
  do {
    if (Z.avail_in == 0 && Consumed < Size) {
      std::size_t Take = Size - Consumed < Slice ? Size - Consumed : Slice;
      Z.next_in = const_cast<Bytef*>(Data + Consumed);
      Z.avail_in = static_cast<uInt>(Take);
      Consumed += Take;
    }
    // Consumed counts bytes handed over, not bytes already compressed. Once it reaches Size,
    // Z_FINISH is passed on every round until Z_STREAM_END, as zlib requires; an empty input
    // starts with it.
    int Flush = Consumed == Size ? Z_FINISH : Z_NO_FLUSH;
    Z.next_out = Buffer;
    Z.avail_out = sizeof(Buffer);
    Rc = deflate(&Z, Flush);
    if (Rc == Z_STREAM_ERROR) break;
    Result.insert(Result.end(), Buffer, Buffer + (sizeof(Buffer) - Z.avail_out));
  } while (Rc != Z_STREAM_END);
  deflateEnd(&Z);
  if (Rc != Z_STREAM_END) return false;
  Output = std::move(Result);
  return true;
}

bool ZlibInflate(const std::uint8_t* Data, std::size_t Size, std::vector<std::uint8_t>& Output) {
  z_stream Z{};
  if (inflateInit2(&Z, 15) != Z_OK) return false;
  std::vector<std::uint8_t> Result;
  std::uint8_t Buffer[Chunk];
  std::size_t Consumed = 0;
  int Rc = Z_OK;
  for (;;) {
    if (Z.avail_in == 0 && Consumed < Size) {
      std::size_t Take = Size - Consumed < Slice ? Size - Consumed : Slice;
      Z.next_in = const_cast<Bytef*>(Data + Consumed);
      Z.avail_in = static_cast<uInt>(Take);
      Consumed += Take;
    }
    Z.next_out = Buffer;
    Z.avail_out = sizeof(Buffer);
    Rc = inflate(&Z, Z_NO_FLUSH);
    Result.insert(Result.end(), Buffer, Buffer + (sizeof(Buffer) - Z.avail_out));
    if (Rc == Z_STREAM_END) break;
    // Z_BUF_ERROR with all input consumed means the stream stopped short of its end.
    if (Rc != Z_OK) break;
    // Room left in the buffer shows that inflate has nothing more to give; a full one may hide
    // pending output and earns another round.
    if (Z.avail_in == 0 && Consumed == Size && Z.avail_out != 0) {
      Rc = Z_BUF_ERROR;
      break;
    }
  }
  // Leftover bytes can sit in the current slice (avail_in) or in slices not yet handed over
  // (Consumed), so both are checked.
  bool Complete = Rc == Z_STREAM_END && Z.avail_in == 0 && Consumed == Size;
  inflateEnd(&Z);
  if (!Complete) return false;
  Output = std::move(Result);
  return true;
}
