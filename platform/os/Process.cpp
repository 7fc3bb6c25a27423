#include "platform/os/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace {

std::vector<char*> ArgPointers(const std::vector<std::string>& Argv) {
  std::vector<char*> Pointers;
  Pointers.reserve(Argv.size() + 1);
  for (const std::string& A : Argv) Pointers.push_back(const_cast<char*>(A.c_str()));
  Pointers.push_back(nullptr);
  return Pointers;
}

// The program's path as execvp would find it; resolved before forking, because the child of a
// multi-threaded process may only make async-signal-safe calls.
std::string FindProgram(const std::string& Name) {
  if (Name.empty()) return std::string();
  if (Name.find('/') != std::string::npos) return access(Name.c_str(), X_OK) == 0 ? Name : std::string();
  const char* PathVar = std::getenv("PATH");
  std::string Path = (PathVar && *PathVar) ? PathVar : "/usr/local/bin:/usr/bin:/bin";
  std::size_t Start = 0;
  while (Start <= Path.size()) {
    std::size_t End = Path.find(':', Start);
    if (End == std::string::npos) End = Path.size();
    std::string Dir = End > Start ? Path.substr(Start, End - Start) : std::string(".");
    std::string Candidate = Dir + "/" + Name;
    if (access(Candidate.c_str(), X_OK) == 0) return Candidate;
    Start = End + 1;
  }
  return std::string();
}

pid_t WaitFor(pid_t Pid, int& Status) {
  pid_t R;
  do R = waitpid(Pid, &Status, 0);
  while (R < 0 && errno == EINTR);
  return R;
}

}  // namespace

bool StartDetached(const std::vector<std::string>& Argv) {
  if (Argv.empty()) return false;
  std::string Program = FindProgram(Argv[0]);
  if (Program.empty()) return false;
  std::vector<char*> Args = ArgPointers(Argv);
  int ErrPipe[2];
  if (pipe2(ErrPipe, O_CLOEXEC) != 0) return false;
  // The child reuses 0..2 for itself; the error pipe must lie above them.
  if (ErrPipe[1] < 3) {
    int Moved = fcntl(ErrPipe[1], F_DUPFD_CLOEXEC, 3);
    close(ErrPipe[1]);
    if (Moved < 0) {
      close(ErrPipe[0]);
      return false;
    }
    ErrPipe[1] = Moved;
  }

  // Fork twice: the intermediate child exits at once, so the started program belongs to init and
  // the host is never left with a zombie or a SIGCHLD of ours.
  pid_t Child = fork();
  if (Child < 0) {
    close(ErrPipe[0]);
    close(ErrPipe[1]);
    return false;
  }
  if (Child == 0) {
    pid_t Grandchild = fork();
    if (Grandchild != 0) _exit(Grandchild < 0 ? 1 : 0);
    setsid();
    sigset_t Empty;
    sigemptyset(&Empty);
    sigprocmask(SIG_SETMASK, &Empty, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGCHLD, SIG_DFL);
    int Null = open("/dev/null", O_RDONLY);
    if (Null >= 0 && Null != 0) {
      dup2(Null, 0);
      close(Null);
    }
    // The host's descriptors (audio devices, sockets) are not the started program's business.
    int Keep = ErrPipe[1];
    if (Keep > 3) close_range(3, static_cast<unsigned>(Keep - 1), 0);
    close_range(static_cast<unsigned>(Keep + 1), ~0U, 0);
    execve(Program.c_str(), Args.data(), environ);
    int E = errno;
    ssize_t Ignored = write(Keep, &E, sizeof(E));
    (void)Ignored;
    _exit(127);
  }
  close(ErrPipe[1]);
  int Status = 0;
  bool Forked = WaitFor(Child, Status) == Child ? WIFEXITED(Status) && WEXITSTATUS(Status) == 0
                                                : errno == ECHILD;  // a host that reaps every child itself
  int ExecError = 0;
  ssize_t N;
  do N = read(ErrPipe[0], &ExecError, sizeof(ExecError));
  while (N < 0 && errno == EINTR);
  close(ErrPipe[0]);
  return Forked && N == 0;
}
