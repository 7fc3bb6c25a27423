#include "core/bkCommon.h"

#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

// ---- Numbers ----

TEST(bkCommon, RoundToIntHalfAwayFromZero) {
  const double Inf = std::numeric_limits<double>::infinity();
  struct Case {
    double X;
    int Expected;
  } Cases[] = {
      {2.5, 3},   {-2.5, -3}, {0.5, 1},   {-0.5, -1}, {2.4, 2},   {-2.4, -2},  {1.5, 2},
      {-1.5, -2}, {0.0, 0},   {-0.0, 0},  {0.49999999999999994, 1}, {-0.49999999999999994, -1},
      {2147483646.5, 2147483647}, {-2147483647.5, INT_MIN},
      // Outside the 32-bit range, and NaN, are held to the bounds or 0 rather than left undefined.
      {3e9, INT_MAX}, {-3e9, INT_MIN}, {Inf, INT_MAX}, {-Inf, INT_MIN}, {std::nan(""), 0},
  };
  for (const Case& C : Cases) EXPECT_EQ(RoundToInt(C.X), C.Expected) << C.X;
  EXPECT_EQ(RoundSingleToInt(2.5f), 3);
  EXPECT_EQ(RoundDoubleToInt(-2.5), -3);
  EXPECT_FALSE(RoundSingleToBool(0.4f));
  EXPECT_TRUE(RoundSingleToBool(0.5f));
  EXPECT_TRUE(RoundSingleToBool(-0.5f));
}

TEST(bkCommon, StepsAndNegAbs) {
  EXPECT_EQ(FloorToStep(24, 10), 20);
  EXPECT_EQ(CeilToStep(25, 10), 30);
  EXPECT_EQ(FloorToStep(20, 10), 20);
  EXPECT_EQ(CeilToStep(20, 10), 20);
  EXPECT_EQ(FloorToStep(-5, 10), -10);
  EXPECT_EQ(NegAbs(5), -5);
  EXPECT_EQ(NegAbs(-5), -5);
  EXPECT_EQ(NegAbs(0), 0);
  EXPECT_EQ(NegAbs(INT_MIN), INT_MIN);
}

TEST(bkCommon, ClampTestsTheLowerBoundFirst) {
  int V = 3;
  ClampInt(V, 5, 1);
  EXPECT_EQ(V, 5);
  V = 7;
  ClampInt(V, 5, 1);
  EXPECT_EQ(V, 1);
  V = -9;
  ClampIntMin(V, -2);
  EXPECT_EQ(V, -2);
  ClampIntMax(V, -5);
  EXPECT_EQ(V, -5);
  std::int8_t S = -100;
  ClampShortInt(S, -2, 0);
  EXPECT_EQ(S, -2);
  float F = std::nanf("");
  ClampSingle(F, 0, 1);
  EXPECT_TRUE(std::isnan(F));
  F = 1.5f;
  ClampSingle(F, 0, 1);
  EXPECT_EQ(F, 1.0f);
  F = -0.25f;
  ClampSingleMin(F, 0);
  EXPECT_EQ(F, 0.0f);
  double D = 10;
  ClampDouble(D, 0, 2.5);
  EXPECT_EQ(D, 2.5);
}

TEST(bkCommon, ArraysAndPoints) {
  EXPECT_TRUE(InIntArray(144, {0, 96, 120, 144, 168, 192}));
  EXPECT_FALSE(InIntArray(110, {0, 96, 120, 144, 168, 192}));
  EXPECT_FALSE(InIntArray(0, std::span<const int>()));
  struct P {
    int X, Y;
  } Pt{1, 2};
  EXPECT_FALSE(IsPointInvalid(Pt));
  InvalidatePoint(Pt);
  EXPECT_TRUE(IsPointInvalid(Pt));
  Pt.X = 0;
  EXPECT_FALSE(IsPointInvalid(Pt));
}

// ---- Texts ----

TEST(bkCommon, IntToStrSignedUsesTheTrueMinus) {
  const std::string M = "\xE2\x88\x92";
  struct Case {
    int Value;
    bool Plus;
    std::string Expected;
  } Cases[] = {{5, true, "+5"},      {5, false, "5"},        {-5, true, M + "5"}, {-5, false, M + "5"},
               {0, true, "0"},       {0, false, "0"},        {1000, false, "1000"},
               {INT_MIN, false, M + "2147483648"}, {INT_MAX, true, "+2147483647"}};
  for (const Case& C : Cases) EXPECT_EQ(IntToStrSigned(C.Value, C.Plus), C.Expected) << C.Value;
}

