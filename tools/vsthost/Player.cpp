/*
 * Plays a script against one plug-in: leading setup commands first, then load and open, then the
 * remaining commands in script order, looked up by name in one table. MIDI commands merely queue
 * events against the host clock; the run and stress commands move blocks through the plug-in, and
 * expectations then judge what the host has recorded so far. A missed expectation is printed and
 * counted, not thrown, so the script goes on and the count is the result. get-chunk keeps a copy
 * of the plug-in's data, which print-chunk and the chunk expectations read later.
 */
#include "tools/vsthost/Player.h"

#include "tools/vsthost/InfoReport.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <thread>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace vsthost {

namespace {

// Arguments count from 0 after the command's name. at() throws std::out_of_range for a missing
// one, so an optional argument needs a look at args.size() before this is called.
int64_t Int(const Command& c, size_t i) {
  int64_t v = 0;
  ParseInt(c.args.at(i), v);
  return v;
}

double Number(const Command& c, size_t i) {
  double v = 0;
  ParseNumber(c.args.at(i), v);
  return v;
}

// Two upper-case digits a byte with blanks between: 0A FF for the bytes 10 and 255. Stops at the
// end of bytes, so a last row comes out short and a from at the very end gives an empty text.
std::string HexText(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
  std::string text;
  for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", unsigned(bytes[i]));
    if (!text.empty()) text += ' ';
    text += b;
  }
  return text;
}

// An empty file succeeds with no bytes, unlike one that cannot be opened. Binary mode keeps
// line-end bytes as they are.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// The result is failures_, raised by Fail and by the back-in-time check below; a HostFailure
// thrown by a command leaves at once, without the closing checks.
int Player::Play(const std::string& pluginPath, const std::vector<Command>& commands) {
  // The first command that is not setup ends this loop. With rate, block, note-on, the first two
  // run before Load and note-on waits until the plug-in is open.
  size_t next = 0;
  while (next < commands.size() && IsSetupCommand(commands[next].name)) Execute(commands[next++]);
  // Kept for the reload command, which loads the same library again.
  pluginPath_ = pluginPath;
  host_.Load(pluginPath);
  host_.Open(true);
  for (; next < commands.size(); ++next) Execute(commands[next]);
  // Events wait at clock plus offset until a run reaches them. Any left over are reported but do
  // not raise the failure count.
  if (host_.PendingMidiCount() > 0)
    output_.Line("NOT-SENT " + std::to_string(host_.PendingMidiCount()) +
                 " MIDI event(s) lie after the last run");
  host_.Close();
  // Checked once the plug-in is closed: closing the editor on the way out counts too.
  for (const auto& limit : host_.CallTimes().Limits())
    if (limit.over > 0)
      Fail(limitCommands_.at(limit.line), std::to_string(limit.over) + " call(s) took longer; the slowest: " +
                                              EditorCallTimes::DescribeSlowest(limit));
  // Hosts drop or misplace MIDI that goes back in time, so no script passes with such output.
  if (host_.BackInTimeCount() > 0) {
    // Counted by hand instead of through Fail, because this belongs to the whole script and there
    // is no command or line to print.
    ++failures_;
    output_.Line("FAIL: " + std::to_string(host_.BackInTimeCount()) +
                 " MIDI event(s) went back in time within their block");
  }
  return failures_;
}

void Player::Fail(const Command& c, const std::string& why) {
  ++failures_;
  std::string text = c.name;
  for (const auto& a : c.args) text += " " + a;
  output_.Line("FAIL line " + std::to_string(c.line) + ": " + text + ": " + why);
}

// Takes a parameter by index or by name. A word that parses as an integer is treated as an index
// and is not tried as a name, so a parameter called "2" is reached by its position. Names must
// match exactly, blanks included, and the first of several equal ones wins. On nullopt the failure
// is already reported; callers just stop.
std::optional<int> Player::ParamIndex(const Command& c, const std::string& word) {
  const int count = host_.Effect().numParams;
  int64_t index;
  if (ParseInt(word, index)) {
    // Checked while still 64 bits wide: narrowed first, 4294967296 would become 0 and pass for a
    // real parameter.
    if (index >= 0 && index < count) return int(index);
    Fail(c, "the plug-in has no parameter " + word + " (it has " + std::to_string(count) + ")");
    return std::nullopt;
  }
  for (int i = 0; i < count; ++i)
    if (host_.DispatchText(vst::effGetParamName, i) == word) return i;
  Fail(c, "the plug-in has no parameter named \"" + word + "\"");
  return std::nullopt;
}

