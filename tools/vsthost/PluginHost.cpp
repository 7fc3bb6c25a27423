/*
 * Drives one plug-in through its C interface and records what it sends back. The order is Load,
 * Open, then Run as often as wanted, then Close; Dispatch and the calls built on it need a loaded
 * effect. Run cuts its frames into blocks, and each block hands over the due MIDI before the
 * samples are processed. Calls from the plug-in enter through a static callback, find the host in
 * gHost and end in HostCall. With a separate audio thread they can come from two threads, so
 * recordMutex_ guards the records and clock_ is atomic.
 */
#include "tools/vsthost/PluginHost.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/vst/VstInterface.h"

namespace vsthost {

namespace {

// The host callback has no context of its own before the effect record exists, and one host
// process runs one plug-in: the callback reaches the host through this.
PluginHost* gHost = nullptr;

// Per thread: a crash signal arrives on the thread that faulted, and the audio thread and the
// main thread each have their own phase.
thread_local const char* tPhase = "start-up";
thread_local char tPhaseText[64];
// Set on the thread that processes a block while it does: events it sends belong to that block.
thread_local bool tProcessing = false;

// Marks output samples the plug-in did not write; a multiple of no input's step.
constexpr float kUnwrittenMarker = 0.123456789f;

// Runs on the faulting thread, so tPhase names what that thread was doing. write and _exit go
// round the stdio buffers, exit handlers and destructors, which the crash may have left broken.
void OnCrash(int signal) {
  char text[160];
  const int n = std::snprintf(text, sizeof text,
                              "vsthost: the plug-in crashed during %s (signal %d)\n",
                              tPhase, signal);
  if (n > 0) (void)!write(2, text, size_t(n));
  _exit(kExitCrash);
}

// SetPhase keeps only the pointer, so the text has to outlive this call; the per-thread buffer
// holds it until the thread formats its next opcode.
const char* OpcodePhase(int32_t opcode) {
  std::snprintf(tPhaseText, sizeof tPhaseText, "dispatcher opcode %d", int(opcode));
  return tPhaseText;
}

// Counts the status byte too: program change 0xC5 gives 2, note-on 0x90 gives 3, clock 0xF8 gives
// 1.
int MidiMessageLength(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 2;
    case 0xF0:
      return status == 0xF2 ? 3 : (status == 0xF1 || status == 0xF3) ? 2 : 1;
    default:
      return 3;
  }
}

// The capacity includes the closing zero and must be at least 1. With a capacity of 8, "Brisklow
// Test" arrives as "Brisklo" and a zero.
void CopyString(void* ptr, const std::string& text, size_t capacity) {
  if (!ptr) return;
  const size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(ptr, text.data(), n);
  static_cast<char*>(ptr)[n] = '\0';
}

}  // namespace

void SetPhase(const char* phase) { tPhase = phase; }

void InstallCrashHandler() {
  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &action, nullptr);
}

// ---------------------------------------------------------------------------------------------

AudioThread::AudioThread(bool separate) : separate_(separate) {
  // Started in the body, not in the initializer list: Loop uses the mutex, the condition and the
  // flags, which are declared after thread_ and would not be constructed yet.
  if (separate_) thread_ = std::thread([this] { Loop(); });
}

AudioThread::~AudioThread() {
  if (!separate_) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AudioThread::Run(const std::function<void()>& work, const std::function<void()>& meanwhile) {
  if (!separate_) {
    work();
    return;
  }
  std::unique_lock lock(mutex_);
  // Only the address is stored, so this function must not return before the worker sets done_.
  work_ = &work;
  done_ = false;
  wake_.notify_all();
  if (!meanwhile) {
    wake_.wait(lock, [this] { return done_; });
    return;
  }
  // The mutex is free while `meanwhile` runs, so the worker can take the work and report its end.
  // done_ cannot be set before the first test, so `meanwhile` runs at least once.
  while (!done_) {
    lock.unlock();
    meanwhile();
    lock.lock();
    wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return done_; });
  }
}

void AudioThread::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || work_ != nullptr; });
    if (quit_) return;
    const std::function<void()>* work = work_;
    lock.unlock();
    (*work)();
    lock.lock();
    // Cleared before the mutex is released again; otherwise the next wait would find the old
    // pointer and run finished work a second time.
    work_ = nullptr;
    done_ = true;
    wake_.notify_all();
  }
}

// ---------------------------------------------------------------------------------------------

PluginHost::PluginHost(HostOptions options, Output& output)
    : options_(std::move(options)), output_(output), audio_(options_.threaded),
      transport_(options_.sampleRate), mainThread_(std::this_thread::get_id()) {
  gHost = this;
}

