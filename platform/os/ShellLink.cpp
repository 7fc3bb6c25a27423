/*
 * Follows a symbolic link by a single readlink and accepts it only when the target is an existing
 * folder.
 */
#include "platform/os/ShellLink.h"

#include "platform/os/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

TLinkState ResolveShellLink(const std::string& LinkPath, std::string& Target) {
  struct stat St;
  if (LinkPath.empty() || lstat(LinkPath.c_str(), &St) != 0) return TLinkState::lsMissing;
  if (!S_ISLNK(St.st_mode)) return TLinkState::lsUnresolved;
  // One byte more than the reported length: readlink cuts silently, so a completely filled buffer
  // means the target may be longer and is refused below. A reported size of 0 gets room for 255.
  std::vector<char> Buffer(static_cast<std::size_t>(St.st_size > 0 ? St.st_size : 255) + 1);
  ssize_t N = readlink(LinkPath.c_str(), Buffer.data(), Buffer.size());
  if (N <= 0 || static_cast<std::size_t>(N) >= Buffer.size()) return TLinkState::lsUnresolved;
  std::string Text(Buffer.data(), static_cast<std::size_t>(N));
  if (Text[0] != '/') Text = ExtractFilePath(LinkPath) + Text;
  if (!DirectoryExists(Text)) return TLinkState::lsUnresolved;
  while (Text.size() > 1 && Text.back() == '/') Text.pop_back();
  Target = Text;
  return TLinkState::lsResolved;
}
