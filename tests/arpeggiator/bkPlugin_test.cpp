// The Dicewalk module driven as a host drives it (entry, dispatcher, processReplacing, process-events)
// with a host whose transport the tests set: parameters and their texts, the preset section and the
// chunks, latch, the start-up preset, threads, and what steady-state processing allocates.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "arpeggiator/bkPlugin.h"
#include "core/bkCommon.h"
#include "core/bkMemoryStreamChunk.h"
#include "core/bkMidiCC.h"
#include "core/bkMidiLearn.h"
#include "core/bkPresetStream.h"
#include "core/bkRandom.h"
#include "core/bkUserInterface.h"
#include "platform/os/Process.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/ChildProcessCount.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"
#include "tests/support/WaitCount.h"

namespace {

// Set by a test: the host's own work goes uncounted, only the plug-in's calls count.
bool CountPluginCalls = false;

// A module whose latch clock the test sets.
class TClockedPlugin : public TVSTPlugin {
 public:
  static inline std::atomic<int64_t> Now{1000000};

 protected:
  int64_t LatchClockMs() const override { return Now.load(); }
};

// The host: a transport that advances while playing, MIDI out recorded at absolute times; when a
// test counts, only the plug-in's processing calls count.
class TDicewalkHost : public TTestHost {
 public:
  explicit TDicewalkHost(uint32_t Block = 512) {
    Product = "Test Host";
    BlockSize = int32_t(Block);
    GivesTime = true;
    OnProcessingCall = [](bool Entering) {
      AllocationCount::Counting = Entering && CountPluginCalls;
      WaitCount::Counting = Entering && CountPluginCalls;
    };
    if (!Create<TClockedPlugin>()) return;
    Plugin = &Module<TClockedPlugin>();
    Open();
    Time.sampleRate = 44100;
    Time.tempo = 120;
    Time.timeSigNumerator = 4;
    Time.timeSigDenominator = 4;
  }

  // Events go with the next block (offset 0).
  void NoteOn(int Key, int Velocity = 100) { QueueMidi(0x90, Key, Velocity); }
  void NoteOff(int Key) { QueueMidi(0x80, Key, 0); }

  // Note-ons minus note-offs per key, over everything sent.
  bool AllNotesEnded() const {
    int sounding[16][128] = {};
    for (const TSentMidi& e : Midi()) {
      if ((e.Status() & 0xF0) == 0x90 && e.Data2() > 0) ++sounding[e.Status() & 15][e.Data1()];
      else if ((e.Status() & 0xF0) == 0x80 || (e.Status() & 0xF0) == 0x90) --sounding[e.Status() & 15][e.Data1()];
    }
    for (auto& ch : sounding)
      for (int n : ch)
        if (n != 0) return false;
    return true;
  }
  std::vector<TSentMidi> NoteOns() const {
    std::vector<TSentMidi> r;
    for (const TSentMidi& e : Midi())
      if ((e.Status() & 0xF0) == 0x90 && e.Data2() > 0) r.push_back(e);
    return r;
  }

  TClockedPlugin* Plugin = nullptr;
};

class DicewalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshHome(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Host = std::make_unique<TDicewalkHost>();
    ASSERT_NE(Host->Effect(), nullptr);
  }
  TVSTPlugin& Plugin() { return *Host->Plugin; }
  TVSTParameterDataItem& Param(const std::string& Name) { return Plugin().ParameterData()->Items(Name); }
  // Parameter changes from this thread reach the engine at the next block; the tests that look at
  // the engine directly apply them at once (no processing call runs meanwhile).
  void Set(const std::string& Name, float Value) {
    Param(Name).SetValue(Value);
    Plugin().ApplyParameterChanges();
  }
  std::unique_ptr<TDicewalkHost> Host;
};

// ---- Parameters ----

TEST_F(DicewalkTest, DisplayTexts) {
  struct TCase {
    std::vector<std::pair<const char*, float>> Values;
    const char* Name;
    TParameterDisplayType Type;
    const char* Text;
  };
  const TCase cases[] = {
      {{}, "Rate", pdtHost, "1/16"},
      {{}, "Type", pdtHost, "Normal"},
      {{}, "Note Order", pdtHost, "Up"},
      {{}, "Velocity Fixed", pdtHost, "100"},
      {{{"Latch", 1}}, "Latch", pdtHost, "On"},
      {{{"Transpose", 12}}, "Transpose", pdtHost, "+12"},
      {{{"Transpose", -12}}, "Transpose", pdtHost, "\u221212"},
      {{}, "Speed", pdtControl, "1x"},
      {{}, "Speed", pdtInfoPanel, "Speed: 1x"},
      {{{"Speed", 300}}, "Speed", pdtControl, "4.00x"},
      {{{"Speed", -300}}, "Speed", pdtHost, "0.25x"},
      {{{"Speed", -150}}, "Speed", pdtHost, "0.63x"},  // factor 0.625, the half rounded up
      {{{"Speed", -2}}, "Speed", pdtHost, "1x"},
      {{{"Gate Random", 50}}, "Gate", pdtInfoPanel, "Gate: +100% <=> +150%"},
      {{{"Gate Random", 50}}, "Gate", pdtControl, "100%"},
      {{{"Gate Random", 50}}, "Gate", pdtHost, "100%"},
      {{{"Velocity", -20}, {"Velocity Random", 150}}, "Velocity", pdtInfoPanel, "Velocity: \u221220% <=> +100%"},
      {{{"Octaves", 4}, {"Octaves Random", 3}}, "Octaves", pdtInfoPanel, "Octaves: 4 <=> 5"},
      {{{"Octaves", 5}, {"Octaves Random", 4}}, "Octaves", pdtInfoPanel, "Octaves: 5 <=> 5"},
      {{}, "Octaves", pdtInfoPanel, "Octaves: 2"},
      {{{"Shift", -50}, {"Shift Random", 100}}, "Shift", pdtInfoPanel, "Shift: \u221250% <=> +50%"},
      {{{"Shift", 40}, {"Shift Random", 30}}, "Shift", pdtInfoPanel, "Shift: +40% <=> +50%"},
      {{{"Swing", 10}, {"Swing Random", 20}}, "Swing", pdtInfoPanel, "Swing: +10% <=> +30%"},
  };
  for (const TCase& c : cases) {
    Plugin().ParameterData()->Init();
    for (auto [name, value] : c.Values) Param(name).SetValue(value);
    EXPECT_EQ(Plugin().GetParameterDisplayValue(c.Name, c.Type), c.Text) << c.Name << " type " << int(c.Type);
  }
}

