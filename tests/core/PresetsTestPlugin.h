/*
 * Provides a plug-in whose hooks record that they were called, and a fixture that runs it in a
 * test host. Public fields set by a test switch the hooks: they can write and read an extra list,
 * throw while writing, or run a callback in the middle of a load. The fixture prepares the home
 * folder, the environment and the shared user interface before Create makes a module, because
 * these are process-wide state. Tests then change parameters directly or send chunks through the
 * host, and look at values, counters, files and recorded messages.
 */
#pragma once
// A small plug-in module for the tests of presets, chunks and settings: three parameters, an
// optional section of its own in the preset stream, a test host in a fresh home folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/bkMemoryStreamChunk.h"
#include "core/bkMidiCC.h"
#include "core/bkPresetStream.h"
#include "core/bkUserInterface.h"
#include "core/bkVSTPluginBaseDM.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

namespace presets_test {

using Bytes = std::vector<uint8_t>;

// A is taken by value and extended, so the caller's own arrays stay unchanged.
inline Bytes Cat(Bytes A, const Bytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

class TTestPlugin : public TVSTPluginBase {
 public:
  TTestPlugin() {
    SetProductName("PresetsTest");
    SetVersion("1.0");
    for (const char* Name : {"Gate", "Rate", "Latch"}) {
      TVSTParameterProperty& P = AddParameterProperty(Name);
      P.Max = 100.0f;
      BindParameterEvents(P);
    }
  }

  // The numbers 50, 3 and 0 are repeated in AtDefaults, so both have to change together.
  void RegisterParameters() override {
    ParameterData()->Add("Gate", true, 50.0f, false, false, true, false);
    ParameterData()->Add("Rate", true, 3.0f, false, false, false, false);
    ParameterData()->Add("Latch", true, 0.0f, false, true, false, false);
  }

  // With a section of its own: a list of every parameter's value as a float.
  bool WithSection = false;
  // Throws before the hook writes anything, even when WithSection is off.
  bool FailWriting = false;
  // Runs after LastVersion is stored and before the section is read, so a test can act while a
  // load is under way. It doesn't depend on WithSection.
  std::function<void()> WhileReading;
  void WritePresetParameters(TWriter& Writer) override {
    if (FailWriting) throw EStreamError("disk on fire");
    if (!WithSection) return;
    Writer.WriteListBegin();
    for (int i = 0; i < ParameterData()->Count(); ++i) Writer.WriteFloat(ParameterData()->Items(i).Value());
    Writer.WriteListEnd();
  }
  void ReadPresetParameters(TReader& Reader, const std::string& Version) override {
    LastVersion = Version;
    if (WhileReading) WhileReading();
    if (!WithSection) return;
    Reader.ReadListBegin();
    // Stops at the end of the list too: with two values stored, the parameters from index 2 on
    // keep what they had.
    for (int i = 0; i < ParameterData()->Count() && !Reader.EndOfList(); ++i)
      ParameterData()->Items(i).SetValue(float(Reader.ReadFloat()));
    Reader.ReadListEnd();
  }

  // These three hooks only count and don't call the base class; the processing override below
  // counts and then passes the block on.
  void LoadPresetDone() override { ++LoadPresetDoneCount; }
  void BeforeResetToDefaults() override { ++ResetCount; }
  void DoFreePropertyForms() override { ++FreePropertyFormsCount; }
  void VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs, uint32_t Frames) override {
    ++BlocksWorked;
    TVSTPluginBase::VSTModuleProcess32Replacing(Inputs, Outputs, Frames);
  }

  std::string LastVersion;
  int LoadPresetDoneCount = 0;
  int ResetCount = 0;
  int FreePropertyFormsCount = 0;
  int BlocksWorked = 0;

  float Value(const char* Name) { return ParameterData()->Items(std::string(Name)).Value(); }
  void Set(const char* Name, float Value) { ParameterData()->Items(std::string(Name)).SetValue(Value); }
  // Exact comparison is fine here, since 50, 3 and 0 have exact float forms.
  bool AtDefaults() { return Value("Gate") == 50.0f && Value("Rate") == 3.0f && Value("Latch") == 0.0f; }

  // The host's get-chunk (1 the program, 0 the bank); empty when the call answered 0.
  Bytes GetChunk(int Index) { return TTestHost::GetChunk(Effect(), Index == 1); }
  // Index 1 means the program and any other value the bank, as in GetChunk.
  intptr_t SetChunk(int Index, const Bytes& Data) { return TTestHost::SetChunk(Effect(), Index == 1, Data); }
};

// A fresh home (documents, configuration) per test, so the data folder is the test's own.
class TPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the paths below are built from Home.
    Home = FreshHome(RunningTestName());
    std::filesystem::create_directories(Home / "Documents");
    // Replaces the system-wide configuration folders, so the settings of the machine running the
    // tests don't leak in.
    setenv("XDG_CONFIG_DIRS", (Home / "etc").c_str(), 1);
    DataFolder = (Home / "Documents" / "Brisklow" / "PresetsTest").string() + "/";
    Host.Product = "reaper";
    // This object outlives a single test; without clearing it, Messages would also count those of
    // earlier tests.
    DefaultUserInterface().Clear();
    DefaultUserInterface().ApplyStyle("Vudaro");
    DefaultUserInterface().SetPrimaryMonitorPixelsPerInch(96);
  }
  void TearDown() override { Host.CloseAll(); }

  TTestPlugin& Create() {
    // The host deals in effect records; FromEffect leads back to the module object, and the
    // downcast holds because the host was asked for a TTestPlugin.
    vst::VstEffectRecord* Effect = Host.Create<TTestPlugin>();
    EXPECT_NE(Effect, nullptr);
    return *static_cast<TTestPlugin*>(TVSTModule::FromEffect(Effect));
  }

  static void WriteFile(const std::string& Path, const Bytes& Data) {
    // An output stream creates no folders, so the parents are made first. The temporary stream
    // closes at the end of its statement, so the file is complete on return.
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Data.data()), std::streamsize(Data.size()));
  }
  // A file that can't be opened gives an empty string, the same as an empty file.
  static std::string ReadText(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }

  int Messages() { return DefaultUserInterface().MessageCount(); }
  TRecordingUserInterface::TMessage LastMessage() { return DefaultUserInterface().LastMessage(); }

  std::filesystem::path Home;
  std::string DataFolder;
  TTestHost Host;  // every module of a test is made in it
};

}  // namespace presets_test
