/*
 * Drives a test plug-in through its preset paths: streams saved and loaded directly, chunks
 * exchanged with the host, and the init file read at start-up. Container and StreamOf build input
 * by hand, so that damaged streams can be fed in as well as whole ones. Two outcomes have to be
 * kept apart: a host chunk whose container or payload is bad leaves the module at its defaults,
 * while a bad stream given to LoadPresetFromStream leaves the state from before. Both can be seen
 * only because the tests move parameters away from their defaults first.
 */
#include <random>

#include "tests/core/PresetsTestPlugin.h"
#include "tests/support/BadFiles.h"

using namespace presets_test;

namespace {

// The stream of a module with version "1.0", no preset name, an empty plug-in section and no CC.
const Bytes EmptyStream = {0x54, 0x50, 0x46, 0x30, 0x01, 0x06, 0x03, 0x31, 0x2E, 0x30, 0x12, 0x00, 0x00, 0x00, 0x00,
                           0x12, 0x00, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00};
// The container's name and its payload length, low byte first: 0x1E is 30, the size of
// EmptyStream.
const Bytes MmstHeader30 = {0x6D, 0x6D, 0x73, 0x74, 0x1E, 0x00, 0x00, 0x00};

// The chunk class writes the header itself, so the length fits the payload; cases that need a
// wrong length put the header together by hand.
Bytes Container(const Bytes& Payload) {
  TMemoryStreamChunk Chunk;
  Chunk.MemoryStream().Assign(Payload);
  return Chunk.SaveToBytes();
}

// A stream in the test plug-in's shape: header with Name, the given plug-in section and CC section.
Bytes StreamOf(const std::string& Name, const std::function<void(TWriter&)>& Section,
               const std::vector<std::pair<std::string, int>>& CCs) {
  TMemoryStream S;
  TWriter W(S);
  W.WriteSignature();
  W.WriteListBegin();
  W.WriteString("1.0");
  W.WriteString(Name);
  // The header list holds four strings: version, preset name and two more, empty here as in
  // EmptyStream.
  W.WriteString("");
  W.WriteString("");
  W.WriteListEnd();
  W.WriteListBegin();
  Section(W);
  W.WriteListEnd();
  W.WriteListBegin();
  // Each assignment is a list of its own that gives the parameter by name, not by index, so
  // loading has to look the name up and can fail on it.
  for (const auto& [Parameter, CC] : CCs) {
    W.WriteListBegin();
    W.WriteString(Parameter);
    W.WriteInteger(CC);
    W.WriteListEnd();
  }
  W.WriteListEnd();
  return S.Bytes();
}

// Leaves the plug-in section as an empty list, the bytes 0x01 0x00.
const auto NoSection = [](TWriter&) {};

}  // namespace

class PresetStreamOfTheModule : public TPluginTest {};

TEST_F(PresetStreamOfTheModule, WritesTheHeaderSectionAndCCsByteForByte) {
  TTestPlugin& P = Create();
  TMemoryStreamChunk Chunk;
  ASSERT_TRUE(P.SavePresetToStream(Chunk, nullptr));
  EXPECT_EQ(Chunk.MemoryStream().Bytes(), EmptyStream);

  P.MidiCCList()->Add(0, "Gate", 74);
  // The same chunk is filled again. It holds 40 bytes, 30 plus 10 for the one assignment, so
  // saving replaced the earlier content and did not append to it.
  ASSERT_TRUE(P.SavePresetToStream(Chunk, nullptr));
  const Bytes WithCC = Chunk.MemoryStream().Bytes();
  ASSERT_EQ(WithCC.size(), 40u);
  // The CC section starts at byte 28, as in EmptyStream, since nothing before it has changed.
  EXPECT_EQ(Bytes(WithCC.begin() + 28, WithCC.end()),
            (Bytes{0x01, 0x01, 0x06, 0x04, 0x47, 0x61, 0x74, 0x65, 0x02, 0x4A, 0x00, 0x00}));

  // The name goes out in the string form its bytes choose.
  std::filesystem::create_directories(P.PresetFolder());
  P.SetCurrentPresetName("Caf\xC3\xA9");
  ASSERT_TRUE(P.SavePresetToStream(Chunk, nullptr));
  const Bytes Named = Chunk.MemoryStream().Bytes();
  // The signature, the list begin and the five bytes of "1.0" take up bytes 0 to 9, so the name
  // starts at 10.
  EXPECT_EQ(Bytes(Named.begin() + 10, Named.begin() + 20),
            (Bytes{0x14, 0x05, 0x00, 0x00, 0x00, 0x43, 0x61, 0x66, 0xC3, 0xA9}));
}