TEST_F(DicewalkTest, HostSeesTheParameterTable) {
  ASSERT_EQ(Host->Effect()->numParams, 22);
  const char* names[] = {"Rate", "Type", "Note Order", "Octaves", "Octave Order", "Gate", "Velocity Mode",
                         "Velocity Fixed", "Velocity", "Note Probability", "Shift", "Swing", "Latch", "Restart",
                         "Transpose", "Gate Random", "Velocity Random", "Shift Random", "Swing Random", "Rest",
                         "Octaves Random", "Speed"};
  for (int i = 0; i < 22; ++i) {
    EXPECT_EQ(Plugin().ParameterProperty(i).DisplayName, names[i]);
    EXPECT_EQ(Plugin().ParameterData()->Items(i).Name(), names[i]);
  }
  // Host values are 0..1 over each range: Speed's middle is 0, Velocity Fixed's top 127.
  Host->SetParameter(21, 1.0f);
  EXPECT_FLOAT_EQ(Param("Speed").Value(), 300.0f);
  Host->SetParameter(7, 1.0f);
  EXPECT_FLOAT_EQ(Param("Velocity Fixed").Value(), 127.0f);
  EXPECT_EQ(Plugin().ParameterProperty(12).ShortLabel, "Latch");
  EXPECT_EQ(Plugin().UrlCheckVersion(), "https://www.brisklow.com/dicewalk/checkupdate.php?ver=1.36");
}

TEST_F(DicewalkTest, ParametersReachTheEngine) {
  TArpeggiator& arp = Plugin().Arp();
  Set("Rate", 0);
  EXPECT_EQ(arp.Rate(), ndu1_128);
  Set("Rate", 10.4f);  // rounded
  EXPECT_EQ(arp.Rate(), ndu8_1);
  Set("Type", 0);
  EXPECT_EQ(arp.RateType(), ntyDotted);
  Set("Type", 2);
  EXPECT_EQ(arp.RateType(), ntyTriplet);
  Set("Note Order", 14);
  EXPECT_EQ(arp.ArpNoteOrder(), anoAsPlayed);
  Set("Velocity Mode", 6);
  EXPECT_EQ(arp.VelocityMode(), Plugin().Arp().SysVelocityModes().Items(6)->Choice());
  Set("Latch", 0.6f);
  EXPECT_TRUE(arp.Latch());
  Set("Restart", 1);
  EXPECT_TRUE(arp.Restart());
  const std::pair<const char*, int (TArpeggiator::*)() const> plain[] = {
      {"Octaves", &TArpeggiator::Octaves},           {"Gate", &TArpeggiator::Gate},
      {"Velocity Fixed", &TArpeggiator::VelocityFixed}, {"Velocity", &TArpeggiator::VelocityScale},
      {"Note Probability", &TArpeggiator::NoteProbability}, {"Shift", &TArpeggiator::Shift},
      {"Swing", &TArpeggiator::Swing},               {"Transpose", &TArpeggiator::Transpose},
      {"Gate Random", &TArpeggiator::GateRandom},    {"Velocity Random", &TArpeggiator::VelocityRandom},
      {"Shift Random", &TArpeggiator::ShiftRandom},  {"Swing Random", &TArpeggiator::SwingRandom},
      {"Rest", &TArpeggiator::Rest},                 {"Octaves Random", &TArpeggiator::OctavesRandom},
      {"Speed", &TArpeggiator::Speed},
  };
  for (auto [name, get] : plain) {
    Set(name, 3.5f);  // half away from zero
    EXPECT_EQ((arp.*get)(), 4) << name;
  }
  // A sample rate from the host reaches the engine with the next block, nothing else changes.
  Host->Dispatch(vst::effSetSampleRate, 0, 0, nullptr, 48000.0f);
  Plugin().ApplyParameterChanges();
  EXPECT_EQ(arp.SampleRate(), 48000.0);
}

