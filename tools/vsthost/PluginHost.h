// The host side of one loaded VST 2.x plug-in: loading and creation, the host callback, blocks of
// audio with MIDI and the scripted transport, and what the plug-in sends back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst/VstInterface.h"
#include "tools/vsthost/EditRecord.h"
#include "tools/vsthost/EditorCallTimes.h"
#include "tools/vsthost/EditorWindow.h"
#include "tools/vsthost/InputSignal.h"
#include "tools/vsthost/MidiRecord.h"
#include "tools/vsthost/Output.h"
#include "tools/vsthost/Transport.h"

namespace vsthost {

// Exit codes of the program, also carried by HostFailure.
enum ExitCode : int {
  kExitPassed = 0,
  kExitFailed = 1,
  kExitUsage = 2,
  kExitLoad = 3,
  kExitCreate = 4,
  kExitCrash = 5,
  kExitSkipped = 77,  // what the run needs is missing here (an X display for the editor)
};

class HostFailure : public std::runtime_error {
 public:
  HostFailure(int exitCode, const std::string& message)
      : std::runtime_error(message), exitCode_(exitCode) {}
  int ExitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

struct HostOptions {
  std::string product = "vsthost";
  bool noProduct = false;
  std::string vendor = "Brisklow Test";
  bool strictTime = false;
  bool threaded = false;
  double sampleRate = 44100.0;
  int blockSize = 512;
};

// Names what the host is doing, for the message when a plug-in crashes; a plain pointer so that
// a signal handler may read it.
void SetPhase(const char* phase);
void InstallCrashHandler();

// Runs the processing calls either right here or on a second thread, while this one waits or
// keeps doing `meanwhile` (every 5 ms) until the work is done.
class AudioThread {
 public:
  explicit AudioThread(bool separate);
  ~AudioThread();
  void Run(const std::function<void()>& work, const std::function<void()>& meanwhile = {});

 private:
  void Loop();
  bool separate_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  const std::function<void()>* work_ = nullptr;
  bool done_ = false;
  bool quit_ = false;
};

struct AutomateRecord {
  int index;
  float value;
};

class PluginHost {
 public:
  PluginHost(HostOptions options, Output& output);
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // dlopen, the entry point and the effect record's magic; throws HostFailure.
  void Load(const std::string& path);
  // effOpen, sample rate and block size; then resume unless only identity is wanted.
  void Open(bool resume);
  // Suspend when resumed, effClose, dlclose. Runs once; also from the destructor.
  void Close();

  vst::VstEffectRecord& Effect() { return *effect_; }
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);
  // A dispatcher call that answers text, read into a buffer far larger than the interface's
  // limits so that a plug-in that overruns them is not punished with a crash of the host.
  std::string DispatchText(int32_t opcode, int32_t index = 0);

  // effEditOpen inside a window of ours at the plug-in's editor size; false without a display.
  bool OpenEditor(intptr_t& result);
  void CloseEditor();
  EditorWindow* Editor() { return editor_.get(); }
  // The times of the effEditIdle and effEditClose calls, against the script's limit.
  EditorCallTimes& CallTimes() { return callTimes_; }

  void SetSampleRate(double rate);
  void SetBlockSize(int frames);
  void Suspend();
  void Resume();
  bool IsResumed() const { return resumed_; }
  HostOptions& Options() { return options_; }
  Transport& TheTransport() { return transport_; }
  InputSignal& Input() { return input_; }

  // A MIDI event (or system exclusive message) for the block that holds host clock `time`.
  void QueueMidi(int64_t time, std::vector<uint8_t> bytes, bool sysex);
  // Processes `frames` samples in blocks; the block size and the transport's loop cut them.
  // `meanwhile` runs on this thread between blocks, or while they run on the audio thread.
  void Run(int64_t frames, const std::function<void()>& meanwhile = {});
  int64_t Clock() const { return clock_; }
  // MIDI queued for times the script never ran to.
  size_t PendingMidiCount() const { return pending_.size(); }

  // Results of the last Run.
  bool RunWasSilent() const { return runSilent_; }
  bool RunEqualledInput() const { return runEqualInput_; }

  // What the plug-in has sent.
  const std::vector<MidiRecord>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  const HangingNotes& Hanging() const { return hanging_; }
  int OutOfBlockCount() const { return outOfBlock_; }
  // Events sent within a block before an event of that block with a smaller deltaFrames.
  int BackInTimeCount() const { return backInTime_; }
  const std::vector<AutomateRecord>& Automations() const { return automations_; }
  // The plug-in's begin and end of edits, and how they paired.
  const EditRecord& Edits() const { return edits_; }
  void ClearEdits() { edits_.Clear(); }
  const std::vector<std::pair<int, int>>& WindowSizes() const { return windowSizes_; }
  const std::set<int32_t>& TimeFilters() const { return timeFilters_; }

 private:
  static intptr_t Callback(vst::VstEffectRecord* effect, int32_t opcode, int32_t index,
                           intptr_t value, void* ptr, float opt);
  intptr_t HostCall(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  void ReceiveEvents(const vst::VstEvents* events);
  // Prints a fault of the edits' pairing (nothing for an empty text).
  void EditFault(const std::string& fault);
  void ProcessBlock(int frames);
  void SendPendingMidi(int frames);
  void AllocateBuffers();

  HostOptions options_;
  Output& output_;
  AudioThread audio_;
  void* library_ = nullptr;
  vst::VstEffectRecord* effect_ = nullptr;
  bool opened_ = false;
  std::unique_ptr<EditorWindow> editor_;
  EditorCallTimes callTimes_;
  bool resumed_ = false;
  Transport transport_;
  InputSignal input_;
  std::thread::id mainThread_;

  // Read by the user-interface thread too, when the plug-in sends events from its editor.
  std::atomic<int64_t> clock_ = 0;        // host clock at the start of the current or next block
  std::atomic<int32_t> blockLength_ = 0;  // the block being processed; 0 outside processing

  struct PendingMidi {
    int64_t time;
    std::vector<uint8_t> bytes;
    bool sysex;
  };
  std::vector<PendingMidi> pending_;
  // What the current block's process-events call handed over; plug-ins may read it until the
  // block's processReplacing has returned, so it lives until the next block.
  std::vector<PendingMidi> delivered_;
  std::vector<vst::VstMidiEvent> deliveredMidi_;
  std::vector<unsigned char> deliveredSysex_;
  std::vector<unsigned char> deliveredList_;

  std::vector<std::vector<float>> inputs_, outputs_;
  std::vector<float*> inputPointers_, outputPointers_;
  bool runSilent_ = true;
  bool runEqualInput_ = true;

  // What the plug-in sends may come from the audio and the user-interface thread at once.
  std::mutex recordMutex_;
  std::vector<MidiRecord> events_;
  HangingNotes hanging_;
  int outOfBlock_ = 0;
  int backInTime_ = 0;
  int32_t lastDelta_ = 0;  // the latest deltaFrames of the block being processed (audio thread)
  std::vector<AutomateRecord> automations_;
  EditRecord edits_;
  std::vector<std::pair<int, int>> windowSizes_;
  std::set<int32_t> timeFilters_;
};

}  // namespace vsthost
