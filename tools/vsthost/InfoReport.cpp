/*
 * Questions an opened plug-in and prints the answers as one "key: value" line each, followed by a
 * line per parameter. Plain numbers come straight from the effect structure, while names, category
 * and can-do answers are fetched through the host's Dispatch and DispatchText. The helpers turn
 * raw identifiers, flag bits and category numbers into text and give a fallback for values they
 * don't know, so an odd plug-in still gets a full report.
 */
#include "tools/vsthost/InfoReport.h"

#include <cstdio>

namespace vsthost {

namespace {

const char* CategoryName(intptr_t category) {
  static const char* const kNames[] = {"unknown",  "effect",      "synth",   "analysis",
                                       "mastering", "spacializer", "roomfx",  "surround",
                                       "restoration", "offline",   "shell",   "generator"};
  // The table is indexed by the category number itself, so its order matters. The range check
  // covers both ends, as the number comes from the plug-in: 2 gives "synth", 12 or -1 gives "?".
  return category >= 0 && category < intptr_t(std::size(kNames)) ? kNames[category] : "?";
}

// The usual questions hosts ask.
constexpr const char* kCanDos[] = {
    "sendVstEvents",   "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
    "receiveVstTimeInfo", "midiProgramNames", "bypass",        "offline",
    "1in1out",         "1in2out",          "2in1out",          "2in2out",
    "0in2out",
};

}  // namespace

std::string FourCharText(int32_t id) {
  std::string text;
  // Takes the highest byte first, so 0x626B3032 reads "bk02".
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((uint32_t(id) >> shift) & 0xFF);
    // A single unprintable byte turns the whole identifier into hex and drops the letters gathered
    // so far: 0x626B3000 gives "0x626B3000".
    if (c < 0x20 || c > 0x7E) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08X", unsigned(id));
      return hex;
    }
    text += c;
  }
  return text;
}

std::string FlagsText(int32_t flags) {
  struct Name {
    int32_t bit;
    const char* name;
  };
  static constexpr Name kNames[] = {
      {vst::effFlagsHasEditor, "has-editor"},
      {vst::effFlagsCanReplacing, "can-replacing"},
      {vst::effFlagsProgramChunks, "program-chunks"},
      {vst::effFlagsIsSynth, "is-synth"},
      {vst::effFlagsNoSoundInStop, "no-sound-in-stop"},
      {vst::effFlagsCanDoubleReplacing, "can-double-replacing"},
  };
  std::string text;
  for (int b = 0; b < 32; ++b) {
    // The shift is done unsigned so that bit 31 can be formed without overflowing a signed int.
    const int32_t bit = int32_t(1u << b);
    if (!(flags & bit)) continue;
    // This name stands unless the table knows the bit. Names come out in bit order, not table
    // order, and flags of 0 give an empty text.
    std::string name = "bit " + std::to_string(b);
    for (const auto& n : kNames)
      if (n.bit == bit) name = n.name;
    text += (text.empty() ? "" : " ") + name;
  }
  return text;
}

std::string ParameterLine(PluginHost& host, int index) {
  auto& e = host.Effect();
  // getParameter is a function pointer of the effect, not an opcode, so the call does not go
  // through Dispatch. The phase is therefore set by hand around it, and is back to "host" before
  // the texts are fetched.
  SetPhase("getParameter");
  const float value = e.getParameter(&e, index);
  SetPhase("host");
  return "param " + std::to_string(index) + " \"" + host.DispatchText(vst::effGetParamName, index) +
         "\" value " + FormatNumber(value) + " display \"" +
         Trim(host.DispatchText(vst::effGetParamDisplay, index)) + "\" label \"" +
         host.DispatchText(vst::effGetParamLabel, index) + "\" automatable " +
         std::to_string(host.Dispatch(vst::effCanBeAutomated, index));
}

void PrintInfo(PluginHost& host, Output& out) {
  auto& e = host.Effect();
  auto line = [&](const std::string& key, const std::string& value) { out.Line(key + ": " + value); };
  char hex[16];
  line("effect-name", host.DispatchText(vst::effGetEffectName));
  line("vendor", host.DispatchText(vst::effGetVendorString));
  line("product", host.DispatchText(vst::effGetProductString));
  line("vendor-version", std::to_string(host.Dispatch(vst::effGetVendorVersion)));
  line("vst-version", std::to_string(host.Dispatch(vst::effGetVstVersion)));
  line("version", std::to_string(e.version));
  line("unique-id", FourCharText(e.uniqueID) + " " + std::to_string(e.uniqueID));
  std::snprintf(hex, sizeof hex, "0x%X", unsigned(e.flags));
  line("flags", std::string(hex) + " " + FlagsText(e.flags));
  const intptr_t category = host.Dispatch(vst::effGetPlugCategory);
  line("category", std::to_string(category) + " " + CategoryName(category));
  line("inputs", std::to_string(e.numInputs));
  line("outputs", std::to_string(e.numOutputs));
  line("initial-delay", std::to_string(e.initialDelay));
  line("programs", std::to_string(e.numPrograms));
  line("program-name", host.DispatchText(vst::effGetProgramName));
  for (const char* what : kCanDos) {
    // effCanDo takes its text through a pointer to non-const, so each constant is copied into a
    // string of its own first.
    std::string text = what;
    line(std::string("can-do ") + what, std::to_string(host.Dispatch(vst::effCanDo, 0, 0, text.data())));
  }
  if (e.flags & vst::effFlagsHasEditor) {
    // The plug-in answers by pointing this at a rectangle of its own. It starts as null, so a
    // plug-in that leaves it alone is reported as "none".
    vst::VstRect* rect = nullptr;
    host.Dispatch(vst::effEditGetRect, 0, 0, &rect);
    line("editor-rect", rect ? std::to_string(rect->right - rect->left) + " " +
                                   std::to_string(rect->bottom - rect->top)
                             : "none");
  }
  line("parameters", std::to_string(e.numParams));
  for (int i = 0; i < e.numParams; ++i) out.Line(ParameterLine(host, i));
}

}  // namespace vsthost
