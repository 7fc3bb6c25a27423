/*
 * Checks the notepad's settings from their defaults, through loading and saving, to the size
 * handed to the host. The Config tests build a TConfig on no plug-in and touch no file; the
 * ConfigFile tests go through a TQuilleryHost, whose plug-in supplies the settings file and the
 * host name that ends some of the keys. Each file test calls FreshHome under its own name before
 * it makes the host. The monitor source and the recording user interface outlive a single test, so
 * MonitorScope puts the first back and the tests that count messages clear the second beforehand.
 */
#include "notepad/bkConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "QuilleryHost.h"
#include "core/bkUserInterface.h"
#include "notepad/bkPrimaryMonitor.h"
#include "tests/support/BadFiles.h"

namespace {

// Installs a primary monitor for one test and restores the default afterwards.
class MonitorScope {
 public:
  explicit MonitorScope(TPrimaryMonitor m) {
    // The lambda holds its own copy of m, since it is called after the constructor's parameter is
    // gone.
    SetPrimaryMonitorSource([m] { return m; });
  }
  ~MonitorScope() { SetPrimaryMonitorSource(nullptr); }
};

}  // namespace

TEST(Config, DefaultsFollowThePrimaryMonitor) {
  struct Case {
    int ppi, width, height;
  };
  // Below 96 counts as 96; 120 shows the rounding of MulDiv (750 × 500).
  for (const Case c : {Case{96, 600, 400}, Case{144, 900, 600}, Case{72, 600, 400},
                       Case{120, 750, 500}, Case{100, 625, 417}}) {
    // Declared before the config, so the monitor is in place when the config is made and goes only
    // after it. The sizes scale from 600 × 400 at 96 ppi: at 100 ppi the height is 400 × 100 / 96
    // = 416.67, which rounds to 417.
    MonitorScope monitor({c.ppi, 0, 0});
    const TConfig config(nullptr);
    EXPECT_EQ(config.WindowWidth(), c.width) << c.ppi;
    EXPECT_EQ(config.WindowHeight(), c.height) << c.ppi;
  }
  // No MonitorScope is in force here, so only values that do not hang on the monitor are compared.
  const TConfig config(nullptr);
  EXPECT_EQ(config.FontName(), "Consolas");
  EXPECT_EQ(config.FontSize(), 11);
  EXPECT_EQ(config.ColorText(), 0xF0FBFF);
  EXPECT_EQ(config.ColorBorder(), 0xF0FBFF);
  EXPECT_EQ(config.ColorBackground(), 5063997);
  EXPECT_FALSE(config.AutoScale());
}

TEST(Config, HostSizeStaysWithinWhatTheEditorUses) {
  struct Case {
    int stored, workArea, host;
  };
  // The host gets at most nine tenths of the work area, at most 32767 and at least 1: 40000 on a
  // work area of 1280 becomes 1152, and 901 on 1000 becomes 900.
  const Case cases[] = {
      {600, 0, 600},      // unknown work area limits nothing
      {40000, 0, 32767},  // never negative in a 16-bit field
      {40000, 1280, 1152},
      {900, 1000, 900},   // exactly 0.9 × the work area is kept
      {901, 1000, 900},
      {0, 0, 1},
      {-5, 1000, 1},
  };
  for (const Case& c : cases) {
    // The work area is square, so one expected number serves for both width and height.
    MonitorScope monitor({96, c.workArea, c.workArea});
    TConfig config(nullptr);
    config.SetWindowWidth(c.stored);
    config.SetWindowHeight(c.stored);
    EXPECT_EQ(config.HostWindowWidth(), c.host) << c.stored << " in " << c.workArea;
    EXPECT_EQ(config.HostWindowHeight(), c.host) << c.stored << " in " << c.workArea;
  }
}

TEST(Config, FontSizeForTheFontIsSane) {
  // Sizes from 6 to 144 pass unchanged; anything outside is moved to the nearer bound, zero and
  // negative sizes included.
  EXPECT_EQ(SaneFontSize(11), 11);
  EXPECT_EQ(SaneFontSize(40), 40);
  EXPECT_EQ(SaneFontSize(0), 6);
  EXPECT_EQ(SaneFontSize(-3), 6);
  EXPECT_EQ(SaneFontSize(1000000), 144);
}

