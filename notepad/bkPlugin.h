// Quillery, the notepad: one free text kept in the chunk of the module's only program, so that the
// notes travel with the host's project; audio and MIDI pass through unchanged; font, colours and
// window size are user preferences (TConfig).
//
// The chunk is the one source of the notes. They are decoded from it once per revision (when the
// host's chunk arrives, or when first asked for after the editor wrote it) and shared, unchanged,
// with every view that shows them, so long notes open without a copy. Threads: the editor reads and writes the notes on the
// user-interface thread while the host gets and sets the chunk from any thread; the VST layer keeps
// the chunk bytes whole (each read is a copy taken under its guard, and the bytes handed to the host
// stay as they were until its next get-chunk).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/bkPluginBrainBase.h"
#include "core/bkVSTPluginBaseDM.h"
#include "notepad/bkConfig.h"

// The maker's web site, in front of the update page's path and of the donation page.
inline constexpr const char* QuilleryWebSite = "https://www.brisklow.com";

// The notepad never reads its brain; the base feeds it the sample rate, suspend and resume.
class TPluginBrain : public TPluginBrainBase {
 public:
  explicit TPluginBrain(TVSTPluginBase* aVSTPlugin);
};

class TVSTPlugin : public TVSTPluginBase {
 public:
  TVSTPlugin();
  ~TVSTPlugin() override;

  TConfig& Config() { return *FConfig; }

  // The notes the chunk holds (empty for a chunk that cannot be read).
  std::string Text() { return GetNotes(); }
  // Rewrites the whole chunk, then tells the host that the project changed.
  void SetText(const std::string& Value) { SetNotes(Value); }
  void SetNotes(const std::string& Value);
  std::string GetNotes();
  // The notes together with the generation of the chunk they were read from.
  std::string GetNotes(uint64_t& Generation);
  // The same without a copy: the decoded notes of that generation, shared and never changed.
  std::shared_ptr<const std::string> SharedNotes(uint64_t& Generation);

  // The chunk's revision, moved on by every rewrite of the chunk, by the editor or by the host, in
  // the same step as the bytes. An editor that shows the notes remembers the generation it read
  // them at (GetNotes(Generation)) and writes through TrySetNotes, so that notes the host set
  // meanwhile are never overwritten by its older copy. A host's set-chunk also asks the open
  // editor, at its next idle, to refresh everything (UpdateValueAllControls): read Text again.
  uint64_t NotesGeneration() const { return CurrentProgramItem().ChunkRevision(); }
  // Writes Value when the chunk is still at Generation, and moves Generation to the new count.
  // False (nothing written) when the host has set other notes since: read Text again.
  bool TrySetNotes(const std::string& Value, uint64_t& Generation);

  // ---- Handlers taken over from the base ----
  void VSTModuleCreate() override;
  void VSTModuleClose() override;
  void VSTModuleEditGetSize(int16_t& Width, int16_t& Height) override;
  void VSTModuleEditOpen(TVSTEditorForm*& GUI, void* ParentWindow) override;
  float VSTModuleGetChunkParameter(int Index) override;
  void VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs,
                                   uint32_t SampleFrames) override;
  void VSTModuleProcess64Replacing(const double* const* Inputs, double* const* Outputs,
                                   uint32_t SampleFrames) override;
  void VSTModuleProcessMidi(const vst::VstMidiEvent& MidiEvent) override;
  void VSTPluginBasePrograms0StoreChunk(int Index, bool isPreset) override;
  void VSTPluginBasePrograms0LoadChunk(int Index, bool isPreset) override;
  // Always the skin "Vudaro".
  void ApplySkin() override;
  // Audio and MIDI pass through without reading the notes: a host's set-chunk never interrupts them.
  bool SetChunkHoldsProcessing() const override { return false; }

 private:
  std::unique_ptr<TConfig> FConfig;
  // Guards the decoded notes and the chunk revision they were decoded from.
  std::mutex FNotesGuard;
  std::shared_ptr<const std::string> FNotes;
  uint64_t FNotesRevision = 0;
};
