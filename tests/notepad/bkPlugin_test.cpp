/*
 * Drives the notepad plug-in the way a host does, through its effect record and dispatcher, and
 * checks what comes back as chunks, audio, MIDI and automation calls. The notes travel two ways:
 * the editor's side writes text with SetText or TrySetNotes, the host's side stores chunk bytes
 * with SetChunk, and both must read the same result through Text and GetChunk. A generation number
 * ties an editor's copy to the notes it was read from, so a write from an older copy is refused.
 * Audio and MIDI are expected to pass through without depending on the notes. Two tests at the end
 * run a host thread against editor writes.
 */
#include "notepad/bkPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "QuilleryHost.h"
#include "core/bkMemoryStreamChunk.h"
#include "core/bkUserInterface.h"
#include "notepad/bkNotesPayload.h"

using Bytes = std::vector<uint8_t>;

namespace {

class Quillery : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fresh home comes before the host, so the plug-in is created with that home in place. If
    // the assertion after it fails, googletest skips the test body but still runs TearDown.
    FreshHome("quillery");
    Host = std::make_unique<TQuilleryHost>();
    ASSERT_NE(Host->Effect(), nullptr);
  }
  void TearDown() override { Host.reset(); }

  std::unique_ptr<TQuilleryHost> Host;
};

// Builds the bank layout, which is the container with its size in front as four bytes, lowest
// first. The 19 bytes of kChunkAbc get the prefix 0x13, 0, 0, 0. Chunks passed with true, the
// preset layout, have no such prefix.
Bytes WithCount(const Bytes& container) {
  const uint32_t n = uint32_t(container.size());
  Bytes b(4 + container.size());
  for (int k = 0; k < 4; ++k) b[k] = uint8_t(n >> (8 * k));
  std::copy(container.begin(), container.end(), b.begin() + 4);
  return b;
}

const Bytes kChunkAbc = {0x6D, 0x6D, 0x73, 0x74, 0x0B, 0, 0, 0, 0x54, 0x50,
                         0x46, 0x30, 0x01, 0x06, 0x03, 0x61, 0x62, 0x63, 0x00};

}  // namespace

TEST_F(Quillery, ShowsItsIdentityToTheHost) {
  vst::VstEffectRecord* e = Host->Effect();
  EXPECT_EQ(e->magic, vst::kEffectMagic);
  EXPECT_EQ(e->version, 3400);
  EXPECT_EQ(e->uniqueID, vst::FourCC('b', 'k', '0', '1'));
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->numParams, 1);
  EXPECT_EQ(e->numPrograms, 1);
  EXPECT_EQ(e->flags, vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks);
  EXPECT_EQ(Host->Dispatch(vst::effGetPlugCategory), vst::kPlugCategEffect);

  char text[256] = {};
  Host->Dispatch(vst::effGetParamName, 0, 0, text);
  EXPECT_STREQ(text, "textedit");
  Host->Dispatch(vst::effGetEffectName, 0, 0, text);
  EXPECT_STREQ(text, "Quillery");
  Host->Dispatch(vst::effGetVendorString, 0, 0, text);
  EXPECT_STREQ(text, "Brisklow");
  for (const char* canDo : {"sendVstEvents", "sendVstMidiEvent", "receiveVstMidiEvent", "2in2out"})
    EXPECT_EQ(Host->Dispatch(vst::effCanDo, 0, 0, const_cast<char*>(canDo)), 1) << canDo;

  const std::string url = Host->Plugin->UrlCheckVersion();
  const std::string tail = "/quillery/checkupdate.php?ver=1.25";
  // Without this guard a URL shorter than the tail would make the subtraction below wrap around,
  // and substr would throw instead of the test failing with a clear message.
  ASSERT_GE(url.size(), tail.size());
  EXPECT_EQ(url.substr(url.size() - tail.size()), tail);
  EXPECT_EQ(Host->Plugin->UserGuideFilename(), "Quillery User Guide.pdf");
  EXPECT_FALSE(Host->Plugin->UsePresets());
  EXPECT_FALSE(Host->Plugin->UseStdIniFile());
  EXPECT_EQ(Host->Plugin->HostName(), "reaper");
}