TEST_F(DicewalkTest, ChangesBeyondTheQueueStillArrive) {
  // Far more changes than the queue holds, with no block in between: the last values win.
  for (int i = 0; i < 3 * int(TParameterChangeQueue::Capacity); ++i) {
    Param("Octaves").SetValue(float(1 + i % 5));
    Param("Transpose").SetValue(float(i % 30));
  }
  Param("Octaves").SetValue(3);
  Param("Transpose").SetValue(-7);
  Host->ProcessBlock();
  EXPECT_EQ(Plugin().Arp().Octaves(), 3);
  EXPECT_EQ(Plugin().Arp().Transpose(), -7);
}

// ---- Preset section and chunks ----

std::vector<double> ReadSectionFloats(TMemoryStreamChunk& Chunk) {
  TMemoryStream& s = Chunk.MemoryStream();
  s.SetPosition(0);
  TReader r(s);
  r.ReadSignature();
  r.ReadListBegin();
  for (int i = 0; i < 4; ++i) r.ReadString();
  r.ReadListEnd();
  r.ReadListBegin();  // the base's list
  r.ReadListBegin();  // the arpeggiator's own
  std::vector<double> values;
  while (!r.EndOfList()) {
    EXPECT_EQ(r.NextValue(), vaExtended);
    values.push_back(r.ReadFloat());
  }
  r.ReadListEnd();
  r.ReadListEnd();
  return values;
}

TEST_F(DicewalkTest, PresetSectionHoldsTwentyTwoValuesLatchFourth) {
  for (int i = 0; i < 22; ++i) Plugin().ParameterData()->Items(i).SetValue(float(i % 2));
  Param("Latch").SetValue(1);
  Param("Rate").SetValue(7);
  Param("Speed").SetValue(-150);
  TMemoryStreamChunk chunk;
  ASSERT_TRUE(Plugin().SavePresetToStream(chunk, nullptr));
  const std::vector<double> values = ReadSectionFloats(chunk);
  ASSERT_EQ(values.size(), 22u);
  EXPECT_EQ(values[0], 7);     // Rate
  EXPECT_EQ(values[3], 1);     // Latch
  EXPECT_EQ(values[4], 1);     // Octaves (index 3, odd)
  EXPECT_EQ(values[13], 1);    // Restart (index 13)
  EXPECT_EQ(values[19], 1);    // Rest (index 19)
  EXPECT_EQ(values[21], -150); // Speed
}

// A preset stream with the header of Version and the given section (written by Section).
TMemoryStreamChunk PresetOf(const std::string& Version, const std::function<void(TWriter&)>& Section) {
  TMemoryStreamChunk chunk;
  TWriter w(chunk.MemoryStream());
  w.WriteSignature();
  w.WriteListBegin();
  for (const std::string& s : {Version, std::string("Old"), std::string(), std::string()}) w.WriteString(s);
  w.WriteListEnd();
  w.WriteListBegin();
  Section(w);
  w.WriteListEnd();
  w.WriteListEnd();
  return chunk;
}

TEST_F(DicewalkTest, OlderPresetSectionsLoad) {
  // The value at stream position i is i: Rate 1, Type 2, Note Order 3, Latch 4, Octaves 5, ...
  auto values = [](int Count) {
    return [Count](TWriter& w) {
      for (int i = 1; i <= Count; ++i) w.WriteFloat(i);
    };
  };
  struct TCase {
    const char* Version;
    bool Listed;
    int Count;
    bool Loads;
  };
  const TCase cases[] = {
      {"1.09", false, 20, true},  // bare, no Octaves Random and Speed
      {"1.10", true, 20, true},   // listed, ends early
      {"1.36", true, 22, true},
      {"1.36", false, 22, false},  // a listed version without its list
      {"1.36", true, 23, false},   // one value too many
  };
  for (const TCase& c : cases) {
    TMemoryStreamChunk chunk = PresetOf(c.Version, [&](TWriter& w) {
      if (c.Listed) w.WriteListBegin();
      values(c.Count)(w);
      if (c.Listed) w.WriteListEnd();
    });
    Param("Speed").SetValue(50);
    EXPECT_EQ(Plugin().LoadPresetFromStream(chunk, false, nullptr), c.Loads) << c.Version << " " << c.Count;
    if (!c.Loads) continue;
    EXPECT_EQ(Param("Type").Value(), 2);
    EXPECT_EQ(Param("Latch").Value(), 4);
    EXPECT_EQ(Param("Octaves").Value(), 5);
    EXPECT_EQ(Param("Velocity Fixed").Value(), 9);
    EXPECT_EQ(Param("Rest").Value(), 20);
    const bool full = c.Count == 22;
    EXPECT_EQ(Param("Octaves Random").Value(), full ? 21 : 0);
    EXPECT_EQ(Param("Speed").Value(), full ? 22 : 0) << "back to its default before the load";
  }
}

