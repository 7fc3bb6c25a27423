/*
 * Holds the preferences in memory, starting from built-in defaults, and exchanges them with the
 * settings file. Loading replaces the defaults where the file has usable values and brings the
 * numbers into range. The size told to the host is worked out afresh at each call, so fitting it
 * to the monitor does not alter the stored size.
 */
#include "notepad/bkConfig.h"

#include <algorithm>
#include <limits>

#include "core/bkCommon.h"
#include "core/bkPluginBrainBase.h"
#include "core/bkUserInterface.h"
#include "core/bkVSTPluginBaseDM.h"
#include "notepad/bkPrimaryMonitor.h"
#include "platform/os/FileSystem.h"
#include "platform/os/IniFile.h"
#include "platform/ui/UiTypes.h"

namespace {

// What an editor of the host can carry in its 16-bit rectangle.
constexpr int kMaxHostSize = std::numeric_limits<int16_t>::max();

// The work area comes first, then the 16-bit range. With a work area of 0, a size of 40000 passes
// the first step and becomes 32767; the lower bound of 1 keeps a tiny work area from giving 0.
int HostSize(int size, int workArea) {
  return std::clamp(LimitToWorkArea(size, workArea), 1, kMaxHostSize);
}

const std::string kSection = "Config";

void ShowSaveError(const std::string& Detail) {
  IUserInterface& ui = UserInterface();
  ui.ShowMessage(ui.ActiveForm(), "Save Settings", ErrorMessageText("Error saving settings.", Detail),
                 MB_ICONWARNING);
}

}  // namespace

// For a work area of 1080 the limit is 972: a size of 1000 becomes 972, while 972 stays.
int LimitToWorkArea(int size, int workArea) {
  if (workArea > 0 && size > 0.9 * workArea) return int(0.9 * workArea);
  return size;
}

int SaneFontSize(int points) { return std::clamp(points, 6, 144); }

// The default of 600 × 400 is meant for 96 pixels per inch; at 144 it starts as 900 × 600. Load
// passes these values as its fallbacks, so a host without stored keys gets them.
TConfig::TConfig(TVSTPluginBase* aVSTPlugin) : VSTPlugin(aVSTPlugin) {
  const int ppi = PrimaryMonitor().PixelsPerInch;
  FWindowHeight = MulDiv(400, ppi, 96);
  FWindowWidth = MulDiv(600, ppi, 96);
}

int TConfig::HostWindowWidth() const {
  return HostSize(FWindowWidth, PrimaryMonitor().WorkAreaWidth);
}

int TConfig::HostWindowHeight() const {
  return HostSize(FWindowHeight, PrimaryMonitor().WorkAreaHeight);
}

void TConfig::Load() {
  const TIniFile ini(VSTPlugin->SettingsFile());
  const std::string host = VSTPlugin->HostName();
  FFontName = ini.ReadString(kSection, "FontName", FFontName);
  // Every number from the file is brought into the range it is used in: the font size into what
  // a font can be made of, the sizes into what a host's editor rectangle can carry.
  FFontSize = SaneFontSize(ini.ReadInteger(kSection, "FontSize", FFontSize));
  FColorText = ini.ReadInteger(kSection, "ColorText", FColorText);
  FColorBackground = ini.ReadInteger(kSection, "ColorBackground", FColorBackground);
  FColorBorder = ini.ReadInteger(kSection, "ColorBorder", FColorBorder);
  FWindowHeight = ini.ReadInteger(kSection, "WindowHeight_" + host, FWindowHeight);
  FWindowWidth = ini.ReadInteger(kSection, "WindowWidth_" + host, FWindowWidth);
  FAutoScale = ini.ReadBool(kSection, "AutoScale_" + host, FAutoScale);
  // The work area is left out here, so a size saved on a larger monitor survives a session on a
  // smaller one.
  ClampInt(FWindowHeight, 100, kMaxHostSize);
  ClampInt(FWindowWidth, 200, kMaxHostSize);
}

void TConfig::Save() {
  try {
    const std::string host = VSTPlugin->HostName();
    // The folder must exist before the file is written. The exception thrown here ends in the
    // handler below, so it shows the same message as a failed write.
    if (!ForceDirectories(VSTPlugin->DocFolder()))
      throw EIniFileException("Cannot create the folder " + VSTPlugin->DocFolder());
    TIniFile ini(VSTPlugin->SettingsFile());
    ini.WriteString(kSection, "FontName", FFontName);
    ini.WriteInteger(kSection, "FontSize", FFontSize);
    ini.WriteInteger(kSection, "ColorText", FColorText);
    ini.WriteInteger(kSection, "ColorBackground", FColorBackground);
    ini.WriteInteger(kSection, "ColorBorder", FColorBorder);
    ini.WriteInteger(kSection, "WindowHeight_" + host, FWindowHeight);
    ini.WriteInteger(kSection, "WindowWidth_" + host, FWindowWidth);
    ini.WriteBool(kSection, "AutoScale_" + host, FAutoScale);
  } catch (const std::exception& e) {
    ShowSaveError(e.what());
  } catch (...) {
    // Something thrown that is not a std::exception carries no text to show, so the detail stays
    // empty.
    ShowSaveError("");
  }
}
