#pragma once
// A fresh folder per test under BRISKLOW_TEST_TMP, and HOME / XDG_CONFIG_HOME pointed into it, so no
// test touches the user's own files; FreshHome for the tests that name their home themselves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TestFolder {
public:
  TestFolder() {
    const char* Base = std::getenv("BRISKLOW_TEST_TMP");
    std::filesystem::path Root = Base && *Base ? Base : std::filesystem::temp_directory_path() / "brisklow_os_tests";
    const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
    std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
    for (char& C : Name)
      if (C == '/') C = '_';
    FPath = Root / Name;
    std::filesystem::remove_all(FPath);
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

// Points HOME at a fresh folder of that name under the scratch folder, so no test reaches the user's
// documents folder; the caller's own documents-folder setting is dropped.
inline std::filesystem::path FreshHome(const std::string& Name) {
  const char* tmp = std::getenv("BRISKLOW_TEST_TMP");
  const auto home = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) / Name;
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  return home;
}
