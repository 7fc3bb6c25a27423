/*
 * Drives a test plugin through reading, clamping and writing its settings, then through applying
 * skins and finding the user guide. A typical settings test writes the ini text, creates the
 * plugin, calls ReadSettings or a setter, and compares the getters with what the file holds
 * afterwards. LowestOctaveOffset and the current user interface are global, so a test that
 * replaces the interface has to put it back. A text without a scaling key makes ReadSettings write
 * the file, which is why several tests store one.
 */
#include <algorithm>

#include "core/bkMidiCommon.h"
#include "core/bkSkins.h"
#include "platform/os/IniFile.h"
#include "tests/core/PresetsTestPlugin.h"
#include "tests/support/BadFiles.h"

using namespace presets_test;

namespace {

// Counts the lines of a text: a key that held a line break would add one.
int LineCount(const std::string& Text) { return int(std::count(Text.begin(), Text.end(), '\n')); }

}  // namespace

class Settings : public TPluginTest {
 protected:
  std::string SettingsFile() { return DataFolder + "Settings.ini"; }
  void WriteSettingsText(const std::string& Text) {
    WriteFile(SettingsFile(), Bytes(Text.begin(), Text.end()));
  }
  // Opens the file anew on each call, so the result is what is on disk and not what the plugin
  // holds. -999 lies outside the values used here, so a missing key cannot pass for a stored
  // default.
  int ReadKey(const std::string& Key) { return TIniFile(SettingsFile()).ReadInteger("Config", Key, -999); }
};

TEST_F(Settings, TheStoredSkinIsClampedToTheRegisteredSkins) {
  TTestPlugin& P = Create();
  const std::pair<int, int> Cases[] = {{SkinCount - 1, SkinCount - 1}, {SkinCount, SkinCount - 1}, {-1, 0}};
  for (const auto& [Stored, Read] : Cases) {
    // The scaling key keeps ReadSettings off the path for a missing key, which leaves the clamp as
    // the thing under test.
    WriteSettingsText("[Config]\nScaling_reaper=96\nSkin=" + std::to_string(Stored) + "\n");
    P.ReadSettings();
    EXPECT_EQ(P.Skin(), Read) << Stored;
  }
}

TEST_F(Settings, MissingScalingTakesTheMonitorsStepAndWritesAllThreeKeys) {
  // 144 lies in the band from 133 to 156 that DefaultScaling turns into 144. It must be set before
  // ReadSettings, which needs it when the key is missing.
  DefaultUserInterface().SetPrimaryMonitorPixelsPerInch(144);
  TTestPlugin& P = Create();
  // The host name is part of the scaling key, so under another name the check of Scaling_reaper
  // would look for the wrong entry.
  ASSERT_EQ(P.HostName(), "reaper");
  P.ReadSettings();
  EXPECT_EQ(P.Scaling(), 144);
  EXPECT_EQ(ReadKey("Scaling_reaper"), 144);
  EXPECT_EQ(ReadKey("LowestOctave"), -2);
  EXPECT_EQ(ReadKey("Skin"), 0);
}

TEST_F(Settings, StoredValuesAreClampedAfterTheWriteBack) {
  // No scaling key: the file is written back with the values as read, then they are clamped.
  WriteSettingsText("[Config]\nLowestOctave=5\nSkin=9\n");
  TTestPlugin& P = Create();
  P.ReadSettings();
  EXPECT_EQ(P.LowestOctave(), 0);
  EXPECT_EQ(P.Skin(), 4);
  // The plugin and the global offset work with the clamped 0 and 4 while the file keeps 5 and 9.
  EXPECT_EQ(ReadKey("LowestOctave"), 5);
  EXPECT_EQ(ReadKey("Skin"), 9);
  EXPECT_EQ(LowestOctaveOffset.load(), 0);

  // Octaves and skins out of range go to the nearest end: -7 to -2 and -3 to 0. A stored scaling
  // of 110 reads as 96, although DefaultScaling gives 120 for both 109 and 132, so stored values
  // do not go through those steps. A stored 0 is kept.
  const struct {
    const char* Stored;  // lowest octave, scaling, skin
    int LowestOctave, Scaling, Skin;
  } Cases[] = {
      {"LowestOctave=-7\nScaling_reaper=110\nSkin=-3", -2, 96, 0},
      {"LowestOctave=-1\nScaling_reaper=0\nSkin=2", -1, 0, 2},
      {"LowestOctave=x\nScaling_reaper=192\nSkin=1.5", -2, 192, 0},  // not integers: the defaults
      {"lowestoctave=-1\nSCALING_REAPER=120\nskin=3", -1, 120, 3},    // keys regardless of case
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Stored);
    // The section name is in lower case here, so it too has to match regardless of case.
    WriteSettingsText(std::string("[config]\n") + c.Stored + "\n");
    P.ReadSettings();
    EXPECT_EQ(P.LowestOctave(), c.LowestOctave);
    EXPECT_EQ(P.Scaling(), c.Scaling);
    EXPECT_EQ(P.Skin(), c.Skin);
    EXPECT_EQ(LowestOctaveOffset.load(), c.LowestOctave);
  }
}

