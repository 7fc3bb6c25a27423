/*
 * Follows a script from text to commands: splitting a line into words, reading numbers and hex
 * bytes, filling in paths, and parsing whole scripts. The low-level number and byte readers report
 * bad input by returning false, Tokenize throws std::invalid_argument, and ParseScript throws a
 * ScriptError that carries the line number. Most checks are tables, so a new case is usually one
 * more row.
 */
#include "tools/vsthost/Script.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vsthost;

TEST(Tokenize, SplitsQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"  note-on 0 60\t100 @12 ", {"note-on", "0", "60", "100", "@12"}},
      {"param \"Note Order\" 0.5", {"param", "Note Order", "0.5"}},
      {"echo \"say \\\"hi\\\" \\\\ \" end", {"echo", "say \"hi\" \\ ", "end"}},
      {"play # comment \"not a quote", {"play"}},
      {"echo \"#kept\"", {"echo", "#kept"}},
      {"echo \"\"", {"echo", ""}},
      {"   # only a comment", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.line), c.words) << c.line;
  // A quote left open is an error, not a word that runs to the end of the line.
  EXPECT_THROW(Tokenize("echo \"open"), std::invalid_argument);
}

TEST(ParseNumbers, AcceptsWholeWordsOnly) {
  struct Case {
    const char* word;
    bool ok;
    int64_t value;
  } cases[] = {
      {"17", true, 17}, {"-3", true, -3}, {"0x2E06", true, 0x2E06}, {"0XC2", true, 0xC2},
      {"0100", true, 100},  // decimal, not octal
      {"", false, 0}, {"12a", false, 0}, {"1.5", false, 0}, {"x", false, 0},
  };
  for (const auto& c : cases) {
    // A start value that no row expects, so a successful parse that failed to write its result
    // would show.
    int64_t v = -999;
    EXPECT_EQ(ParseInt(c.word, v), c.ok) << c.word;
    // The value is compared only after success; what a failed parse leaves in v is not checked.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.word;
    }
  }
  double d;
  EXPECT_TRUE(ParseNumber("-0.25", d));
  EXPECT_EQ(d, -0.25);
  // The word must be an ordinary number: "nan" is refused although the C library's own parser
  // reads it.
  EXPECT_FALSE(ParseNumber("nan", d));
  EXPECT_FALSE(ParseNumber("1.5x", d));
}

TEST(ParseHexBytes, TakesPairsWithOrWithoutBlanks) {
  std::vector<uint8_t> bytes;
  // Blanks and commas may stand between pairs, and either letter case will do.
  EXPECT_TRUE(ParseHexBytes("6D 6d,73 74", bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x6D, 0x6D, 0x73, 0x74}));
  EXPECT_TRUE(ParseHexBytes("0b000000", bytes));
  EXPECT_EQ(bytes.size(), 4u);
  // Empty text is valid and means no bytes; the four from the call before must be gone.
  EXPECT_TRUE(ParseHexBytes("", bytes));
  EXPECT_TRUE(bytes.empty());
  // A blank may not split a pair, and below, an odd digit count is refused too.
  EXPECT_FALSE(ParseHexBytes("6 D", bytes));
  EXPECT_FALSE(ParseHexBytes("6D7", bytes));
  EXPECT_FALSE(ParseHexBytes("zz", bytes));
}

TEST(ExpandPath, ReplacesScriptDirAndEnvironment) {
  setenv("VSTHOST_TEST_VAR", "/tmp/x", 1);
  EXPECT_EQ(ExpandPath("${SCRIPT_DIR}/a.bin", "/s"), "/s/a.bin");
  // A variable that is not set becomes nothing, so only the "b" after it remains.
  EXPECT_EQ(ExpandPath("${VSTHOST_TEST_VAR}/${NO_SUCH_VAR_HERE}b", "/s"), "/tmp/x/b");
  // Without a closing brace the text is left as it stands.
  EXPECT_EQ(ExpandPath("plain/${open", "/s"), "plain/${open");
}

TEST(ParseScript, ReadsCommandsWithOffsetsAndLines) {
  const auto commands = ParseScript(
      "rate 48000\n"
      "\n"
      "# setup done\n"
      "note-on 0 60 100 @0100\n"
      "program 2 5 @17\n"
      "run 2 quarters\n"
      "expect-note-on 60 ch 0 between 0 512 count 1\n"
      "set-chunk bank hex \"6D 6D 73 74\"\n");
  // Eight lines, less the blank one and the comment, give six commands.
  ASSERT_EQ(commands.size(), 6u);
  EXPECT_EQ(commands[0].name, "rate");
  // Lines count from 1 and include the skipped ones, so a message points at the right place in the
  // script.
  EXPECT_EQ(commands[1].line, 4);
  // The @ word is decimal despite its leading zero, and it is taken out of the arguments.
  EXPECT_EQ(commands[1].offset, 100);
  EXPECT_EQ(commands[1].args, (std::vector<std::string>{"0", "60", "100"}));
  EXPECT_EQ(commands[2].offset, 17);
  EXPECT_EQ(commands[3].args, (std::vector<std::string>{"2", "quarters"}));
  EXPECT_TRUE(IsSetupCommand("rate"));
  EXPECT_FALSE(IsSetupCommand("play"));
}

TEST(ParseScript, RejectsBadLinesWithTheirNumber) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"jump 3", "unknown command"},
      {"tempo", "wrong number of arguments"},
      {"play now", "wrong number of arguments"},
      {"tempo fast", "is not a number"},
      {"tempo 0", "above 0"},
      {"block 0", "at least 1"},
      {"block 99999999999", "at most"},
      {"note-on 16 60 100", "channel 16"},
      {"note-on 0 128 100", "data 128"},
      {"pitch-bend 0 16384", "pitch bend"},
      {"note-on 0 60 100 @-1", "sample offset"},
      {"run 3 bars", "samples, blocks or quarters"},
      {"loop 4 2", "after its start"},
      {"loop on", "\"off\""},
      {"input pink", "input is"},
      {"get-chunk all", "\"bank\" or \"program\""},
      {"set-chunk bank hex \"6D 7\"", "FILE or hex"},
      {"expect-note-on 60 at", "must follow"},
      {"expect-idle-under 0", "above 0 ms"},
      {"expect-note-on 60 soon", "unknown filter word"},
      {"expect chord", "unknown event kind"},
      {"expect-automate 0 0.5 twice", "INDEX [VALUE] [count N]"},
      {"echo \"open", "not closed"},
  };
  for (const auto& c : cases) {
    try {
      // The valid "play" in front puts the bad line second, which proves that the reported number
      // is counted and not just 1.
      ParseScript(std::string("play\n") + c.line + "\n");
      // Reached only when nothing was thrown; without it an accepted bad line would pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Line(), 2) << c.line;
      // Looks for a part of the message, so the wording around it may change.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.line << " -> " << e.what();
    }
  }
}
