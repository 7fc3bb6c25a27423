// The user's display choices in the settings file (lowest octave, editor scaling per host, skin),
// the skin itself, the user guide, the update page and the closing of auxiliary windows.
#include <exception>
#include <utility>

#include "core/bkCommon.h"
#include "core/bkMidiCommon.h"
#include "core/bkSkins.h"
#include "core/bkUserInterface.h"
#include "core/bkVSTPluginBaseDM.h"
#include "platform/os/AsciiText.h"
#include "platform/os/FileSystem.h"
#include "platform/os/IniFile.h"
#include "platform/os/Registry.h"

namespace {

constexpr const char* ConfigSection = "Config";
constexpr const char* LowestOctaveKey = "LowestOctave";
constexpr const char* SkinKey = "Skin";
// Marks a scaling key that is missing (or not a number), which no stored value can mean.
constexpr int ScalingMissing = -1;

// Rethrows the exception being handled to get at its type, so it may only be called from inside a
// catch block; with none in flight, the bare throw would end the process.
std::string MessageOfCurrentException() {
  try {
    throw;
  } catch (const std::exception& E) {
    return E.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

// Without the standard settings file this returns at once: the fields and LowestOctaveOffset keep
// the values they had.
void TVSTPluginBase::ReadSettings() {
  if (!UseStdIniFile()) return;
  {
    // A file that cannot be read reads as empty: every key takes its default (and the file, which
    // holds what we cannot see, is never written over).
    TIniFile IniFile(SettingsFile());
    FLowestOctave = IniFile.ReadInteger(ConfigSection, LowestOctaveKey, -2);
    FScaling = IniFile.ReadInteger(ConfigSection, ScalingKey(), ScalingMissing);
    FSkin = IniFile.ReadInteger(ConfigSection, SkinKey, 0);
    // Has to come before the WriteSettings call below, which writes the plug-in's own keys back
    // along with the rest.
    ReadPluginSettings(IniFile);
  }
  // The reading TIniFile is out of scope by now, since WriteSettings opens the same file itself. A
  // stored -1 counts as missing too.
  if (FScaling == ScalingMissing) {
    FScaling = DefaultScaling(UserInterface().PrimaryMonitorPixelsPerInch());
    WriteSettings();  // the values as read, before they are clamped below
  }
  ClampInt(FLowestOctave, -2, 0);
  // Anything outside the list falls back to 96, so a stored 100 becomes 96, while 0 is kept as a
  // valid choice.
  if (!InIntArray(FScaling, {0, 96, 120, 144, 168, 192})) FScaling = 96;
  ClampInt(FSkin, 0, SkinCount - 1);
  // Stored only after the clamp, so that a value read from the file reaches the atomic as -2, -1
  // or 0.
  LowestOctaveOffset.store(int8_t(FLowestOctave));
}

// Writes every key, whichever one changed. Failures end in a message box and are not thrown, so
// the setters keep their new value even when it could not be saved.
void TVSTPluginBase::WriteSettings() {
  if (!UseStdIniFile()) return;
  bool Unreadable = false;
  try {
    if (!ForceDirectories(DocFolder())) throw EIniFileException("Cannot create folder \"" + DocFolder() + "\".");
    TIniFile IniFile(SettingsFile());
    // Noted before the first write, because the handler below needs it once a write has thrown.
    Unreadable = !IniFile.Readable();
    IniFile.WriteInteger(ConfigSection, LowestOctaveKey, FLowestOctave);
    IniFile.WriteInteger(ConfigSection, ScalingKey(), FScaling);
    IniFile.WriteInteger(ConfigSection, SkinKey, FSkin);
    WritePluginSettings(IniFile);
    FSettingsUnreadableShown = false;
  } catch (...) {
    // An unreadable file is reported once, then stays quiet until a save succeeds; other errors
    // show each time.
    if (Unreadable && std::exchange(FSettingsUnreadableShown, true)) return;
    IUserInterface& UI = UserInterface();
    UI.ShowMessage(UI.FormOf(EditorForm()), "Save Settings",
                   ErrorMessageText("Error saving settings.", MessageOfCurrentException()),
                   MB_ICONWARNING);
  }
}

void TVSTPluginBase::SetLowestOctave(int Value) {
  if (Value == FLowestOctave) return;
  FLowestOctave = Value;
  // Published before saving, so the new octave counts even if the write fails.
  LowestOctaveOffset.store(int8_t(Value));
  WriteSettings();
}

void TVSTPluginBase::SetScaling(int Value) {
  if (Value == FScaling) return;
  FScaling = Value;
  WriteSettings();
}

void TVSTPluginBase::SetSkin(int Value) {
  if (Value == FSkin) return;
  FSkin = Value;
  WriteSettings();
}

// The limits lie midway between neighbouring steps, and a tie goes to the lower one: 108 gives 96,
// 109 to 132 give 120, 133 gives 144.
int TVSTPluginBase::DefaultScaling(int PixelsPerInch) {
  if (PixelsPerInch < 109) return 96;
  if (PixelsPerInch <= 132) return 120;
  if (PixelsPerInch <= 156) return 144;
  if (PixelsPerInch <= 180) return 168;
  return 192;
}

std::string TVSTPluginBase::SkinStyleName(int Skin) { return SkinOf(Skin).StyleName; }

std::string TVSTPluginBase::SkinCaption(int Skin) { return SkinOf(Skin).Caption; }

void TVSTPluginBase::ApplySkin() {
  IUserInterface& UI = UserInterface();
  const std::string Before = UI.ActiveStyleName();
  try {
    UI.ApplyStyle(SkinStyleName(Skin()));
  } catch (...) {
    UI.ShowApplicationMessage("Load Skin", ErrorMessageText("Error loading skin.", MessageOfCurrentException()),
                              MB_ICONWARNING);
  }
  // Compares the active style instead of relying on success: the forms are freed only if the style
  // really changed.
  if (UI.ActiveStyleName() != Before) FreePropertyForms();
}

void TVSTPluginBase::FreePropertyForms() { DoFreePropertyForms(); }

void TVSTPluginBase::SetUserGuideFilename(const std::string& Value) {
  FUserGuideFilename = Value;
  FUserGuideFilePath.clear();
  TRegistry Registry;
  if (Registry.OpenKeyReadOnly("Software/Brisklow/" + ProductName())) {
    const std::string Folder = Registry.ReadString("InstallationFolder");
    if (!Folder.empty()) FUserGuideFilePath = IncludeTrailingPathDelimiter(Folder) + Value;
  }
  // Each pass tests the candidate from the pass before and only then replaces it. The order is
  // therefore installation folder, DocFolder, PluginFolder, with the last one tested after the
  // loop.
  for (const std::string& Folder : {DocFolder(), PluginFolder()}) {
    if (!FUserGuideFilePath.empty() && IsExistingFile(FUserGuideFilePath)) return;
    FUserGuideFilePath = Folder + Value;
  }
  // An empty path means that no guide was found.
  if (!IsExistingFile(FUserGuideFilePath)) FUserGuideFilePath.clear();
}

void TVSTPluginBase::OpenUserGuide() {
  if (ShellOpenStarted(ShellOpen(UserGuideFilePath(), "", "", SW_SHOWNORMAL))) return;
  IUserInterface& UI = UserInterface();
  UI.ShowMessage(UI.ActiveForm(), "Open User Guide", ErrorMessageText("Error opening file.", UserGuideFilePath()),
                 MB_ICONINFORMATION);
}

void TVSTPluginBase::CheckForUpdate() {
  if (ShellOpenStarted(ShellOpen(UrlCheckVersion(), "", "", SW_SHOWNORMAL))) return;
  IUserInterface& UI = UserInterface();
  UI.ShowMessage(UI.ActiveForm(), "Check for Update", "Error opening web browser.", MB_ICONINFORMATION);
}

std::string TVSTPluginBase::CheckUpdateAddress(const std::string& WebSite) const {
  return WebSite + "/" + LowerCaseAscii(ProductName()) + "/checkupdate.php?ver=" + Version();
}

std::string TVSTPluginBase::PluginFolder() const { return GetModuleFolder(); }
