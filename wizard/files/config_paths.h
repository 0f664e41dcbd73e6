// File names of saved configurations and the atomic writes behind every save.
#pragma once

#include <string>
#include <string_view>

namespace tessary::wizard {

// A path split at its last "/": the folder with that "/" ("" when there is none) and the name.
struct SplitPath {
  std::string folder;
  std::string name;
};
SplitPath SplitAtLastSlash(std::string_view path);

// The last extension of the path's file name, without its dot ("" when the name has none; a
// leading dot starts no extension).
std::string_view Extension(std::string_view path);

// True when the file name's extension is "cfg" in any letter case.
bool IsBinaryConfigName(std::string_view path);

// The .cfg name beside a file name: its last extension replaced by "cfg", or ".cfg" added when it
// has none ("site.v2.ini" gives "site.v2.cfg", "site" gives "site.cfg").
std::string BinaryNameFor(std::string_view name);

// Writes `bytes` to a new file beside `path` and renames it into place; a regular file it
// replaces keeps its mode, a new file gets open's own permissions. A symbolic link at `path` is
// replaced, never followed. False with the system's error text in `error`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Has Merrion write the binary configuration file `name` into `folder` ("" or ending in "/"):
// written in a private folder beside the target under its final name (so the header records
// that name), given the replaced file's mode, then renamed into place. False with a reason.
bool WriteBinaryFileAtomically(const std::string& folder, const std::string& name, std::string& error);

}  // namespace tessary::wizard
