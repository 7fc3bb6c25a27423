#pragma once
// The fixture of the tests that draw the maker's controls and dialogs: the headless window layer
// under the system look, put back after every test that switches skins, and the folder where the
// pictures of every skin are kept in the build tree for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Styles.h"

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    TStyleManager::SetStyle("Windows");
  }
  void TearDown() override { TStyleManager::SetStyle("Windows"); }

  // Dir becomes the named folder under the program's scratch folder, created.
  static void MakePictureFolder(const char* Name, std::filesystem::path& Dir) {
    const char* tmp = std::getenv("BRISKLOW_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    Dir = std::filesystem::path(tmp) / Name;
    std::filesystem::create_directories(Dir);
  }

  THeadlessBackend* H = nullptr;
};

// The skins a user can choose.
inline constexpr const char* SkinNames[] = {"Vudaro", "Amakrits", "Light", "Luna", "Silver"};