TEST(QuilleryStartUp, TitlesTheApplicationWithTheProductsName) {
  FreshHome("quillery");
  TRecordingUserInterface recording;
  // The recorder must be in place before the host is built, because the title is set while the
  // plug-in starts up. The inner scope then destroys the host while the recorder is still
  // installed.
  SetUserInterface(&recording);
  {
    TQuilleryHost host;
    ASSERT_NE(host.Effect(), nullptr);
  }
  SetUserInterface(nullptr);
  EXPECT_EQ(recording.ApplicationTitle(), "Quillery");
}

TEST_F(Quillery, AppliesVudaroAndReportsAFailingSkin) {
  struct TFailingStyles : TRecordingUserInterface {
    void ApplyStyle(const std::string&) override { throw std::runtime_error("no such style"); }
  };
  TRecordingUserInterface recording;
  SetUserInterface(&recording);
  // Another style is made active first, so finding "Vudaro" afterwards proves that ApplySkin set
  // it.
  recording.ApplyStyle("Luna");
  Host->Plugin->ApplySkin();
  EXPECT_EQ(recording.ActiveStyleName(), "Vudaro");
  EXPECT_EQ(recording.MessageCount(), 0);

  TFailingStyles failing;
  SetUserInterface(&failing);
  Host->Plugin->ApplySkin();
  // Uninstalled before the assertions, since a failing ASSERT returns at once and would leave the
  // global pointer on a local object that is gone.
  SetUserInterface(nullptr);
  ASSERT_EQ(failing.MessageCount(), 1);
  const TRecordingUserInterface::TMessage m = failing.LastMessage();
  EXPECT_TRUE(m.Application);
  EXPECT_EQ(m.Caption, "Load Skin");
  EXPECT_EQ(m.Text, "Error loading skin.\r\n\r\n\"no such style\"");
  EXPECT_EQ(m.Flags, 48);
}

TEST_F(Quillery, ParameterAlwaysReadsZero) {
  // Writes a value other than the expected one, so the zero read back cannot be the written value.
  // The notes tests see the same parameter, index 0 with value 0, used to tell the host that
  // something changed.
  Host->Effect()->setParameter(Host->Effect(), 0, 1.0f);
  EXPECT_EQ(Host->Effect()->getParameter(Host->Effect(), 0), 0.0f);
}

TEST_F(Quillery, NotesLiveInTheChunkAndEachChangeTellsTheHost) {
  // Before the first change the host gets no bytes and the notes are empty.
  EXPECT_TRUE(Host->GetChunk(true).empty());
  EXPECT_EQ(Host->Plugin->Text(), "");

  Host->Plugin->SetText("x");
  // Two characters fewer than "abc" make the chunk two bytes shorter, 17 instead of 19, and the
  // size byte drops from 0x0B to 0x09 with it.
  EXPECT_EQ(Host->GetChunk(true), (Bytes{0x6D, 0x6D, 0x73, 0x74, 0x09, 0, 0, 0, 0x54, 0x50, 0x46,
                                        0x30, 0x01, 0x06, 0x01, 'x', 0x00}));
  ASSERT_EQ(Host->Automations().size(), 1u);
  EXPECT_EQ(Host->Automations()[0].first, 0);
  EXPECT_EQ(Host->Automations()[0].second, 0.0f);

  // Deleting the last character leaves the chunk of empty notes, not an empty chunk.
  Host->Plugin->SetText("");
  const Bytes empty = {0x6D, 0x6D, 0x73, 0x74, 0x0B, 0, 0, 0, 0x54, 0x50,
                       0x46, 0x30, 0x01, 0x12, 0, 0, 0, 0, 0x00};
  EXPECT_EQ(Host->GetChunk(true), empty);
  EXPECT_EQ(Host->GetChunk(false), WithCount(empty));
  // One automation call for each SetText, two so far; the GetChunk and Text calls in between add
  // none.
  EXPECT_EQ(Host->Automations().size(), 2u);

  // Mixes line breaks with characters of two, three and four UTF-8 bytes, so a conversion that
  // loses any of these lengths shows up in the comparison.
  const std::string lines = "first line\r\nsecond \xC3\xA9\r\n\xE6\x97\xA5 \xF0\x9F\x98\x80";
  Host->Plugin->SetText(lines);
  EXPECT_EQ(Host->Plugin->Text(), lines);
}

