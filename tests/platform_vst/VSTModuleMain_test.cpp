// The entry of a real plug-in library: exported under both names, and no effect record for a host
// that answers version 0.
#include "platform/vst/VSTModuleMain.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ScratchFolder.h"
#include "tests/support/TestHost.h"

namespace {

using TEntry = TTestHost::TEntry;

class VSTModuleMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The plug-in makes its data folder under the documents folder: never the user's.
    std::filesystem::create_directories(FreshHome("home") / "Documents");
    Library = dlopen(TESTPLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(Library, nullptr) << dlerror();
  }
  void TearDown() override {
    if (Library != nullptr) dlclose(Library);
  }
  void* Library = nullptr;
};

TEST_F(VSTModuleMainTest, TheEntryIsExportedAsVSTPluginMainAndAsMain) {
  void* entry = dlsym(Library, "VSTPluginMain");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(dlsym(Library, "main"), entry);
  TTestHost host;
  vst::VstEffectRecord* effect = host.Create(reinterpret_cast<TEntry>(entry));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->magic, vst::kEffectMagic);
  host.Close();
}

TEST_F(VSTModuleMainTest, AHostAnsweringVersionZeroGetsNoEffectRecord) {
  TTestHost host;
  host.Version = 0;
  auto entry = reinterpret_cast<TEntry>(dlsym(Library, "VSTPluginMain"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(host.Create(entry), nullptr);
  EXPECT_EQ(entry(nullptr), nullptr);  // no host at all
}

}  // namespace
