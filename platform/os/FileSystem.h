#pragma once
// File and folder services of the platform: path text helpers, existence tests, folder creation,
// listing a folder by a mask and file times. Paths use "/" as delimiter.

#include <ctime>
#include <string>
#include <vector>

constexpr char PathDelim = '/';

// Path with one "/" at its end (an empty path stays empty).
std::string IncludeTrailingPathDelimiter(const std::string& Path);
// Everything up to and including the last "/" (empty when there is none).
std::string ExtractFilePath(const std::string& FileName);
// Everything after the last "/".
std::string ExtractFileName(const std::string& FileName);

// True for an existing entry that is not a folder (symbolic links are followed).
bool FileExists(const std::string& Path);
// True for an existing folder (symbolic links are followed).
bool DirectoryExists(const std::string& Path);
// True when an entry of that name exists, without following a symbolic link (a dangling link exists).
bool EntryExists(const std::string& Path);
// Creates the folder with every missing parent; True when it exists afterwards.
bool ForceDirectories(const std::string& Path);

// Mask matching as the file dialogs do it: "*" any run, "?" one character (a code point),
// letters compared without regard to ASCII case.
bool MatchesMask(const std::string& Name, const std::string& Mask);

enum class TFindResult { frNoMoreFiles, frFolderMissing, frNoMatch };

// Appends the names (without folder) of the entries of Folder that match Mask and are not folders,
// hidden files (whose names begin with ".") or links that lead nowhere, in directory order. Gives frNoMoreFiles when at least one entry matched and the listing ended normally.
TFindResult FindFileNames(const std::string& Folder, const std::string& Mask, std::vector<std::string>& Names);

// Last-write time of the first entry that matches FileName (its name part may hold a mask).
bool FileLastWriteTime(const std::string& FileName, std::time_t& Time);