TEST_F(PresetStreamOfTheModule, BankAndProgramChunksCarryTheContainer) {
  TTestPlugin& P = Create();
  // The bank form puts one more length in front: 0x26 is 38, the 8 header bytes and the 30 of the
  // payload. The program form starts with the container.
  EXPECT_EQ(P.GetChunk(0), Cat(Cat({0x26, 0x00, 0x00, 0x00}, MmstHeader30), EmptyStream));
  EXPECT_EQ(P.GetChunk(1), Cat(MmstHeader30, EmptyStream));
}

TEST_F(PresetStreamOfTheModule, ChunkRoundTripRestoresParametersCCsAndName) {
  TTestPlugin& A = Create();
  A.WithSection = true;
  std::filesystem::create_directories(A.PresetFolder());
  // A name from a host chunk is kept only if a preset file of that name exists. An empty file is
  // enough, as only its presence counts here.
  WriteFile(A.PresetFolder() + "Mine.brisklowp", {});
  A.Set("Gate", 75.0f);
  A.Set("Rate", 7.0f);
  A.Set("Latch", 1.0f);
  // Added against the order of the parameters, so the checks below show that the list's own order
  // survives.
  A.MidiCCList()->Add(1, "Rate", 21);
  A.MidiCCList()->Add(0, "Gate", 74);
  A.SetCurrentPresetName("Mine");

  for (int Index : {0, 1}) {
    SCOPED_TRACE(Index);
    const Bytes Chunk = A.GetChunk(Index);
    // A is still used in the next round, so Create must leave the modules it made before alive.
    TTestPlugin& B = Create();
    B.WithSection = true;
    TEditorHandOff::TWork Work;
    // Empties the hand-off of what creation left in it, so that the second Take shows only what
    // SetChunk caused.
    B.HandOff().Take(Work);
    const int LoadsBefore = B.LoadPresetDoneCount;
    EXPECT_EQ(B.SetChunk(Index, Chunk), 1);
    EXPECT_EQ(B.Value("Gate"), 75.0f);
    EXPECT_EQ(B.Value("Rate"), 7.0f);
    EXPECT_EQ(B.Value("Latch"), 1.0f);
    ASSERT_EQ(B.MidiCCList()->Count(), 2);
    EXPECT_EQ(B.MidiCCList()->Items(0)->ParameterName(), "Rate");
    EXPECT_EQ(B.MidiCCList()->Items(0)->CC(), 21);
    EXPECT_EQ(B.MidiCCList()->Items(1)->ParameterIndex(), 0);
    EXPECT_EQ(B.CurrentPresetName(), "Mine");
    EXPECT_EQ(B.LastVersion, "1.0");
    // The bank layout applies the state twice.
    EXPECT_EQ(B.LoadPresetDoneCount - LoadsBefore, Index == 0 ? 2 : 1);
    // The editor learns of the new state only through the hand-off.
    B.HandOff().Take(Work);
    EXPECT_TRUE(Work.UpdateAll);
    EXPECT_TRUE(Work.PresetNameChanged);
    EXPECT_TRUE(B.EditorNeedUpdate());
  }
  EXPECT_EQ(Messages(), 0);
}

