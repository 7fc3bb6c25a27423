/*
 * Writes a line to stdout and keeps it under one lock, so the stored order is the printed order;
 * two helpers format numbers and strip blanks.
 */
#include "tools/vsthost/Output.h"

#include <cstdio>

namespace vsthost {

void Output::Line(const std::string& text) {
  std::lock_guard lock(mutex_);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  lines_.push_back(text);
}

std::string FormatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value == 0.0 ? 0.0 : value);  // no "-0"
  return text;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // " -6 dB " has first 1 and last 5, hence length 5.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace vsthost