// The script's commands by name: those that act and the expectations, checked where they stand.
const std::map<std::string, Player::Step>& Player::Steps() {
  using P = Player;
  // Built once, on the first call, and shared from then on. The lambdas capture nothing; the
  // player they act on is handed in with each call, so no entry is tied to one Player.
  static const std::map<std::string, Step> steps = {
      // Setup, before the plug-in is created.
      {"rate", [](P& p, const Command& c) { p.host_.SetSampleRate(Number(c, 0)); }},
      {"block", [](P& p, const Command& c) { p.host_.SetBlockSize(int(Int(c, 0))); }},
      {"product",
       [](P& p, const Command& c) {
         // Both fields are written each time, so a later product command with a real name takes
         // back an earlier "none".
         p.host_.Options().noProduct = c.args[0] == "none";
         p.host_.Options().product = c.args[0];
       }},
      {"vendor", [](P& p, const Command& c) { p.host_.Options().vendor = c.args[0]; }},
      // The transport.
      {"tempo", [](P& p, const Command& c) { p.host_.TheTransport().SetTempo(Number(c, 0)); }},
      {"meter", [](P& p, const Command& c) { p.host_.TheTransport().SetMeter(int(Int(c, 0)), int(Int(c, 1))); }},
      {"play", [](P& p, const Command&) { p.host_.TheTransport().Play(); }},
      {"stop", [](P& p, const Command&) { p.host_.TheTransport().Stop(); }},
      {"locate", [](P& p, const Command& c) { p.host_.TheTransport().Locate(Number(c, 0)); }},
      {"locate-samples", [](P& p, const Command& c) { p.host_.TheTransport().LocateSamples(Number(c, 0)); }},
      {"loop",
       [](P& p, const Command& c) {
         // The word "off" has to be tested first; otherwise the command needs two numbers, start
         // and end.
         if (c.args[0] == "off") p.host_.TheTransport().ClearLoop();
         else p.host_.TheTransport().SetLoop(Number(c, 0), Number(c, 1));
       }},
      // MIDI into the plug-in, at the command's offset from now.
      {"note-on", [](P& p, const Command& c) { p.QueueMidi(c, 0x90 | int(Int(c, 0)), {int(Int(c, 1)), int(Int(c, 2))}); }},
      {"note-off",
       [](P& p, const Command& c) {
         // The channel fills the low four bits of the status, so channel 2 gives 0x82. A release
         // velocity left out is sent as 0.
         p.QueueMidi(c, 0x80 | int(Int(c, 0)), {int(Int(c, 1)), c.args.size() > 2 ? int(Int(c, 2)) : 0});
       }},
      {"cc", [](P& p, const Command& c) { p.QueueMidi(c, 0xB0 | int(Int(c, 0)), {int(Int(c, 1)), int(Int(c, 2))}); }},
      {"program", [](P& p, const Command& c) { p.QueueMidi(c, 0xC0 | int(Int(c, 0)), {int(Int(c, 1))}); }},
      {"pitch-bend",
       [](P& p, const Command& c) {
         // MIDI sends the 14-bit value low seven bits first. The script gives it unsigned, 0 to
         // 16383: the centre 8192 becomes 0 and 64, and 8193 becomes 1 and 64.
         p.QueueMidi(c, 0xE0 | int(Int(c, 0)), {int(Int(c, 1) & 0x7F), int(Int(c, 1) >> 7)});
       }},
      {"poly-at", [](P& p, const Command& c) { p.QueueMidi(c, 0xA0 | int(Int(c, 0)), {int(Int(c, 1)), int(Int(c, 2))}); }},
      {"channel-at", [](P& p, const Command& c) { p.QueueMidi(c, 0xD0 | int(Int(c, 0)), {int(Int(c, 1))}); }},
      {"midi", [](P& p, const Command& c) { p.QueueBytes(c); }},
      {"sysex", [](P& p, const Command& c) { p.QueueBytes(c); }},
      // Running blocks, and the host's other threads meanwhile.
      {"run", [](P& p, const Command& c) { p.Run(c); }},
      {"stress-chunk", [](P& p, const Command& c) { p.StressChunk(c); }},
      {"stress-param", [](P& p, const Command& c) { p.StressParam(c); }},
      {"input", [](P& p, const Command& c) { p.SetInput(c); }},
      {"suspend", [](P& p, const Command&) { p.host_.Suspend(); }},
      {"resume", [](P& p, const Command&) { p.host_.Resume(); }},
      {"reload",
       [](P& p, const Command&) {
         // As a host reloading a project: the plug-in closed and its library unloaded, then a new one.
         p.host_.Close();
         // chunk_ is left alone here, so chunk expectations after a reload still judge the chunk
         // got before it, until get-chunk runs again.
         p.host_.Load(p.pluginPath_);
         p.host_.Open(true);
       }},
      // Parameters, programs and chunks.
      {"param", [](P& p, const Command& c) { p.SetParam(c); }},
      {"print-param", [](P& p, const Command& c) { p.PrintParam(c); }},
      {"set-program", [](P& p, const Command& c) { p.host_.Dispatch(vst::effSetProgram, 0, intptr_t(Int(c, 0))); }},
      {"get-chunk", [](P& p, const Command& c) { p.GetChunk(c); }},
      {"set-chunk", [](P& p, const Command& c) { p.SetChunk(c); }},
      {"print-chunk", [](P& p, const Command& c) { p.PrintChunk(c); }},
      {"print-time", [](P& p, const Command& c) { p.PrintTime(c); }},
      // The editor.
      {"editor-rect", [](P& p, const Command& c) { p.PrintEditorRect(c); }},
      {"editor-open", [](P& p, const Command& c) { p.OpenEditor(c); }},
      {"editor-idle", [](P& p, const Command& c) { p.IdleEditor(c); }},
      {"editor-wait", [](P& p, const Command& c) { p.IdleEditor(c); }},
      {"editor-wait-file",
       [](P& p, const Command& c) {
         if (!p.host_.Editor()) return p.Fail(c, "the editor is not open");
         // Idles as editor-wait does until someone outside (a test working a dialog) makes the file.
         const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Int(c, 1));
         // With an error code exists() answers false instead of throwing, so a path that cannot be
         // examined counts as not there yet.
         std::error_code ec;
         while (!std::filesystem::exists(p.Path(c.args[0]), ec) && std::chrono::steady_clock::now() < end) {
           p.host_.Dispatch(vst::effEditIdle);
           p.host_.Editor()->Pump();
           std::this_thread::sleep_for(std::chrono::milliseconds(10));
         }
         // Asked once more because the loop may have ended on the deadline: a file made during the
         // last sleep still counts.
         if (!std::filesystem::exists(p.Path(c.args[0]), ec)) p.Fail(c, "no " + p.Path(c.args[0]) + " in time");
       }},
      {"editor-close",
       [](P& p, const Command& c) {
         if (!p.host_.Editor()) return p.Fail(c, "the editor is not open");
         p.host_.CloseEditor();
       }},
      {"editor-snapshot",
       [](P& p, const Command& c) {
         if (!p.host_.Editor()) return p.Fail(c, "the editor is not open");
         if (!p.host_.Editor()->Snapshot(p.Path(c.args[0]))) p.Fail(c, "cannot write " + p.Path(c.args[0]));
       }},
      {"expect-idle-under",
       [](P& p, const Command& c) {
         // The limit carries the script line as its key, and Play uses that key to find the
         // command again when it reports. Both entries must be made with the same line, or the
         // at() there throws.
         p.limitCommands_[c.line] = c;
         p.host_.CallTimes().SetLimit(Number(c, 0), c.line);
       }},
      // Calls of any kind, and the output.
      {"idle",
       [](P& p, const Command&) {
         // Sent whether or not an editor is open, unlike editor-idle, and without pumping the
         // editor window.
         p.host_.Dispatch(vst::effEditIdle);
         p.host_.Dispatch(vst::effIdle);
       }},
      {"can-do",
       [](P& p, const Command& c) {
         // Dispatch takes a pointer to writable memory, and the command is const, so the word is
         // copied.
         std::string what = c.args[0];
         p.output_.Line("can-do " + what + " " + std::to_string(p.host_.Dispatch(vst::effCanDo, 0, 0, what.data())));
       }},
      {"dispatch", [](P& p, const Command& c) { p.DispatchAny(c); }},
      {"echo", [](P& p, const Command& c) { p.Echo(c); }},
      {"clear",
       [](P& p, const Command&) {
         p.host_.ClearEvents();
         p.host_.ClearEdits();
       }},
      // Expectations, checked where they stand.
      {"expect-note-on", [](P& p, const Command& c) { p.ExpectNote(c); }},
      {"expect-note-off", [](P& p, const Command& c) { p.ExpectNote(c); }},
      {"expect", [](P& p, const Command& c) { p.ExpectMidi(c); }},
      {"expect-no-hanging-notes", [](P& p, const Command& c) { p.ExpectNoHangingNotes(c); }},
      {"expect-no-out-of-block", [](P& p, const Command& c) { p.ExpectNoOutOfBlock(c); }},
      {"expect-silence", [](P& p, const Command& c) { p.ExpectOutput(c); }},
      {"expect-sound", [](P& p, const Command& c) { p.ExpectOutput(c); }},
      {"expect-output-equals-input", [](P& p, const Command& c) { p.ExpectOutput(c); }},
      {"expect-param", [](P& p, const Command& c) { p.ExpectParam(c); }},
      {"expect-display", [](P& p, const Command& c) { p.ExpectDisplay(c); }},
      {"expect-automate", [](P& p, const Command& c) { p.ExpectAutomate(c); }},
      {"expect-edit", [](P& p, const Command& c) { p.ExpectEdit(c); }},
      {"expect-edits-paired", [](P& p, const Command& c) { p.ExpectEditsPaired(c); }},
      {"expect-size-window", [](P& p, const Command& c) { p.ExpectSizeWindow(c); }},
      {"expect-time-filter", [](P& p, const Command& c) { p.ExpectTimeFilter(c); }},
      {"expect-editor-child", [](P& p, const Command& c) { p.ExpectEditor(c); }},
      {"expect-editor-size", [](P& p, const Command& c) { p.ExpectEditor(c); }},
      {"expect-editor-pixel", [](P& p, const Command& c) { p.ExpectEditor(c); }},
      {"expect-chunk-size", [](P& p, const Command& c) { p.ExpectChunk(c); }},
      {"expect-chunk-hex", [](P& p, const Command& c) { p.ExpectChunk(c); }},
      {"expect-chunk-file", [](P& p, const Command& c) { p.ExpectChunk(c); }},
  };
  return steps;
}