TEST_F(DicewalkTest, ChunkRoundTripOfEveryParameterAndACCAssignment) {
  for (int i = 0; i < 22; ++i) {
    TVSTParameterDataItem& item = Plugin().ParameterData()->Items(i);
    Host->SetParameter(i, i % 2 || i == dpLatch ? 0.9f : 0.2f);
    ASSERT_NE(item.Value(), item.DefaultValue()) << item.Name();
  }
  Plugin().MidiCCList()->Add(Plugin().ParameterData()->FindByName("Gate"), "Gate", 74);
  std::vector<float> expected;
  for (int i = 0; i < 22; ++i) expected.push_back(Plugin().ParameterData()->Items(i).Value());
  void* data = nullptr;
  const intptr_t size = Host->Dispatch(vst::effGetChunk, 1, 0, &data);
  ASSERT_GT(size, 9);
  std::vector<uint8_t> bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);

  Host.reset();
  Host = std::make_unique<TDicewalkHost>();
  Host->Dispatch(vst::effSetChunk, 1, intptr_t(bytes.size()), bytes.data());
  for (int i = 0; i < 22; ++i) EXPECT_EQ(Plugin().ParameterData()->Items(i).Value(), expected[i]) << i;
  ASSERT_EQ(Plugin().MidiCCList()->Count(), 1);
  EXPECT_EQ(Plugin().MidiCCList()->Items(0)->ParameterName(), "Gate");
  EXPECT_EQ(Plugin().MidiCCList()->Items(0)->CC(), 74);
  // The engine follows at the next block.
  Host->ProcessBlock();
  EXPECT_EQ(Plugin().Arp().Gate(), RoundToInt(expected[dpGate]));
}

TEST_F(DicewalkTest, BadChunksNeverCrashAndLeaveTheDefaults) {
  for (int i = 0; i < 22; ++i) Host->SetParameter(i, 0.9f);
  void* data = nullptr;
  const intptr_t size = Host->Dispatch(vst::effGetChunk, 1, 0, &data);
  const std::vector<uint8_t> good(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  auto atDefaults = [&] {
    for (int i = 0; i < 22; ++i) {
      const TVSTParameterDataItem& item = Plugin().ParameterData()->Items(i);
      if (item.Value() != item.DefaultValue()) return false;
    }
    return true;
  };
  auto setChunk = [&](std::vector<uint8_t> bytes) {
    Host->SetParameter(3, 1.0f);
    Host->Dispatch(vst::effSetChunk, 1, intptr_t(bytes.size()), bytes.data());
    Host->ProcessBlock();
  };

  // Under 9 bytes: ignored, the state stays.
  setChunk({good.begin(), good.begin() + 8});
  EXPECT_EQ(Param("Octaves").AsInteger(), 5);

  for (size_t n = 9; n < good.size(); ++n) {
    setChunk({good.begin(), good.begin() + long(n)});
    EXPECT_TRUE(atDefaults()) << "cut at " << n;
  }
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes(12 + random() % 300);
    for (auto& b : bytes) b = uint8_t(random());
    if (round % 2) {
      // A valid container around garbage gets past the container check.
      std::memcpy(bytes.data(), "mmst", 4);
      const uint32_t len = uint32_t(bytes.size() - 8);
      std::memcpy(bytes.data() + 4, &len, 4);
      if (round % 4 == 1) std::memcpy(bytes.data() + 8, "TPF0", 4);
    }
    setChunk(bytes);
    EXPECT_TRUE(atDefaults()) << "round " << round;
  }
}

TEST(DicewalkStartUp, InitPresetInTheDataFolderLoads) {
  const auto home = FreshHome("InitPreset");
  std::filesystem::path file;
  {
    TDicewalkHost host;
    host.Plugin->ParameterData()->Items("Octaves").SetValue(4);
    host.Plugin->ParameterData()->Items("Latch").SetValue(1);
    TMemoryStreamChunk chunk;
    ASSERT_TRUE(host.Plugin->SavePresetToStream(chunk, nullptr));
    file = host.Plugin->PresetFileName("init");
    ASSERT_EQ(file.string().rfind(home.string(), 0), 0u) << file;
    host.Plugin->WritePresetFile(file.string(), chunk);
  }
  TDicewalkHost host;
  EXPECT_EQ(host.Plugin->ParameterData()->Items("Octaves").Value(), 4);
  // The engine holds the preset's values from the start, before any block.
  EXPECT_EQ(host.Plugin->Arp().Octaves(), 4);
  EXPECT_TRUE(host.Plugin->Arp().Latch());
}

TEST(DicewalkStartUp, TitlesTheApplicationWithTheProductsName) {
  FreshHome("Title");
  TRecordingUserInterface recording;
  SetUserInterface(&recording);
  { TDicewalkHost host; }
  SetUserInterface(nullptr);
  EXPECT_EQ(recording.ApplicationTitle(), "Dicewalk");
}

