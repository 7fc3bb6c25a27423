#include "editor/bkPresetCommands.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "controls/bkCommonDraw.h"
#include "core/BinClipboard.h"
#include "core/bkCommon.h"
#include "core/bkMemoryStreamChunk.h"
#include "core/bkPluginEditor.h"
#include "core/bkUserInterface.h"
#include "core/bkVSTPluginBaseDM.h"
#include "editor/bkInputDlg.h"
#include "editor/bkMsgBox.h"
#include "editor/bkPresetsForm.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace {

constexpr int MaxPresetNameLength = 50;

// From construction to destruction the audio thread skips its blocks and the transport is off;
// afterwards the transport is as it was before, and the audio thread runs again, on every path.
class TPresetApplying {
 public:
  explicit TPresetApplying(TVSTPluginBase& Module) : FModule(Module) {
    FModule.SetIsProcessingPreset(true);
    if (TPluginBrainBase* brain = FModule.PluginBrain()) {
      FSaved = brain->TransportStatus();
      brain->SetTransportStatus(tstOff);
    }
  }
  ~TPresetApplying() {
    try {
      if (TPluginBrainBase* brain = FModule.PluginBrain()) brain->SetTransportStatus(FSaved);
    } catch (...) {
      // The audio thread must run again whatever the brain's start does.
    }
    FModule.SetIsProcessingPreset(false);
  }
  TPresetApplying(const TPresetApplying&) = delete;
  TPresetApplying& operator=(const TPresetApplying&) = delete;

 private:
  TVSTPluginBase& FModule;
  TTransportStatus FSaved = tstOff;
};

void Call(const std::function<void()>& Hook) {
  if (Hook) Hook();
}

// The preset files whose names equal Name without regard to letter case, as a file system that
// ignores it would find them, and File itself whatever it is (a hidden file or a link that leads
// nowhere is not listed, but would be replaced all the same).
std::vector<std::string> PresetFilesNamed(const std::string& Folder, const std::string& Name, const std::string& File) {
  std::vector<std::string> all, found;
  FindFiles(Folder + PresetFileMask, 0, all);
  for (const std::string& file : all)
    if (SameText(ExtractFileNameNoExt(file), Name)) found.push_back(Folder + file);
  if (EntryExists(File) && std::find(found.begin(), found.end(), File) == found.end()) found.push_back(File);
  return found;
}

}  // namespace

TPresetCommands::TPresetCommands(TVSTPluginBase& Module, TForm& Form, IVSTPluginEditor& Editor, TBinClipboard& Clipboard)
    : FModule(Module), FForm(Form), FEditor(Editor), FClipboard(Clipboard) {}

void TPresetCommands::RefreshAfterLoad() {
  FModule.FreePropertyForms();
  Call(AfterPresetLoad);
  FEditor.UpdateValueAllControls();
  FModule.UpdateModified();
}

void TPresetCommands::Init() {
  ShowMsgBox(&FForm, "Initialize preset?", "Init", MB_YESNO | MB_ICONQUESTION, [this](int Answer) {
    if (Answer != mrNo) InitPreset();
  });
}

void TPresetCommands::InitPreset() {
  TPresetApplying applying(FModule);
  FModule.FreePropertyForms();
  FModule.Initialize();
  Call(AfterInitPreset);
  FEditor.UpdateValueAllControls();
  FModule.UpdateModified();
  FEditor.UpdateInfoPanel("", iptStandard);
}

void TPresetCommands::LoadPreset() {
  auto* browser = new TfrmPresets(&Application(), &FForm, true);
  browser->SetFreeOnClose(true);
  browser->SetFolder(FModule.PresetFolder());
  browser->SetPresetName(FModule.CurrentPresetName());
  if (PresetsFormSize) browser->SetSize(PresetsFormSize());
  // The browser stands over the editor's form, which cancels it unrun if it goes first.
  browser->ShowModal([this, browser](TModalResult Result) {
    LoadPresetFile(Result == mrOk ? browser->PresetFile() : std::string());
  });
}