// The line is set before the step runs, so that calls timed during the step can be put down to it.
// A name missing from the table does nothing here.
void Player::Execute(const Command& c) {
  host_.CallTimes().SetLine(c.line);
  const auto& steps = Steps();
  if (const auto step = steps.find(c.name); step != steps.end()) step->second(*this, c);
}

// Nothing reaches the plug-in yet: with the clock at 1024 and an offset of 64 the event waits for
// 1088. Each value keeps its low eight bits, so note-on 0 60 100 becomes 90 3C 64 in hex.
void Player::QueueMidi(const Command& c, int status, std::initializer_list<int> data) {
  std::vector<uint8_t> bytes{uint8_t(status)};
  for (int d : data) bytes.push_back(uint8_t(d));
  host_.QueueMidi(host_.Clock() + c.offset, std::move(bytes), false);
}

// Serves midi and sysex, which differ in the flag alone. The bytes go as written; no status, start
// or end byte is added, so a sysex command spells out the entire message.
void Player::QueueBytes(const Command& c) {
  const int64_t at = host_.Clock() + c.offset;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < c.args.size(); ++i) bytes.push_back(uint8_t(Int(c, i)));
  host_.QueueMidi(at, std::move(bytes), c.name == "sysex");
}

// Converts the length to samples; a unit other than blocks or quarters counts as samples. The sum
// stays in double until the end, so fractions work: 1.5 blocks of 512 are 768 samples. Quarters
// use the tempo in force now: at 120 and 48000 Hz one is 24000 samples, and 0.25 of it 6000.
void Player::Run(const Command& c) {
  const std::string unit = c.args.size() > 1 ? c.args[1] : "samples";
  double frames = Number(c, 0);
  if (unit == "blocks") frames *= host_.Options().blockSize;
  if (unit == "quarters") frames *= host_.TheTransport().SamplesPerQuarter();
  host_.Run(std::llround(frames));
  // Lets the output expectations through; until some run has happened they fail outright.
  ran_ = true;
}