namespace {

std::string ReadFile(const std::string& path) {
  // Binary mode leaves line ends as they are in the file. A file that cannot be opened reads as
  // empty text, so the searches in it fail rather than the read.
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
  // text is on disk before the test goes on to load it.
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(ConfigFile, MissingFileKeepsTheDefaultsAndWritesNothing) {
  FreshHome("config_missing");
  TQuilleryHost host;
  TConfig& config = host.Plugin->Config();
  config.Load();
  EXPECT_EQ(config.FontName(), "Consolas");
  EXPECT_EQ(config.WindowWidth(), 600);
  EXPECT_EQ(config.WindowHeight(), 400);
  // Load must not create the file; in these tests it comes into being through Save or WriteFile.
  EXPECT_FALSE(std::filesystem::exists(host.Plugin->SettingsFile()));
}

TEST(ConfigFile, ReadsThePerHostKeysWithLowerBoundsAndIntegerForms) {
  FreshHome("config_read");
  TQuilleryHost host("reaper");
  WriteFile(host.Plugin->SettingsFile(),
            "[Config]\r\nFontName=DejaVu Sans Mono\r\nFontSize=abc\r\nColorText=$0000FF\r\n"
            "ColorBackground=0x123456\r\nColorBorder=255\r\nWindowWidth_reaper=150\r\n"
            "WindowHeight_reaper=50\r\nAutoScale_reaper=2\r\nWindowWidth_live=3000\r\n");
  TConfig& config = host.Plugin->Config();
  // Colours are accepted as $ hexadecimal, 0x hexadecimal and decimal. The width stored for "live"
  // must not reach a host named "reaper".
  config.Load();
  EXPECT_EQ(config.FontName(), "DejaVu Sans Mono");
  EXPECT_EQ(config.FontSize(), 11);  // not a number: the value stays
  EXPECT_EQ(config.ColorText(), 0x0000FF);
  EXPECT_EQ(config.ColorBackground(), 0x123456);
  EXPECT_EQ(config.ColorBorder(), 255);
  // The stored 150 × 50 lies below the lower bounds, so each side is raised to its own: 200 and
  // 100.
  EXPECT_EQ(config.WindowWidth(), 200);
  EXPECT_EQ(config.WindowHeight(), 100);
  // A stored 2 counts as true, though Save writes 1.
  EXPECT_TRUE(config.AutoScale());

  // The editor limits the size to the work area; here it is only kept to what a host can carry.
  // The font size is brought into what a font can be made of.
  WriteFile(host.Plugin->SettingsFile(),
            "[Config]\nWindowWidth_reaper=3000\nWindowHeight_reaper=40000\nFontSize=2147483647\n");
  // Loads again into the same object, so the new values must replace those of the first file.
  config.Load();
  EXPECT_EQ(config.WindowWidth(), 3000);
  EXPECT_EQ(config.WindowHeight(), 32767);
  EXPECT_EQ(config.FontSize(), 144);
  // The two ends of the 32-bit range must be clamped like any other number, not wrap or be refused
  // as unreadable.
  WriteFile(host.Plugin->SettingsFile(), "[Config]\nWindowWidth_reaper=2147483647\nFontSize=-2147483648\n");
  config.Load();
  EXPECT_EQ(config.WindowWidth(), 32767);
  EXPECT_EQ(config.FontSize(), 6);
}

TEST(ConfigFile, HostWithoutAProductUsesUnknown) {
  FreshHome("config_unknown");
  TQuilleryHost host("");
  EXPECT_EQ(host.Plugin->HostName(), "unknown");
  TConfig& config = host.Plugin->Config();
  // 640 differs from the default width of 600, so finding it in the file proves that the set value
  // was written.
  config.SetWindowWidth(640);
  config.Save();
  const std::string text = ReadFile(host.Plugin->SettingsFile());
  EXPECT_NE(text.find("WindowWidth_unknown=640"), std::string::npos) << text;
  EXPECT_NE(text.find("AutoScale_unknown=0"), std::string::npos) << text;
}

TEST(ConfigFile, SaveWritesTheKeysInOrderAndKeepsOtherSections) {
  FreshHome("config_save");
  TQuilleryHost host("bitwig studio");
  // FontName is there to be replaced, while the foreign key in the same section and the other
  // section must survive the save.
  WriteFile(host.Plugin->SettingsFile(), "[Other]\nKept=1\n[Config]\nFontName=Old\nUnrelated=yes\n");
  TConfig& config = host.Plugin->Config();
  config.SetFontName("Liberation Mono");
  config.SetFontSize(14);
  config.SetAutoScale(true);
  config.Save();
  const std::string text = ReadFile(host.Plugin->SettingsFile());
  EXPECT_NE(text.find("[Other]"), std::string::npos);
  EXPECT_NE(text.find("Kept=1"), std::string::npos);
  EXPECT_NE(text.find("Unrelated=yes"), std::string::npos);
  const char* keys[] = {"FontName=Liberation Mono", "FontSize=14", "ColorText=15793151",
                        "ColorBackground=5063997", "ColorBorder=15793151",
                        "WindowHeight_bitwig studio=400", "WindowWidth_bitwig studio=600",
                        "AutoScale_bitwig studio=1"};
  // Position of the key found last. Each key has to start beyond it, which pins the order: height
  // comes before width. Colours are written in decimal, so 0xF0FBFF appears as 15793151.
  size_t at = 0;
  for (const char* key : keys) {
    const size_t found = text.find(key);
    ASSERT_NE(found, std::string::npos) << key << "\n" << text;
    EXPECT_GT(found, at) << key << " out of order\n" << text;
    at = found;
  }
  // What was saved reads back.
  TConfig again(host.Plugin);
  // A second config on the same plug-in starts from the defaults, so the values below can only
  // have come from the file.
  again.Load();
  EXPECT_EQ(again.FontName(), "Liberation Mono");
  EXPECT_EQ(again.FontSize(), 14);
  EXPECT_TRUE(again.AutoScale());
}

TEST(ConfigFile, UnwritableSettingsFileShowsTheError) {
  const std::string home = FreshHome("config_unwritable");
  TQuilleryHost host;
  // A file where the settings file's folder should be: no user can write below it.
  WriteFile(home + "/blocker", "");
  host.Plugin->SetSettingsFile(home + "/blocker/Settings.ini");
  // Drops messages recorded earlier, so that the count of 1 below belongs to this save alone.
  DefaultUserInterface().Clear();
  TConfig& config = host.Plugin->Config();
  config.SetFontSize(20);
  config.Save();
  ASSERT_EQ(DefaultUserInterface().MessageCount(), 1);
  const TRecordingUserInterface::TMessage m = DefaultUserInterface().LastMessage();
  EXPECT_EQ(m.Caption, "Save Settings");
  EXPECT_EQ(m.Flags, 48);
  // rfind with position 0 can match only at the start, so this is a prefix test. The prefix ends
  // in an opening quote, and the next check wants the closing one at the very end.
  EXPECT_EQ(m.Text.rfind("Error saving settings.\r\n\r\n\"", 0), 0u) << m.Text;
  EXPECT_EQ(m.Text.back(), '"');
  EXPECT_EQ(config.FontSize(), 20);  // the values stay in memory
}

TEST(ConfigFile, AFileThatCannotBeReadKeepsTheValuesAndIsNeverReplaced) {
  for (const TBadFileCase& c : BadFileCases()) {
    SCOPED_TRACE(c.Name);
    FreshHome("config_bad");
    TQuilleryHost host;
    const std::string file = host.Plugin->SettingsFile();
    std::filesystem::create_directories(host.Plugin->DocFolder());
    // The content holds a font size of 20 while the config is set to 14 before loading, so a value
    // taken from the file in spite of the failure would show.
    MakeBadFile(file, c.Kind, "[Config]\nFontSize=20\n");
    const std::string before = EntryState(file);
    DefaultUserInterface().Clear();
    // Starts at a value the reader never returns: 0 is success, 1 means that Load changed a value,
    // 2 that Save did not report exactly one error with the expected opening.
    int result = -1;
    const auto took = TimeOf([&] {
      result = RunAsReaderOf(c.Kind, [&] {
        TConfig& config = host.Plugin->Config();
        config.SetFontSize(14);
        config.Load();
        if (config.FontSize() != 14 || config.FontName() != "Consolas") return 1;
        config.Save();
        return DefaultUserInterface().MessageCount() == 1 &&
                       DefaultUserInterface().LastMessage().Text.rfind("Error saving settings.\r\n\r\n\"", 0) == 0
                   ? 0
                   : 2;
      });
    });
    EXPECT_EQ(result, 0);
    EXPECT_LT(took.count(), 1000);
    EXPECT_EQ(EntryState(file), before);
    // The bad file must be the folder's only entry, so a failed save may leave no temporary or
    // second file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host.Plugin->DocFolder()),
                            std::filesystem::directory_iterator()),
              1);
  }
}