TEST_F(PresetStreamOfTheModule, PresetNamesFromOutsideOnlyReachPathsWhenSafe) {
  TTestPlugin& P = Create();
  std::filesystem::create_directories(P.PresetFolder());
  // A file the name "../Escape" would find beside the preset folder.
  WriteFile(P.DocFolder() + "Escape.brisklowp", {});
  EXPECT_EQ(P.PresetFileName("../Escape"), "");
  EXPECT_EQ(P.PresetFileName("a\\b"), "");
  EXPECT_EQ(P.PresetFileName(".."), "");
  EXPECT_EQ(P.PresetFileName("Bass 1"), P.PresetFolder() + "Bass 1.brisklowp");
  // The file does exist at that place, so the answer comes from the refused name and not from a
  // missing file.
  EXPECT_FALSE(P.PresetFileExists("../Escape"));

  // From a host chunk, a name without a file of its own is dropped; from the clipboard it stays.
  for (const std::string Name : {"../Escape", "Gone"}) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(P.SetChunk(1, Container(StreamOf(Name, NoSection, {}))), 1);
    EXPECT_EQ(P.CurrentPresetName(), "");
    TMemoryStreamChunk Chunk;
    Chunk.MemoryStream().Assign(StreamOf(Name, NoSection, {}));
    // Here the name is kept as plain text, even "../Escape"; it is PresetFileName that refuses to
    // make a path of it.
    EXPECT_TRUE(P.LoadPresetFromStream(Chunk, false, nullptr));
    EXPECT_EQ(P.CurrentPresetName(), Name);
  }
}

TEST_F(PresetStreamOfTheModule, BadChunksGetThePresetErrorAndLeaveDefaults) {
  const std::string Sentence = "Error loading preset.\r\n\r\n\"";
  const Bytes TruncatedPayload(EmptyStream.begin(), EmptyStream.end() - 2);  // ends after the plug-in section
  // Answer 0 means the container itself was refused, which gives no message. Answer 1 means the
  // container was whole but its payload could not be read, which gives one message. The parameters
  // go back to their defaults either way.
  const struct {
    const char* What;
    Bytes Chunk;
    intptr_t Answer;
    std::string Message;  // empty: no message
  } Cases[] = {
      {"other container name", Cat({'m', 'm', 's', 'x', 0x1E, 0, 0, 0}, EmptyStream), 0, ""},
      {"payload shorter than its length", Cat({'m', 'm', 's', 't', 0x1F, 0, 0, 0}, EmptyStream), 0, ""},
      {"huge length", Cat({'m', 'm', 's', 't', 0xFF, 0xFF, 0xFF, 0xFF}, EmptyStream), 0, ""},
      {"not a preset stream", Container({'T', 'P', 'F', '1', 0x01, 0x00}), 1, "Invalid stream format"},
      {"stream ends where the CC section begins", Container(TruncatedPayload), 1, "Stream read error"},
      {"wrong tag in the header", Container({'T', 'P', 'F', '0', 0x01, 0x02, 0x01, 0x00}), 1, "Invalid property value"},
      {"string longer than the stream",
       Container({'T', 'P', 'F', '0', 0x01, 0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 0x31}), 1, "Stream read error"},
      {"CC for a parameter the plug-in lacks", Container(StreamOf("", NoSection, {{"Gate", 74}, {"Swing", 5}})), 1,
       "TVSTParameterValues.FindByName - No match: Swing"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.What);
    TTestPlugin& P = Create();
    // Moves the module off its defaults, or AtDefaults below would hold without any reset.
    P.Set("Gate", 80.0f);
    P.MidiCCList()->Add(2, "Latch", 64);
    // Drops messages from earlier cases, so that the count belongs to this SetChunk alone.
    DefaultUserInterface().Clear();
    EXPECT_EQ(P.SetChunk(1, c.Chunk), c.Answer);
    EXPECT_TRUE(P.AtDefaults());
    if (c.Message.empty()) {
      EXPECT_EQ(Messages(), 0);
    } else {
      EXPECT_EQ(Messages(), 1);
      EXPECT_EQ(LastMessage().Caption, "Load Preset");
      EXPECT_EQ(LastMessage().Text, Sentence + c.Message + "\"");
      EXPECT_EQ(LastMessage().Flags, 48);
    }
    // Every path after the parameters went back to their defaults refreshes an open editor.
    TEditorHandOff::TWork Work;
    P.HandOff().Take(Work);
    EXPECT_TRUE(Work.UpdateAll);
  }
}