// Creating the module in a host starts no program (forking from inside a large, many-threaded
// host is costly and fragile); its documents folder is found in this process.
TEST(DicewalkStartUp, CreationStartsNoProgram) {
  const auto home = FreshHome("NoProgram");
  TestFolder::WriteText((home / ".config/user-dirs.dirs").string(), "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  // The count sees the programs this test program starts.
  const int before = ChildProcessCount::Started.load();
  ASSERT_TRUE(StartDetached({"true"}));
  ASSERT_EQ(ChildProcessCount::Started.load() - before, 1);
  std::filesystem::path presets;
  const int created = ChildProcessCount::Started.load();
  {
    TDicewalkHost host;
    ASSERT_NE(host.Effect(), nullptr);
    presets = host.Plugin->PresetFolder();
  }
  EXPECT_EQ(ChildProcessCount::Started.load() - created, 0);
  EXPECT_EQ(presets, home / "Papers/Brisklow/Dicewalk/Presets/");
}

// ---- Latch ----

TEST_F(DicewalkTest, LatchKeepsAChordUntilTheNextOneStarts) {
  auto inputs = [&] {
    std::vector<int> notes;
    const TMidiNoteList& list = Plugin().Arp().InputNoteList();
    for (int i = 0; i < list.Count(); ++i) notes.push_back(list.Items(i)->NoteNo());
    return notes;
  };
  struct TCase {
    int64_t Pause;
    std::vector<int> Expected;
  };
  // C-E-G within the window, released, then D after Pause ms.
  for (const TCase& c : {TCase{300, {62}}, TCase{200, {60, 64, 67, 62}}, TCase{250, {60, 64, 67, 62}}}) {
    Set("Latch", 0);
    Set("Latch", 1);
    for (int key : {60, 64, 67}) {
      TClockedPlugin::Now += 100;
      Host->NoteOn(key);
      Host->ProcessBlock();
    }
    for (int key : {60, 64, 67}) Host->NoteOff(key);
    Host->ProcessBlock();
    EXPECT_EQ(inputs(), (std::vector<int>{60, 64, 67}));
    TClockedPlugin::Now += c.Pause;
    Host->NoteOn(62);
    Host->ProcessBlock();
    EXPECT_EQ(inputs(), c.Expected) << "pause " << c.Pause;
    Host->NoteOff(62);
    Host->ProcessBlock();
  }
  // A key still held is never dropped by a new chord.
  Set("Latch", 0);
  Set("Latch", 1);
  Host->NoteOn(48);
  Host->ProcessBlock();
  TClockedPlugin::Now += 1000;
  Host->NoteOn(55);
  Host->ProcessBlock();
  EXPECT_EQ(inputs(), (std::vector<int>{48, 55}));
  EXPECT_EQ(Plugin().InputNotesText(), Plugin().Arp().InputNoteList().Text());
  EXPECT_NE(Plugin().InputNotesText().find(" - "), std::string::npos);
  // Latch off empties the input list (and what other threads are shown of it).
  Host->SetParameter(dpLatch, 0.0f);
  Host->ProcessBlock();
  EXPECT_TRUE(inputs().empty());
  EXPECT_EQ(Plugin().InputNotesText(), "");
  EXPECT_TRUE(Plugin().TakeUpdateInfoPanel());
  EXPECT_FALSE(Plugin().TakeUpdateInfoPanel());
}

TEST_F(DicewalkTest, RepeatedNoteOnsAreBounded) {
  for (int i = 0; i < 3 * TVSTPlugin::MaxInputNotes; ++i) Host->NoteOn(60);
  Host->ProcessBlock();
  EXPECT_EQ(Plugin().Arp().InputNoteList().Count(), TVSTPlugin::MaxInputNotes);
}

// ---- Random runs ----

// What a host makes of the notes it got, per channel and key: a note-on while the key still
// sounds, a note-off at the very sample of its note-on, a key still sounding at the end (each
// note-on needs its own note-off), and an event earlier than the one before it.
struct TNoteFaults {
  long OnWhileSounding = 0;
  long ZeroLength = 0;
  long Stuck = 0;
  long BackInTime = 0;

  long Total() const { return OnWhileSounding + ZeroLength + Stuck + BackInTime; }

  void Count(const std::vector<TTestHost::TSentMidi>& Out) {
    int sounding[16][128] = {};
    int64_t lastOn[16][128] = {};
    int64_t last = INT64_MIN;
    for (const TTestHost::TSentMidi& e : Out) {
      if (e.Time < last) ++BackInTime;
      last = e.Time;
      const int kind = e.Status() & 0xF0, channel = e.Status() & 0x0F, key = e.Data1() & 0x7F;
      if (kind == 0x90 && e.Data2() > 0) {
        if (sounding[channel][key] > 0) ++OnWhileSounding;
        ++sounding[channel][key];
        lastOn[channel][key] = e.Time;
      } else if ((kind == 0x80 || kind == 0x90) && sounding[channel][key] > 0) {
        if (lastOn[channel][key] == e.Time) ++ZeroLength;
        --sounding[channel][key];
      }
    }
    for (auto& channel : sounding)
      for (int count : channel) Stuck += count > 0;
  }
};

enum TRunKind {
  rkAnything,    // every parameter at random
  rkShortSteps,  // steps shorter than the block, with random shift and swing
  rkLongSteps,   // half notes and longer, with tempo changes and keys released
};

// One seeded run: parameters, keys, chords and latch, transport, loop, jumps, tempo and meter as
// they come; the plug-in's own draws seeded too. Everything is released and stopped at the end.
void RandomRun(uint32_t Seed, TRunKind Kind, TNoteFaults& Faults) {
  std::mt19937 random(Seed);
  const auto pick = [&](int Range) { return int(random() % uint32_t(Range)); };
  const auto unit = [&] { return float(pick(1001)) / 1000.0f; };
  static const uint32_t AnyBlock[] = {32, 64, 100, 256, 512, 1000, 2048};
  static const uint32_t LongBlock[] = {512, 1000, 2048};
  static const double Rates[] = {44100, 48000, 96000};
  TDicewalkHost host(Kind == rkShortSteps ? LongBlock[pick(3)] : AnyBlock[pick(7)]);
  const double rate = Rates[pick(3)];
  host.Dispatch(vst::effMainsChanged, 0, 0);
  host.Dispatch(vst::effSetSampleRate, 0, 0, nullptr, float(rate));
  host.Dispatch(vst::effMainsChanged, 0, 1);
  host.Time.sampleRate = rate;
  host.Time.tempo = 60 + pick(180);
  SetRandSeed(Seed);

  const auto param = [&](int Index, float Value) { host.SetParameter(Index, Value); };
  // The kind's own parameters stay as the kind wants them.
  const auto setAny = [&](int Index) {
    if (Index == dpLatch) return;
    if (Kind != rkAnything && (Index == dpRate || Index == dpSpeed)) return;
    if (Kind == rkShortSteps && (Index == dpShift || Index == dpShiftRandom || Index == dpSwingRandom)) return;
    param(Index, unit());
  };
  for (int index = 0; index < 22; ++index) setAny(index);
  param(dpLatch, pick(4) == 0 ? 1.0f : 0.0f);
  if (Kind == rkShortSteps) {
    param(dpRate, 0.1f * float(pick(3)));  // 1/128, 1/64, 1/32
    if (pick(2) == 0) param(dpOctaves, 0.0f);  // one octave: a single key repeats
    param(dpSpeed, pick(3) == 0 ? unit() : 0.5f);
    // From early on, spread over most of the range: a step can land at or before the one before.
    param(dpShift, unit() / 2);
    param(dpShiftRandom, 0.5f + unit() / 2);
    param(dpSwingRandom, 0.5f + unit() / 2);
  } else if (Kind == rkLongSteps) {
    param(dpRate, 0.6f + 0.1f * float(pick(5)));  // 1/2 up to 8/1
    param(dpSpeed, pick(4) == 0 ? unit() : 0.5f);
  }
  const bool loop = pick(4) == 0;
  if (loop) {
    host.Time.flags |= vst::kVstTransportCycleActive;
    host.Time.cycleStartPos = pick(4);
    host.Time.cycleEndPos = host.Time.cycleStartPos + 1 + pick(16);
  }

  std::vector<std::pair<int, int>> held;  // channel, key
  const auto press = [&] {
    const int channel = pick(3) == 0 ? 1 : 0, key = 36 + pick(49);
    host.QueueMidi(0x90 | channel, key, 1 + pick(127));
    held.emplace_back(channel, key);
  };
  const auto release = [&] {
    if (held.empty()) return;
    const size_t i = size_t(pick(int(held.size())));
    host.QueueMidi(0x80 | held[i].first, held[i].second, 0);
    held.erase(held.begin() + long(i));
  };
  host.Play(true);
  press();
  for (int b = 0; b < 1500; ++b) {
    if (pick(Kind == rkLongSteps ? 20 : 12) == 0) press();
    if (pick(60) == 0)
      for (int n = 2 + pick(4); n > 0; --n) press();
    if (pick(Kind == rkLongSteps ? 15 : 10) == 0) release();
    if (pick(Kind == rkLongSteps ? 40 : 250) == 0) host.Time.tempo = 40 + pick(200) + pick(100) / 100.0;
    if (pick(400) == 0) {
      host.Time.timeSigNumerator = 2 + pick(6);
      host.Time.timeSigDenominator = pick(2) == 0 ? 4 : 8;
    }
    if (pick(100) == 0) setAny(pick(22));
    if (pick(700) == 0) host.Play((host.Time.flags & vst::kVstTransportPlaying) == 0);
    if (pick(900) == 0) {
      host.Time.ppqPos = std::max(0.0, host.Time.ppqPos - pick(8));
      host.Time.samplePos = BeatsToSamples(host.Time.ppqPos, host.Time.tempo, rate);
    }
    host.ProcessBlock();
    if (loop && host.Time.ppqPos >= host.Time.cycleEndPos) {
      const double back = host.Time.cycleEndPos - host.Time.cycleStartPos;
      host.Time.ppqPos -= back;
      host.Time.samplePos -= BeatsToSamples(back, host.Time.tempo, rate);
    }
  }
  param(dpLatch, 0.0f);
  while (!held.empty()) release();
  host.Play(true);
  host.ProcessBlocks(2);
  host.Play(false);
  host.ProcessBlocks(2);
  Faults.Count(host.Midi());
}

// Seeded runs of everything at once: whatever the parameters, keys, transport and timing, every
// note-on gets a later note-off, no key starts again while it sounds on its channel, and the
// events reach the host in time order.
TEST(DicewalkRandomRuns, NotesAreNeverStuckRepeatedOrOfZeroLength) {
  FreshHome("RandomRuns");
  for (TRunKind kind : {rkAnything, rkShortSteps, rkLongSteps}) {
    TNoteFaults faults;
    uint32_t firstFaulty = 0;  // the seed to run again, when one goes wrong
    for (uint32_t run = 1; run <= 100; ++run) {
      const uint32_t seed = run * 3 + kind;
      RandomRun(seed, kind, faults);
      if (faults.Total() > 0 && firstFaulty == 0) firstFaulty = seed;
    }
    SCOPED_TRACE("kind " + std::to_string(kind) + ", first faulty seed " + std::to_string(firstFaulty));
    EXPECT_EQ(faults.Stuck, 0);
    EXPECT_EQ(faults.OnWhileSounding, 0);
    EXPECT_EQ(faults.ZeroLength, 0);
    EXPECT_EQ(faults.BackInTime, 0);
  }
}

// ---- Editor idle ----

// An editor as the editor idle sees it: it records its info-panel calls.
struct TInfoPanelEditor : TVSTEditorForm, IVSTPluginEditor {
  explicit TInfoPanelEditor(TVSTModule&) {}
  int Width() const override { return 100; }
  int Height() const override { return 100; }
  void ShowInParentWindow(void*) override {}
  bool IsEditorActive() const override { return Active; }
  void UpdateValueAllControls() override {}
  void ControlSetValue(int) override {}
  void UpdateInfoPanel(const std::string& Text, TInfoPanelType Type) override {
    if (Type == iptStandard) Infos.push_back(Text);
  }
  void MidiLearnNote(int, int) override {}
  void MouseWheelFocus() override {}
  bool Active = true;
  std::vector<std::string> Infos;
};

TEST_F(DicewalkTest, EditorIdleShowsTheInputNotesOncePerChange) {
  Plugin().SetEditorFormClass(EditorFormClassOf<TInfoPanelEditor>());
  ASSERT_EQ(Host->Dispatch(vst::effEditOpen), 1);
  auto* editor = dynamic_cast<TInfoPanelEditor*>(Plugin().EditorForm());
  ASSERT_NE(editor, nullptr);
  Host->NoteOn(60);
  Host->ProcessBlock();
  Host->Dispatch(vst::effEditIdle);
  Host->Dispatch(vst::effEditIdle);
  // An empty standard text: the editor shows the input notes in its place.
  EXPECT_EQ(editor->Infos, std::vector<std::string>{""});
  // While the editor is not active yet, the update waits for it.
  editor->Active = false;
  Host->NoteOff(60);
  Host->ProcessBlock();
  Host->Dispatch(vst::effEditIdle);
  EXPECT_EQ(editor->Infos.size(), 1u);
  editor->Active = true;
  Host->Dispatch(vst::effEditIdle);
  EXPECT_EQ(editor->Infos.size(), 2u);
  Host->Dispatch(vst::effEditClose);
}

// ---- Processing ----

TEST_F(DicewalkTest, NoTimeInfoNoNotes) {
  Host->GivesTime = false;
  Host->NoteOn(60);
  Host->Play(true);
  Host->ProcessBlocks(100);
  EXPECT_TRUE(Host->NoteOns().empty());
}

TEST_F(DicewalkTest, ParameterChangesFromAnotherThreadWhilePlaying) {
  Host->Play(true);
  for (int key : {48, 52, 55, 59, 62, 65, 69, 72}) Host->NoteOn(key);
  std::atomic<bool> done{false};
  std::thread automation([&] {
    std::mt19937 random(3);
    while (!done) {
      const int index = int(random() % 22);
      // Latch stays off so that the keys' releases end the arpeggio below.
      if (index == dpLatch) continue;
      Host->SetParameter(index, float(random() % 1000) / 999.0f);
      // About as often as a host sends automation: a few changes per block.
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  Host->ProcessBlocks(1000);
  done = true;
  automation.join();
  EXPECT_FALSE(Host->NoteOns().empty());
  Host->Play(false);
  Host->ProcessBlocks(2);
  EXPECT_TRUE(Host->AllNotesEnded());
  EXPECT_EQ(Host->MidiOutsideTheirBlock(), 0);
}

// One way of playing that the steady-state counts run over: what the host sets up and plays
// before the count, and what it plays while the plug-in's calls are counted.
struct TSteadyCase {
  std::string Name;
  uint32_t Block;
  std::function<void(TDicewalkHost&)> Prepare;
  std::function<void(TDicewalkHost&)> Play;
};

std::vector<TSteadyCase> SteadyStateCases() {
  std::vector<TSteadyCase> cases;
  // The shortest steps and the most notes: 1/128 at 4x with random orders, octaves and velocities;
  // keys and a controller on the audio thread; then, the first time, far more keys than ever
  // before (every key on two channels, up to the cap of the input notes).
  for (uint32_t block : {64u, 512u, 4096u}) {
    cases.push_back({"shortest steps, block " + std::to_string(block), block,
                     [](TDicewalkHost& host) {
                       for (int key : {48, 52, 55, 59, 62, 65, 69, 72}) host.NoteOn(key);
                       host.SetParameter(dpRate, 0.0f);
                       host.SetParameter(dpSpeed, 1.0f);
                       host.SetParameter(dpNoteOrder, 0.6f);
                       host.SetParameter(dpOctavesRandom, 1.0f);
                       host.SetParameter(dpVelocityRandom, 0.5f);
                       host.ProcessBlocks(200);
                     },
                     [](TDicewalkHost& host) {
                       host.ProcessBlocks(300);
                       // MIDI learn, the editor's side between the blocks: the teach ramp for a
                       // while, a controller assigned, learned and moved, and a note and an octave
                       // learned, more often than the learned CCs can wait for the editor.
                       TMidiLearn& learn = *host.Plugin->MidiLearn();
                       learn.Init();
                       learn.SetStatus(mlsTeachCC);
                       learn.SetTeachCC(1);
                       host.ProcessBlocks(50);
                       learn.Init();
                       host.Plugin->MidiCCList()->Add(dpGate, "Gate", 7);
                       for (int i = 0; i < TMidiCCList::MaxLearned + 4; ++i) {
                         learn.SetStatus(mlsLearnCC);
                         learn.SetLearnParameter(i % 2 ? "Gate" : "Swing");
                         host.QueueMidi(0xB0, 20 + i % 3, 64);
                         host.QueueMidi(0xB0, 7, i % 128);
                         host.ProcessBlock();
                         host.QueueMidi(0xB0, 20 + i % 3, i % 128);
                         host.ProcessBlock();
                       }
                       for (TMidiLearnStatus status : {mlsNote, mlsOctave}) {
                         learn.SetStatus(status);
                         host.NoteOn(61);
                         host.ProcessBlock();
                         learn.Init();
                       }
                       // Keys and controllers on the audio thread too.
                       host.NoteOff(52);
                       host.QueueMidi(0xB0, 1, 64);
                       host.ProcessBlock();
                       host.NoteOn(52);
                       host.ProcessBlock();
                       host.ProcessBlocks(300);
                       // A repeated note-on adds a second input note.
                       for (int channel : {0, 1}) {
                         for (int key = 0; key < 128; ++key) host.QueueMidi(0x90 | channel, key, 100);
                         host.ProcessBlock();
                       }
                       EXPECT_EQ(host.Plugin->Arp().InputNoteList().Count(), TVSTPlugin::MaxInputNotes);
                       host.ProcessBlocks(100);
                       for (int channel : {0, 1})
                         for (int key = 0; key < 128; ++key) host.QueueMidi(0x80 | channel, key, 0);
                       host.ProcessBlocks(100);
                     }});
  }
  // Every pair of note order and octave order over five octaves, its sequences built on the audio
  // thread as keys go down, up to the cap of the input notes (every key on two channels): the
  // longest pairs play each octave block twice, up and down within each.
  for (int order = 0; order < 18; ++order) {
    for (int octaveOrder = 0; octaveOrder < 8; ++octaveOrder) {
      cases.push_back({"note order " + std::to_string(order) + ", octave order " + std::to_string(octaveOrder), 512,
                       [=](TDicewalkHost& host) {
                         host.SetParameter(dpRate, 0.0f);
                         host.SetParameter(dpOctaves, 1.0f);
                         host.SetParameter(dpNoteOrder, float(order) / 17);
                         host.SetParameter(dpOctaveOrder, float(octaveOrder) / 7);
                         host.NoteOn(60);
                         host.ProcessBlocks(20);
                       },
                       [](TDicewalkHost& host) {
                         for (int channel : {0, 1})
                           for (int key = 0; key < 128; ++key) host.QueueMidi(0x90 | channel, key, 100);
                         host.ProcessBlock();
                         EXPECT_EQ(host.Plugin->Arp().InputNoteList().Count(), TVSTPlugin::MaxInputNotes);
                         host.NoteOff(60);
                         host.ProcessBlocks(400);
                       }});
    }
  }
  return cases;
}

// Everything the audio thread may need is made with the module: processing allocates nothing, by
// operator new or by malloc, in every way of playing above. Nor does it lock or wait, also while
// MIDI learn runs: the teach ramp, assigned controllers, CC, note and octave learn.
TEST(DicewalkSteadyState, ProcessingAllocatesNothing) {
  FreshHome("SteadyState");
  // The count sees what the program allocates, by every road.
  const long seen = AllocationCount::During([] {
    ::operator delete(::operator new(16));
    std::free(std::malloc(16));
    std::free(std::calloc(2, 8));
    std::free(std::realloc(nullptr, 16));
  });
  ASSERT_EQ(seen, 4);
  // So does the lock count, by every road.
  if (WaitCount::Replaced) {
    std::mutex m;
    std::recursive_mutex r;
    const long locks = WaitCount::During([&] {
      std::lock_guard<std::mutex> a(m);
      std::lock_guard<std::recursive_mutex> b(r);
      std::this_thread::yield();
    });
    ASSERT_EQ(locks, 3);
  }
  for (const TSteadyCase& steady : SteadyStateCases()) {
    TDicewalkHost host(steady.Block);
    host.Play(true);
    steady.Prepare(host);
    host.Reserve(400000);
    const long before = AllocationCount::Allocations.load();
    const long waitsBefore = WaitCount::Waits.load();
    CountPluginCalls = true;
    steady.Play(host);
    CountPluginCalls = false;
    EXPECT_EQ(AllocationCount::Allocations.load() - before, 0) << steady.Name;
    EXPECT_EQ(WaitCount::Waits.load() - waitsBefore, 0) << steady.Name;
    EXPECT_GT(host.NoteOns().size(), 100u) << steady.Name;
  }
}

// A folder where the settings file should be, read at every editor opening: the editor opens on the
// defaults each time, is told once that the settings cannot be saved, and the folder stays.
TEST_F(DicewalkTest, ASettingsFileThatCannotBeReadNeitherStopsTheEditorNorIsReplaced) {
  const std::string settings = Plugin().SettingsFile();
  std::filesystem::create_directories(settings + "/inside");
  Plugin().SetEditorFormClass(EditorFormClassOf<TInfoPanelEditor>());
  DefaultUserInterface().Clear();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Host->Dispatch(vst::effEditOpen), 1);
    EXPECT_EQ(Plugin().Skin(), 0);
    Host->Dispatch(vst::effEditClose);
  }
  EXPECT_EQ(DefaultUserInterface().MessageCount(), 1);
  EXPECT_EQ(DefaultUserInterface().LastMessage().Text.rfind("Error saving settings.", 0), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(settings + "/inside"));
}

}  // namespace
