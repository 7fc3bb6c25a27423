// The module's presets: its whole state as a preset stream (header, the plug-in's section, the CC
// assignments), the reset to defaults, the start-up preset "init", preset files and the host's chunks.
#include <exception>

#include "core/bkCommon.h"
#include "core/bkMemoryStreamChunk.h"
#include "core/bkMidiCC.h"
#include "core/bkMidiLearn.h"
#include "core/bkPluginBrainBase.h"
#include "core/bkPresetStream.h"
#include "core/bkUserInterface.h"
#include "core/bkVSTPluginBaseDM.h"
#include "platform/os/FileSystem.h"

namespace {

constexpr const char* PresetFileExtension = ".brisklowp";
// Presets are a few hundred bytes; anything far larger is no preset of ours.
constexpr std::size_t MaxPresetFileSize = 1 << 20;

std::string MessageOf(std::exception_ptr Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& E) {
    return E.what();
  } catch (...) {
    return "Unknown error";
  }
}

void ShowPresetError(TForm* Form, const char* Caption, const char* Sentence, std::exception_ptr Error) {
  UserInterface().ShowMessage(Form, Caption, ErrorMessageText(Sentence, MessageOf(Error)),
                              MB_ICONWARNING);
}

}  // namespace

void TVSTPluginBase::WritePresetStream(TMemoryStream& Stream) {
  Stream.Clear();
  TWriter Writer(Stream);
  Writer.WriteSignature();

  Writer.WriteListBegin();
  Writer.WriteString(Version());
  Writer.WriteString(CurrentPresetName());
  Writer.WriteString("");  // two reserved strings
  Writer.WriteString("");
  Writer.WriteListEnd();

  Writer.WriteListBegin();
  WritePresetParameters(Writer);
  Writer.WriteListEnd();

  Writer.WriteListBegin();
  {
    const TMidiCCList::TGuard Guard = MidiCCList()->Lock();
    for (int i = 0; i < MidiCCList()->Count(); ++i) {
      const TMidiCCItem* Item = MidiCCList()->Items(i);
      Writer.WriteListBegin();
      Writer.WriteString(Item->ParameterName());
      Writer.WriteInteger(Item->CC());
      Writer.WriteListEnd();
    }
  }
  Writer.WriteListEnd();
}

void TVSTPluginBase::ReadPresetStream(TMemoryStream& Stream, bool Apply) {
  Stream.SetPosition(0);
  TReader Reader(Stream);
  Reader.ReadSignature();

  Reader.ReadListBegin();
  const std::string Version = Reader.ReadString();
  const std::string Name = Reader.ReadString();
  if (Apply) SetCurrentPresetName(Name);
  Reader.ReadString();
  Reader.ReadString();
  Reader.ReadListEnd();

  Reader.ReadListBegin();
  if (Apply) ReadPresetParameters(Reader, Version);
  else
    while (!Reader.EndOfList()) Reader.SkipValue();
  Reader.ReadListEnd();

  // Streams without a CC section end their top level here; the byte stays unread.
  if (Reader.EndOfList()) return;
  if (Apply) MidiCCList()->Clear();
  Reader.ReadListBegin();
  while (!Reader.EndOfList()) {
    Reader.ReadListBegin();
    const std::string Parameter = Reader.ReadString();
    const int CC = Reader.ReadInteger();
    Reader.ReadListEnd();
    const int Index = ParameterData()->FindByName(Parameter);  // an unknown name turns the whole preset away
    if (Apply) MidiCCList()->Add(Index, Parameter, CC);
  }
  Reader.ReadListEnd();
}

bool TVSTPluginBase::SavePresetToStream(TMemoryStreamChunk& ChunkStream, TForm* Form) {
  try {
    TMemoryStream& Stream = ChunkStream.MemoryStream();
    WritePresetStream(Stream);
    if (UsePresetCompression() && !CompressStream(Stream)) throw EStreamError("Error compressing preset");
    return true;
  } catch (...) {
    ShowPresetError(Form, "Save Preset", "Error saving preset.", std::current_exception());
    return false;
  }
}

