/*
 * Compresses byte vectors and expands them again, checking the header bytes, the round trip and
 * the refusal of anything but one whole stream. Sample supplies an input large enough to be cut in
 * the middle.
 */
#include "platform/os/Zlib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<std::uint8_t> Sample() {
  std::vector<std::uint8_t> Data;
  // The product peaks at 199999 * 7919 = 1583792081, which still fits a 32-bit int. The remainder
  // is taken before the exclusive or, and the cast keeps the low eight bits.
  for (int I = 0; I < 200000; ++I) Data.push_back(static_cast<std::uint8_t>((I * 7919) % 251 ^ (I >> 8)));
  return Data;
}

}  // namespace

TEST(Zlib, RoundTripInZlibFormatAtLevelNine) {
  for (const std::vector<std::uint8_t>& Input : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'T', 'P', 'F', '0'}, Sample()}) {
    std::vector<std::uint8_t> Packed, Unpacked;
    ASSERT_TRUE(ZlibDeflate(Input.data(), Input.size(), Packed));
    // Two header bytes and a four-byte checksum are the least a stream can have, even for empty
    // input; the check also guards the two indexed reads below.
    ASSERT_GE(Packed.size(), 6u);
    // RFC 1950 header: deflate with a 32 KiB window, best-compression flag.
    EXPECT_EQ(Packed[0], 0x78);
    EXPECT_EQ(Packed[1], 0xDA);
    ASSERT_TRUE(ZlibInflate(Packed.data(), Packed.size(), Unpacked));
    EXPECT_EQ(Unpacked, Input);
  }
}

TEST(Zlib, InflateAcceptsOnlyOneCompleteStream) {
  std::vector<std::uint8_t> Input = Sample(), Packed;
  ASSERT_TRUE(ZlibDeflate(Input.data(), Input.size(), Packed));
  // The 42 is a marker: after all the refused calls it must still be the whole content, so a
  // failed inflate may not clear or partly fill the output.
  std::vector<std::uint8_t> Out{42};
  // Cut inside the data, inside the checksum, and with bytes after the end.
  for (std::size_t Cut : {std::size_t{2}, Packed.size() / 2, Packed.size() - 1}) {
    EXPECT_FALSE(ZlibInflate(Packed.data(), Cut, Out)) << Cut;
  }
  std::vector<std::uint8_t> Longer = Packed;
  Longer.push_back(0);
  EXPECT_FALSE(ZlibInflate(Longer.data(), Longer.size(), Out));
  std::vector<std::uint8_t> Damaged = Packed;
  Damaged[Damaged.size() - 1] ^= 1;  // checksum
  EXPECT_FALSE(ZlibInflate(Damaged.data(), Damaged.size(), Out));
  std::string Plain = "TPF0 not compressed";
  EXPECT_FALSE(ZlibInflate(reinterpret_cast<const std::uint8_t*>(Plain.data()), Plain.size(), Out));
  EXPECT_FALSE(ZlibInflate(nullptr, 0, Out));
  EXPECT_EQ(Out, std::vector<std::uint8_t>{42});
}