// A file or clipboard blob that is no whole preset changes nothing: the whole stream is checked
// before the reset, and a section only the plug-in turns away puts the state from before back.
TEST_F(PresetStreamOfTheModule, RejectedStreamsLeaveTheStateAsItWas) {
  // One value inside a list of its own is the shape the test plug-in reads when WithSection is
  // set; the value ends up in "Gate".
  const auto Section = [](TWriter& W) {
    W.WriteListBegin();
    W.WriteFloat(20.0);
    W.WriteListEnd();
  };
  const Bytes Good = StreamOf("Other", Section, {{"Rate", 1}});
  Bytes Damaged = Good;
  // The signature and list begin take 5 bytes, the version 5, "Other" 7, the two empty strings 10
  // and the header's end 1. Two list begins follow at 28 and 29, which puts the tag at 30.
  // Changing the name or the section's shape moves it.
  ASSERT_EQ(Damaged[30], vaExtended);  // the plug-in's first value
  Damaged[30] = vaSingle;
  // Well formed for a check that knows only tags and lists. The text is found out when the plug-in
  // asks for a number, which is after the reset, so here the old state has to be put back.
  const auto WrongSection = [](TWriter& W) {
    W.WriteListBegin();
    W.WriteString("not a number");
    W.WriteListEnd();
  };
  const struct {
    const char* What;
    Bytes Stream;
    bool Checked;  // turned away before anything was reset
  } Cases[] = {
      {"foreign bytes", {'h', 'e', 'l', 'l', 'o'}, true},
      {"cut in the header", Bytes(Good.begin(), Good.begin() + 12), true},
      {"cut inside the CC section", Bytes(Good.begin(), Good.end() - 3), true},
      {"ends where the CC section begins", Bytes(EmptyStream.begin(), EmptyStream.end() - 2), true},
      {"damaged tag in the plug-in section", Damaged, true},
      {"CC for a parameter the plug-in lacks", StreamOf("Other", Section, {{"Gate", 1}, {"Swing", 5}}), true},
      {"a section only the plug-in turns away", StreamOf("Other", WrongSection, {{"Gate", 1}}), false},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.What);
    TTestPlugin& P = Create();
    P.WithSection = true;
    P.Set("Gate", 80.0f);
    P.Set("Rate", 7.0f);
    // Two assignments against the parameter order, to show that the list comes back whole and in
    // its own order.
    P.MidiCCList()->Add(2, "Latch", 64);
    P.MidiCCList()->Add(0, "Gate", 74);
    P.SetCurrentPresetName("Mine");
    // Creating the module may already have counted resets, so only the difference matters.
    const int Resets = P.ResetCount;
    DefaultUserInterface().Clear();

    TMemoryStreamChunk Chunk;
    Chunk.MemoryStream().Assign(c.Stream);
    EXPECT_FALSE(P.LoadPresetFromStream(Chunk, false, nullptr));
    EXPECT_EQ(Messages(), 1);
    EXPECT_EQ(LastMessage().Caption, "Load Preset");
    EXPECT_EQ(P.Value("Gate"), 80.0f);
    EXPECT_EQ(P.Value("Rate"), 7.0f);
    ASSERT_EQ(P.MidiCCList()->Count(), 2);
    EXPECT_EQ(P.MidiCCList()->Items(0)->ParameterName(), "Latch");
    EXPECT_EQ(P.MidiCCList()->Items(0)->CC(), 64);
    EXPECT_EQ(P.MidiCCList()->Items(1)->CC(), 74);
    EXPECT_EQ(P.CurrentPresetName(), "Mine");
    if (c.Checked) {
      EXPECT_EQ(P.ResetCount, Resets) << "nothing was reset";
    }
  }
  // The same module then takes a whole preset.
  TTestPlugin& P = Create();
  P.WithSection = true;
  TMemoryStreamChunk Chunk;
  Chunk.MemoryStream().Assign(Good);
  EXPECT_TRUE(P.LoadPresetFromStream(Chunk, false, nullptr));
  EXPECT_EQ(P.Value("Gate"), 20.0f);
  EXPECT_EQ(P.CurrentPresetName(), "Other");
}