void Player::StressChunk(const Command& c) {
  // The host's own round trip, over and over while blocks run: what it got, it sets.
  const int32_t index = c.args[1] == "bank" ? 0 : 1;
  std::vector<uint8_t> bytes;
  int64_t rounds = 0;
  host_.Run(Int(c, 0), [&] {
    void* data = nullptr;
    const intptr_t size = host_.Dispatch(vst::effGetChunk, index, 0, &data);
    // Copied before it is handed back, since the memory is the plug-in's own and may be rewritten
    // or released while it takes a chunk in. Without data the copy is emptied, and effSetChunk
    // still goes out with size 0.
    if (size > 0 && data) bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    else bytes.clear();
    host_.Dispatch(vst::effSetChunk, index, intptr_t(bytes.size()), bytes.data());
    ++rounds;
  });
  ran_ = true;
  // The number of rounds depends on the machine's speed, so printing it would make golden lines
  // differ between runs; the line tells just whether there was one.
  output_.Line("stress-chunk " + c.args[1] + (rounds > 0 ? " done" : " no round"));
}

void Player::StressParam(const Command& c) {
  // Automation from another thread than the audio thread, sweeping the whole range.
  if (auto index = ParamIndex(c, c.args[1])) {
    auto& effect = host_.Effect();
    int step = 0;
    host_.Run(Int(c, 0), [&] {
      SetPhase("setParameter");
      // The remainder runs 0 to 10, so the values are 0.0, 0.1 up to 1.0 and then 0.0 again, with
      // both ends of the range included. step lives outside the lambda to carry on from call to
      // call.
      effect.setParameter(&effect, *index, float(step++ % 11) / 10.0f);
      SetPhase("host");
    });
    ran_ = true;
  }
}