// A format such as "0.00" rounds an exact half away from zero. What counts as exact is the value
// as it reads at 15 significant digits (the general float text's precision), not its binary
// expansion: the double nearest 2.675 lies just below it (2.674999999999999822...) yet reads
// 2.67500000000000, a half, like the 2.675 a user typed; the float nearest 2.675 lies further
// below (2.6749999523...), reads 2.67499995231628 and rounds down. 0.625 and 0.125 are exact in
// binary too. Digits beyond the fifteenth never decide.
TEST(bkCommon, FixedFormatsRoundExactHalvesAwayFromZero) {
  const std::string& Sep = DecimalSeparator();
  struct Case {
    double Value;
    int Decimals;
    std::string Expected;
  } Cases[] = {
      {0.625, 2, "0" + Sep + "63"},   {0.125, 2, "0" + Sep + "13"},    {-0.625, 2, "-0" + Sep + "63"},
      {-0.125, 2, "-0" + Sep + "13"}, {2.675, 2, "2" + Sep + "68"},    {-2.675, 2, "-2" + Sep + "68"},
      {2.675f, 2, "2" + Sep + "67"},  {0.6249999, 2, "0" + Sep + "62"}, {1.005, 2, "1" + Sep + "01"},
      {2.5, 0, "3"},                  {-2.5, 0, "-3"},                 {0.5, 0, "1"},
      {0.49999999999999994, 0, "1"},  {9.995, 2, "10" + Sep + "00"},   {999.996, 2, "1000" + Sep + "00"},
      // Zero, and what rounds to it, carries no sign; a value that is no number shows as 0.
      {0, 2, "0" + Sep + "00"},       {-0.0, 2, "0" + Sep + "00"},     {-0.004, 2, "0" + Sep + "00"},
      {std::nan(""), 2, "0" + Sep + "00"},
      {0.0001234, 5, "0" + Sep + "00012"}, {1e6, 1, "1000000" + Sep + "0"}, {4, 2, "4" + Sep + "00"},
  };
  for (const Case& C : Cases) EXPECT_EQ(FormatFixed(C.Value, C.Decimals), C.Expected) << C.Value;
}

TEST(bkCommon, FloatTextsInTheGeneralForm) {
  const std::string& Sep = DecimalSeparator();
  struct Case {
    double Value;
    std::string Expected;
  } Cases[] = {
      {0.25, "0" + Sep + "25"}, {3, "3"},   {-3, "-3"},         {100, "100"},   {-0.0, "0"},
      {1.5e20, "1" + Sep + "5E20"},        {1e15, "1E15"},     {123456789012345.0, "123456789012345"},
      {0.0001, "0" + Sep + "0001"},        {0.00001, "1E-5"},  {1.0 / 3, "0" + Sep + "333333333333333"},
      {2.0 / 3, "0" + Sep + "666666666666667"}, {9.9999999999999999, "10"},
  };
  for (const Case& C : Cases) EXPECT_EQ(FloatToStr(C.Value), C.Expected) << C.Value;
  // A single widened to double keeps its binary value.
  EXPECT_EQ(SingleToStrSigned(0.1f, false), "0" + Sep + "100000001490116");
  EXPECT_EQ(SingleToStrSigned(3, true), "+3");
  EXPECT_EQ(SingleToStrSigned(-3, true), "-3");
  EXPECT_EQ(SingleToStrSigned(0, true), "0");
  EXPECT_EQ(SingleToStrSigned(0.25f, true), "+0" + Sep + "25");
}

