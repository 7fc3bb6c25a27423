// The entry of a real plug-in library: exported under both names, and no effect record for a host
// that answers version 0.
#include "platform/vst/VSTModuleMain.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace {

intptr_t AnsweredVersion = 2400;

intptr_t HostCallback(vst::VstEffectRecord*, int32_t Opcode, int32_t, intptr_t, void*, float) {
  return Opcode == vst::audioMasterVersion ? AnsweredVersion : 0;
}

using TEntry = vst::VstEffectRecord* (*)(vst::VstHostCallback);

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
  AnsweredVersion = 2400;
  vst::VstEffectRecord* effect = reinterpret_cast<TEntry>(entry)(&HostCallback);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->magic, vst::kEffectMagic);
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0);
}

TEST_F(VSTModuleMainTest, AHostAnsweringVersionZeroGetsNoEffectRecord) {
  AnsweredVersion = 0;
  auto entry = reinterpret_cast<TEntry>(dlsym(Library, "VSTPluginMain"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(&HostCallback), nullptr);
  EXPECT_EQ(entry(nullptr), nullptr);
}

}  // namespace
