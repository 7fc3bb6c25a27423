/*
 * Exercises size-limited reading, whole-file replacement and the INI class's answer to unreadable
 * files, all against real entries in a scratch folder. TFileReader reports failure by throwing,
 * while ReplaceFileContent returns 0 for success and an error otherwise. The two tests over bad
 * files share one pattern: make the entry, record its state, run the attempt through RunAsReaderOf
 * inside TimeOf, then check result, time and state. Inside that callback the outcome travels as a
 * return code, 0 being the wanted one, and the EXPECT calls stay outside.
 */
#include "platform/os/FileContent.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/IniFile.h"
#include "tests/support/BadFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

TEST(FileReader, ReadsARegularFileWithinItsLimit) {
  TestFolder T;
  TestFolder::WriteText(T / "a.bin", "header+rest");
  // The limit is inclusive: the text is 11 bytes long, so a limit of 11 opens it and the limit of
  // 10 at the end of the test throws.
  TFileReader Reader(T / "a.bin", 11);
  EXPECT_EQ(Reader.Size(), 11u);
  char Head[6];
  // Both kinds of read share one position: six bytes go to Head, so ReadRest returns the remaining
  // five, and after that even one more byte is too many.
  Reader.ReadBuffer(Head, 6);
  EXPECT_EQ(std::string(Head, 6), "header");
  const std::vector<std::uint8_t> Rest = Reader.ReadRest();
  EXPECT_EQ(std::string(Rest.begin(), Rest.end()), "+rest");
  EXPECT_THROW(Reader.ReadBuffer(Head, 1), EFOpenError);  // past what it holds
  EXPECT_THROW(TFileReader(T / "a.bin", 10), EFOpenError);
}

TEST(FileReader, TellsAMissingFileFromOneThatCannotBeRead) {
  TestFolder T;
  EXPECT_THROW(TFileReader(T / "missing", 100), EFileMissing);
  fs::create_symlink(T / "nowhere", T / "dangling");
  // The EFileMissing handler stands first, so that a missing-file report is told apart even if
  // that type is also an EFOpenError.
  try {
    TFileReader Reader(T / "dangling", 100);
    FAIL() << "a dangling link opened";
  } catch (const EFileMissing&) {
    FAIL() << "a dangling link is an entry, not a missing file";
  } catch (const EFOpenError& E) {
    EXPECT_NE(std::string(E.what()).find(T / "dangling"), std::string::npos) << E.what();
  }
}

TEST(FileReader, TurnsAwayWhatIsNoSmallRegularFileAtOnce) {
  for (const TBadFileCase& c : BadFileCases()) {
    SCOPED_TRACE(c.Name);
    TestFolder T;
    const std::string path = T / "sub/file";
    fs::create_directories(T / "sub");
    MakeBadFile(path, c.Kind);
    const std::string before = EntryState(path);
    // The time bound catches an open that waits on the entry instead of refusing it.
    const auto took = TimeOf([&] {
      const int result = RunAsReaderOf(c.Kind, [&] {
        try {
          TFileReader Reader(path, 1 << 20);
          // 1 means the reader opened the entry and 2 that it was taken for missing; only the
          // general open error gives 0.
          return 1;
        } catch (const EFileMissing&) {
          return 2;
        } catch (const EFOpenError&) {
          return 0;
        }
      });
      EXPECT_EQ(result, 0);
    });
    EXPECT_LT(took.count(), 1000);
    EXPECT_EQ(EntryState(path), before);
  }
}

TEST(ReplaceFileContent, ReplacesWholeKeepingModeAndLinks) {
  TestFolder T;
  const std::string target = T / "real.ini";
  TestFolder::WriteText(target, "old");
  // Mode 0600 differs from the 0644 a new file gets under the common umask of 022, so the check
  // below can tell a kept mode from a fresh one.
  chmod(target.c_str(), 0600);
  fs::create_symlink(target, T / "Settings.ini");
  // The write has to go through the link to real.ini. A rename onto the link's own path would put
  // a regular file in its place and leave real.ini with the old text.
  ASSERT_EQ(ReplaceFileContent(T / "Settings.ini", "new content", 11), 0);
  EXPECT_TRUE(fs::is_symlink(T / "Settings.ini"));
  EXPECT_EQ(TestFolder::ReadText(target), "new content");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // A folder that cannot take the file: the error comes back and nothing is left behind.
  EXPECT_NE(ReplaceFileContent(T / "no/such/folder/x.ini", "x", 1), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(T.Path()), fs::directory_iterator()), 3);  // home, real.ini, link
}

