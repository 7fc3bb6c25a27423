// Everything the test host prints goes through here: to stdout at once, and kept for the golden
// comparison.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace vsthost {

class Output {
 public:
  void Line(const std::string& text);  // from any thread
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// "0.5", "1", "0.333333": six significant digits, the same on every machine.
std::string FormatNumber(double value);

// Without the blanks around it (display texts come padded from some plug-ins).
std::string Trim(const std::string& text);

}  // namespace vsthost
