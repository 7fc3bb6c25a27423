// The test host itself: each plug-in's calls reach the host that made it, the answers are the
// host's settings, and its blocks carry the queued MIDI and move its clock and transport on.
#include "tests/support/TestHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A module that asks its host and echoes every MIDI event it gets, at the offset it came with;
// with SendPastTheBlock it also sends one event after the block's end, as a careless plug-in does.
struct TEchoModule : TVSTModule {
  // Filled by VSTModuleProcessMidi and emptied by the next audio call, so an event waits here only
  // until the block it was sent for is processed.
  std::vector<vst::VstMidiEvent> Received;
  bool SendPastTheBlock = false;
  TEchoModule() {
    SetUniqueID("bkTH");
    // The maximum of 10 turns the plain values 5 and 10 set below into the 0.5 and 1.0 that the
    // host records.
    AddParameterProperty("Level").Max = 10;
    AddProgram("Default");
  }
  // Only stores the event; the answer is sent from the audio call, where its deltaFrames can serve
  // unchanged as the output offset.
  void VSTModuleProcessMidi(const vst::VstMidiEvent& Event) override { Received.push_back(Event); }
  void VSTModuleProcess32Replacing(const float* const*, float* const*, uint32_t Frames) override {
    // The status byte is not looked at: whatever arrived goes out as a note-on on channel 0 with
    // the same two data bytes.
    for (const vst::VstMidiEvent& e : Received) MidiNoteOn(0, e.midiData[1], e.midiData[2], e.deltaFrames);
    // Without this, each later block would echo the old events again and upset the counts of sent
    // MIDI.
    Received.clear();
    if (!SendPastTheBlock) return;
    vst::VstMidiEvent late{};
    // Valid offsets run from 0 to Frames - 1, so this is the first one outside: 64 in a block of
    // 64.
    late.deltaFrames = int32_t(Frames);
    vst::VstEvents events{1, 0, {reinterpret_cast<vst::VstEvent*>(&late), nullptr}};
    // Goes straight to the host, past MidiNoteOn. Both late and events are locals, so the host has
    // to take what it keeps before this call returns.
    CallHost(vst::audioMasterProcessEvents, 0, 0, &events);
  }
};

TEST(TestHost, EachPlugInsCallsReachTheHostThatMadeIt) {
  TTestHost first, second;
  first.Product = "First";
  second.Product = "Second";
  ASSERT_NE(first.Create<TEchoModule>(), nullptr);
  ASSERT_NE(second.Create<TEchoModule>(), nullptr);
  vst::VstEffectRecord* another = first.Create<TEchoModule>();
  ASSERT_NE(another, nullptr);
  EXPECT_EQ(first.Calls(vst::audioMasterVersion), 2);  // asked while each was made
  EXPECT_EQ(second.Calls(vst::audioMasterVersion), 1);
  EXPECT_EQ(second.Module<TEchoModule>().HostProduct(), "Second");
  EXPECT_EQ(TVSTModule::FromEffect(another)->HostProduct(), "First");

  // One plain automation, then a full gesture from the other plug-in of the same host. Edits is
  // keyed by parameter index alone, so both plug-ins' calls for parameter 0 join in one string:
  // "a" from the first, "bae" from the second.
  first.Module<TEchoModule>().SetParameterAutomated(0, 5);
  TVSTModule::FromEffect(another)->BeginEdit(0);
  TVSTModule::FromEffect(another)->SetParameterAutomated(0, 10);
  TVSTModule::FromEffect(another)->EndEdit(0);
  EXPECT_EQ(first.Automations(), (std::vector<std::pair<int, float>>{{0, 0.5f}, {0, 1.0f}}));
  EXPECT_EQ(first.Edits(), (std::map<int, std::string>{{0, "abae"}}));
  EXPECT_TRUE(second.Automations().empty());

  // Closed, a plug-in is forgotten; Effect stays the first one made.
  first.Close(another);
  // The second Close passes a pointer the host has already let go of, and it must do no harm.
  first.Close(another);
  EXPECT_EQ(first.Effect()->uniqueID, vst::FourCC('b', 'k', 'T', 'H'));
  first.Clear();
  EXPECT_EQ(first.AllCalls(), 0);
  EXPECT_TRUE(first.Automations().empty());
}