PluginHost::~PluginHost() {
  Close();
  if (gHost == this) gHost = nullptr;
}

void PluginHost::Load(const std::string& path) {
  SetPhase("loading the library");
  // A bare file name would make dlopen search the library path instead of the folder here.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    const char* error = dlerror();
    throw HostFailure(kExitLoad, "cannot load " + path + ": " + (error ? error : "unknown error"));
  }
  using Entry = vst::VstEffectRecord* (*)(vst::VstHostCallback);
  auto entry = reinterpret_cast<Entry>(dlsym(library_, "VSTPluginMain"));
  if (!entry) entry = reinterpret_cast<Entry>(dlsym(library_, "main"));
  if (!entry) throw HostFailure(kExitLoad, path + " exports neither VSTPluginMain nor main");
  SetPhase("creation (VSTPluginMain)");
  vst::VstEffectRecord* effect = entry(&PluginHost::Callback);
  SetPhase("host");
  if (!effect) throw HostFailure(kExitCreate, path + ": the plug-in returned no effect record");
  if (effect->magic != vst::kEffectMagic) {
    char text[96];
    std::snprintf(text, sizeof text, ": wrong magic 0x%08X in the effect record (expected 0x%08X)",
                  unsigned(effect->magic), unsigned(vst::kEffectMagic));
    throw HostFailure(kExitCreate, path + text);
  }
  // Stored only after both checks. On a failure above effect_ stays null, and Close then just
  // unloads the library.
  effect_ = effect;
}

void PluginHost::Open(bool resume) {
  Dispatch(vst::effOpen);
  opened_ = true;
  Dispatch(vst::effSetSampleRate, 0, 0, nullptr, float(options_.sampleRate));
  Dispatch(vst::effSetBlockSize, 0, options_.blockSize);
  AllocateBuffers();
  if (resume) Resume();
}

bool PluginHost::OpenEditor(intptr_t& result) {
  // The plug-in points rect at a rectangle of its own. Each side falls back separately when it is
  // missing or not positive: a width of 640 with no height gives 640 by 300.
  vst::VstRect* rect = nullptr;
  Dispatch(vst::effEditGetRect, 0, 0, &rect);
  const int width = rect ? rect->right - rect->left : 0, height = rect ? rect->bottom - rect->top : 0;
  editor_ = EditorWindow::Create(width > 0 ? width : 400, height > 0 ? height : 300);
  if (!editor_) return false;
  result = Dispatch(vst::effEditOpen, 0, 0, editor_->Handle());
  editor_->Pump();
  return true;
}

void PluginHost::CloseEditor() {
  if (!editor_) return;
  // The plug-in has to let go of the window while it still exists, so the window is destroyed
  // last.
  Dispatch(vst::effEditClose);
  editor_->Pump();
  editor_.reset();
}

void PluginHost::Close() {
  // An effect that was loaded but not opened gets no effClose. For an opened one the order is
  // editor, suspend, effClose, and only then may the library with its code go.
  if (effect_ && opened_) {
    CloseEditor();
    if (resumed_) Suspend();
    SetPhase("close (effClose)");
    effect_->dispatcher(effect_, vst::effClose, 0, 0, nullptr, 0.0f);
    SetPhase("host");
  }
  opened_ = false;
  effect_ = nullptr;
  if (library_) {
    SetPhase("unloading the library");
    dlclose(library_);
    SetPhase("host");
    library_ = nullptr;
  }
}

intptr_t PluginHost::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  SetPhase(OpcodePhase(opcode));
  const bool timed = EditorCallTimes::Timed(opcode);
  if (timed) callTimes_.Begin(opcode);
  const intptr_t result = effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
  if (timed) callTimes_.End();
  SetPhase("host");
  return result;
}

std::string PluginHost::DispatchText(int32_t opcode, int32_t index) {
  char text[512] = {};
  Dispatch(opcode, index, 0, text);
  text[sizeof text - 1] = '\0';
  return text;
}

void PluginHost::SetSampleRate(double rate) {
  // Stored even without an effect, since Open sends the rate from options_ later. A loaded plug-in
  // is suspended for the change, and one that was already suspended stays so.
  options_.sampleRate = rate;
  transport_.SetSampleRate(rate);
  if (!effect_) return;
  const bool wasResumed = resumed_;
  if (wasResumed) Suspend();
  Dispatch(vst::effSetSampleRate, 0, 0, nullptr, float(rate));
  if (wasResumed) Resume();
}

