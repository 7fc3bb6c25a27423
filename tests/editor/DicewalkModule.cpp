/*
 * Returns the module behind the host-created effect record, or null if creation fails.
 */
#include "tests/editor/DicewalkModule.h"

#include "arpeggiator/bkPlugin.h"

TVSTPluginBase* CreateDicewalkModule(TTestHost& Host) {
  vst::VstEffectRecord* effect = Host.Create<TVSTPlugin>();
  return effect ? static_cast<TVSTPluginBase*>(TVSTModule::FromEffect(effect)) : nullptr;
}
