/*
 * Checks how TIniFile looks up, parses, writes and merges settings in real files. Section and key
 * names are matched without regard to case, and a missing or unparsable number gives the caller's
 * default. A write has reached the disk when it returns, so the tests confirm it from the raw text
 * or through a second TIniFile on the same path. A write that cannot be done throws
 * EIniFileException.
 */
#include "platform/os/IniFile.h"

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TestFolder.h"

TEST(IniFile, FindsSectionsAndKeysWithoutRegardToCase) {
  TestFolder T;
  std::string F = T / "Settings.ini";
  // A byte order mark left in place would hide the [config] line, and a carriage return left on
  // the value would make "3" no number. The blanks around the equals sign have to go as well.
  TestFolder::WriteText(F, "\xEF\xBB\xBF[config]\r\nlowestoctave = -1\r\nSKIN=3\r\n");  // as another system may write it
  TIniFile Ini(F);
  EXPECT_EQ(Ini.ReadInteger("Config", "LowestOctave", -2), -1);
  EXPECT_EQ(Ini.ReadInteger("CONFIG", "skin", 0), 3);
  EXPECT_TRUE(Ini.SectionExists("Config"));
  EXPECT_TRUE(Ini.ValueExists("Config", "Skin"));
  EXPECT_FALSE(Ini.ValueExists("Other", "Skin"));
  EXPECT_EQ(Ini.ReadString("Config", "Missing", "dflt"), "dflt");
}

TEST(IniFile, IntegerForms) {
  TestFolder T;
  std::string F = T / "Settings.ini";
  // Both $ and 0x introduce hexadecimal. $FFFFFFFF fills all 32 bits and reads as -1, but decimal
  // 2147483648 is one above the largest int and gives the default 7 instead of wrapping. "12x" is
  // refused as a whole, not read as 12.
  TestFolder::WriteText(F,
                        "[C]\ndec=-42\ndollar=$FF\nhex=0x10\nallbits=$FFFFFFFF\nword=abc\nempty=\ntrail=12x\n"
                        "big=2147483648\nbool0=0\nbool5=5\n");
  TIniFile Ini(F);
  struct Case {
    const char* Key;
    int Expected;
  } Cases[] = {{"dec", -42}, {"dollar", 255}, {"hex", 16}, {"allbits", -1}, {"word", 7},
               {"empty", 7}, {"trail", 7},    {"big", 7},  {"missing", 7}};
  for (const Case& C : Cases) EXPECT_EQ(Ini.ReadInteger("C", C.Key, 7), C.Expected) << C.Key;
  // The first two defaults are the opposite of the expected answer, so a silent fallback would
  // show. "word" is no number and does take its default.
  EXPECT_FALSE(Ini.ReadBool("C", "bool0", true));
  EXPECT_TRUE(Ini.ReadBool("C", "bool5", false));
  EXPECT_TRUE(Ini.ReadBool("C", "word", true));
}

TEST(IniFile, WriteKeepsOtherSectionsKeysAndComments) {
  TestFolder T;
  std::string F = T / "Settings.ini";
  TestFolder::WriteText(F, "; made by hand\n[Other]\nKeep=1\n\n[Config]\nSkin=1\nFontName=Consolas\n");
  TIniFile Ini(F);
  // A key that exists is replaced on its own line and takes the spelling of this call, SKIN, while
  // the section line stays [Config]. A new key goes to the end of its section, and a new section
  // to the end of the file after a blank line.
  Ini.WriteInteger("config", "SKIN", 4);
  Ini.WriteInteger("Config", "LowestOctave", -2);
  Ini.WriteBool("New", "AutoScale_reaper", true);
  EXPECT_EQ(TestFolder::ReadText(F),
            "; made by hand\n[Other]\nKeep=1\n\n[Config]\nSKIN=4\nFontName=Consolas\nLowestOctave=-2\n\n"
            "[New]\nAutoScale_reaper=1\n");
  TIniFile Again(F);
  EXPECT_EQ(Again.ReadInteger("Config", "Skin", 0), 4);
  EXPECT_EQ(Again.ReadString("Other", "Keep", ""), "1");
  EXPECT_TRUE(Again.ReadBool("new", "autoscale_REAPER", false));
}

TEST(IniFile, EachWriteMergesWhatAnotherWriterStoredMeanwhile) {
  TestFolder T;
  std::string F = T / "Settings.ini";
  // Both objects are made before the file exists, so neither starts with any key of the other.
  TIniFile A(F), B(F);
  A.WriteInteger("Config", "WindowWidth_reaper", 600);
  B.WriteInteger("Config", "WindowWidth_bitwig", 800);
  // B has written since A's last write. Storing A's own copy alone would lose WindowWidth_bitwig,
  // so the write has to start from what the file holds now.
  A.WriteInteger("Config", "WindowHeight_reaper", 400);
  TIniFile C(F);
  EXPECT_EQ(C.ReadInteger("Config", "WindowWidth_reaper", 0), 600);
  EXPECT_EQ(C.ReadInteger("Config", "WindowWidth_bitwig", 0), 800);
  EXPECT_EQ(C.ReadInteger("Config", "WindowHeight_reaper", 0), 400);
  // Written through a temporary file and a rename: nothing else is left in the folder.
  int Entries = 0;
  // The "home" folder comes from TestFolder itself and is left out of the count.
  for (auto& E : std::filesystem::directory_iterator(T.Path())) Entries += E.path().filename() != "home";
  EXPECT_EQ(Entries, 1);
}

