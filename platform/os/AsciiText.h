#pragma once
// Text rules that only know ASCII: the case folding of file names, ini keys and host names, and the
// trimming of the blanks around ini values and mask lists. Bytes beyond ASCII (UTF-8 sequences)
// pass unchanged.

#include <string>

// 'A'..'Z' to 'a'..'z'; every other byte stays.
char LowerCaseAscii(char C);
std::string LowerCaseAscii(std::string S);

// The text less leading and trailing spaces and tabs.
std::string TrimSpacesAndTabs(const std::string& S);
