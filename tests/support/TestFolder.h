#pragma once
// A fresh folder per test below the scratch folder, with HOME / XDG_CONFIG_HOME pointed into it,
// so no test touches the user's own files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScratchFolder.h"

// "Suite.Name" of the running test, fit for a folder name.
inline std::string RunningTestName() {
  const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
  std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
  for (char& C : Name)
    if (C == '/') C = '_';
  return Name;
}

class TestFolder {
public:
  TestFolder() : FPath(FreshScratchFolder(RunningTestName())) {
    std::filesystem::create_directories(FPath / "home" / ".config");
    setenv("HOME", (FPath / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (FPath / "home" / ".config").c_str(), 1);
  }

  // Path below the folder, as text with "/" delimiters.
  std::string operator/(const std::string& Relative) const { return (FPath / Relative).string(); }
  std::string Path() const { return FPath.string(); }

  static void WriteText(const std::string& File, const std::string& Text) {
    std::filesystem::create_directories(std::filesystem::path(File).parent_path());
    std::ofstream(File, std::ios::binary) << Text;
  }
  static std::string ReadText(const std::string& File) {
    std::ifstream In(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }

private:
  std::filesystem::path FPath;
};