TEST(bkCommon, StringHelpersCountCodePoints) {
  const std::string E = "\xC3\xA9";  // é, two bytes
  EXPECT_EQ(CharCount("a" + E + "b"), 3);
  EXPECT_EQ(RepeatString(3, "ab"), "ababab");
  EXPECT_EQ(RepeatString(0, "ab"), "");
  EXPECT_EQ(RepeatString(-1, "ab"), "");
  EXPECT_EQ(PadLeftWith("5", "  ", 3), "    5");
  EXPECT_EQ(PadLeftWith("123", "  ", 3), "123");
  EXPECT_EQ(PadLeftWith("1234", "  ", 3), "1234");
  EXPECT_EQ(PadLeftWith(E + E, "-", 3), "-" + E + E);
  EXPECT_EQ(LeftChars(E + "bc", 1), E);
  EXPECT_EQ(LeftChars("abc", 5), "abc");
  EXPECT_EQ(LeftChars("abc", 0), "");
  EXPECT_EQ(RightChars("ab" + E, 1), E);
  EXPECT_EQ(RightChars("abc", 9), "abc");
  EXPECT_EQ(RightChars("abc", -1), "");
  EXPECT_EQ(ReplaceRange("abcdef", 2, 3, "X"), "aXef");
  EXPECT_EQ(ReplaceRange("abc", 10, 2, "X"), "abcX");
  EXPECT_EQ(ReplaceRange(E + "bc", 2, 1, "X"), E + "Xc");
}

TEST(bkCommon, ReplaceAll) {
  struct Case {
    std::string S, Old, New;
    bool IgnoreCase;
    std::string Expected;
  } Cases[] = {
      {"aXa", "a", "aa", false, "aaXaa"},          // inserted text is not searched again
      {"Hello hello HELLO", "hello", "bye", true, "bye bye bye"},
      {"Hello hello", "hello", "bye", false, "Hello bye"},
      {"aAbB", "b", "-", true, "aA--"},            // the rest keeps its case
      {"aaaa", "aa", "b", false, "bb"},            // no overlap
      {"text", "", "x", false, "text"},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", true, "ete"},  // É and é
      {"", "a", "b", false, ""},
      {"\xC3" "A", "A", "b", false, "\xC3" "b"},   // a broken character does not swallow the next
      {"\xC1\x81", "A", "b", false, "\xC1\x81"},  // an overlong form is no letter
  };
  for (const Case& C : Cases) EXPECT_EQ(ReplaceAll(C.S, C.Old, C.New, C.IgnoreCase), C.Expected) << C.S;
}

TEST(bkCommon, SameTextIgnoresLetterCaseOnly) {
  EXPECT_TRUE(SameText("Bass Lead", "bASS lEAD"));
  EXPECT_TRUE(SameText("\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"));  // Été and éTÉ
  EXPECT_FALSE(SameText("Bass", "Bass "));
  EXPECT_FALSE(SameText("abab", "ab"));
  EXPECT_TRUE(SameText("", ""));
  // Broken characters are equal only to the same bytes, never to a character.
  EXPECT_TRUE(SameText("\xC3" "A", "\xC3" "a"));
  EXPECT_FALSE(SameText("\xC3", "\xC4"));
  EXPECT_FALSE(SameText("\xC3", "\x03"));
  EXPECT_FALSE(SameText("\xC1\x81", "A"));
}

// ---- Files ----

TEST(bkCommon, FileNames) {
  EXPECT_EQ(SafeFileName("a/b:c"), "a_b_c");
  EXPECT_EQ(SafeFileName("\\/:*?\"<>|"), "_________");
  EXPECT_EQ(SafeFileName("Lead \xC3\xA9 1.0"), "Lead \xC3\xA9 1.0");
  EXPECT_EQ(ExtractFileNameNoExt("/a/My.Preset.brisklowp"), "My.Preset");
  EXPECT_EQ(ExtractFileNameNoExt("/a/Name"), "Name");
  EXPECT_EQ(ExtractFileNameNoExt("/a.b/Name"), "Name");
}

TEST(bkCommon, FileAndFolderTests) {
  TestFolder T;
  TestFolder::WriteText(T / "f.txt", "x");
  EXPECT_TRUE(IsExistingFolder(T.Path()));
  EXPECT_TRUE(IsExistingFolder(T.Path() + "/"));
  EXPECT_FALSE(IsExistingFolder(T / "f.txt"));
  EXPECT_TRUE(IsExistingFile(T / "f.txt"));
  EXPECT_FALSE(IsExistingFile(T.Path()));
  EXPECT_FALSE(IsExistingFile(T / "none"));
}

