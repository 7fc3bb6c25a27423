#pragma once
// Counts the child processes a test program starts, by every road a library takes to one (fork,
// vfork, posix_spawn, posix_spawnp, system, popen): each is interposed, counted and handed on to
// the C library's own.
// Include this header in exactly one source file of a test program.

#include <dlfcn.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>

namespace ChildProcessCount {

inline std::atomic<int> Started{0};

// The next definition of Name after this program's own: the C library's (or a sanitizer's).
template <class TFunction>
TFunction* Next(const char* Name) {
  return reinterpret_cast<TFunction*>(dlsym(RTLD_NEXT, Name));
}

}  // namespace ChildProcessCount

extern "C" {
pid_t fork() noexcept {
  ++ChildProcessCount::Started;
  return ChildProcessCount::Next<pid_t()>("fork")();
}
pid_t vfork() noexcept {
  ++ChildProcessCount::Started;
  // The child of a vfork shares this stack frame until it execs: a plain fork is the safe stand-in.
  return ChildProcessCount::Next<pid_t()>("fork")();
}
int posix_spawn(pid_t* Pid, const char* Path, const posix_spawn_file_actions_t* Actions,
                const posix_spawnattr_t* Attributes, char* const Argv[], char* const Env[]) {
  ++ChildProcessCount::Started;
  return ChildProcessCount::Next<decltype(posix_spawn)>("posix_spawn")(Pid, Path, Actions, Attributes, Argv, Env);
}
int posix_spawnp(pid_t* Pid, const char* File, const posix_spawn_file_actions_t* Actions,
                 const posix_spawnattr_t* Attributes, char* const Argv[], char* const Env[]) {
  ++ChildProcessCount::Started;
  return ChildProcessCount::Next<decltype(posix_spawnp)>("posix_spawnp")(Pid, File, Actions, Attributes, Argv, Env);
}
int system(const char* Command) {
  ++ChildProcessCount::Started;
  return ChildProcessCount::Next<decltype(system)>("system")(Command);
}
FILE* popen(const char* Command, const char* Mode) {
  ++ChildProcessCount::Started;
  return ChildProcessCount::Next<decltype(popen)>("popen")(Command, Mode);
}
}