TEST_F(Settings, SettersWriteOnlyChangesAndKeepOtherSections) {
  WriteSettingsText("[Other]\nKeep=1\n[Config]\nScaling_reaper=96\nFontName=Tahoma\n");
  TTestPlugin& P = Create();
  P.ReadSettings();
  // Taken after ReadSettings, so a write made by the read itself does not count against the
  // setters. 0 and -2 are already current, because the file has neither key.
  const std::string Before = ReadText(SettingsFile());
  P.SetSkin(0);
  P.SetLowestOctave(-2);
  EXPECT_EQ(ReadText(SettingsFile()), Before);

  P.SetSkin(1);
  P.SetLowestOctave(-1);
  P.SetScaling(168);
  EXPECT_EQ(ReadKey("Skin"), 1);
  EXPECT_EQ(ReadKey("LowestOctave"), -1);
  EXPECT_EQ(ReadKey("Scaling_reaper"), 168);
  EXPECT_EQ(LowestOctaveOffset.load(), -1);
  // A save has to change keys in place: building the file from the plugin's own three values would
  // lose both of these entries.
  TIniFile Ini(SettingsFile());
  EXPECT_EQ(Ini.ReadInteger("Other", "Keep", 0), 1);
  EXPECT_EQ(Ini.ReadString("Config", "FontName", ""), "Tahoma");
}

TEST_F(Settings, AnyHostNameMakesASafeKey) {
  // The host name goes into a key, and this one holds two line feeds. Written raw, the scaling key
  // would spread over three lines, giving six lines in the file instead of four.
  Host.Product = "Evil=Host]\r\n[Config]\nSkin=4 ";
  TTestPlugin& P = Create();
  P.ReadSettings();
  P.SetScaling(120);
  const std::string Text = ReadText(SettingsFile());
  EXPECT_EQ(LineCount(Text), 4);  // the section and the three keys
  EXPECT_EQ(ReadKey("Skin"), 0);
  // A key that was not found again would give the monitor's step, so reading back 0 shows that
  // reader and writer form the same key from this name.
  P.SetScaling(0);
  P.ReadSettings();
  EXPECT_EQ(P.Scaling(), 0);
  EXPECT_EQ(P.Skin(), 0);
}

TEST_F(Settings, AFailedWriteIsShownAndNothingElseHappens) {
  TTestPlugin& P = Create();
  P.SetSettingsFile(DataFolder + "NoSuchFolder/Settings.ini");
  P.SetSkin(2);
  EXPECT_EQ(P.Skin(), 2);
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(LastMessage().Caption, "Save Settings");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the wording of the cause open.
  EXPECT_EQ(LastMessage().Text.rfind("Error saving settings.\r\n\r\n\"", 0), 0u);
  EXPECT_EQ(LastMessage().Flags, 48);
  EXPECT_FALSE(LastMessage().Application);
}

TEST_F(Settings, AFileThatCannotBeReadGivesDefaultsIsNeverReplacedAndIsToldOfOnce) {
  for (const TBadFileCase& c : BadFileCases()) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(DataFolder);
    std::filesystem::create_directories(DataFolder);
    MakeBadFile(SettingsFile(), c.Kind, "[Config]\nSkin=3\nScaling_reaper=144\n");
    const std::string before = EntryState(SettingsFile());
    DefaultUserInterface().Clear();
    // The inner function answers by number: 1 for wrong defaults, 2 for a lost skin change, 3 for
    // a wrong message count or caption, 4 for a wrong text, 0 for success.
    int result = -1;
    const auto took = TimeOf([&] {
      result = RunAsReaderOf(c.Kind, [&] {
        TTestPlugin& P = Create();
        // Two editor openings and a change of skin: the defaults, the change kept in memory, and
        // one message for the file that cannot be written over.
        P.ReadSettings();
        P.ReadSettings();
        if (P.Skin() != 0 || P.LowestOctave() != -2 || P.Scaling() != 96) return 1;
        P.SetSkin(2);
        if (P.Skin() != 2) return 2;
        if (Messages() != 1 || LastMessage().Caption != "Save Settings") return 3;
        return LastMessage().Text.rfind("Error saving settings.\r\n\r\n\"", 0) == 0 ? 0 : 4;
      });
    });
    EXPECT_EQ(result, 0);
    EXPECT_LT(took.count(), 1000);
    EXPECT_EQ(EntryState(SettingsFile()), before);
    if (c.Kind == TBadFile::bfUnreadable) {
      EXPECT_EQ(ReadText(SettingsFile()), "[Config]\nSkin=3\nScaling_reaper=144\n");
    }
    // Nothing beside it either (the preset folder is the module's own).
    for (const auto& e : std::filesystem::directory_iterator(DataFolder))
      EXPECT_TRUE(e.path() == SettingsFile() || e.path().filename() == "Presets") << e.path();
  }
}