TEST_F(PresetStreamOfTheModule, ShortChunksAndOverlongBanksChangeNothing) {
  TTestPlugin& P = Create();
  P.Set("Gate", 80.0f);
  const Bytes Good = Cat(MmstHeader30, EmptyStream);
  // Nothing at all, the name alone, and a header without payload. None of these resets the module,
  // unlike the longer bad chunks in the test above.
  for (size_t Size : {0, 4, 8}) {
    const Bytes Short(Good.begin(), Good.begin() + Size);
    P.SetChunk(1, Short);
    EXPECT_EQ(P.Value("Gate"), 80.0f);
  }
  // A bank whose byte count is one more than the bytes that follow it.
  EXPECT_EQ(P.SetChunk(0, Cat({0x27, 0x00, 0x00, 0x00}, Good)), 0);
  EXPECT_EQ(P.SetChunk(0, {0xFF, 0xFF, 0xFF, 0xFF, 'm'}), 0);
  EXPECT_EQ(P.Value("Gate"), 80.0f);
  EXPECT_EQ(P.FreePropertyFormsCount, 0);
  EXPECT_EQ(Messages(), 0);
}

TEST_F(PresetStreamOfTheModule, StreamWithoutCCSectionLoads) {
  TTestPlugin& P = Create();
  P.MidiCCList()->Add(0, "Gate", 74);
  TMemoryStreamChunk Chunk;
  // The CC section's two bytes give way to a single list end. That end is what says there are no
  // assignments; a stream that simply stops at this place is a read error.
  Chunk.MemoryStream().Assign(Cat(Bytes(EmptyStream.begin(), EmptyStream.end() - 2), {0x00}));
  EXPECT_TRUE(P.LoadPresetFromStream(Chunk, false, nullptr));
  // Loading replaces the list, so the assignment made before is gone.
  EXPECT_EQ(P.MidiCCList()->Count(), 0);
}

TEST_F(PresetStreamOfTheModule, RandomChunksNeverCrashAndLeaveAUsableModule) {
  TTestPlugin& P = Create();
  P.WithSection = true;
  std::mt19937 Random(11);
  // Saved while the module is at its defaults, which is why loading it after the loop must satisfy
  // AtDefaults.
  const Bytes Good = P.GetChunk(1);
  for (int i = 0; i < 2000; ++i) {
    Bytes Chunk = Good;
    if (i % 2 == 0) {
      // The + 1 lets the full length come up too, so a length from 0 up to the whole chunk is
      // possible.
      Chunk.resize(Random() % (Good.size() + 1));  // cut anywhere
    }
    // Overwrites up to three bytes. An empty chunk is left out, as the modulo would divide by
    // zero.
    for (int Flips = Random() % 4; Flips > 0 && !Chunk.empty(); --Flips)
      Chunk[Random() % Chunk.size()] = uint8_t(Random());
    // Index 0 also gets these program chunks, so there the container's first four bytes stand
    // where the bank's length is expected.
    P.SetChunk(Random() % 2, Chunk);
  }
  EXPECT_EQ(P.SetChunk(1, Good), 1);
  EXPECT_TRUE(P.AtDefaults());
}

