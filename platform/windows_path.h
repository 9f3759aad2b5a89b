#pragma once
// Splitting a Windows path into its folder, name and extension, in one place.
//
// Two readings of where the folder part ends:
// - The names the program forms from a path (a backup name, the settings
//   file) follow the classic rule: the name begins after the last "\" or ":".
// - Finding the folder a file lives in, to put another file beside it or to
//   open a dialog there, also takes "/", which the file functions accept and
//   the POSIX stand-ins use.
#include <string>
#include <string_view>

namespace vantrel {

enum class FolderEnd {
  BackslashOrColon,        // "\" or ":"
  BackslashSlashOrColon,   // "\", "/" or ":"
};

struct PathParts {
  std::string_view folder;     // through its closing separator, as written; may be empty
  std::string_view stem;       // the name up to its extension
  std::string_view extension;  // from the name's last "." on; empty when it has none
};

PathParts SplitPath(std::string_view path, FolderEnd folderEnd);

// `path` with its extension replaced by `extension` (".hfb", ".ini"), or with
// `extension` appended when it has none. Follows the "\" or ":" rule, so a dot
// in a folder's name is no extension: a.b\x gives a.b\x.hfb.
std::string ReplaceExtension(std::string_view path, std::string_view extension);

// The folder that holds `path`, as a path of its own: without its closing
// separator, except where that would change its meaning ("E:\" stays the
// drive's root, "C:" of "C:x" stays drive C's current folder). Empty for a
// bare name.
std::string FolderOf(std::string_view path);

}  // namespace vantrel
