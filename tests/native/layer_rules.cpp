/*
 * Checks the #include lines of one source file against a fixed table of layers. Each layer is one
 * product folder, with the folders it may include and the system headers it may use. CheckIncludes
 * finds the layer from the first path component of the file, reads the text line by line for
 * include directives, and resolves each one through the caller's exists callback. An include that
 * resolves must land in an allowed folder. An unresolved include is reported as leaving the tree
 * or as naming no file, or, when angled, is judged as a system header under the layer's rule.
 */
#include "layer_rules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>

namespace vantrel::layers {
namespace {

// What a layer may include besides the folders of its row.
enum class SystemHeaders {
  StandardLibraryOnly,  // portable code: the C++ standard library
  AnyButWindows,        // the POSIX stand-ins
  Any,                  // the Windows layer
};

// One row of the table. folder is matched against the first path component of the checked file,
// and mayInclude is searched for the first component of each resolved include. systemHeaders
// decides how unresolved angled includes are judged.
struct Layer {
  std::string_view folder;
  std::vector<std::string_view> mayInclude;  // its own folder first
  SystemHeaders systemHeaders;
};

// win32/ and posix/ -> app/ -> hostsfile/ -> entries/ -> platform/. The two
// platform layers also see resources/ (identifiers and version strings that
// the resource script shares with them).
const std::vector<Layer>& Table() {
  // This function-local static is built once, on first use. Its string_views point at string
  // literals, so they stay valid for the whole program.
  static const std::vector<Layer> table = {
      {"win32", {"win32", "app", "hostsfile", "entries", "platform", "resources"}, SystemHeaders::Any},
      {"posix",
       {"posix", "app", "hostsfile", "entries", "platform", "resources"},
       SystemHeaders::AnyButWindows},
      {"app", {"app", "hostsfile", "entries", "platform"}, SystemHeaders::StandardLibraryOnly},
      {"hostsfile", {"hostsfile", "entries", "platform"}, SystemHeaders::StandardLibraryOnly},
      {"entries", {"entries", "platform"}, SystemHeaders::StandardLibraryOnly},
      {"platform", {"platform"}, SystemHeaders::StandardLibraryOnly},
  };
  return table;
}

const std::set<std::string, std::less<>>& StandardLibraryHeaders() {
  // The transparent std::less<> lets contains() look up a string_view without building a string.
  // Names are compared exactly as written.
  static const std::set<std::string, std::less<>> names = {
      "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype",
      "cerrno", "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale",
      "cmath", "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine",
      "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring",
      "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "filesystem",
      "format", "forward_list", "fstream", "functional", "future", "initializer_list", "iomanip",
      "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits", "list", "locale",
      "map", "memory", "memory_resource", "mutex", "new", "numbers", "numeric", "optional",
      "ostream", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator", "semaphore",
      "set", "shared_mutex", "source_location", "span", "sstream", "stack", "stdexcept",
      "stop_token", "streambuf", "string", "string_view", "syncstream", "system_error", "thread",
      "tuple", "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility",
      "valarray", "variant", "vector", "version",
  };
  return names;
}

// The Windows SDK headers a program like this one may reach for.
bool IsWindowsHeader(std::string_view name) {
  static const std::set<std::string, std::less<>> names = {
      "windows.h",  "windowsx.h", "winbase.h",  "winuser.h", "wingdi.h",   "winnt.h",
      "winreg.h",   "winver.h",   "commctrl.h", "commdlg.h", "shellapi.h", "shlobj.h",
      "shlwapi.h",  "objbase.h",  "ole2.h",     "uxtheme.h", "dwmapi.h",   "winerror.h",
      "tchar.h",    "wtypes.h",   "unknwn.h",   "sdkddkver.h",
  };
  // The name is lowercased before the lookup, so <Windows.h> matches "windows.h", as the
  // WindowsHeaderInPortableCode case needs.
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return names.contains(lower);
}

// line is 1-based and is filled in by ReadIncludes after parsing. Spelling puts the delimiters
// back for messages: a quoted app/tform1.h gives "app/tform1.h" with its double quotes.
struct Include {
  int line = 0;
  std::string name;
  bool angled = false;
  std::string Spelling() const { return angled ? "<" + name + ">" : "\"" + name + "\""; }
};

// Spaces and tabs are accepted before and after '#' and after "include", as in "  #  include
// \"x.h\"". A line that starts with "//" fails the '#' test, so a commented-out include is not
// read.
std::optional<Include> ParseInclude(std::string_view line) {
  auto skipBlanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipBlanks();
  if (!line.starts_with("include")) return std::nullopt;
  // 7 is the length of "include".
  line.remove_prefix(7);
  skipBlanks();
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  const bool angled = line.front() == '<';
  // The search for the closing delimiter starts at index 1, past the opening one. A name with no
  // closing delimiter gives no include, and the line number is left at 0 for ReadIncludes to fill
  // in.
  const std::size_t end = line.find(angled ? '>' : '"', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return Include{0, std::string(line.substr(1, end - 1)), angled};
}

std::vector<Include> ReadIncludes(std::string_view text) {
  std::vector<Include> includes;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    if (auto include = ParseInclude(text.substr(0, end))) {
      include->line = lineNumber;
      includes.push_back(std::move(*include));
    }
    // With no newline left, the rest of the text is the last line and the loop ends. A final '\n'
    // leaves the text empty, so no extra line is counted.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return includes;
}

// For "entries/entry_list.h" this gives "entries". A path with no '/' is returned whole, and that
// matches no layer.
std::string FirstFolder(std::string_view path) { return std::string(path.substr(0, path.find('/'))); }

// A tree path, or "" when the normalised path climbs above the tree's root.
std::string Normalised(const std::filesystem::path& path) {
  // lexically_normal resolves "." and ".." without touching the disk.
  // "hostsfile/../entries/entry_list.h" becomes "entries/entry_list.h", while
  // "platform/../../secret.h" becomes "../secret.h" and so gives "".
  const std::string text = path.lexically_normal().generic_string();
  return text.starts_with("..") ? "" : text;
}

// Where the compiler finds a quoted include: beside the including file, then
// in the include roots (the tree's root, and resources/ for the platform layers).
std::optional<std::string> Resolve(const std::string& file, const Include& include,
                                   const FileExists& exists, bool& leavesTree) {
  const std::filesystem::path name(include.name);
  std::vector<std::filesystem::path> candidates;
  // The candidates are tried in order: a quoted name is tried first in the including file's
  // folder, then from the tree root, then under resources/; an angled name skips the first. The
  // first candidate that exists wins. For example, "resource_ids.h" from win32/x.cpp resolves to
  // resources/resource_ids.h.
  if (!include.angled) candidates.push_back(std::filesystem::path(file).parent_path() / name);
  candidates.push_back(name);
  // resources/ is tried for every layer, so when portable code reaches it, the folder check
  // catches that rather than resolution failing, as ResourcesInPortableCode expects.
  candidates.push_back(std::filesystem::path("resources") / name);
  // leavesTree records whether any candidate climbed above the root. CheckIncludes looks at it
  // only when nothing resolved.
  leavesTree = false;
  for (const auto& candidate : candidates) {
    const std::string treePath = Normalised(candidate);
    if (treePath.empty()) {
      leavesTree = true;
      continue;
    }
    if (exists(treePath)) return treePath;
  }
  return std::nullopt;
}

std::string Listed(const std::vector<std::string_view>& folders) {
  std::string text;
  for (auto folder : folders) {
    // resources is left out of the listed folders, so win32's message reads "win32/, app/,
    // hostsfile/, entries/, platform/".
    if (folder == "resources") continue;
    text += text.empty() ? "" : ", ";
    text += std::string(folder) + "/";
  }
  return text;
}

std::string DirectionsRule(const Layer& layer) {
  return std::string(layer.folder) + "/ may include only " + Listed(layer.mayInclude) +
         " (win32/ and posix/ -> app/ -> hostsfile/ -> entries/ -> platform/)";
}

// The broken rule, or "" when the system header is allowed in this layer.
std::string SystemHeaderRule(const Layer& layer, std::string_view name) {
  // The Windows check runs first, so a Windows header in a portable layer gets this message rather
  // than the standard-library one. Under AnyButWindows, any other unresolved angled name, such as
  // <unistd.h>, passes.
  if (IsWindowsHeader(name) && layer.systemHeaders != SystemHeaders::Any)
    return "Windows headers belong to win32/ only";
  if (layer.systemHeaders == SystemHeaders::StandardLibraryOnly &&
      !StandardLibraryHeaders().contains(name))
    return std::string(layer.folder) + "/ is portable: the C++ standard library only";
  return "";
}

}  // namespace

const std::vector<std::string_view>& ProductFolders() {
  // The list is built once from Table, so the checked folders always match the table's rows and
  // their order.
  static const std::vector<std::string_view> folders = [] {
    std::vector<std::string_view> names;
    for (const Layer& layer : Table()) names.push_back(layer.folder);
    return names;
  }();
  return folders;
}

std::vector<std::string> CheckIncludes(const std::string& file, std::string_view text,
                                       const FileExists& exists) {
  const auto& table = Table();
  const auto layer = std::find_if(table.begin(), table.end(),
                                  [&](const Layer& l) { return l.folder == FirstFolder(file); });
  // A file outside every folder in the table gets this single message, and none of its includes
  // are checked.
  if (layer == table.end()) return {file + ": not in any layer of the table"};

  std::vector<std::string> broken;
  for (const Include& include : ReadIncludes(text)) {
    const std::string where = file + ":" + std::to_string(include.line) + ": " + include.Spelling();
    bool leavesTree = false;
    const auto target = Resolve(file, include, exists, leavesTree);
    // For an unresolved include, leaving the tree is checked first, then quoted names (which must
    // resolve), then angled names as system headers. An angled name that resolves, like
    // <app/tform1.h>, goes through the folder check below instead.
    if (!target) {
      if (leavesTree) {
        broken.push_back(where + " points outside the source tree");
      } else if (!include.angled) {
        broken.push_back(where + " names no file of the source tree");
      } else if (std::string rule = SystemHeaderRule(*layer, include.name); !rule.empty()) {
        broken.push_back(where + " breaks the rule: " + rule);
      }
      continue;
    }
    const auto& allowed = layer->mayInclude;
    // The first folder of the resolved path must be in the layer's list. For example, entries/x.h
    // reaching app/tform1.h yields "app", which is not in {entries, platform}.
    if (std::find(allowed.begin(), allowed.end(), FirstFolder(*target)) == allowed.end())
      broken.push_back(where + " reaches " + *target + ", breaking the rule: " + DirectionsRule(*layer));
  }
  return broken;
}

}  // namespace vantrel::layers
