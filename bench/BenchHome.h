#pragma once
// The benchmarks' plug-ins read and write their settings and presets in a home of the run's own
// (below the system's temporary folder), never in the user's.

#include <cstdlib>
#include <filesystem>

inline void UseBenchHome(const char* Name) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / Name;
  std::filesystem::create_directories(home / "Documents");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
}
