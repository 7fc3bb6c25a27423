// How long the plug-in keeps the host's user-interface thread in effEditIdle and effEditClose.
// A host's own window stops while one of these runs, so a script may set a limit: every such call
// after it must return within the limit, or the run fails, naming the slowest. A call that has not
// returned long after its limit (an event loop of the plug-in's that waits for a click nobody
// makes) ends the run at once instead of leaving it hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vsthost {

class EditorCallTimes {
 public:
  // How long past its limit a call may go on before the run is ended.
  static constexpr std::chrono::milliseconds kHangPatience{5000};

  struct Limit {
    double ms = 0;
    int line = 0;         // the script line that set it
    int over = 0;         // calls that took longer
    double slowestMs = 0; // the slowest call while it was in force
    int32_t slowestOpcode = 0;
    int slowestLine = 0;  // the script line that made that call
  };

  EditorCallTimes() = default;
  ~EditorCallTimes();
  EditorCallTimes(const EditorCallTimes&) = delete;
  EditorCallTimes& operator=(const EditorCallTimes&) = delete;

  static bool Timed(int32_t opcode);
  static const char* Name(int32_t opcode);

  // From now on, until another limit is set, every timed call must return within `ms`.
  void SetLimit(double ms, int line);
  // The script line the host is running, named with a slow call.
  void SetLine(int line) { line_ = line; }

  // Around one timed call, on the thread that makes it.
  void Begin(int32_t opcode);
  void End();

  const std::vector<Limit>& Limits() const { return limits_; }
  // "effEditIdle at line 7 took 812.3 ms"
  static std::string DescribeSlowest(const Limit& limit);

 private:
  void Watch();

  std::vector<Limit> limits_;
  int line_ = 0;
  int32_t opcode_ = 0;
  std::chrono::steady_clock::time_point started_;

  // The watchdog, started with the first limit.
  std::thread watchdog_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool running_ = false;  // a timed call is under way
  bool quit_ = false;
};

}  // namespace vsthost