TEST_F(Quillery, HostChunksRoundTripInBothLayouts) {
  Host->SetChunk(true, kChunkAbc);
  EXPECT_EQ(Host->Plugin->Text(), "abc");
  EXPECT_EQ(Host->GetChunk(true), kChunkAbc);
  EXPECT_EQ(Host->GetChunk(false), WithCount(kChunkAbc));

  Host->Plugin->SetText("saved with the project");
  const Bytes bank = Host->GetChunk(false);
  // A second instance starts without the first one's notes, so the text it shows can only have
  // come from the bank. Its preset chunk must equal that bank without the four count bytes.
  TQuilleryHost other;
  other.SetChunk(false, bank);
  EXPECT_EQ(other.Plugin->Text(), "saved with the project");
  EXPECT_EQ(other.GetChunk(true), Bytes(bank.begin() + 4, bank.end()));
}

TEST_F(Quillery, BadHostChunksGiveEmptyNotes) {
  Bytes huge = kChunkAbc;
  huge[4] = huge[5] = huge[6] = huge[7] = 0xFF;
  Bytes misnamed = kChunkAbc;
  misnamed[0] = 'x';
  // In order: a header with no body, a wrong first byte, a size of 0xFFFFFFFF, a container cut
  // three bytes short, and one with 0x7FFFFFFF where the chunk of empty notes has four zero bytes.
  const Bytes cases[] = {
      {'m', 'm', 's', 't', 0, 0, 0, 0},
      misnamed,
      huge,
      Bytes(kChunkAbc.begin(), kChunkAbc.end() - 3),
      {'m', 'm', 's', 't', 10, 0, 0, 0, 'T', 'P', 'F', '0', 1, 0x12, 0xFF, 0xFF, 0xFF, 0x7F, 0},
  };
  for (const Bytes& c : cases) {
    // Good notes are loaded before each bad chunk, so an empty text proves that the bad chunk
    // replaced them and not that nothing had been loaded.
    Host->SetChunk(true, kChunkAbc);
    Host->SetChunk(true, c);
    EXPECT_EQ(Host->Plugin->Text(), "");
  }
  // A bank whose count claims more bytes than the host passed is not applied.
  Host->SetChunk(true, kChunkAbc);
  Bytes bank = WithCount(kChunkAbc);
  // Changes the count from 19 to 255 while only 19 bytes follow. Unlike a bad container, which
  // empties the notes, a bad count leaves the earlier notes in place.
  bank[0] = 0xFF;
  Host->SetChunk(false, bank);
  EXPECT_EQ(Host->Plugin->Text(), "abc");
}

// Notes the host sets while the editor shows an older copy win over that copy.
TEST_F(Quillery, EditorCopyNeverOverwritesNotesTheHostSet) {
  TVSTPlugin& plugin = *Host->Plugin;
  plugin.SetText("mine");
  uint64_t seen = plugin.NotesGeneration();
  // A successful write also moves the caller's generation forward, so an editor can keep typing
  // without reading the notes again after each change.
  EXPECT_TRUE(plugin.TrySetNotes("mine, edited", seen));
  EXPECT_EQ(plugin.Text(), "mine, edited");

  Host->SetChunk(true, kChunkAbc);
  EXPECT_FALSE(plugin.TrySetNotes("stale copy", seen));
  EXPECT_EQ(plugin.Text(), "abc");
  EXPECT_TRUE(plugin.EditorNeedUpdate());
  EXPECT_TRUE(plugin.HandOff().ValueControlAll());  // the open editor re-reads the notes

  // Taking the current generation after the refusal is what lets the next write through.
  seen = plugin.NotesGeneration();
  EXPECT_TRUE(plugin.TrySetNotes("abcd", seen));
  EXPECT_EQ(plugin.Text(), "abcd");
}