// A word that is none of the four named kinds gives silence, and a missing number is passed as 0.
// The sample rate is taken as it stands at this command.
void Player::SetInput(const Command& c) {
  using K = InputSignal::Kind;
  const std::string& kind = c.args[0];
  const K k = kind == "ramp"    ? K::Ramp
              : kind == "noise" ? K::Noise
              : kind == "sine"  ? K::Sine
              : kind == "dc"    ? K::DC
                                : K::Silence;
  host_.Input().Set(k, c.args.size() > 1 ? Number(c, 1) : 0.0, host_.Options().sampleRate);
}

void Player::SetParam(const Command& c) {
  if (auto index = ParamIndex(c, c.args[0])) {
    auto& effect = host_.Effect();
    // setParameter is called straight through the effect and not by Dispatch, so the phase is
    // named here and put back to "host" afterwards; otherwise the host's next work would still run
    // under the plug-in's phase.
    SetPhase("setParameter");
    effect.setParameter(&effect, *index, float(Number(c, 1)));
    SetPhase("host");
  }
}

void Player::PrintParam(const Command& c) {
  // Tested before any name, so a parameter that is itself called "all" has to be given by index.
  if (c.args[0] == "all") {
    for (int i = 0; i < host_.Effect().numParams; ++i) output_.Line(ParameterLine(host_, i));
  } else if (auto index = ParamIndex(c, c.args[0])) {
    output_.Line(ParameterLine(host_, *index));
  }
}