void TPresetCommands::LoadPresetFile(const std::string& File) {
  if (!File.empty()) {
    TPresetApplying applying(FModule);
    Call(BeforePresetLoad);
    try {
      TMemoryStreamChunk chunk;
      FModule.ReadPresetFile(File, chunk);
      // The file's name replaces the one stored in it, once the preset was taken.
      if (FModule.LoadPresetFromStream(chunk, false, &FForm))
        FModule.SetCurrentPresetName(Utf8Sanitized(ExtractFileNameNoExt(File)));
    } catch (const std::exception& e) {
      // A file that cannot be read, or holds no container, changes nothing.
      ShowMsgBox(&FForm, ErrorMessageText("Error loading preset from file.", e.what()), "Load Preset", MB_ICONERROR);
    }
    RefreshAfterLoad();
  } else {
    // The user may have deleted the current preset's file in the browser.
    const std::string name = FModule.CurrentPresetName();
    if (!name.empty() && !FModule.PresetFileExists(name)) FModule.SetCurrentPresetName("");
  }
  // The press that closed the browser must not reach a control of the editor behind it.
  const TPoint origin = FForm.ClientOrigin();
  TPoint cursor;
  if (Screen().GetCursorPos(cursor) && Bounds(origin.X, origin.Y, FForm.Width(), FForm.Height()).Contains(cursor))
    FlushMouseMessages();
}

void TPresetCommands::SavePreset() {
  InputTextDialog(&FForm, "Save Preset", "Name", FModule.CurrentPresetName(), MaxPresetNameLength, true,
                  [this](const std::string& Name) { SavePresetNamed(Name); });
}

void TPresetCommands::SavePresetNamed(const std::string& Typed) {
  const std::string before = FModule.CurrentPresetName();
  try {
    const std::string name = SafeFileName(TrimBlanks(Typed));
    if (name.empty()) {
      if (!before.empty()) {
        FModule.SetCurrentPresetName("");
        FModule.UpdateModified();
      }
      return;
    }
    const std::string file = FModule.PresetFileName(name);
    if (file.empty()) throw EFOpenError("Invalid preset name \"" + name + "\".");
    std::vector<std::string> existing = PresetFilesNamed(FModule.PresetFolder(), name, file);
    if (existing.empty()) {
      WritePreset(name, file, existing);
      return;
    }
    ShowMsgBox(&FForm, "Overwrite existing preset?", "Preset Exists", MB_YESNO | MB_ICONQUESTION,
               [this, name, file, existing = std::move(existing)](int Answer) {
                 if (Answer != mrNo) WritePreset(name, file, existing);
               });
  } catch (const std::exception& e) {
    SaveFailed(before, e);
  }
}

void TPresetCommands::WritePreset(const std::string& Name, const std::string& File,
                                  const std::vector<std::string>& Existing) {
  const std::string before = FModule.CurrentPresetName();
  try {
    // The stream carries the new name, and the heading shows it.
    FModule.SetCurrentPresetName(Name);
    TMemoryStreamChunk chunk;
    if (!FModule.SavePresetToStream(chunk, &FForm)) {
      FModule.SetCurrentPresetName(before);  // no preset of that name was saved
      return;
    }
    FModule.WritePresetFile(File, chunk);
    // The preset keeps the name as typed: an old file that differs from it only in letter case goes.
    std::error_code ec;
    for (const std::string& old : Existing)
      if (old != File && !std::filesystem::equivalent(old, File, ec)) ::unlink(old.c_str());
    FModule.UpdateModified();
  } catch (const std::exception& e) {
    SaveFailed(before, e);
  }
}

void TPresetCommands::SaveFailed(const std::string& Before, const std::exception& Error) {
  FModule.SetCurrentPresetName(Before);
  ShowMsgBox(&FForm, ErrorMessageText("Error saving preset to file.", Error.what()), "Save Preset", MB_ICONWARNING);
}

void TPresetCommands::CopyPreset() {
  TMemoryStreamChunk chunk;
  if (!FModule.SavePresetToStream(chunk, &FForm)) return;
  try {
    FClipboard.Copy(chunk.MemoryStream());
  } catch (const EBinClipboardError& e) {
    ShowMsgBox(&FForm, ErrorMessageText("Error saving preset.", e.what()), "Save Preset", MB_ICONWARNING);
  }
}

void TPresetCommands::PastePreset() {
  TPresetApplying applying(FModule);
  TMemoryStreamChunk chunk;
  Call(BeforePresetLoad);
  try {
    FClipboard.Paste(chunk.MemoryStream());  // nothing there leaves the stream empty, which the load turns away
  } catch (const EBinClipboardError& e) {
    ShowMsgBox(&FForm, ErrorMessageText("Error loading preset.", e.what()), "Load Preset", MB_ICONWARNING);
    return;
  }
  // The name is the one stored in the pasted preset.
  if (FModule.LoadPresetFromStream(chunk, false, &FForm)) RefreshAfterLoad();
}