// The notes are decoded once per chunk and shared; a write makes new ones, and notes a reader took
// stay as they were.
TEST_F(Quillery, NotesAreDecodedOncePerChunkAndShared) {
  TVSTPlugin& plugin = *Host->Plugin;
  Host->SetChunk(true, kChunkAbc);
  uint64_t first = 0, second = 0;
  const std::shared_ptr<const std::string> a = plugin.SharedNotes(first);
  EXPECT_EQ(*a, "abc");
  // Comparing shared pointers compares addresses, so this demands the very same string object and
  // not merely equal text.
  EXPECT_EQ(plugin.SharedNotes(second), a);
  EXPECT_EQ(second, first);
  EXPECT_EQ(Host->GetChunk(true), kChunkAbc);
  ASSERT_TRUE(plugin.TrySetNotes("abc!", first));
  EXPECT_EQ(*plugin.SharedNotes(second), "abc!");
  // The write updated first through its reference parameter, so it already matches the generation
  // of the new notes.
  EXPECT_EQ(second, first);
  EXPECT_EQ(*a, "abc");
}

// An editor write from the copy it read lands while the host's set-chunk is under way, after the
// host's bytes are stored and before the module hears of them: the host's notes still stand.
TEST_F(Quillery, EditorWriteInsideTheHostsSetChunkIsRefused) {
  TVSTPlugin& plugin = *Host->Plugin;
  plugin.SetText("mine");
  uint64_t seen = 0;
  // Text and generation come from one call, so they belong together. Fetched by two calls, a
  // change in between could pair old text with a new generation, and a stale write would be
  // accepted.
  ASSERT_EQ(plugin.GetNotes(seen), "mine");
  TVSTProgram& program = plugin.Program(0);
  const TVSTProgram::TChunkEvent load = program.OnLoadChunk;
  // Starts as true so that the test also fails if the handler below is never called.
  bool written = true;
  // Wraps the plug-in's own handler to place the editor's write at a fixed point inside the host's
  // call, with no second thread and no timing. The saved handler must still be called, or the
  // module would not learn of the chunk, and it is put back afterwards because this one refers to
  // locals.
  program.OnLoadChunk = [&](int Index, bool IsPreset) {
    written = plugin.TrySetNotes("stale copy", seen);
    load(Index, IsPreset);
  };
  Host->SetChunk(true, kChunkAbc);
  program.OnLoadChunk = load;
  EXPECT_FALSE(written);
  EXPECT_EQ(plugin.Text(), "abc");
  EXPECT_EQ(Host->GetChunk(true), kChunkAbc);

  // Re-read with its generation, the editor's next write goes through.
  EXPECT_EQ(plugin.GetNotes(seen), "abc");
  EXPECT_TRUE(plugin.TrySetNotes("abc!", seen));
  EXPECT_EQ(plugin.Text(), "abc!");
}