void Player::GetChunk(const Command& c) {
  void* data = nullptr;
  const intptr_t size = host_.Dispatch(vst::effGetChunk, c.args[0] == "bank" ? 0 : 1, 0, &data);
  // A size of 0 is a valid, empty chunk even with a null pointer. On a bad answer chunk_ is reset,
  // so later expectations do not judge an older chunk by mistake.
  if (size < 0 || (size > 0 && !data)) {
    Fail(c, "the plug-in answered " + std::to_string(size) + " bytes" + (data ? "" : " and no data"));
    chunk_.reset();
    return;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  // A copy, because the plug-in owns the memory and may change it on a later call.
  chunk_.emplace(bytes, bytes + size);
  output_.Line("chunk " + c.args[0] + " " + std::to_string(size) + " bytes");
  if (c.args.size() > 1) {
    std::ofstream out(Path(c.args[1]), std::ios::binary);
    out.write(reinterpret_cast<const char*>(chunk_->data()), std::streamsize(chunk_->size()));
    // A file that could not be opened leaves the stream failed and the write without effect, so
    // this one test reports both. The chunk stays kept either way.
    if (!out) Fail(c, "cannot write " + Path(c.args[1]));
  }
}

void Player::SetChunk(const Command& c) {
  std::vector<uint8_t> bytes;
  // The word "hex" means the bytes follow in the next argument; anything else is a file path. An
  // unreadable file fails the command before the plug-in is called.
  if (c.args[1] == "hex") ParseHexBytes(c.args[2], bytes);
  else if (!ReadFile(Path(c.args[1]), bytes)) return Fail(c, "cannot read " + Path(c.args[1]));
  const intptr_t result = host_.Dispatch(vst::effSetChunk, c.args[0] == "bank" ? 0 : 1,
                                         intptr_t(bytes.size()), bytes.data());
  // The plug-in's answer is printed, not judged, and chunk_ stays as get-chunk left it.
  output_.Line("set-chunk " + c.args[0] + " " + std::to_string(bytes.size()) + " bytes -> " +
               std::to_string(result));
}

void Player::PrintChunk(const Command& c) {
  if (!chunk_) return Fail(c, "no chunk was got");
  // Sixteen bytes a row: a 40-byte chunk prints rows 0000, 0010 and 0020, the last with 8 bytes.
  // An empty chunk prints nothing, which is not the failure above.
  for (size_t i = 0; i < chunk_->size(); i += 16) {
    char offset[24];
    std::snprintf(offset, sizeof offset, "%04zX", i);
    output_.Line(std::string("chunk ") + offset + ": " + HexText(*chunk_, i, 16));
  }
}

void Player::PrintTime(const Command&) {
  const Transport& t = host_.TheTransport();
  // The clock, against which MIDI is queued, prints in full. The transport's positions go through
  // FormatNumber with six significant digits, so sample 1234567 reads 1.23457e+06.
  output_.Line("time " + std::to_string(host_.Clock()) + " sample " + FormatNumber(t.SamplePos()) +
               " ppq " + FormatNumber(t.PpqPos()) + " bar " + FormatNumber(t.BarStart()) +
               " tempo " + FormatNumber(t.Tempo()) + " meter " + std::to_string(t.MeterNumerator()) +
               "/" + std::to_string(t.MeterDenominator()) + (t.IsPlaying() ? " playing" : " stopped") +
               (t.LoopActive() ? " loop " + FormatNumber(t.LoopStart()) + " " + FormatNumber(t.LoopEnd())
                               : std::string(" loop off")));
}

// The plug-in answers by pointing rect at a rectangle of its own. The pointer starts as null and
// decides what is printed; the call's return value is not consulted, and no open editor is
// required.
void Player::PrintEditorRect(const Command&) {
  vst::VstRect* rect = nullptr;
  host_.Dispatch(vst::effEditGetRect, 0, 0, &rect);
  output_.Line(rect ? "editor-rect " + std::to_string(rect->right - rect->left) + " " +
                          std::to_string(rect->bottom - rect->top)
                    : "editor-rect none");
}

void Player::OpenEditor(const Command& c) {
  if (host_.Editor()) return Fail(c, "the editor is open already");
  intptr_t result = 0;
  // A missing display is thrown, not counted as a failure: it ends the script at once with the
  // exit code for skipped. The plug-in's own answer to opening is merely printed.
  if (!host_.OpenEditor(result))
    throw HostFailure(kExitSkipped, "no X display for the editor (DISPLAY is not set or unreachable)");
  output_.Line("editor-open -> " + std::to_string(result));
}

// editor-idle takes a number of calls, 1 if left out; editor-wait takes milliseconds and makes one
// call for each ten. 250 gives 25 calls, while 3 rounds to 0 and is raised to 1, so the plug-in is
// idled at least once.
void Player::IdleEditor(const Command& c) {
  if (!host_.Editor()) return Fail(c, "the editor is not open");
  // editor-wait lets the plug-in's timers run: an idle call every 10 ms, as hosts give.
  const int64_t calls = c.name == "editor-idle" ? (c.args.empty() ? 1 : Int(c, 0))
                                           : std::max<int64_t>(1, std::llround(Number(c, 0) / 10));
  for (int64_t i = 0; i < calls; ++i) {
    host_.Dispatch(vst::effEditIdle);
    host_.Editor()->Pump();
    if (c.name == "editor-wait") std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Arguments are opcode, index, value and float option, with 0 for those left out. The pointer is
// always null, so this suits opcodes that need no buffer or structure.
void Player::DispatchAny(const Command& c) {
  const intptr_t result = host_.Dispatch(int32_t(Int(c, 0)), c.args.size() > 1 ? int32_t(Int(c, 1)) : 0,
                                         c.args.size() > 2 ? intptr_t(Int(c, 2)) : 0, nullptr,
                                         c.args.size() > 3 ? float(Number(c, 3)) : 0.0f);
  output_.Line("dispatch " + c.args[0] + " -> " + std::to_string(result));
}

void Player::Echo(const Command& c) {
  std::string text;
  for (const auto& a : c.args) text += (text.empty() ? "" : " ") + a;
  output_.Line(text);
}

// Shared by the MIDI expectations, over the events the host holds at this moment. Without a count
// one match is enough; with one the number must be exact, so "count 0" demands that nothing
// matches and "count 2" fails on three.
void Player::CheckMidi(const Command& c, const MidiFilter& filter) {
  int64_t matches = 0;
  for (const auto& r : host_.Events())
    if (filter.Matches(r)) ++matches;
  if (filter.count ? matches != *filter.count : matches == 0)
    Fail(c, "found " + std::to_string(matches) + " event(s) matching " + filter.Describe());
}

void Player::ExpectNote(const Command& c) {
  const std::string& n = c.name;
  MidiFilter filter = ParseMidiFilter(n == "expect-note-on" ? MidiKind::NoteOn : MidiKind::NoteOff, c.args, 1);
  // Set after parsing, so the leading key wins over a "key" among the filter words.
  filter.data1 = int(Int(c, 0));
  CheckMidi(c, filter);
}

// args[0] must be a kind name that MidiKindFromName knows; the filter words start after it.
void Player::ExpectMidi(const Command& c) {
  CheckMidi(c, ParseMidiFilter(*MidiKindFromName(c.args[0]), c.args, 1));
}

void Player::ExpectNoHangingNotes(const Command& c) {
  const auto sounding = host_.Hanging().Sounding();
  if (!sounding.empty()) {
    std::string text;
    for (const auto& s : sounding) text += (text.empty() ? "" : ", ") + s;
    Fail(c, "notes without note-off: " + text);
  }
}

void Player::ExpectNoOutOfBlock(const Command& c) {
  // By MidiRecord's rule delta 511 of a 512-frame block is inside and 512 is outside, as is any
  // negative delta.
  if (host_.OutOfBlockCount() > 0)
    Fail(c, std::to_string(host_.OutOfBlockCount()) + " event(s) outside their block");
}

// The command's name picks the one test that applies. Each looks at the last run alone, so a
// silent run hides sound made by the run before it.
void Player::ExpectOutput(const Command& c) {
  const std::string& n = c.name;
  if (!ran_) return Fail(c, "nothing has run yet");
  if (n == "expect-silence" && !host_.RunWasSilent()) Fail(c, "the output of the last run was not silent");
  if (n == "expect-sound" && host_.RunWasSilent()) Fail(c, "the output of the last run was silent");
  if (n == "expect-output-equals-input" && !host_.RunEqualledInput())
    Fail(c, "the output of the last run differed from its input");
}

void Player::ExpectParam(const Command& c) {
  const auto index = ParamIndex(c, c.args[0]);
  if (!index) return;
  auto& effect = host_.Effect();
  const float value = effect.getParameter(&effect, *index);
  // The plug-in keeps floats while the script's number is a double: 0.1 as a float is off by about
  // 1.5e-9, so an exact comparison would fail.
  const double tolerance = c.args.size() > 2 ? Number(c, 2) : 1e-6;
  if (std::fabs(value - Number(c, 1)) > tolerance) Fail(c, "the value is " + FormatNumber(value));
}

void Player::ExpectDisplay(const Command& c) {
  const auto index = ParamIndex(c, c.args[0]);
  if (!index) return;
  const std::string text = Trim(host_.DispatchText(vst::effGetParamDisplay, *index));
  // Both sides are trimmed, so padding around the text does not matter, but blanks inside it do.
  if (text != Trim(c.args[1])) Fail(c, "the display is \"" + text + "\"");
}

void Player::ExpectAutomate(const Command& c) {
  const int index = int(Int(c, 0));
  std::optional<double> value;
  std::optional<int64_t> count;
  size_t i = 1;
  double v;
  // The value is optional, so i moves on only if a number stands here. "3 count 2" leaves i at 1
  // and reads the count from argument 2; "3 0.5 count 2" moves i to 2 and reads it from argument
  // 3.
  if (i < c.args.size() && ParseNumber(c.args[i], v)) value = v, ++i;
  if (i + 1 < c.args.size()) count = Int(c, i + 1);
  int64_t matches = 0;
  for (const auto& a : host_.Automations())
    if (a.index == index && (!value || std::fabs(a.value - *value) <= 1e-6)) ++matches;
  if (count ? matches != *count : matches == 0)
    Fail(c, "found " + std::to_string(matches) + " matching automation call(s)");
}

void Player::ExpectEdit(const Command& c) {
  const int done = host_.Edits().Completed(int(Int(c, 0)));
  // With "4 count 2" the number is argument 2, and the pairs for parameter 4 must be exactly two;
  // with the index alone one pair is enough.
  if (c.args.size() > 1 ? done != Int(c, 2) : done == 0)
    Fail(c, "found " + std::to_string(done) + " begin-edit/end-edit pair(s)");
}

void Player::ExpectEditsPaired(const Command& c) {
  std::string text;
  for (const auto& fault : host_.Edits().Faults()) text += (text.empty() ? "" : "; ") + fault;
  if (!text.empty()) Fail(c, text);
}

void Player::ExpectSizeWindow(const Command& c) {
  const std::pair<int, int> size{int(Int(c, 0)), int(Int(c, 1))};
  bool found = false;
  // Any recorded request will do, not just the latest, and repeats do no harm. Width comes first
  // in the pair.
  for (const auto& s : host_.WindowSizes()) found = found || s == size;
  if (!found) Fail(c, "the plug-in never asked for this size");
}

void Player::ExpectTimeFilter(const Command& c) {
  // Compared as whole words, not bit by bit: a request with 0x600 does not meet an expectation of
  // 0x200. The failure lists the words that did come.
  if (!host_.TimeFilters().count(int32_t(Int(c, 0)))) {
    std::string seen;
    for (int32_t f : host_.TimeFilters()) {
      char text[16];
      std::snprintf(text, sizeof text, " 0x%X", unsigned(f));
      seen += text;
    }
    Fail(c, "filter words asked for:" + (seen.empty() ? std::string(" none") : seen));
  }
}

void Player::ExpectEditor(const Command& c) {
  const std::string& n = c.name;
  EditorWindow* editor = host_.Editor();
  if (!editor) return Fail(c, "the editor is not open");
  if (n == "expect-editor-child" && editor->ChildCount() == 0)
    Fail(c, "the plug-in placed no window inside the host's");
  if (n == "expect-editor-size" && (editor->Width() != Int(c, 0) || editor->Height() != Int(c, 1)))
    Fail(c, "the editor window is " + std::to_string(editor->Width()) + " x " + std::to_string(editor->Height()));
  if (n == "expect-editor-pixel") {
    std::vector<uint8_t> rgb;
    ParseHexBytes(c.args[2], rgb);
    // Packs red, green and blue into one number, FF8000 becoming 16744448, to compare with Pixel.
    // The hex argument has to supply three bytes.
    const int64_t wanted = (int64_t(rgb[0]) << 16) | (int64_t(rgb[1]) << 8) | rgb[2];
    const int64_t got = editor->Pixel(int(Int(c, 0)), int(Int(c, 1)));
    char text[16];
    std::snprintf(text, sizeof text, "%06llX", static_cast<long long>(got));
    // A negative answer stands for no pixel and can never equal wanted, which is not negative; the
    // hex text made above is then left unused.
    if (got != wanted) Fail(c, got < 0 ? std::string("no such pixel") : std::string("the pixel is ") + text);
  }
}

void Player::ExpectChunk(const Command& c) {
  const std::string& n = c.name;
  if (!chunk_) return Fail(c, "no chunk was got");
  std::vector<uint8_t> wanted;
  if (n == "expect-chunk-size") {
    if (int64_t(chunk_->size()) != Int(c, 0)) Fail(c, "the chunk has " + std::to_string(chunk_->size()) + " bytes");
    return;
  }
  // From here the entire content counts, length included, whether it comes from hex digits or from
  // a file.
  if (n == "expect-chunk-hex") ParseHexBytes(c.args[0], wanted);
  else if (!ReadFile(Path(c.args[0]), wanted)) return Fail(c, "cannot read " + Path(c.args[0]));
  if (*chunk_ != wanted) {
    // Finds where the two part. If the chunk is 01 02 and 01 02 03 was wanted, first is 2, the end
    // of the chunk, and the hex text after "on:" is empty.
    size_t first = 0;
    while (first < wanted.size() && first < chunk_->size() && wanted[first] == (*chunk_)[first]) ++first;
    Fail(c, "the chunk (" + std::to_string(chunk_->size()) + " bytes) differs from byte " +
                std::to_string(first) + " on: " + HexText(*chunk_, first, 16));
  }
}

}  // namespace vsthost
