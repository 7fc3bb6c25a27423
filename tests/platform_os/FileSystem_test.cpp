/*
 * Checks mask matching, path splitting, existence tests, folder creation, folder listing and write
 * times. The first two work on literal text, the rest on real entries in a TestFolder. Failures
 * come back as results rather than exceptions: a bool, or a TFindResult that tells a folder
 * without a match from a folder that is missing.
 */
#include "platform/os/FileSystem.h"

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/TestFolder.h"

TEST(FileSystem, MatchesMask) {
  // The mask has to cover the whole name: "*b" fails on "abc" because the c is left over. A star
  // may stand for nothing, and it must be able to give way: in "abcbd" against "a*b?" stopping at
  // the first b leaves "bd" unmatched, so the star has to take "bc".
  struct Case {
    const char* Name;
    const char* Mask;
    bool Expected;
  } Cases[] = {
      {"init.brisklowp", "*.brisklowp", true},  {"Init.BRISKLOWP", "*.brisklowp", true},
      {"init.brisklowp.bak", "*.brisklowp", false}, {"a.txt", "?.txt", true},
      {"ab.txt", "?.txt", false},                {"\xC3\xA9.txt", "?.txt", true},  // one code point, two bytes
      {"abc", "a*c", true},                      {"ac", "a*c", true},
      {"abcbd", "a*b?", true},                   {"", "*", true},
      {"x", "", false},                          {"a.b.c", "*.*", true},
      {"abc", "*b", false},
      {"x\xC3.txt", "x?.txt", true},           // a broken character does not swallow the dot
  };
  for (const Case& C : Cases) EXPECT_EQ(MatchesMask(C.Name, C.Mask), C.Expected) << C.Name << " ~ " << C.Mask;
}

TEST(FileSystem, PathText) {
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/b"), "/a/b/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/b/"), "/a/b/");
  // Empty text stays empty, as a lone delimiter would name the root folder.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
  EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(ExtractFilePath("c.txt"), "");
}

TEST(FileSystem, ExistenceAndFolders) {
  TestFolder T;
  TestFolder::WriteText(T / "f.txt", "x");
  std::filesystem::create_symlink(T / "nowhere", T / "dangling");
  EXPECT_TRUE(FileExists(T / "f.txt"));
  EXPECT_FALSE(FileExists(T.Path()));
  EXPECT_TRUE(DirectoryExists(T.Path()));
  EXPECT_FALSE(DirectoryExists(T / "f.txt"));
  // FileExists follows the link and finds nothing at its end, while EntryExists sees the link
  // itself.
  EXPECT_FALSE(FileExists(T / "dangling"));
  EXPECT_TRUE(EntryExists(T / "dangling"));
  // All three levels are created in one call, and the trailing delimiter does no harm.
  EXPECT_TRUE(ForceDirectories(T / "p/q/r/"));
  EXPECT_TRUE(DirectoryExists(T / "p/q/r"));
  // A regular file stands in the middle of this path, so no folder can be made below it.
  EXPECT_FALSE(ForceDirectories(T / "f.txt/sub"));
}

TEST(FileSystem, FindFileNamesSkipsFoldersAndReportsMisses) {
  TestFolder T;
  TestFolder::WriteText(T / "d/a.brisklowp", "");
  TestFolder::WriteText(T / "d/b.BrisklowP", "");
  TestFolder::WriteText(T / "d/c.txt", "");
  std::filesystem::create_directories(T / "d/folder.brisklowp");
  // The element already there shows that names are appended and the vector is not cleared.
  std::vector<std::string> Names{"kept"};
  EXPECT_EQ(FindFileNames(T / "d/", "*.brisklowp", Names), TFindResult::frNoMoreFiles);
  // A folder lists its entries in no fixed order, so the added names are sorted and "kept" stays
  // in front.
  std::sort(Names.begin() + 1, Names.end());
  EXPECT_EQ(Names, (std::vector<std::string>{"kept", "a.brisklowp", "b.BrisklowP"}));
  // Neither of these misses adds a name, which is why the size is still 3 at the end.
  EXPECT_EQ(FindFileNames(T / "d/", "*.none", Names), TFindResult::frNoMatch);
  EXPECT_EQ(FindFileNames(T / "missing/", "*", Names), TFindResult::frFolderMissing);
  EXPECT_EQ(Names.size(), 3u);
}

TEST(FileSystem, LastWriteTimeOfNameOrMask) {
  TestFolder T;
  TestFolder::WriteText(T / "d/x.dat", "");
  utimbuf Times{1000000000, 1000000000};
  ASSERT_EQ(utime((T / "d/x.dat").c_str(), &Times), 0);
  std::time_t Time = 0;
  ASSERT_TRUE(FileLastWriteTime(T / "d/x.dat", Time));
  EXPECT_EQ(Time, 1000000000);
  // Reset, so the lookup by mask cannot pass on the value the previous call left here.
  Time = 0;
  ASSERT_TRUE(FileLastWriteTime(T / "d/*.dat", Time));
  EXPECT_EQ(Time, 1000000000);
  EXPECT_FALSE(FileLastWriteTime(T / "d/*.none", Time));
  EXPECT_FALSE(FileLastWriteTime(T / "d/none.dat", Time));
}
