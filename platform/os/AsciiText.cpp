/*
 * Folds case and trims blanks by plain byte comparison, independent of the locale.
 */
#include "platform/os/AsciiText.h"

char LowerCaseAscii(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

std::string LowerCaseAscii(std::string S) {
  for (char& C : S) C = LowerCaseAscii(C);
  return S;
}

std::string TrimSpacesAndTabs(const std::string& S) {
  std::size_t B = S.find_first_not_of(" \t");
  // Text of blanks alone gives an empty string.
  if (B == std::string::npos) return std::string();
  return S.substr(B, S.find_last_not_of(" \t") - B + 1);
}