TEST_F(Settings, WithoutTheStandardFileNothingIsReadOrWritten) {
  WriteSettingsText("[Config]\nSkin=3\nScaling_reaper=144\n");
  TTestPlugin& P = Create();
  P.SetUseStdIniFile(false);
  P.ReadSettings();
  // -1 differs from the default of -2, so with the standard file in use this call would have
  // changed the text.
  P.SetLowestOctave(-1);
  EXPECT_EQ(P.Skin(), 0);
  EXPECT_EQ(P.Scaling(), 0);
  EXPECT_EQ(ReadText(SettingsFile()), "[Config]\nSkin=3\nScaling_reaper=144\n");
}

TEST(SettingsScaling, DefaultScalingSteps) {
  // The steps lie 24 apart and switch just above the midpoint: 108 still gives 96, 109 gives 120.
  // Above 180 the result stays at 192.
  const std::pair<int, int> Cases[] = {{96, 96},   {108, 96},  {109, 120}, {132, 120}, {133, 144},
                                       {156, 144}, {157, 168}, {180, 168}, {181, 192}, {400, 192}};
  for (const auto& [PixelsPerInch, Expected] : Cases)
    EXPECT_EQ(TVSTPluginBase::DefaultScaling(PixelsPerInch), Expected) << PixelsPerInch;
}

class Skins : public TPluginTest {};

TEST_F(Skins, ApplyingAChangedStyleClosesPropertyForms) {
  TTestPlugin& P = Create();
  P.ApplySkin();  // "Vudaro" is active already
  EXPECT_EQ(P.FreePropertyFormsCount, 0);
  P.SetSkin(1);
  P.ApplySkin();
  EXPECT_EQ(DefaultUserInterface().ActiveStyleName(), "Amakrits");
  EXPECT_EQ(P.FreePropertyFormsCount, 1);
  // 7 is beyond the last skin and falls back to the style of skin 0.
  const std::pair<int, const char*> Styles[] = {{0, "Vudaro"}, {2, "Light"}, {3, "Luna"}, {4, "Silver"}, {7, "Vudaro"}};
  for (const auto& [Skin, Style] : Styles) EXPECT_EQ(TVSTPluginBase::SkinStyleName(Skin), Style);
  EXPECT_EQ(TVSTPluginBase::SkinCaption(1), "Dark");
  EXPECT_EQ(Messages(), 0);
}

TEST_F(Skins, AStyleThatFailsIsShownInTheApplicationBox) {
  struct TFailingStyles : TRecordingUserInterface {
    void ApplyStyle(const std::string&) override { throw std::runtime_error("no such style"); }
  } UI;
  SetUserInterface(&UI);
  TTestPlugin& P = Create();
  P.SetSkin(3);
  P.ApplySkin();
  // UI is local to this test, so the global pointer must let go of it before the test returns.
  SetUserInterface(nullptr);
  EXPECT_EQ(UI.LastMessage().Caption, "Load Skin");
  EXPECT_EQ(UI.LastMessage().Text, "Error loading skin.\r\n\r\n\"no such style\"");
  EXPECT_EQ(UI.LastMessage().Flags, 48);
  EXPECT_TRUE(UI.LastMessage().Application);
  EXPECT_EQ(P.FreePropertyFormsCount, 0);
}

class UserGuide : public TPluginTest {};

TEST_F(UserGuide, FoundInTheInstallationFolderElseTheDataFolderElseNowhere) {
  const std::string Install = (Home / "opt").string();
  std::filesystem::create_directories(Install);
  std::filesystem::create_directories(Home / ".config/Brisklow");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before Create runs.
  std::ofstream((Home / ".config/Brisklow/Registry.ini").string())
      << "[Software/Brisklow/PresetsTest]\nInstallationFolder=" << Install << "\n";
  TTestPlugin& P = Create();
  P.SetUserGuideFilename("Guide.pdf");
  EXPECT_EQ(P.UserGuideFilePath(), "");

  WriteFile(P.DocFolder() + "Guide.pdf", {});
  P.SetUserGuideFilename("Guide.pdf");
  EXPECT_EQ(P.UserGuideFilePath(), P.DocFolder() + "Guide.pdf");

  // The guide now exists in both folders, which shows that the installation folder wins.
  WriteFile(Install + "/Guide.pdf", {});
  P.SetUserGuideFilename("Guide.pdf");
  EXPECT_EQ(P.UserGuideFilePath(), Install + "/Guide.pdf");
  EXPECT_EQ(P.UserGuideFilename(), "Guide.pdf");
}

TEST_F(UserGuide, OpeningNothingShowsTheMessages) {
  TTestPlugin& P = Create();
  P.SetUserGuideFilename("Missing.pdf");
  P.OpenUserGuide();
  EXPECT_EQ(LastMessage().Caption, "Open User Guide");
  EXPECT_EQ(LastMessage().Text, "Error opening file.\r\n\r\n\"\"");
  EXPECT_EQ(LastMessage().Flags, 64);
  P.CheckForUpdate();  // no address set
  EXPECT_EQ(LastMessage().Caption, "Check for Update");
  EXPECT_EQ(LastMessage().Text, "Error opening web browser.");
  EXPECT_EQ(P.CheckUpdateAddress("https://example.org"), "https://example.org/presetstest/checkupdate.php?ver=1.0");
}
