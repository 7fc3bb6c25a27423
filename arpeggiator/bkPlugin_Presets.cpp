// The arpeggiator's section of the preset stream (host chunks, preset files, the clipboard): a list
// of its 22 values in an order of its own, "Latch" fourth. Presets written before "1.10" hold the
// first 20 of them bare, inside the base's list.
#include "arpeggiator/bkPlugin.h"
#include "core/bkPresetStream.h"

namespace {

constexpr TDicewalkParameter PresetOrder[DicewalkParameterCount] = {
    dpRate,          dpType,          dpNoteOrder,     dpLatch,        dpOctaves,       dpOctaveOrder,
    dpGate,          dpVelocityMode,  dpVelocityFixed, dpVelocity,     dpNoteProbability, dpShift,
    dpSwing,         dpRestart,       dpTranspose,     dpGateRandom,   dpVelocityRandom, dpShiftRandom,
    dpSwingRandom,   dpRest,          dpOctavesRandom, dpSpeed,
};
// What presets before "1.10" hold: everything up to "Rest".
constexpr int OldPresetValues = 20;
constexpr const char* FirstListedVersion = "1.10";

}  // namespace

void TVSTPlugin::WritePresetParameters(TWriter& Writer) {
  Writer.WriteListBegin();
  for (TDicewalkParameter index : PresetOrder) Writer.WriteFloat(ParameterData()->Items(index).Value());
  Writer.WriteListEnd();
}

void TVSTPlugin::ReadPresetParameters(TReader& Reader, const std::string& Version) {
  // Compared as text, as the versions always were.
  const bool listed = Version >= FirstListedVersion;
  if (listed) Reader.ReadListBegin();
  auto read = [&](TDicewalkParameter Index) { ParameterData()->Items(Index).SetValue(float(Reader.ReadFloat())); };
  for (int i = 0; i < OldPresetValues; ++i) read(PresetOrder[i]);
  if (!listed) return;
  // Values added since may be missing: those parameters keep what they have.
  for (int i = OldPresetValues; i < DicewalkParameterCount && !Reader.EndOfList(); ++i) read(PresetOrder[i]);
  Reader.ReadListEnd();
}