TEST(IniFile, KeysFromOutsideTextReadBackAndCannotBreakTheFile) {
  TestFolder T;
  std::string F = T / "Settings.ini";
  // Stored raw, these texts would do harm in different ways: an equals sign would end the key
  // early, the line breaks would start a second [Config] with Skin=9, and outer blanks would be
  // lost to trimming. Skin must therefore still be 2 afterwards.
  const std::string Hosts[] = {"cubase vst", "evil=1", "x]\n[Config]\nSkin=9", " padded ", "50%", "semi;colon", "\"q\""};
  {
    TIniFile Ini(F);
    Ini.WriteInteger("Config", "Skin", 2);
    int N = 100;
    for (const std::string& H : Hosts) Ini.WriteInteger("Config", "Scaling_" + H, N++);
  }
  TIniFile Ini(F);
  EXPECT_EQ(Ini.ReadInteger("Config", "Skin", 0), 2);
  int N = 100;
  for (const std::string& H : Hosts) EXPECT_EQ(Ini.ReadInteger("Config", "Scaling_" + H, -1), N++) << H;
  // Plain names stay readable by hand: "cubase vst" is stored as it is.
  EXPECT_NE(TestFolder::ReadText(F).find("Scaling_cubase vst=100\n"), std::string::npos);
  // One line per key, one section line.
  std::string Text = TestFolder::ReadText(F);
  // One section line, one line for Skin and seven for the hosts make 9; a raw line break inside a
  // key would raise the count.
  EXPECT_EQ(std::count(Text.begin(), Text.end(), '\n'), 1 + 1 + 7);
}

TEST(IniFile, ValuesReadBackExactly) {
  TestFolder T;
  std::string F = T / "Settings.ini";
  TIniFile Ini(F);
  for (const std::string& V : {std::string("Consolas"), std::string(" lead and trail "), std::string("a=b]c"),
                              std::string("\"quoted\""), std::string("")}) {
    Ini.WriteString("Config", "FontName", V);
    // A new object reads from disk, so the value has gone through its stored form. The default "x"
    // tells a stored empty value from a missing key.
    EXPECT_EQ(TIniFile(F).ReadString("Config", "FontName", "x"), V);
  }
  // A line break in a value is refused, unlike one in a key. The refused write changes nothing:
  // the empty text from the last pass of the loop is still stored.
  EXPECT_THROW(Ini.WriteString("Config", "FontName", "two\nlines"), EIniFileException);
  EXPECT_EQ(TIniFile(F).ReadString("Config", "FontName", "x"), "");
}

TEST(IniFile, UnwritableFolderRaisesWithTheFileName) {
  TestFolder T;
  // A file where the folder should be: no permission bits can make that writable, not even for root.
  TestFolder::WriteText(T / "blocked", "");
  std::string F = T / "blocked/Settings.ini";
  TIniFile Ini(F);
  // Reading below an impossible folder just gives the default; the error is raised only when
  // something has to be stored.
  EXPECT_EQ(Ini.ReadInteger("Config", "Skin", 3), 3);
  try {
    Ini.WriteInteger("Config", "Skin", 1);
    FAIL() << "no exception";
  } catch (const EIniFileException& E) {
    EXPECT_NE(std::string(E.what()).find(F), std::string::npos);
  }
}

TEST(IniFile, WritingKeepsALinkedFileAndItsPermissions) {
  TestFolder T;
  TestFolder::WriteText(T / "dotfiles/Settings.ini", "[Config]\nSkin=1\n");
  chmod((T / "dotfiles/Settings.ini").c_str(), 0600);
  std::filesystem::create_symlink(T / "dotfiles/Settings.ini", T / "Settings.ini");
  // The object knows only the link's path, yet the new text has to land in the dotfiles folder
  // with the link still in place.
  TIniFile Ini(T / "Settings.ini");
  Ini.WriteInteger("Config", "Skin", 2);
  EXPECT_TRUE(std::filesystem::is_symlink(T / "Settings.ini"));
  EXPECT_EQ(TestFolder::ReadText(T / "dotfiles/Settings.ini"), "[Config]\nSkin=2\n");
  struct stat St;
  ASSERT_EQ(stat((T / "dotfiles/Settings.ini").c_str(), &St), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(St.st_mode & 0777, 0600u);
}
