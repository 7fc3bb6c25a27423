#pragma once
// Helper programs started by a test, with this process's environment: their standard output on a
// pipe this process reads as it comes (so it can go on pumping its own events meanwhile), or in
// a file.

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace ChildProcess {

inline pid_t Spawn(std::vector<std::string> Args, const posix_spawn_file_actions_t& Actions) {
  std::vector<char*> argv;
  for (std::string& a : Args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, argv[0], &Actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

}  // namespace ChildProcess

// Starts Args (the program first); Output is then the read end of a pipe on its standard output,
// which never blocks. -1 when the program did not start.
inline pid_t SpawnReading(const std::vector<std::string>& Args, int& Output) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const pid_t pid = ChildProcess::Spawn(Args, actions);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (pid == -1) {
    close(out[0]);
    return -1;
  }
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  Output = out[0];
  return pid;
}

// Starts Args (the program first) with its standard output in the file Output (made empty first).
// -1 when the program did not start.
inline pid_t SpawnWriting(const std::vector<std::string>& Args, const std::filesystem::path& Output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = ChildProcess::Spawn(Args, actions);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Appends to Text what the child has written to Fd so far, without waiting.
inline void ReadAvailable(int Fd, std::string& Text) {
  char buffer[512];
  ssize_t n;
  while ((n = read(Fd, buffer, sizeof buffer)) > 0) Text.append(buffer, size_t(n));
}