bool TVSTPluginBase::LoadPresetFromStream(TMemoryStreamChunk& ChunkStream, bool FromChunk, TForm* Form) {
  bool Result = false;
  try {
    TMemoryStream& Stream = ChunkStream.MemoryStream();
    // A payload saved without compression does not inflate and is read as it stands.
    if (UsePresetCompression()) DecompressStream(Stream);
    // A stream that is not a whole, well-formed preset is turned away before anything changes.
    ReadPresetStream(Stream, false);
    // What only the plug-in's own section can turn away puts back the state from before.
    TMemoryStream Before;
    WritePresetStream(Before);
    ResetToDefaults();
    try {
      ReadPresetStream(Stream, true);
    } catch (...) {
      const std::exception_ptr Error = std::current_exception();
      try {
        ResetToDefaults();
        ReadPresetStream(Before, true);
      } catch (...) {
        // Our own stream of a moment ago: nothing more to fall back on.
      }
      std::rethrow_exception(Error);
    }
    AfterLoadPreset();

    // A project that names a preset the user no longer has shows no name.
    if (FromChunk && !CurrentPresetName().empty() && !PresetFileExists(CurrentPresetName())) SetCurrentPresetName("");
    Result = true;
  } catch (...) {
    ShowPresetError(Form, "Load Preset", "Error loading preset.", std::current_exception());
  }
  LoadPresetDone();
  return Result;
}

void TVSTPluginBase::ResetToDefaults() {
  StopAllNotes();
  BeforeResetToDefaults();
  if (PluginBrain()) PluginBrain()->Init();
  SetCurrentPresetName("");
  ParameterData()->Init();
  MidiCCList()->Clear();
  // A reset may come on a host thread: the learn input's un-highlight is left to the next idle.
  MidiLearnInit();
  AfterResetToDefaults();
}

void TVSTPluginBase::Initialize() {
  const std::string Path = PresetFileName("init");
  bool Loaded = false;
  if (IsExistingFile(Path)) {
    TMemoryStreamChunk Chunk;
    bool Read = false;
    try {
      ReadPresetFile(Path, Chunk);
      Read = true;
    } catch (...) {
      // Unreadable, or not a container: as if there were no start-up preset.
    }
    if (Read && LoadPresetFromStream(Chunk, false, nullptr)) {
      SetCurrentPresetName("");
      UpdateModified();
      Loaded = true;
    }
  }
  if (!Loaded) ResetToDefaults();
  AfterInitialize();
}

std::string TVSTPluginBase::PresetFileName(const std::string& PresetName) const {
  if (PresetName.empty() || PresetName == "." || PresetName == ".." ||
      PresetName.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return "";
  return PresetFolder() + PresetName + PresetFileExtension;
}

bool TVSTPluginBase::PresetFileExists(const std::string& PresetName) const {
  const std::string FileName = PresetFileName(PresetName);
  return !FileName.empty() && IsExistingFile(FileName);
}

void TVSTPluginBase::ReadPresetFile(const std::string& FileName, TMemoryStreamChunk& Chunk) const {
  if (!UsePresetCompression()) {
    Chunk.LoadFromFile(FileName, MaxPresetFileSize);
    return;
  }
  TMemoryStream Stream;
  Stream.LoadFromFile(FileName, MaxPresetFileSize);
  DecompressStream(Stream);  // a plain file stays as it is
  Stream.SetPosition(0);
  Chunk.LoadFromStream(Stream);
}

void TVSTPluginBase::WritePresetFile(const std::string& FileName, const TMemoryStreamChunk& Chunk) const {
  const std::string Folder = ExtractFilePath(FileName);
  if (!Folder.empty() && !ForceDirectories(Folder)) throw EFOpenError("Cannot create folder \"" + Folder + "\".");
  // Replaced whole: the old file survives a write that fails.
  Chunk.SaveToFile(FileName);
}

void TVSTPluginBase::VSTPluginBasePrograms0StoreChunk(int Index, bool isPreset) {
  (void)Index;
  (void)isPreset;
  TMemoryStreamChunk Chunk;
  // A half-written stream is no state to hand the host: the host then gets no chunk at all.
  if (!SavePresetToStream(Chunk, nullptr)) {
    CurrentProgramItem().SetChunk({});
    throw EStreamError("Error saving preset.");
  }
  CurrentProgramItem().SetChunk(Chunk.SaveToBytes());
}

void TVSTPluginBase::VSTPluginBasePrograms0LoadChunk(int Index, bool isPreset) {
  (void)Index;
  (void)isPreset;
  // The VST layer holds the host's processing calls off for the whole set-chunk and raises the
  // editor's update flag afterwards.
  const std::vector<uint8_t> Bytes = CurrentProgramItem().Chunk();
  if (Bytes.size() < TMemoryStreamChunk::HeaderSize + 1) return;

  FreePropertyForms();
  ParameterData()->Init();
  // From here on the state has changed, also when the container turns out unreadable: an open
  // editor shows it on every path.
  struct TRefreshEditor {
    TEditorHandOff& HandOff;
    ~TRefreshEditor() { HandOff.SetValueControlAll(); }
  } Refresh{HandOff()};
  TMemoryStreamChunk Chunk;
  Chunk.LoadFromBytes(Bytes);
  if (!LoadPresetFromStream(Chunk, true, nullptr)) ParameterData()->Init();
}
