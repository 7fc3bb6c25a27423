// A minimal host for driving a Quillery module the way a host does: the entry, the dispatcher and
// the processing calls, with what the module sends back (automation, MIDI, size requests) recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "notepad/bkPlugin.h"
#include "platform/vst/VSTModuleMain.h"
#include "tests/support/TestFolder.h"

class TTestHost {
 public:
  struct TAutomate {
    int Index;
    float Value;
  };

  explicit TTestHost(std::string Product = "reaper") : FProduct(std::move(Product)) {
    Current = this;
    Effect = VSTPluginMain_(&Callback);
    if (Effect) Plugin = static_cast<TVSTPlugin*>(TVSTModule::FromEffect(Effect));
  }
  ~TTestHost() {
    if (Effect) Dispatch(vst::effClose);
    Current = nullptr;
  }

  intptr_t Dispatch(int32_t Opcode, int32_t Index = 0, intptr_t Value = 0, void* Ptr = nullptr,
                    float Opt = 0.0f) {
    return Effect->dispatcher(Effect, Opcode, Index, Value, Ptr, Opt);
  }

  std::vector<uint8_t> GetChunk(bool Program) {
    void* data = nullptr;
    const intptr_t n = Dispatch(vst::effGetChunk, Program ? 1 : 0, 0, &data);
    if (n <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + n);
  }
  void SetChunk(bool Program, std::vector<uint8_t> Bytes) {
    Dispatch(vst::effSetChunk, Program ? 1 : 0, intptr_t(Bytes.size()), Bytes.data());
  }

  std::vector<TAutomate> Automations() {
    std::lock_guard<std::mutex> lock(FGuard);
    return FAutomations;
  }
  std::vector<vst::VstMidiEvent> Midi() {
    std::lock_guard<std::mutex> lock(FGuard);
    return FMidi;
  }

  vst::VstEffectRecord* Effect = nullptr;
  TVSTPlugin* Plugin = nullptr;

 private:
  static vst::VstEffectRecord* VSTPluginMain_(vst::VstHostCallback cb) {
    return VSTModuleMain<TVSTPlugin>(cb);
  }

  static intptr_t Callback(vst::VstEffectRecord*, int32_t Opcode, int32_t Index, intptr_t,
                           void* Ptr, float Opt) {
    TTestHost* host = Current;
    if (host == nullptr) return 0;
    switch (Opcode) {
      case vst::audioMasterVersion:
        return 2400;
      case vst::audioMasterGetProductString:
        if (host->FProduct.empty()) return 0;
        std::snprintf(static_cast<char*>(Ptr), 64, "%s", host->FProduct.c_str());
        return 1;
      case vst::audioMasterAutomate: {
        std::lock_guard<std::mutex> lock(host->FGuard);
        host->FAutomations.push_back({Index, Opt});
        return 1;
      }
      case vst::audioMasterProcessEvents: {
        const auto* events = static_cast<const vst::VstEvents*>(Ptr);
        std::lock_guard<std::mutex> lock(host->FGuard);
        for (int i = 0; i < events->numEvents; ++i)
          host->FMidi.push_back(*reinterpret_cast<const vst::VstMidiEvent*>(events->events[i]));
        return 1;
      }
      default:
        return 0;
    }
  }

  static inline TTestHost* Current = nullptr;
  std::string FProduct;
  std::mutex FGuard;
  std::vector<TAutomate> FAutomations;
  std::vector<vst::VstMidiEvent> FMidi;
};
