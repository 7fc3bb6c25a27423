#pragma once
// The test program's scratch folder: BRISKLOW_TEST_TMP, which the build gives every test program
// (a folder of its own in the build tree), else the system's temporary folder for a program run by
// hand. Every test that writes files writes them below it; none touches the user's own files.

#include <cstdlib>
#include <filesystem>
#include <string>

// The scratch folder, created.
inline std::filesystem::path ScratchFolder() {
  const char* base = std::getenv("BRISKLOW_TEST_TMP");
  const std::filesystem::path folder =
      base != nullptr && *base != '\0' ? std::filesystem::path(base) : std::filesystem::temp_directory_path() / "brisklow_tests";
  std::filesystem::create_directories(folder);
  return folder;
}

// A fresh, empty folder of that name below the scratch folder.
inline std::filesystem::path FreshScratchFolder(const std::string& Name) {
  const std::filesystem::path folder = ScratchFolder() / Name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Points HOME at a fresh folder of that name below the scratch folder (XDG_CONFIG_HOME at its
// .config), so no test reaches the user's documents folder; the caller's own documents-folder
// setting is dropped.
inline std::filesystem::path FreshHome(const std::string& Name) {
  const std::filesystem::path home = FreshScratchFolder(Name);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  return home;
}
