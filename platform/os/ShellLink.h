#pragma once
// The shortcut that redirects a folder: a symbolic link, named like the shortcut file.

#include <string>

enum class TLinkState {
  lsMissing,     // nothing of that name
  lsUnresolved,  // an entry exists but leads to no folder: not a link, an empty target, a dangling target
  lsResolved     // Target names an existing folder
};

// Resolves the link at LinkPath one level; a relative target counts from the link's own folder.
// Target (without trailing delimiter) is set only for lsResolved.
TLinkState ResolveShellLink(const std::string& LinkPath, std::string& Target);