void PluginHost::SetBlockSize(int frames) {
  options_.blockSize = frames;
  if (!effect_) return;
  const bool wasResumed = resumed_;
  if (wasResumed) Suspend();
  Dispatch(vst::effSetBlockSize, 0, frames);
  // The buffers are replaced before processing resumes; a longer block would overrun the old ones.
  AllocateBuffers();
  if (wasResumed) Resume();
}

void PluginHost::Suspend() {
  Dispatch(vst::effStopProcess);
  Dispatch(vst::effMainsChanged, 0, 0);
  resumed_ = false;
}

void PluginHost::Resume() {
  Dispatch(vst::effMainsChanged, 0, 1);
  Dispatch(vst::effStartProcess);
  resumed_ = true;
}

void PluginHost::AllocateBuffers() {
  // At least a stereo pair each way: plug-ins that write two channels whatever they announce
  // must not write past the host's buffers.
  const size_t ins = size_t(std::max(effect_->numInputs, 2));
  const size_t outs = size_t(std::max(effect_->numOutputs, 2));
  const size_t frames = size_t(options_.blockSize);
  inputs_.assign(ins, std::vector<float>(frames));
  outputs_.assign(outs, std::vector<float>(frames));
  inputPointers_.clear();
  outputPointers_.clear();
  for (auto& b : inputs_) inputPointers_.push_back(b.data());
  for (auto& b : outputs_) outputPointers_.push_back(b.data());
}

void PluginHost::QueueMidi(int64_t time, std::vector<uint8_t> bytes, bool sysex) {
  pending_.push_back({time, std::move(bytes), sysex});
}

void PluginHost::Run(int64_t frames, const std::function<void()>& meanwhile) {
  // Both answers start out favourable and the blocks can only turn them false. A run of 0 frames
  // therefore counts as silent, and a plug-in without inputs or without outputs cannot equal its
  // input.
  runSilent_ = true;
  runEqualInput_ = effect_->numInputs > 0 && effect_->numOutputs > 0;
  const bool separate = options_.threaded;
  const std::function<void()> blocks = [&] {
    // With a block size of 512 and no cut by the transport, 1200 frames become 512, 512 and 176.
    // BlockLength must answer at least 1, or the loop would not end.
    while (frames > 0) {
      const int wanted = int(std::min<int64_t>(frames, options_.blockSize));
      const int length = int(transport_.BlockLength(wanted));
      ProcessBlock(length);
      transport_.Advance(length);
      transport_.ClearChanged();
      // Outgoing and incoming events are both placed relative to the start of the block, so the
      // clock moves only when the block is over.
      clock_ += length;
      frames -= length;
      if (!separate && meanwhile) meanwhile();
    }
  };
  // On a separate audio thread the user-interface thread keeps idling an open editor, and
  // does the caller's work, while the blocks run, as in a desktop host.
  std::function<void()> others;
  if (separate && (editor_ || meanwhile))
    others = [this, &meanwhile] {
      if (editor_) {
        Dispatch(vst::effEditIdle);
        editor_->Pump();
      }
      if (meanwhile) meanwhile();
    };
  audio_.Run(blocks, others);
}

void PluginHost::SendPendingMidi(int frames) {
  // The end is exclusive. At clock 1024 with 512 frames it is 1536: an event for 1535 goes out
  // with delta 511, one for 1536 waits, and a late one for 1000 gets delta 0.
  const int64_t end = clock_ + frames;
  // Puts what must wait in front, so the due part can be cut off the end. Partition and sort are
  // both stable: events for the same time keep their queued order, such as a note-off before a
  // note-on.
  auto firstDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [&](const PendingMidi& m) { return m.time >= end; });
  delivered_.assign(std::make_move_iterator(firstDue), std::make_move_iterator(pending_.end()));
  pending_.erase(firstDue, pending_.end());
  if (delivered_.empty()) return;
  std::stable_sort(delivered_.begin(), delivered_.end(),
                   [](const PendingMidi& a, const PendingMidi& b) { return a.time < b.time; });

  const size_t count = delivered_.size();
  // All storage gets its full size before the loop, because the list holds pointers into it and
  // growing would move the elements.
  deliveredMidi_.assign(count, vst::VstMidiEvent{});
  deliveredSysex_.assign(count * sizeof(vst::VstMidiSysexEvent), 0);
  // VstEvents declares two pointers; the rest follow it in the same memory.
  deliveredList_.assign(sizeof(vst::VstEvents) + (count > 2 ? count - 2 : 0) * sizeof(vst::VstEvent*), 0);
  auto* list = reinterpret_cast<vst::VstEvents*>(deliveredList_.data());
  list->numEvents = int32_t(count);
  vst::VstEvent** slots = list->events;
  for (size_t i = 0; i < count; ++i) {
    PendingMidi& m = delivered_[i];
    const int32_t delta = int32_t(std::max<int64_t>(0, m.time - clock_));
    if (m.sysex) {
      auto* e = reinterpret_cast<vst::VstMidiSysexEvent*>(deliveredSysex_.data()) + i;
      e->type = vst::kVstSysExType;
      e->byteSize = int32_t(sizeof *e);
      e->deltaFrames = delta;
      e->dumpBytes = int32_t(m.bytes.size());
      // The dump is not copied: it points into delivered_, which keeps its bytes until the next
      // block replaces them.
      e->sysexDump = reinterpret_cast<char*>(m.bytes.data());
      slots[i] = reinterpret_cast<vst::VstEvent*>(e);
    } else {
      vst::VstMidiEvent& e = deliveredMidi_[i];
      e.type = vst::kVstMidiType;
      e.byteSize = int32_t(sizeof e);
      e.deltaFrames = delta;
      e.flags = vst::kVstMidiEventIsRealtime;
      for (size_t b = 0; b < m.bytes.size() && b < 3; ++b) e.midiData[b] = char(m.bytes[b]);
      slots[i] = reinterpret_cast<vst::VstEvent*>(&e);
    }
  }
  SetPhase("process events (effProcessEvents)");
  effect_->dispatcher(effect_, vst::effProcessEvents, 0, 0, list, 0.0f);
  SetPhase("host");
}

