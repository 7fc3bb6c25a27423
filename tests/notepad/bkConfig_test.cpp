#include "notepad/bkConfig.h"

#include <gtest/gtest.h>

#include "notepad/bkPrimaryMonitor.h"

namespace {

// Installs a primary monitor for one test and restores the default afterwards.
class MonitorScope {
 public:
  explicit MonitorScope(TPrimaryMonitor m) {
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
    MonitorScope monitor({c.ppi, 0, 0});
    const TConfig config(nullptr);
    EXPECT_EQ(config.WindowWidth(), c.width) << c.ppi;
    EXPECT_EQ(config.WindowHeight(), c.height) << c.ppi;
  }
  const TConfig config(nullptr);
  EXPECT_EQ(config.FontName(), "Consolas");
  EXPECT_EQ(config.FontSize(), 11);
  EXPECT_EQ(config.ColorText(), 0xF0FBFF);
  EXPECT_EQ(config.ColorBorder(), 0xF0FBFF);
  EXPECT_EQ(config.ColorBackground(), 5063997);
  EXPECT_FALSE(config.AutoScale());
}

TEST(Config, ParsesIntegersAsTheSettingsFileHoldsThem) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  const Case cases[] = {
      {"400", 400},
      {" 400 ", 400},
      {"-12", -12},
      {"+7", 7},
      {"$4D453D", 5063997},
      {"0x4d453d", 5063997},
      {"0XF0FBFF", 0xF0FBFF},
      {"$FFFFFFFF", -1},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", int32_t(-2147483647 - 1)},
      {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},
      {"", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"12px", std::nullopt},
      {"1.5", std::nullopt},
      {"true", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
}

TEST(Config, HostSizeStaysWithinWhatTheEditorUses) {
  struct Case {
    int stored, workArea, host;
  };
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
    MonitorScope monitor({96, c.workArea, c.workArea});
    TConfig config(nullptr);
    config.SetWindowWidth(c.stored);
    config.SetWindowHeight(c.stored);
    EXPECT_EQ(config.HostWindowWidth(), c.host) << c.stored << " in " << c.workArea;
    EXPECT_EQ(config.HostWindowHeight(), c.host) << c.stored << " in " << c.workArea;
  }
}

TEST(Config, FontSizeForTheFontIsSane) {
  EXPECT_EQ(SaneFontSize(11), 11);
  EXPECT_EQ(SaneFontSize(40), 40);
  EXPECT_EQ(SaneFontSize(0), 6);
  EXPECT_EQ(SaneFontSize(-3), 6);
  EXPECT_EQ(SaneFontSize(1000000), 144);
}
