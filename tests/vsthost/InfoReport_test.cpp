/*
 * Checks how four-character identifiers and effect flags are turned into text, including
 * unprintable and unnamed values.
 */
#include "tools/vsthost/InfoReport.h"

#include <gtest/gtest.h>

using namespace vsthost;

TEST(InfoReport, NamesIdentifiersAndFlags) {
  EXPECT_EQ(FourCharText(vst::FourCC('b', 'k', '0', '2')), "bk02");
  EXPECT_EQ(FourCharText(vst::FourCC('b', 'k', 'X', 0)), "0x626B5800");  // not printable
  // Names follow bit order, with an unnamed bit shown by its number.
  EXPECT_EQ(FlagsText(vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks |
                      vst::effFlagsIsSynth | (1 << 2)),
            "has-editor bit 2 can-replacing program-chunks is-synth");
  EXPECT_EQ(FlagsText(0), "");
  EXPECT_EQ(FlagsText(int32_t(1u << 31)), "bit 31");
}