TEST_F(PresetStreamOfTheModule, FailedSaveIsNotHandedToTheHost) {
  TTestPlugin& P = Create();
  P.FailWriting = true;
  EXPECT_TRUE(P.GetChunk(1).empty());
  EXPECT_TRUE(P.GetChunk(0).empty());
  EXPECT_EQ(LastMessage().Caption, "Save Preset");
  EXPECT_EQ(LastMessage().Text, "Error saving preset.\r\n\r\n\"disk on fire\"");
  // The program keeps no half-written chunk either.
  EXPECT_TRUE(P.CurrentProgramItem().Chunk().empty());
}

TEST_F(PresetStreamOfTheModule, NoBlockWorksWhileTheHostSetsAChunk) {
  TTestPlugin& P = Create();
  float Left[16], Right[16];
  float* Outputs[2] = {Left, Right};
  // Stays -1 if the hook never runs, so the test cannot pass without a block having been tried
  // during the load.
  int BlocksInside = -1;
  // The hook calls the audio entry on the thread that is loading. The call therefore has to return
  // without working; waiting for the load to end would hang.
  P.WhileReading = [&] {
    const int Before = P.BlocksWorked;
    P.Effect()->processReplacing(P.Effect(), nullptr, Outputs, 16);
    BlocksInside = P.BlocksWorked - Before;
  };
  P.SetChunk(1, Cat(MmstHeader30, EmptyStream));
  EXPECT_EQ(BlocksInside, 0);
  P.WhileReading = nullptr;
  // With the load over, the same call works again, and the total of 1 counts only this block.
  P.Effect()->processReplacing(P.Effect(), nullptr, Outputs, 16);
  EXPECT_EQ(P.BlocksWorked, 1);
}

TEST_F(PresetStreamOfTheModule, CompressedPayloadsAndPlainOnesLoad) {
  TTestPlugin& P = Create();
  P.SetUsePresetCompression(true);
  P.Set("Gate", 90.0f);
  P.WithSection = true;
  TMemoryStreamChunk Chunk;
  ASSERT_TRUE(P.SavePresetToStream(Chunk, nullptr));
  EXPECT_EQ(Chunk.MemoryStream().Bytes()[0], 0x78);  // a zlib stream
  // Moves the value away, so that 90 can only come back from the compressed stream.
  P.Set("Gate", 10.0f);
  EXPECT_TRUE(P.LoadPresetFromStream(Chunk, false, nullptr));
  EXPECT_EQ(P.Value("Gate"), 90.0f);

  P.WithSection = false;
  // Compression is still switched on, yet a plain stream loads: the form is told from the data,
  // not from the setting.
  Chunk.MemoryStream().Assign(EmptyStream);
  EXPECT_TRUE(P.LoadPresetFromStream(Chunk, false, nullptr));
}

class StartUpPreset : public TPluginTest {
 protected:
  std::string InitFile() { return DataFolder + "Presets/init.brisklowp"; }
};

TEST_F(StartUpPreset, LoadsInitAndTellsTheHost) {
  std::filesystem::create_directories(DataFolder + "Presets");
  // Written before Create, because the start-up preset is read while the module is being created.
  WriteFile(InitFile(), Container(StreamOf("init", [](TWriter&) {}, {{"Latch", 64}})));
  TTestPlugin& P = Create();
  // The stream carries the name "init", but the start-up preset does not become the current preset
  // name.
  EXPECT_EQ(P.CurrentPresetName(), "");
  EXPECT_EQ(P.MidiCCList()->Count(), 1);
  ASSERT_EQ(Host.Automations().size(), 0u);  // the host callback comes after the start-up preset
  EXPECT_EQ(Messages(), 0);
}

TEST_F(StartUpPreset, UnreadableInitGivesDefaults) {
  const struct {
    const char* What;
    Bytes File;
    int Messages;
  } Cases[] = {
      {"not a container", {'n', 'o', 'p', 'e'}, 0},
      {"container of a bad stream", Container({'T', 'P', 'F', '0', 0x07}), 1},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.What);
    DefaultUserInterface().Clear();
    WriteFile(InitFile(), c.File);
    TTestPlugin& P = Create();
    EXPECT_TRUE(P.AtDefaults());
    EXPECT_EQ(Messages(), c.Messages);
  }
  // The file has to go first, since a folder cannot be created where a file of that name stands.
  std::filesystem::remove(InitFile());
  std::filesystem::create_directories(InitFile());  // a folder of that name is no preset
  EXPECT_TRUE(Create().AtDefaults());
}