TEST(TestHost, AnswersAreTheSettingsAndAnswerComesFirst) {
  TTestHost host;
  ASSERT_NE(host.Create<TEchoModule>(), nullptr);
  TVSTModule& module = host.Module<TVSTModule>();
  EXPECT_EQ(module.HostProduct(), "Unknown");  // none named
  EXPECT_EQ(module.GetTimeInfo(vst::kVstTempoValid), nullptr);
  // Longer than the product string may be: the answer is cut to kVstMaxProductStrLen - 1
  // characters, which leaves the last place for the terminating zero.
  host.Product = std::string(100, 'p');
  host.Vendor = "Vendor";
  host.CanDo["sendVstEvents"] = 1;
  host.GivesTime = true;
  EXPECT_EQ(module.HostProduct(), std::string(vst::kVstMaxProductStrLen - 1, 'p'));
  EXPECT_EQ(module.HostVendor(), "Vendor");
  // Compares addresses: the plug-in is given the host's own Time, not a copy of it.
  EXPECT_EQ(module.GetTimeInfo(vst::kVstTempoValid), &host.Time);
  EXPECT_EQ(host.LastTimeFilter(), vst::kVstTempoValid);
  const struct {
    int32_t Opcode;
    const char* Text;
    intptr_t Answer;
  } asks[] = {{vst::audioMasterCanDo, "sendVstEvents", 1}, {vst::audioMasterCanDo, "offline", 0},
              {vst::audioMasterGetSampleRate, nullptr, 44100}, {vst::audioMasterGetBlockSize, nullptr, 512},
              {vst::audioMasterUpdateDisplay, nullptr, 1}, {vst::audioMasterIdle, nullptr, 0}};
  // Calls the raw callback, so the numbers are checked as the host returns them, without the
  // module's wrappers between. "offline" was never put in CanDo and so answers 0.
  vst::VstHostCallback callback = module.AudioMaster();
  for (const auto& a : asks)
    EXPECT_EQ(callback(host.Effect(), a.Opcode, 0, 0, const_cast<char*>(a.Text), 0), a.Answer) << a.Opcode;

  // A value returned here replaces the host's own answer; nullopt lets the request go on to the
  // settings, which is why the vendor below is still "Vendor".
  host.Answer = [](const TTestHost::TRequest& R) -> std::optional<intptr_t> {
    if (R.Opcode == vst::audioMasterVersion) return 0;
    return std::nullopt;
  };
  EXPECT_EQ(module.HostVersion(), 0);
  EXPECT_EQ(module.HostVendor(), "Vendor");
  EXPECT_EQ(host.Calls(vst::audioMasterVersion), 2);  // the answer hook's calls count too
}

TEST(TestHost, BlocksCarryTheQueuedMidiAndMoveTheClockAndTheTransport) {
  TTestHost host;
  host.BlockSize = 64;
  ASSERT_NE(host.Create<TEchoModule>(), nullptr);
  host.Open();
  host.Time.sampleRate = 48000;
  host.Time.tempo = 90;
  // The transport has not started, so this block moves the host's sample clock to 64 but leaves
  // the song position at 0.
  host.ProcessBlock();
  EXPECT_EQ(host.Time.ppqPos, 0.0);  // stopped
  host.Play(true);
  host.QueueMidi(0x90, 60, 100, 5);
  // 63 is the last valid offset in a block of 64.
  host.QueueMidi(0x90, 62, 90, 63);
  host.ProcessBlock();
  // One playing block only: the stopped block before it added nothing. In quarters that is 64 * 90
  // / 60 / 48000 = 0.002.
  EXPECT_DOUBLE_EQ(host.Time.samplePos, 64);
  EXPECT_DOUBLE_EQ(host.Time.ppqPos, 64 * 90 / 60.0 / 48000);
  host.Play(false);
  host.QueueMidi(0x90, 64, 80);
  // The length given here holds for this block in place of BlockSize. The block starts at 128, and
  // the note queued without an offset comes out at exactly that time.
  host.ProcessBlock(32);
  const std::vector<TTestHost::TSentMidi> sent = host.Midi();
  ASSERT_EQ(sent.size(), 3u);
  // Times count from the first block, played or stopped: the second block starts at 64, so offset
  // 5 becomes 69.
  EXPECT_EQ(sent[0].Time, 64 + 5);
  EXPECT_EQ(sent[1].Time, 64 + 63);
  EXPECT_EQ(sent[2].Time, 128);
  EXPECT_EQ(sent[1].Data1(), 62);
  // The two notes of one block arrive in a single call, and the first block, which had none,
  // leaves no entry.
  EXPECT_EQ(host.MidiBatches(), (std::vector<int>{2, 1}));
  EXPECT_EQ(host.MidiOutsideTheirBlock(), 0);
  host.Module<TEchoModule>().SendPastTheBlock = true;
  host.ProcessBlock();
  EXPECT_EQ(host.MidiOutsideTheirBlock(), 1);

  host.Module<TEchoModule>().SendPastTheBlock = false;
  host.Keeps = false;  // counted, not kept
  host.QueueMidi(0x90, 65, 70);
  host.ProcessBlock();
  // Three echoed notes, the late event and this last note make 5; the list stays at the 4 from
  // before Keeps was turned off.
  EXPECT_EQ(host.MidiSent(), 5);
  EXPECT_EQ(host.Midi().size(), 4u);
}

}  // namespace