void PluginHost::ProcessBlock(int frames) {
  // A plug-in may announce more channels after it was opened.
  if (size_t(std::max(effect_->numInputs, 0)) > inputs_.size() ||
      size_t(std::max(effect_->numOutputs, 0)) > outputs_.size())
    AllocateBuffers();
  tProcessing = true;
  blockLength_ = frames;
  // Lets the first event of a block pass the order check even with a negative delta.
  lastDelta_ = INT32_MIN;
  SendPendingMidi(frames);
  const size_t ins = size_t(std::max(effect_->numInputs, 0));
  for (size_t c = 0; c < inputs_.size(); ++c) {
    if (c < ins) input_.Fill(int(c), clock_, inputs_[c].data(), frames);
    else std::fill(inputs_[c].begin(), inputs_[c].end(), 0.0f);
  }
  // processReplacing has to overwrite its outputs, so the marker stays in samples it left alone
  // and counts as sound below. The older process adds to what is there and needs zeros.
  for (auto& b : outputs_)
    std::fill(b.begin(), b.begin() + frames, effect_->processReplacing ? kUnwrittenMarker : 0.0f);
  SetPhase("process (processReplacing)");
  if (effect_->processReplacing)
    effect_->processReplacing(effect_, inputPointers_.data(), outputPointers_.data(), frames);
  else if (effect_->process)
    effect_->process(effect_, inputPointers_.data(), outputPointers_.data(), frames);
  SetPhase("host");
  const size_t outs = size_t(std::max(effect_->numOutputs, 0));
  // Only the announced outputs are judged. -0.0 counts as silence, but the byte comparison tells
  // it from 0.0. With one input and two outputs the second output has no partner, so the run does
  // not equal its input.
  for (size_t c = 0; c < outs; ++c) {
    const float* out = outputs_[c].data();
    for (int i = 0; i < frames; ++i)
      if (out[i] != 0.0f) {
        runSilent_ = false;
        break;
      }
    if (c >= ins || std::memcmp(out, inputs_[c].data(), size_t(frames) * sizeof(float)) != 0)
      runEqualInput_ = false;
  }
  tProcessing = false;
  blockLength_ = 0;
}

