/*
 * Asks a replaceable callback for the monitor and raises low results to 96 pixels per inch and a
 * zero work area.
 */
#include "notepad/bkPrimaryMonitor.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

std::mutex SourceLock;
std::function<TPrimaryMonitor()> Source;

}  // namespace

TPrimaryMonitor PrimaryMonitor() {
  std::function<TPrimaryMonitor()> source;
  {
    // Only the copy is made under the lock, so a source may call SetPrimaryMonitorSource without
    // deadlock.
    std::lock_guard<std::mutex> lock(SourceLock);
    source = Source;
  }
  TPrimaryMonitor m = source ? source() : TPrimaryMonitor{};
  m.PixelsPerInch = std::max(m.PixelsPerInch, 96);
  m.WorkAreaWidth = std::max(m.WorkAreaWidth, 0);
  m.WorkAreaHeight = std::max(m.WorkAreaHeight, 0);
  return m;
}

void SetPrimaryMonitorSource(std::function<TPrimaryMonitor()> source) {
  std::lock_guard<std::mutex> lock(SourceLock);
  Source = std::move(source);
}

