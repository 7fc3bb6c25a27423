/*
 * Times calls against the limit set last, while a second thread watches for one that hangs. The
 * calling thread brackets each call with Begin, which publishes the start under the mutex, and
 * End, which books the duration in the newest limit. Watch sleeps until a call runs, then until
 * its deadline. Before the first SetLimit there is no thread, and Begin and End return at once.
 */
#include "tools/vsthost/EditorCallTimes.h"

#include <unistd.h>

#include <cstdio>

#include "platform/vst/VstInterface.h"
#include "tools/vsthost/Output.h"
#include "tools/vsthost/PluginHost.h"

namespace vsthost {

EditorCallTimes::~EditorCallTimes() {
  if (!watchdog_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  watchdog_.join();
}

bool EditorCallTimes::Timed(int32_t opcode) { return opcode == vst::effEditIdle || opcode == vst::effEditClose; }

const char* EditorCallTimes::Name(int32_t opcode) {
  return opcode == vst::effEditClose ? "effEditClose" : "effEditIdle";
}

void EditorCallTimes::SetLimit(double ms, int line) {
  {
    std::lock_guard lock(mutex_);
    Limit limit;
    limit.ms = ms;
    limit.line = line;
    limits_.push_back(limit);
  }
  // One thread serves all limits, since Watch reads the newest one afresh for each call it waits
  // on.
  if (!watchdog_.joinable()) watchdog_ = std::thread([this] { Watch(); });
}

void EditorCallTimes::Begin(int32_t opcode) {
  if (limits_.empty()) return;
  std::lock_guard lock(mutex_);
  opcode_ = opcode;
  started_ = std::chrono::steady_clock::now();
  running_ = true;
  wake_.notify_all();
}

void EditorCallTimes::End() {
  if (limits_.empty()) return;
  const auto took = std::chrono::steady_clock::now() - started_;
  std::lock_guard lock(mutex_);
  running_ = false;
  Limit& limit = limits_.back();
  const double ms = std::chrono::duration<double, std::milli>(took).count();
  if (ms > limit.ms) ++limit.over;
  if (ms > limit.slowestMs) {
    limit.slowestMs = ms;
    limit.slowestOpcode = opcode_;
    limit.slowestLine = line_;
  }
}

std::string EditorCallTimes::DescribeSlowest(const Limit& limit) {
  return std::string(Name(limit.slowestOpcode)) + " at line " + std::to_string(limit.slowestLine) + " took " +
         FormatNumber(limit.slowestMs) + " ms";
}

void EditorCallTimes::Watch() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!running_) {
      wake_.wait(lock);
      continue;
    }
    const auto started = started_;
    const Limit limit = limits_.back();
    // A limit of 100 ms puts the deadline 5100 ms after the start; a call that is merely slow is
    // left for End to count.
    const auto deadline = started + std::chrono::duration<double, std::milli>(limit.ms) + kHangPatience;
    // End sends no notification, so the next Begin may find this wait still on the earlier call;
    // the changed start time gives that away.
    wake_.wait_until(lock, std::chrono::time_point_cast<std::chrono::steady_clock::duration>(deadline),
                     [&] { return quit_ || !running_ || started_ != started; });
    if (quit_ || !running_ || started_ != started) continue;
    // The call may never return: say so and end the run rather than hang it.
    std::fprintf(stdout, "FAIL line %d: expect-idle-under %s: %s at line %d has not returned after %s ms\n",
                 limit.line, FormatNumber(limit.ms).c_str(), Name(opcode_), line_,
                 FormatNumber(limit.ms + double(kHangPatience.count())).c_str());
    std::fflush(stdout);
    // _exit flushes no stdio buffers, hence the fflush before it, and runs no destructors, which
    // might wait on the stuck thread.
    _exit(kExitFailed);
  }
}

}  // namespace vsthost
