#include "tools/vsthost/PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tools/vsthost/Player.h"
#include "tools/vsthost/Script.h"

using namespace vsthost;

namespace {

struct Played {
  int failures;
  std::vector<std::string> lines;
  std::vector<MidiRecord> events;

  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int FailuresOnLine(int line) const {
    const std::string prefix = "FAIL line " + std::to_string(line) + ":";
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

// Runs a script against the probe plug-in, which echoes MIDI and reports what it got.
Played PlayProbe(const std::string& script, HostOptions options = {}) {
  Output output;
  PluginHost host(options, output);
  Played result;
  result.failures = Player(host, output, ".").Play(PROBE_PLUGIN, ParseScript(script));
  result.lines = output.Lines();
  result.events = host.Events();
  return result;
}

}  // namespace

TEST(PluginHost, ReportsPlugInsThatCannotBeCreated) {
  struct Case {
    const char* path;
    int exitCode;
    const char* message;
  } cases[] = {
      {"/nonexistent/plugin.so", kExitLoad, "cannot load"},
      {NOENTRY_PLUGIN, kExitLoad, "neither VSTPluginMain nor main"},
      {NULL_PLUGIN, kExitCreate, "no effect record"},
      {BADMAGIC_PLUGIN, kExitCreate, "wrong magic 0x00000000"},
  };
  for (const auto& c : cases) {
    Output output;
    PluginHost host({}, output);
    try {
      host.Load(c.path);
      ADD_FAILURE() << "loaded " << c.path;
    } catch (const HostFailure& e) {
      EXPECT_EQ(e.ExitCode(), c.exitCode) << c.path;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(PluginHostDeathTest, NamesTheCrashOfACreation) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        InstallCrashHandler();
        Output output;
        PluginHost host({}, output);
        host.Load(CRASH_PLUGIN);
      },
      testing::ExitedWithCode(kExitCrash), "crashed during creation");
}

TEST(PluginHost, TellsTheProductStringOrNone) {
  for (bool none : {false, true}) {
    Output output;
    HostOptions options;
    options.product = "reaper";
    options.noProduct = none;
    PluginHost host(options, output);
    host.Load(PROBE_PLUGIN);
    host.Open(false);
    EXPECT_EQ(host.DispatchText(vst::effGetProgramName), none ? "host none" : "host reaper");
  }
}

// Each event reaches the plug-in in the block that holds its time, and what the plug-in sends
// is printed at block start + deltaFrames; the same on a separate audio thread.
TEST(PluginHost, DeliversAndCollectsMidiAtItsSampleTime) {
  for (bool threaded : {false, true}) {
    HostOptions options;
    options.threaded = threaded;
    const Played p = PlayProbe(
        "block 512\n"
        "note-on 0 60 100\n"
        "program 2 5 @700\n"
        "note-on 1 64 90 @1500\n"
        "run 1024\n"
        "note-off 0 60 @10\n"
        "run 1 blocks\n"
        "expect-note-on 60 at 0\n"
        "expect program ch 2 d1 5 at 700\n"
        "expect-note-on 64 ch 1 at 1500\n"      // still pending after the first run
        "expect-note-off 60 at 1034\n"
        "expect-no-hanging-notes\n"              // line 12: note 64 sounds on
        "expect any count 4\n",
        options);
    EXPECT_TRUE(p.Has("out 0 note-on 0 60 100")) << threaded;
    EXPECT_TRUE(p.Has("out 700 program 2 5"));
    EXPECT_TRUE(p.Has("out 1034 note-off 0 60 0"));
    EXPECT_EQ(p.failures, 1);
    EXPECT_EQ(p.FailuresOnLine(12), 1);
    EXPECT_TRUE(p.Has("FAIL line 12: expect-no-hanging-notes: notes without note-off: ch 1 key 64 (sent at 1500)"));
  }
}

TEST(PluginHost, WarnsOfEventsOutsideTheirBlock) {
  const Played p = PlayProbe(
      "block 256\n"
      "cc 0 119 5 @3\n"  // the probe answers with a note-off one past the block
      "run 256\n"
      "expect-no-out-of-block\n");
  EXPECT_TRUE(p.Has("OUT-OF-BLOCK delta 256 block 256: out 256 note-off 0 119 5"));
  EXPECT_EQ(p.FailuresOnLine(4), 1);
}

// Within a block every event must come at or after the one before it; the run fails otherwise,
// expectation or not. Two blocks in order, one at a time, are no fault.
TEST(PluginHost, FailsARunWhoseOutputGoesBackInTime) {
  for (bool threaded : {false, true}) {
    HostOptions options;
    options.threaded = threaded;
    const Played p = PlayProbe(
        "block 256\n"
        "cc 0 20 1 @200\n"
        "cc 0 21 1 @10\n"  // delivered in time order, so echoed in time order
        "cc 0 118 5 @300\n"  // the probe adds a note-off at delta 0 after it
        "run 512\n",
        options);
    EXPECT_TRUE(p.Has("out 10 cc 0 21 1")) << threaded;
    EXPECT_TRUE(p.Has("out 300 cc 0 118 5"));
    EXPECT_TRUE(p.Has("BACK-IN-TIME after delta 44: out 256 note-off 0 118 5"));
    EXPECT_TRUE(p.Has("FAIL: 1 MIDI event(s) went back in time within their block"));
    EXPECT_EQ(p.failures, 1);
  }
  const Played inOrder = PlayProbe("cc 0 20 1 @500\ncc 0 118 5 @512\nrun 1024\n");
  EXPECT_EQ(inOrder.failures, 0);
}

TEST(PluginHost, ChecksTheAudioOutput) {
  const Played p = PlayProbe(
      "input ramp\n"
      "run 1000\n"
      "expect-output-equals-input\n"   // 3: passes
      "expect-silence\n"               // 4: fails
      "param Output 0.5\n"
      "expect-display Output silence\n"
      "run 1000\n"
      "expect-silence\n"               // 8: passes
      "expect-output-equals-input\n"   // 9: fails
      "param 0 1\n"                    // writes nothing: not taken for silence
      "run 10\n"
      "expect-silence\n"               // 12: fails
      "expect-sound\n");               // 13: passes
  EXPECT_EQ(p.failures, 3);
  EXPECT_EQ(p.FailuresOnLine(4), 1);
  EXPECT_EQ(p.FailuresOnLine(9), 1);
  EXPECT_EQ(p.FailuresOnLine(12), 1);
}

TEST(PluginHost, RecordsHostRequestsAndChunks) {
  const Played p = PlayProbe(
      "cc 0 7 127\n"   // the probe turns these into automation and a window size
      "cc 0 8 20\n"
      "run 64\n"
      "expect-automate 0 1 count 1\n"
      "expect-param Output 1\n"
      "expect-size-window 200 100\n"
      "set-chunk program hex \"01 02 03\"\n"
      "get-chunk bank\n"
      "expect-chunk-hex \"010203\"\n"
      "expect-chunk-size 4\n"          // 10: fails
      "editor-rect\n"
      "param Missing 0\n"              // 12: fails
      "expect-automate 1\n");          // 13: fails
  EXPECT_TRUE(p.Has("automate 0 1"));
  EXPECT_TRUE(p.Has("size-window 200 100"));
  EXPECT_TRUE(p.Has("set-chunk program 3 bytes -> 1"));
  EXPECT_TRUE(p.Has("chunk bank 3 bytes"));
  EXPECT_TRUE(p.Has("editor-rect 200 100"));
  EXPECT_EQ(p.failures, 3);
  EXPECT_EQ(p.FailuresOnLine(10) + p.FailuresOnLine(12) + p.FailuresOnLine(13), 3);
}

// Each limit holds for the editor calls after it; the run fails once per limit broken, naming the
// slowest call. The probe makes its idle calls slow on request.
TEST(PluginHost, FailsEditorCallsSlowerThanTheScriptsLimit) {
  const Played p = PlayProbe(
      "expect-idle-under 1000\n"  // 1: holds
      "idle\n"
      "dispatch 50 0 40\n"
      "expect-idle-under 20\n"    // 4: broken twice
      "idle\n"
      "idle\n"
      "dispatch 50 0 0\n"
      "expect-idle-under 20\n"    // 8: holds
      "idle\n");
  EXPECT_EQ(p.failures, 1);
  ASSERT_EQ(p.FailuresOnLine(4), 1);
  const auto fail = std::find_if(p.lines.begin(), p.lines.end(),
                                 [](const std::string& l) { return l.rfind("FAIL line 4:", 0) == 0; });
  EXPECT_NE(fail->find("2 call(s) took longer; the slowest: effEditIdle at line "), std::string::npos) << *fail;
}

// The probe sends back the time info it was given, block by block.
TEST(PluginHost, GivesThePlugInTheScriptedTransport) {
  const Played p = PlayProbe(
      "rate 48000\n"
      "block 480\n"
      "param Report 1\n"
      "tempo 90\n"
      "meter 3 4\n"
      "locate 5\n"
      "loop 5 6\n"
      "play\n"
      "run 32000\n"            // one quarter at 90 BPM is 32000 samples: the loop comes round
      "stop\n"
      "run 1 blocks\n"
      "expect-time-filter 0x2E06\n");
  EXPECT_EQ(p.failures, 0);
  std::vector<vst::VstTimeInfo> infos;
  for (const auto& e : p.events) {
    ASSERT_TRUE(e.sysex);
    ASSERT_EQ(e.bytes.size(), sizeof(vst::VstTimeInfo));
    infos.emplace_back();
    std::memcpy(&infos.back(), e.bytes.data(), sizeof(vst::VstTimeInfo));
  }
  ASSERT_EQ(infos.size(), 66u + 1 + 1);  // 66 full blocks, the cut one, the stopped one
  EXPECT_DOUBLE_EQ(infos[0].ppqPos, 5.0);
  EXPECT_DOUBLE_EQ(infos[0].samplePos, 5.0 * 32000);
  EXPECT_DOUBLE_EQ(infos[0].tempo, 90.0);
  EXPECT_DOUBLE_EQ(infos[0].barStartPos, 3.0);
  EXPECT_EQ(infos[0].timeSigNumerator, 3);
  EXPECT_EQ(infos[0].flags & 0xFF, vst::kVstTransportChanged | vst::kVstTransportPlaying |
                                       vst::kVstTransportCycleActive);
  EXPECT_EQ(infos[1].flags & vst::kVstTransportChanged, 0);
  EXPECT_DOUBLE_EQ(infos[1].ppqPos, 5.0 + 480.0 / 32000);
  // Block 66 is cut to the 320 samples left before the loop end; then the loop restarts while
  // the host clock runs on.
  EXPECT_DOUBLE_EQ(infos[66].ppqPos, 5.0 + 66 * 480.0 / 32000);
  EXPECT_EQ(p.events[67].time, 32000);
  EXPECT_DOUBLE_EQ(infos[67].ppqPos, 5.0);
  EXPECT_EQ(infos[67].flags & vst::kVstTransportPlaying, 0);
  EXPECT_NE(infos[67].flags & vst::kVstTransportChanged, 0);
}