TEST(ReplaceFileContent, RemovesOnlyStaleTemporaryFilesOfOurOwn) {
  TestFolder T;
  // The id of a process that has ended.
  const pid_t child = fork();
  // _exit skips the exit handlers and stream flushing that the child inherited from the test
  // program.
  if (child == 0) _exit(0);
  // Waiting also reaps the child. Until then its process id stays taken, and a check such as
  // kill(pid, 0) would still find it.
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child), self = std::to_string(getpid());
  // Leftovers are known by the form of their name, not by the file being written: those of
  // Other.ini and Older.ini go too, although only Settings.ini is replaced.
  const std::vector<std::string> stale = {"Settings.ini.tmp" + dead + "_0", "Settings.ini.tmp" + dead + "_17",
                                          "Other.ini.tmp" + dead + "_3",
                                          "Older.ini.tmp" + dead};  // the form without a counter
  const std::vector<std::string> kept = {"Settings.ini.tmp" + self + "_99",  // a write under way in this process
                                         "Settings.ini.tmp1_0",              // a process that runs (init)
                                         "Notes.txt.tmp" + dead + "_0",      // not a file of this kind
                                         "Settings.ini.tmp" + dead + "_x",   // not our form
                                         "Settings.ini.tmp" + dead + ".bak"};
  for (const std::string& name : stale) TestFolder::WriteText(T / name, "half");
  for (const std::string& name : kept) TestFolder::WriteText(T / name, "keep");
  // The name has the full stale form with a dead process id, so being a folder is the one thing
  // that spares it.
  fs::create_directory(T / ("Folder.ini.tmp" + dead + "_1"));  // a folder is never ours
  ASSERT_EQ(ReplaceFileContent(T / "Settings.ini", "[Config]\n", 9), 0);
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(T / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(T / name)) << name;
  EXPECT_TRUE(fs::is_directory(T / ("Folder.ini.tmp" + dead + "_1")));
  EXPECT_EQ(TestFolder::ReadText(T / "Settings.ini"), "[Config]\n");
}

TEST(IniFile, AFileThatCannotBeReadReadsAsEmptyAndIsNeverWritten) {
  for (const TBadFileCase& c : BadFileCases()) {
    SCOPED_TRACE(c.Name);
    TestFolder T;
    const std::string path = T / "data/Settings.ini";
    fs::create_directories(T / "data");
    MakeBadFile(path, c.Kind);
    const std::string before = EntryState(path);
    const auto took = TimeOf([&] {
      const int result = RunAsReaderOf(c.Kind, [&] {
        TIniFile Ini(path);
        // Construction must not throw, as nothing here would catch it. The failure shows through
        // Readable and ReadError, and a read falls back to its default of -1.
        if (Ini.Readable() || Ini.ReadError().empty()) return 1;
        if (Ini.ReadInteger("Config", "Skin", -1) != -1) return 2;
        try {
          // The write has to throw: going ahead from the empty view would replace the entry's
          // content with Skin=0 alone.
          Ini.WriteInteger("Config", "Skin", 0);
          return 3;
        } catch (const EIniFileException&) {
          return 0;
        }
      });
      EXPECT_EQ(result, 0);
    });
    EXPECT_LT(took.count(), 1000);
    EXPECT_EQ(EntryState(path), before);
    // The old Skin=3 must have survived the attempt to store 0.
    if (c.Kind == TBadFile::bfUnreadable) {
      EXPECT_EQ(TestFolder::ReadText(path), "[Config]\nSkin=3\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(T / "data"), fs::directory_iterator()), 1);  // no file beside it
  }
}
