#pragma once
// The fixture of the tests that draw the maker's controls and dialogs: the headless window layer
// under the system look, put back after every test that switches skins, and the folder where the
// pictures of every skin are kept in the build tree for a look.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "controls/bkCommonDraw.h"
#include "core/bkSkins.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Styles.h"
#include "tests/support/ScratchFolder.h"

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    TStyleManager::SetStyle("Windows");
  }
  void TearDown() override { TStyleManager::SetStyle("Windows"); }

  // Dir becomes the named folder under the program's scratch folder, created.
  static void MakePictureFolder(const char* Name, std::filesystem::path& Dir) {
    Dir = ScratchFolder() / Name;
    std::filesystem::create_directories(Dir);
  }

  // The one-line Text (an ampersand marks the accelerator) fits Control in its font: neither wrapped
  // nor clipped.
  static void ExpectTextFits(const TControl& Control, const std::string& Text) {
    std::string shown;
    for (size_t i = 0; i < Text.size(); ++i) {
      if (Text[i] == '&' && i + 1 < Text.size()) ++i;  // "&x" shows x, "&&" shows "&"
      shown += Text[i];
    }
    SCOPED_TRACE(Control.Name() + " \"" + shown + "\"");
    EXPECT_LE(MeasureTextWidth(Control.Font(), shown), Control.Width());
    EXPECT_LE(MeasureTextHeight(Control.Font(), shown), Control.Height());
  }

  // A parent form at PPI pixels per inch for the dialogs to take their density from.
  static void ShowParentAt(TForm& Parent, int PPI) {
    Parent.SetPixelsPerInch(PPI);
    Parent.SetBounds(0, 0, 1200, 900);
    Parent.Show();
  }

  THeadlessBackend* H = nullptr;
};

// The skins a user can choose.
inline constexpr const char* SkinNames[] = {"Vudaro", "Amakrits", "Light", "Luna", "Silver"};
static_assert(std::size(SkinNames) == SkinCount, "the pictures and colours of every registered skin are tested");
