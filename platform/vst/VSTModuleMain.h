#pragma once
// The entry of a plug-in library: creates a module of a class, attaches the host callback and
// hands the host the effect record. A plug-in's one line
//   BRISKLOW_VST_ENTRY(TVSTPlugin)
// exports the entry as VSTPluginMain and as main (see the macro for what it may call first).

#include <memory>

#include "platform/vst/VSTModule.h"

// Runs the creation order on a module just constructed: create handler (a failure there does not
// stop the creation), after-construction, host callback. Returns the effect record, or nullptr
// (the module freed) when after-construction or the callback fails.
vst::VstEffectRecord* VSTModuleStart(TVSTModule* Module, vst::VstHostCallback AudioMaster) noexcept;

// Constructs a module of class TModule (its constructors set the design-time description) and
// starts it. Never throws; nullptr when anything fails.
template <class TModule>
vst::VstEffectRecord* VSTModuleMain(vst::VstHostCallback AudioMaster) noexcept {
  TModule* module = nullptr;
  try {
    module = new TModule();
  } catch (...) {
    return nullptr;
  }
  return VSTModuleStart(module, AudioMaster);
}

// "main" is the name older hosts look for; the assembler label gives the same function a second
// exported name without declaring a C++ main. An optional second argument names a function (void,
// noexcept) the entry calls before it makes the module, such as the editor's services:
//   BRISKLOW_VST_ENTRY(TVSTPlugin, InstallEditorServices)
#define BRISKLOW_VST_ENTRY(ModuleClass, ...)                                                     \
  extern "C" __attribute__((visibility("default"))) vst::VstEffectRecord* VSTPluginMain(        \
      vst::VstHostCallback AudioMaster) {                                                        \
    __VA_OPT__(__VA_ARGS__();)                                                                   \
    return VSTModuleMain<ModuleClass>(AudioMaster);                                              \
  }                                                                                              \
  extern "C" __attribute__((visibility("default"), alias("VSTPluginMain")))                     \
  vst::VstEffectRecord* BrisklowVSTPluginMainAlias(vst::VstHostCallback AudioMaster) asm("main")
