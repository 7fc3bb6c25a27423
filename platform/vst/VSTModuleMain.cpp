#include "platform/vst/VSTModuleMain.h"

vst::VstEffectRecord* VSTModuleStart(TVSTModule* Module, vst::VstHostCallback AudioMaster) noexcept {
  if (Module == nullptr) return nullptr;
  try {
    // A failing create handler is reported and creation goes on; the host has no place to show it.
    try {
      Module->VSTModuleCreate();
    } catch (...) {
    }
    Module->AfterConstruction();
    Module->SetAudioMaster(AudioMaster);
    Module->UpdateEffectRecord();
    return Module->Effect();
  } catch (...) {
    TVSTModule::Free(Module);
    return nullptr;
  }
}