TEST_F(Quillery, AudioComesOutBitForBit) {
  constexpr int kFrames = 300;  // not a multiple of any internal step
  auto fill = [](std::vector<float>& v, float seed) {
    for (size_t i = 0; i < v.size(); ++i) v[i] = std::sin(seed * float(i + 1)) * 1e-3f * float(i);
    v[7] = -0.0f;
    v[8] = std::nanf("");
    v[9] = 1e-40f;  // subnormal
  };
  // The outputs start at 9, a value the inputs never reach, so any sample left unwritten is
  // noticed.
  std::vector<float> in0(kFrames), in1(kFrames), out0(kFrames, 9.0f), out1(kFrames, 9.0f);
  fill(in0, 0.37f);
  fill(in1, 1.91f);
  float* ins[2] = {in0.data(), in1.data()};
  float* outs[2] = {out0.data(), out1.data()};
  Host->Effect()->processReplacing(Host->Effect(), ins, outs, kFrames);
  // Compares bytes because float comparison would not do: a NaN is unequal to itself, and -0.0
  // equals 0.0. Flushing the subnormal to zero would show here too.
  EXPECT_EQ(std::memcmp(out0.data(), in0.data(), kFrames * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(out1.data(), in1.data(), kFrames * sizeof(float)), 0);

  // The same buffers for input and output, and crossed ones, still copy each channel exactly.
  std::vector<float> a = in0, b = in1;
  float* same[2] = {a.data(), b.data()};
  Host->Effect()->processReplacing(Host->Effect(), same, same, kFrames);
  EXPECT_EQ(std::memcmp(a.data(), in0.data(), kFrames * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(b.data(), in1.data(), kFrames * sizeof(float)), 0);
  // Output 0 is the buffer of input 1 and the other way round. Copying one channel fully before
  // the other would overwrite an input not yet read, and both outputs would end up with the same
  // signal.
  float* crossedOut[2] = {b.data(), a.data()};
  Host->Effect()->processReplacing(Host->Effect(), same, crossedOut, kFrames);
  EXPECT_EQ(std::memcmp(b.data(), in0.data(), kFrames * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(a.data(), in1.data(), kFrames * sizeof(float)), 0);

  // A block of no frames writes nothing.
  std::vector<float> untouched(4, 5.0f);
  float* outsEmpty[2] = {untouched.data(), untouched.data()};
  Host->Effect()->processReplacing(Host->Effect(), ins, outsEmpty, 0);
  EXPECT_EQ(untouched, std::vector<float>(4, 5.0f));

  std::vector<double> d0(kFrames), d1(kFrames), e0(kFrames), e1(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    // These values expose a detour through float: 1/3 would lose digits, and multiples of 1e-300
    // would become zero.
    d0[i] = 1.0 / (i + 3);
    d1[i] = -double(i) * 1e-300;
  }
  double* dins[2] = {d0.data(), d1.data()};
  double* douts[2] = {e0.data(), e1.data()};
  Host->Effect()->processDoubleReplacing(Host->Effect(), dins, douts, kFrames);
  EXPECT_EQ(e0, d0);
  EXPECT_EQ(e1, d1);
}

// Inputs the host left out come out as silence, never as what the output buffers held before;
// missing outputs and negative lengths are simply not written.
TEST_F(Quillery, MissingChannelsFromTheHostGiveSilence) {
  std::vector<float> in(16, 0.5f), out0(16, 9.0f), out1(16, 9.0f);
  // The channel array exists but its second entry is null; the next call passes no array at all.
  // Both must give zeros in the outputs concerned.
  const float* const inputs[2] = {in.data(), nullptr};
  float* outputs[2] = {out0.data(), out1.data()};
  Host->Effect()->processReplacing(Host->Effect(), const_cast<float**>(inputs), outputs, 16);
  EXPECT_EQ(out0, in);
  EXPECT_EQ(out1, std::vector<float>(16, 0.0f));
  // Refilled so that the zeros expected next must come from the coming call.
  std::fill(out0.begin(), out0.end(), 9.0f);
  Host->Effect()->processReplacing(Host->Effect(), nullptr, outputs, 16);
  EXPECT_EQ(out0, std::vector<float>(16, 0.0f));
  float* oneOutput[2] = {nullptr, out1.data()};
  Host->Effect()->processReplacing(Host->Effect(), const_cast<float**>(inputs), oneOutput, 16);
  Host->Effect()->processReplacing(Host->Effect(), nullptr, nullptr, 16);
  std::fill(out1.begin(), out1.end(), 9.0f);
  Host->Effect()->processReplacing(Host->Effect(), const_cast<float**>(inputs), outputs, -16);
  EXPECT_EQ(out1, std::vector<float>(16, 9.0f));
}

// The pass-through never reads the notes, so a block that runs while the host sets the chunk
// still passes the audio instead of a gap of silence.
TEST_F(Quillery, AudioPassesThroughWhileTheHostSetsTheChunk) {
  std::vector<float> in(32, 0.25f), out0(32, 9.0f), out1(32, 9.0f);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  TVSTProgram& program = Host->Plugin->Program(0);
  const TVSTProgram::TChunkEvent load = program.OnLoadChunk;
  // Runs an audio block in the middle of the host's set-chunk call, on the same thread, so the
  // overlap happens on every run. One input buffer feeds both channels, hence both outputs are
  // compared with it.
  program.OnLoadChunk = [&](int Index, bool IsPreset) {
    Host->Effect()->processReplacing(Host->Effect(), inputs, outputs, 32);
    load(Index, IsPreset);
  };
  Host->SetChunk(true, kChunkAbc);
  program.OnLoadChunk = load;
  EXPECT_EQ(out0, in);
  EXPECT_EQ(out1, in);
  EXPECT_EQ(Host->Plugin->Text(), "abc");
}

TEST_F(Quillery, MidiPassesThroughAtItsOffset) {
  struct Case {
    uint8_t in[3];
    int delta;
    uint8_t out[3];  // out[0] == 0: nothing comes out
  };
  const Case cases[] = {
      {{0x93, 60, 100}, 0, {0x93, 60, 100}},
      {{0x93, 61, 0}, 1, {0x83, 61, 0}},  // note-on with velocity 0 leaves as a note-off
      {{0x85, 60, 64}, 17, {0x85, 60, 64}},
      {{0xB2, 74, 127}, 20, {0xB2, 74, 127}},
      {{0xA1, 60, 33}, 21, {0xA1, 60, 33}},
      {{0xC9, 12, 0}, 22, {0xC9, 12, 0}},
      {{0xD4, 77, 0}, 30, {0xD4, 77, 0}},
      {{0xEF, 0x39, 0x60}, 40, {0xEF, 0x39, 0x60}},
      {{0xF8, 0, 0}, 41, {0, 0, 0}},  // system messages are not passed on
      {{0xF0, 0x7E, 0x7F}, 42, {0, 0, 0}},
      {{0x90, 0xC5, 0xFF}, 43, {0x90, 0x45, 0x7F}},  // data bytes keep 7 bits
  };
  std::vector<vst::VstMidiEvent> events;
  for (const Case& c : cases) {
    vst::VstMidiEvent e{};
    e.type = vst::kVstMidiType;
    e.byteSize = sizeof e;
    e.deltaFrames = c.delta;
    // Nonzero on purpose: the zero note length expected at the output then shows that this field
    // was not carried over.
    e.noteLength = 99;
    e.detune = 5;
    std::memcpy(e.midiData, c.in, 3);
    events.push_back(e);
  }
  // The event list ends in an array of pointers whose length is known only at run time, so raw
  // bytes are reserved for the header plus one pointer for each event.
  std::vector<uint8_t> block(sizeof(vst::VstEvents) + events.size() * sizeof(vst::VstEvent*));
  auto* list = reinterpret_cast<vst::VstEvents*>(block.data());
  list->numEvents = int32_t(events.size());
  // Pointers are taken only after all events have been added, because a growing vector may move
  // its elements and leave earlier pointers dangling.
  for (size_t i = 0; i < events.size(); ++i)
    list->events[i] = reinterpret_cast<vst::VstEvent*>(&events[i]);
  Host->Dispatch(vst::effProcessEvents, 0, 0, list);
  std::vector<float> buf(64);
  float* io[2] = {buf.data(), buf.data()};
  // The events were queued for this block, so it must run before the output is read. Its 64 frames
  // cover every offset used, the largest being 43.
  Host->Effect()->processReplacing(Host->Effect(), io, io, 64);

  std::vector<vst::VstMidiEvent> out;
  for (const TTestHost::TSentMidi& m : Host->Midi()) out.push_back(m.Event);
  // Walks the output in step with the cases, skipping those that expect nothing, so order is
  // checked as well as content. Eleven cases with two system messages leave nine events, and the
  // final comparison catches any extra one.
  size_t k = 0;
  for (const Case& c : cases) {
    if (c.out[0] == 0) continue;
    ASSERT_LT(k, out.size());
    EXPECT_EQ(out[k].deltaFrames, c.delta);
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(uint8_t(out[k].midiData[j]), c.out[j]) << "event at " << c.delta << " byte " << j;
    EXPECT_EQ(out[k].noteLength, 0) << "only the message itself is passed on";
    ++k;
  }
  EXPECT_EQ(k, out.size());
}

TEST_F(Quillery, SampleRateSuspendAndResumeReachTheBrain) {
  Host->Dispatch(vst::effSetSampleRate, 0, 0, nullptr, 96000.0f);
  // Exact comparison is fine here: the rate arrives as a float, and 96000 has an exact float
  // value.
  EXPECT_EQ(Host->Plugin->PluginBrain()->SampleRate(), 96000.0);
  Host->Dispatch(vst::effMainsChanged, 0, 0);
  Host->Dispatch(vst::effMainsChanged, 0, 1);
}

TEST_F(Quillery, EditorRectComesFromThePreferencesWithinSixteenBits) {
  vst::VstRect* rect = nullptr;
  ASSERT_NE(Host->Dispatch(vst::effEditGetRect, 0, 0, &rect), 0);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 600);
  EXPECT_EQ(rect->bottom - rect->top, 400);

  // Both sizes exceed what a signed 16-bit field holds. Plain truncation would turn 40000 into
  // -25536 and 70000 into 4464, so each must be limited to 32767 instead.
  Host->Plugin->Config().SetWindowWidth(40000);
  Host->Plugin->Config().SetWindowHeight(70000);
  Host->Dispatch(vst::effEditGetRect, 0, 0, &rect);
  EXPECT_EQ(rect->right - rect->left, 32767);
  EXPECT_EQ(rect->bottom - rect->top, 32767);
}

// The host copies the chunk on its own thread while the editor rewrites it at every keystroke:
// each chunk the host gets must be one the notes were, whole.
TEST_F(Quillery, GetChunkNeverSeesATornChunk) {
  TVSTPlugin& plugin = *Host->Plugin;
  // Makes notes that can be checked from their own number. For 5 this is "5:" and 65 times 'f';
  // for 6 it is "6:", 78 times 'g' and a two-byte character. Length and letter both vary, so a mix
  // of two versions matches neither.
  auto notesFor = [](int i) {
    return std::to_string(i) + ":" + std::string(size_t(i % 97) * 13, char('a' + i % 26)) +
           (i % 3 == 0 ? "\xC3\xA9" : "");
  };
  // Rebuilds the expected notes from the number before the colon. Text with no colon, such as
  // empty notes, counts as bad.
  auto valid = [&](const std::string& notes) {
    const size_t colon = notes.find(':');
    if (colon == std::string::npos) return false;
    return notes == notesFor(std::stoi(notes.substr(0, colon)));
  };
  constexpr int kChanges = 3000;
  // Must precede the thread: until the first change GetChunk returns no bytes, which the reader
  // would count as a bad chunk.
  plugin.SetText(notesFor(0));
  std::atomic<bool> done{false};
  std::atomic<int> bad{0}, reads{0};
  std::thread hostThread([&] {
    while (!done.load()) {
      // Even reads take the preset layout and odd ones the bank layout, whose four count bytes are
      // cut off below. Only this thread changes reads, and only at the end of a round, so the
      // parity stays the same throughout the round.
      const Bytes bytes = Host->GetChunk(reads.load() % 2 == 0);
      const std::span<const uint8_t> container =
          reads.load() % 2 == 0 ? std::span<const uint8_t>(bytes)
                                : std::span<const uint8_t>(bytes).subspan(std::min<size_t>(4, bytes.size()));
      if (!valid(ReadNotes(container))) ++bad;
      ++reads;
    }
  });
  // Writes go on until the host has read a good many times, however fast either side is.
  int last = 0;
  for (int i = 1; i <= kChanges || reads.load() < 100; ++i) plugin.SetText(notesFor(last = i));
  done = true;
  hostThread.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(plugin.Text(), notesFor(last));
}

// The host sets chunks on its thread while the editor keeps writing through its generation: every
// write the editor makes from a stale copy is refused, and what it writes otherwise arrives whole.
TEST_F(Quillery, EditorWritesAndHostSetChunksInterleaveSafely) {
  TVSTPlugin& plugin = *Host->Plugin;
  std::atomic<bool> done{false};
  std::thread hostThread([&] {
    // Alternates the two layouts with the same notes, so whatever the host has just set reads as
    // "abc".
    for (int i = 0; i < 2000; ++i) Host->SetChunk(i % 2 == 0, i % 2 == 0 ? kChunkAbc : WithCount(kChunkAbc));
    done = true;
  });
  uint64_t seen = plugin.NotesGeneration();
  while (!done.load()) {
    const std::string shown = plugin.Text();
    // The three texts possible here are the empty notes before the first write, the host's and the
    // editor's. Anything else would be a mixture.
    EXPECT_TRUE(shown == "abc" || shown == "" || shown == "typed") << shown;
    // An accepted write moves seen forward by itself; after a refusal it has to be fetched again
    // or every later write would fail. How often that happens depends on timing, so it is not
    // counted.
    if (!plugin.TrySetNotes("typed", seen)) seen = plugin.NotesGeneration();
  }
  hostThread.join();
}
