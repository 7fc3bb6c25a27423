#include "tests/editor/DicewalkModule.h"

#include "arpeggiator/bkPlugin.h"
#include "platform/vst/VSTModuleMain.h"
#include "tests/editor/PresetState.h"

TVSTPluginBase* CreateDicewalkModule() {
  vst::VstEffectRecord* effect = VSTModuleMain<TVSTPlugin>(&TPresetStateHost::Callback);
  return effect ? static_cast<TVSTPluginBase*>(TVSTModule::FromEffect(effect)) : nullptr;
}