TEST(bkCommon, FindFilesWithSeveralMasks) {
  TestFolder T;
  for (const char* N : {"b.brisklowp", "A.brisklowp", "c.fxp", "d.txt"}) TestFolder::WriteText(T / (std::string("p/") + N), "");
  fs::create_directories(T / "p/folder.brisklowp");
  // Hidden files and links that lead nowhere are not listed; a link to a file is.
  TestFolder::WriteText(T / "p/.hidden.brisklowp", "");
  fs::create_symlink(T / "p/gone", T / "p/dangling.brisklowp");
  fs::create_symlink(T / "p/b.brisklowp", T / "p/linked.brisklowp");
  std::vector<std::string> List{"zz-kept"};
  EXPECT_TRUE(FindFiles(T / "p/*.brisklowp; *.fxp", faAnyFile, List));
  // Sorted after each mask, without regard to case; the list is not cleared first.
  EXPECT_EQ(List, (std::vector<std::string>{"A.brisklowp", "b.brisklowp", "c.fxp", "linked.brisklowp", "zz-kept"}));
  List.clear();
  EXPECT_FALSE(FindFiles(T / "p/*.fxp;*.none", faAnyFile, List));  // the last mask decides
  EXPECT_EQ(List, std::vector<std::string>{"c.fxp"});
  EXPECT_FALSE(FindFiles(T / "missing/*.fxp", faAnyFile, List));
  EXPECT_FALSE(FindFiles(T / "p/", faAnyFile, List));
}

TEST(bkCommon, FileDates) {
  TestFolder T;
  TestFolder::WriteText(T / "f.txt", "x");
  std::time_t When = 1700000000;  // 2023-11-14 22:13:20 UTC
  utimbuf Times{When, When};
  ASSERT_EQ(utime((T / "f.txt").c_str(), &Times), 0);
  std::tm Local{};
  localtime_r(&When, &Local);
  TDateTime D = GetFileDate(T / "f.txt");
  EXPECT_NEAR(D, (When + Local.tm_gmtoff) / 86400.0 + 25569.0, 1e-9);
  EXPECT_EQ(FileYearStr(T / "f.txt"), std::to_string(Local.tm_year + 1900));
  EXPECT_EQ(GetFileDate(T / "none"), 0);
  EXPECT_EQ(FileYearStr(T / "none"), "1899");
  EXPECT_NE(FileDateStr(T / "none").find("1899"), std::string::npos);
  EXPECT_NE(FileDateStr(T / "f.txt").find(FileYearStr(T / "f.txt")), std::string::npos);
  EXPECT_EQ(ModuleYearStr().size(), 4u);
}

TEST(bkCommon, CompressAndDecompressAMemoryStream) {
  TMemoryStream S;
  std::string Text;
  for (int I = 0; I < 1000; ++I) Text += "TPF0 preset " + std::to_string(I % 7);
  S.Write(Text.data(), Text.size());
  S.SetPosition(5);
  ASSERT_TRUE(CompressStream(S));
  EXPECT_LT(S.Size(), Text.size());
  EXPECT_EQ(S.Position(), S.Size());
  std::vector<std::uint8_t> Packed = S.Bytes();
  ASSERT_TRUE(DecompressStream(S));
  EXPECT_EQ(std::string(S.Bytes().begin(), S.Bytes().end()), Text);
  EXPECT_EQ(S.Position(), 0u);
  // Not zlib data, and truncated zlib data: False, the content as it was, position 0.
  for (std::size_t Keep : {Text.size(), Packed.size() - 4}) {
    TMemoryStream Bad;
    if (Keep == Text.size()) Bad.Write(Text.data(), Text.size());
    else Bad.Write(Packed.data(), Keep);
    std::vector<std::uint8_t> Before = Bad.Bytes();
    EXPECT_FALSE(DecompressStream(Bad));
    EXPECT_EQ(Bad.Bytes(), Before);
    EXPECT_EQ(Bad.Position(), 0u);
  }
}

// ---- Data folder ----

class bkCommonDataFolder : public testing::Test {
protected:
  TestFolder T;
  std::string Lib = T / "lib", Docs = T / "docs", Music = T / "music", Other = T / "other";
  void SetUp() override {
    for (const std::string& F : {Lib, Docs, Music, Other}) fs::create_directories(F);
  }
  std::string Folder() { return GetDocFolderIn(Lib, Docs, "Dicewalk"); }
};

TEST_F(bkCommonDataFolder, DocumentsFolderWithoutLinks) { EXPECT_EQ(Folder(), Docs + "/Brisklow/Dicewalk/"); }