void PluginHost::ReceiveEvents(const vst::VstEvents* events) {
  if (!events) return;
  // Events sent outside processing belong to the next block.
  const int32_t length = tProcessing ? blockLength_.load() : options_.blockSize;
  vst::VstEvent* const* slots = events->events;
  std::lock_guard lock(recordMutex_);
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const vst::VstEvent* e = slots[i];
    if (!e) continue;
    MidiRecord r;
    r.delta = e->deltaFrames;
    r.blockLength = length;
    r.time = clock_ + e->deltaFrames;
    if (e->type == vst::kVstMidiType) {
      const auto* m = reinterpret_cast<const vst::VstMidiEvent*>(e);
      const auto status = uint8_t(m->midiData[0]);
      for (int b = 0; b < MidiMessageLength(status); ++b) r.bytes.push_back(uint8_t(m->midiData[b]));
    } else if (e->type == vst::kVstSysExType) {
      const auto* s = reinterpret_cast<const vst::VstMidiSysexEvent*>(e);
      r.sysex = true;
      if (s->sysexDump && s->dumpBytes > 0)
        r.bytes.assign(s->sysexDump, s->sysexDump + s->dumpBytes);
    } else {
      continue;
    }
    std::string line = FormatMidiRecord(r);
    if (r.OutOfBlock()) {
      ++outOfBlock_;
      line = "OUT-OF-BLOCK delta " + std::to_string(r.delta) + " block " +
             std::to_string(length) + ": " + line;
    }
    // A block's events, over all its calls, must not go back in time. What an editor sends
    // between blocks has no place in a block yet.
    if (tProcessing) {
      // lastDelta_ does not go back. Deltas 10, 50, 30, 40 give two faults, since 30 and 40 both
      // lie before 50.
      if (r.delta < lastDelta_) {
        ++backInTime_;
        line = "BACK-IN-TIME after delta " + std::to_string(lastDelta_) + ": " + line;
      } else {
        lastDelta_ = r.delta;
      }
    }
    // An event with a fault is still recorded. The move comes last because hanging_ reads the
    // record first.
    output_.Line(line);
    hanging_.Add(r);
    events_.push_back(std::move(r));
  }
}

intptr_t PluginHost::Callback(vst::VstEffectRecord*, int32_t opcode, int32_t index, intptr_t value,
                              void* ptr, float opt) {
  // Called during VSTPluginMain, before the effect record exists, as well as later; the effect
  // pointer is not needed to answer.
  return gHost ? gHost->HostCall(opcode, index, value, ptr, opt) : 0;
}

void PluginHost::EditFault(const std::string& fault) {
  if (!fault.empty()) output_.Line("EDIT-FAULT " + fault);
}

// May run on either thread, and during creation before effect_ is stored, so no case may rely on
// effect_. An opcode that is not handled answers 0.
intptr_t PluginHost::HostCall(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  switch (opcode) {
    case vst::audioMasterVersion:
      return vst::kVstVersion;
    case vst::audioMasterAutomate: {
      std::lock_guard lock(recordMutex_);
      automations_.push_back({index, opt});
      output_.Line("automate " + std::to_string(index) + " " + FormatNumber(opt));
      EditFault(edits_.Automate(index));
      return 0;
    }
    case vst::audioMasterGetTime: {
      // The record stays valid until the same thread asks again.
      thread_local vst::VstTimeInfo info;
      // One record per thread: a request from the editor cannot overwrite the one the audio thread
      // is reading. The requested mask goes into a set, so repeats are kept once.
      info = transport_.TimeInfo(int32_t(value), options_.strictTime);
      std::lock_guard lock(recordMutex_);
      timeFilters_.insert(int32_t(value));
      return reinterpret_cast<intptr_t>(&info);
    }
    case vst::audioMasterProcessEvents:
      ReceiveEvents(static_cast<const vst::VstEvents*>(ptr));
      return 1;
    case vst::audioMasterSizeWindow: {
      std::lock_guard lock(recordMutex_);
      // The request is recorded and answered with 1 even when no editor is open or another thread
      // calls and nothing is resized.
      windowSizes_.emplace_back(index, int(value));
      // Our display connection belongs to the main thread.
      if (editor_ && std::this_thread::get_id() == mainThread_) editor_->Resize(index, int(value));
      output_.Line("size-window " + std::to_string(index) + " " + std::to_string(value));
      return 1;
    }
    case vst::audioMasterGetSampleRate:
      return intptr_t(options_.sampleRate);
    case vst::audioMasterGetBlockSize:
      return options_.blockSize;
    case vst::audioMasterGetVendorString:
      CopyString(ptr, options_.vendor, vst::kVstMaxVendorStrLen);
      return 1;
    case vst::audioMasterGetProductString:
      if (options_.noProduct) return 0;
      CopyString(ptr, options_.product, vst::kVstMaxProductStrLen);
      return 1;
    case vst::audioMasterGetVendorVersion:
      return 1;
    case vst::audioMasterCanDo: {
      if (!ptr) return 0;
      const std::string what = static_cast<const char*>(ptr);
      for (const char* yes : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                              "receiveVstEvents", "receiveVstMidiEvent", "sizeWindow"})
        if (what == yes) return 1;
      return 0;
    }
    case vst::audioMasterBeginEdit: {
      std::lock_guard lock(recordMutex_);
      output_.Line("begin-edit " + std::to_string(index));
      EditFault(edits_.Begin(index));
      return 1;
    }
    case vst::audioMasterEndEdit: {
      std::lock_guard lock(recordMutex_);
      output_.Line("end-edit " + std::to_string(index));
      EditFault(edits_.End(index));
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace vsthost
