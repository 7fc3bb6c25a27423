/*
 * Copies a preset stream through TBinClipboard and pastes it back, checking that it reaches the
 * window layer's Clipboard() under the format name set on the clip.
 */
#include "editor/bkWindowClipboardService.h"

#include <gtest/gtest.h>

#include "editor/bkEditorServices.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/HeadlessBackend.h"

namespace {

TEST(WindowClipboardService, PresetsTravelThroughTheWindowLayersClipboard) {
  InstallHeadlessBackend();
  InstallEditorServices();
  TBinClipboard clip;
  clip.SetFormatName("DicewalkPreset");
  EXPECT_FALSE(clip.HasFormat());
  TMemoryStream out;
  const uint8_t bytes[] = {'T', 'P', 'F', '0', 1, 2, 3};
  out.Write(bytes, sizeof bytes);
  clip.Copy(out);
  EXPECT_TRUE(Clipboard().HasFormat("DicewalkPreset"));
  TMemoryStream in;
  ASSERT_TRUE(clip.Paste(in));
  // The array holds seven bytes, so the pasted stream must too.
  EXPECT_EQ(in.Size(), sizeof bytes);
  // Text put on the clipboard afterwards replaces the preset.
  Clipboard().SetAsText("hello");
  EXPECT_FALSE(clip.HasFormat());
  TMemoryStream none;
  // With the format gone, Paste answers false rather than raising.
  EXPECT_FALSE(clip.Paste(none));
}

}  // namespace