TEST_F(bkCommonDataFolder, LinkBesideTheLibraryWins) {
  fs::create_symlink(Music, Lib + "/Brisklow_Data.lnk");
  fs::create_symlink(Other, Docs + "/Brisklow_Data.lnk");
  EXPECT_EQ(Folder(), Music + "/Brisklow/Dicewalk/");
}

TEST_F(bkCommonDataFolder, LinkInTheDocumentsFolder) {
  fs::create_symlink(Music + "/", Docs + "/Brisklow_Data.lnk");
  EXPECT_EQ(Folder(), Music + "/Brisklow/Dicewalk/");
  EXPECT_EQ(GetDocFolderIn("", Docs, "Quillery"), Music + "/Brisklow/Quillery/");
}

TEST_F(bkCommonDataFolder, LinkLeadingNowhereFallsBackToTheDocumentsFolder) {
  fs::create_symlink(Music, Docs + "/Brisklow_Data.lnk");
  // A dangling link, a link to a file, and a plain file of that name (a shortcut with no target we
  // can read) all count as unresolved; the good link in the documents folder is then not consulted.
  TestFolder::WriteText(T / "file", "");
  for (int Kind = 0; Kind < 3; ++Kind) {
    fs::remove(Lib + "/Brisklow_Data.lnk");
    if (Kind == 0) fs::create_symlink(T / "gone", Lib + "/Brisklow_Data.lnk");
    if (Kind == 1) fs::create_symlink(T / "file", Lib + "/Brisklow_Data.lnk");
    if (Kind == 2) TestFolder::WriteText(Lib + "/Brisklow_Data.lnk", "");
    EXPECT_EQ(Folder(), Docs + "/Brisklow/Dicewalk/") << Kind;
  }
}

TEST_F(bkCommonDataFolder, GetDocFolderUsesTheUsersDocumentsFolder) {
  // HOME points into the test folder; no link lies beside this test program.
  EXPECT_EQ(GetDocFolder("Quillery"), T / "home/Documents/Brisklow/Quillery/");
  // A user whose documents folder is configured, and holds a link (the folder is read once for
  // each home, so this is another home).
  setenv("HOME", (T / "home2").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (T / "home2/.config").c_str(), 1);
  TestFolder::WriteText(T / "home2/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  fs::create_directories(T / "home2/Docs");
  fs::create_symlink(Music, T / "home2/Docs/Brisklow_Data.lnk");
  EXPECT_EQ(GetDocFolder("Dicewalk"), Music + "/Brisklow/Dicewalk/");
}

// ---- Opening documents ----

TEST(bkCommon, ShellOpenStartsTheOpenerWithTheNameAsOneArgument) {
  TestFolder T;
  std::string Bin = T / "bin";
  TestFolder::WriteText(Bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$ARGS_OUT.part\"\nmv \"$ARGS_OUT.part\" \"$ARGS_OUT\"\n");
  chmod((Bin + "/xdg-open").c_str(), 0755);
  std::string OldPath = std::getenv("PATH");
  setenv("PATH", (Bin + ":" + OldPath).c_str(), 1);
  auto Opened = [&](const std::string& Name) {
    std::string Out = T / ("args" + std::to_string(std::rand()));
    setenv("ARGS_OUT", Out.c_str(), 1);
    int Rc = ShellOpen(Name, "", "", SW_SHOWNORMAL);
    EXPECT_GT(Rc, 32);
    for (int I = 0; I < 500 && !fs::exists(Out); ++I) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return TestFolder::ReadText(Out);
  };
  std::string Url = "https://example.org/dicewalk/checkupdate.php?ver=1.36&x=$(touch " + (T / "pwned") + ");`id`";
  EXPECT_EQ(Opened(Url), "1\n" + Url + "\n");
  EXPECT_EQ(Opened("-rf"), "1\n./-rf\n");  // never read as an option of the opener
  EXPECT_TRUE(ExploreFolder(T.Path()));
  EXPECT_LE(ShellOpen("", "", "", SW_SHOWNORMAL), 32);
  EXPECT_LE(ShellOpen(Url, "/e,", "", SW_SHOWNORMAL), 32);
  setenv("PATH", (T / "empty").c_str(), 1);
  EXPECT_LE(ShellOpen(Url, "", "", SW_SHOWNORMAL), 32);
  setenv("PATH", OldPath.c_str(), 1);
  EXPECT_FALSE(fs::exists(T / "pwned"));
}
