// The binary clipboard's block layout and its checks of what comes back from the clipboard.
#include "core/BinClipboard.h"

#include <gtest/gtest.h>

namespace {

// A clipboard whose content a test writes byte for byte, or that refuses to take anything.
struct TScriptedClipboard : IClipboardService {
  // GetData and HasFormat both compare against this one name, so the clipboard holds a single
  // format at a time and a copy replaces what was there.
  std::string Format;
  std::vector<uint8_t> Block;
  bool Refuse = false;
  bool HasFormat(const std::string& F) override { return F == Format; }
  bool GetData(const std::string& F, std::vector<uint8_t>& Data) override {
    if (F != Format) return false;
    Data = Block;
    return true;
  }
  // Clearing comes before the refusal check, so after a refused copy the format is gone and the
  // old Block can't be fetched by its name. The call returns nothing: a caller learns of a refusal
  // only by asking the clipboard afterwards.
  void SetData(const std::string& F, const std::vector<uint8_t>& Data) override {
    Format.clear();  // emptied first, as the system's clipboard is
    if (Refuse) return;
    Format = F;
    Block = Data;
  }
};

class BinClipboardTest : public ::testing::Test {
 protected:
  // The service pointer is global while Clip lives in the fixture, so TearDown has to reset it, or
  // a later test would reach a destroyed object.
  void SetUp() override { SetClipboardService(&Clip); Bin.SetFormatName("DicewalkPreset"); }
  void TearDown() override { SetClipboardService(nullptr); }
  TMemoryStream StreamOf(const std::vector<uint8_t>& Bytes) {
    TMemoryStream s;
    s.Assign(Bytes);
    return s;
  }
  TScriptedClipboard Clip;
  TBinClipboard Bin;
};

TEST_F(BinClipboardTest, CopyWritesTheCountThenThePayloadAndPasteGivesItBackAtPositionZero) {
  TMemoryStream source = StreamOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // Starting at 3 shows that Copy takes the whole stream and not just the rest from the current
  // position.
  source.SetPosition(3);
  Bin.Copy(source);
  EXPECT_EQ(source.Position(), 10u);
  EXPECT_EQ(Clip.Block, (std::vector<uint8_t>{10, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(Bin.HasFormat());

  // The target is longer than the payload, so Paste must also shrink it: overwriting the first 10
  // bytes would leave 990 bytes of 0xEE.
  TMemoryStream target = StreamOf(std::vector<uint8_t>(1000, 0xEE));
  ASSERT_TRUE(Bin.Paste(target));
  EXPECT_EQ(target.Bytes(), source.Bytes());
  EXPECT_EQ(target.Position(), 0u);
}

TEST_F(BinClipboardTest, AnEmptyStreamTravelsAsAZeroCount) {
  TMemoryStream empty;
  Bin.Copy(empty);
  EXPECT_EQ(Clip.Block, (std::vector<uint8_t>{0, 0, 0, 0}));
  TMemoryStream target = StreamOf({9, 9});
  // An empty payload is still a successful paste: true with the target emptied, unlike a missing
  // format, which gives false and leaves the target as it was.
  ASSERT_TRUE(Bin.Paste(target));
  EXPECT_EQ(target.Size(), 0u);
}

TEST_F(BinClipboardTest, PasteWithoutTheFormatLeavesTheStreamAlone) {
  Clip.Format = "UTF8_STRING";
  Clip.Block = {'h', 'i'};
  TMemoryStream target = StreamOf({7, 7, 7});
  EXPECT_FALSE(Bin.HasFormat());
  EXPECT_FALSE(Bin.Paste(target));
  EXPECT_EQ(target.Bytes(), (std::vector<uint8_t>{7, 7, 7}));
}

TEST_F(BinClipboardTest, ExtraBytesAfterThePayloadAreIgnored) {
  Clip.Format = "DicewalkPreset";
  Clip.Block = {2, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD};
  TMemoryStream target;
  ASSERT_TRUE(Bin.Paste(target));
  EXPECT_EQ(target.Bytes(), (std::vector<uint8_t>{0xAA, 0xBB}));
}

TEST_F(BinClipboardTest, BlocksThatDoNotHoldWhatTheirCountSaysAreInvalidAndChangeNothing) {
  // Of the 50 bytes, four are the little-endian count 100, 0, 0, 0, which leaves 46 for the
  // payload.
  std::vector<uint8_t> fifty(50, 1);
  fifty[0] = 100;
  fifty[1] = fifty[2] = fifty[3] = 0;
  const std::vector<std::vector<uint8_t>> blocks = {
      {},
      {1, 0, 0},
      fifty,                                  // says 100, holds 46
      {0xFD, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4},   // 2^31 - 3: L + 4 overflows a signed count
      {0xFF, 0xFF, 0xFF, 0xFF, 1, 2},         // negative
      {0x00, 0x00, 0x00, 0x80},               // -2^31
  };
  for (const auto& block : blocks) {
    Clip.Format = "DicewalkPreset";
    Clip.Block = block;
    TMemoryStream target = StreamOf({5, 6});
    try {
      // Only the exception counts as a pass: a plain return, whether true or false, reaches
      // ADD_FAILURE. Comparing the target afterwards proves that the count is checked before the
      // stream is touched.
      Bin.Paste(target);
      ADD_FAILURE() << "a block of " << block.size() << " bytes passed";
    } catch (const EBinClipboardError& e) {
      EXPECT_STREQ(e.what(), "Invalid data in Clipboard!");
    }
    EXPECT_EQ(target.Bytes(), (std::vector<uint8_t>{5, 6}));
  }
}

TEST_F(BinClipboardTest, ACopyTheClipboardDidNotTakeIsReported) {
  Clip.Refuse = true;
  TMemoryStream source = StreamOf({1});
  EXPECT_THROW(Bin.Copy(source), EBinClipboardError);
}

// Runs without the fixture, so no service is set. What a copies is visible to b through the shared
// name, while another format name finds nothing.
TEST(BinClipboardStandIn, InstancesOfOneProcessShareTheStandInClipboard) {
  TBinClipboard a, b, other;
  a.SetFormatName("DicewalkPreset");
  b.SetFormatName("DicewalkPreset");
  other.SetFormatName("OtherPreset");
  TMemoryStream s;
  s.Assign(std::vector<uint8_t>{4, 2});
  a.Copy(s);
  EXPECT_TRUE(b.HasFormat());
  EXPECT_FALSE(other.HasFormat());
  TMemoryStream t;
  ASSERT_TRUE(b.Paste(t));
  EXPECT_EQ(t.Bytes(), s.Bytes());
}

}  // namespace