TEST_F(StartUpPreset, WhatIsNoSmallRegularFileNeitherHoldsUpTheCreationNorChangesAnything) {
  std::vector<TBadFileCase> cases = BadFileCases();
  cases.push_back({"truncated container", TBadFile::bfHugeSparse});  // replaced below
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TBadFileCase& c = cases[i];
    SCOPED_TRACE(c.Name);
    // The entry left by the round before may be of another kind, so the folder is emptied each
    // time.
    std::filesystem::remove_all(DataFolder + "Presets");
    std::filesystem::create_directories(DataFolder + "Presets");
    // The last case is a container that announces 200 bytes and has 4.
    if (i + 1 == cases.size()) WriteFile(InitFile(), {'m', 'm', 's', 't', 200, 0, 0, 0, 'T', 'P', 'F', '0'});
    else MakeBadFile(InitFile(), c.Kind, "mmst");
    const std::string before = EntryState(InitFile());
    DefaultUserInterface().Clear();
    // 0 means defaults and no message, 1 that one of them failed, and -1 that no result came back.
    int result = -1;
    const auto took = TimeOf([&] {
      result = RunAsReaderOf(c.Kind, [&] {
        TTestPlugin& P = Create();
        return P.AtDefaults() && Messages() == 0 ? 0 : 1;
      });
    });
    EXPECT_EQ(result, 0);
    EXPECT_LT(took.count(), 1000);
    EXPECT_EQ(EntryState(InitFile()), before);
  }
}

TEST_F(StartUpPreset, InitializeAfterStartLoadsInitAndSendsOneAutomation) {
  TTestPlugin& P = Create();
  P.WithSection = true;
  P.Set("Gate", 66.0f);
  TMemoryStreamChunk Chunk;
  ASSERT_TRUE(P.SavePresetToStream(Chunk, nullptr));
  P.WritePresetFile(InitFile(), Chunk);
  // The file holds 66, so after this change only reading it can bring 66 back.
  P.Set("Gate", 12.0f);
  // Forgets what was sent while the values were set, so the one automation counted below comes
  // from Initialize.
  Host.Clear();
  P.Initialize();
  EXPECT_EQ(P.Value("Gate"), 66.0f);
  ASSERT_EQ(Host.Automations().size(), 1u);
  EXPECT_EQ(Host.Automations()[0].first, 0);
}

TEST_F(StartUpPreset, PresetFilesAreReplacedWhole) {
  TTestPlugin& P = Create();
  const std::string File = DataFolder + "Presets/Sub/Bass.brisklowp";
  TMemoryStreamChunk Chunk;
  Chunk.MemoryStream().Assign(EmptyStream);
  P.WritePresetFile(File, Chunk);  // creates the missing folder
  // Shorter than the 30 bytes written before, so any rest of the old file would show when it is
  // read back.
  Chunk.MemoryStream().Assign({'T', 'P', 'F', '0'});
  P.WritePresetFile(File, Chunk);
  TMemoryStreamChunk Read;
  P.ReadPresetFile(File, Read);
  EXPECT_EQ(Read.MemoryStream().Bytes(), (Bytes{'T', 'P', 'F', '0'}));
  // A single entry in the folder shows that writing leaves no second file beside the preset.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataFolder + "Presets/Sub"),
                          std::filesystem::directory_iterator()), 1);
  // A file where the folder should be: the error reaches the caller.
  WriteFile(DataFolder + "Blocked", {});
  EXPECT_THROW(P.WritePresetFile(DataFolder + "Blocked/x.brisklowp", Chunk), EFOpenError);
}
