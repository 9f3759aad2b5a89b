/*
 * Splits a path at its last separator and at the last dot after it, and builds the extension swap
 * and the containing folder from that split; every part is a view into the caller's string.
 */
#include "platform/windows_path.h"

namespace vantrel {

PathParts SplitPath(std::string_view path, FolderEnd folderEnd) {
  const std::string_view separators = folderEnd == FolderEnd::BackslashOrColon ? "\\:" : "\\/:";
  const std::size_t lastSeparator = path.find_last_of(separators);
  const std::size_t nameStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
  const std::string_view name = path.substr(nameStart);
  const std::size_t dot = name.rfind('.');
  const std::size_t stemEnd = dot == std::string_view::npos ? name.size() : dot;
  // For C:\a.b\x.txt: folder C:\a.b\, stem x, extension .txt. A name such as .ini gives an empty
  // stem and extension .ini.
  return {path.substr(0, nameStart), name.substr(0, stemEnd), name.substr(stemEnd)};
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
  const PathParts parts = SplitPath(path, FolderEnd::BackslashOrColon);
  std::string result(path.substr(0, path.size() - parts.extension.size()));
  result += extension;
  return result;
}

std::string FolderOf(std::string_view path) {
  std::string_view folder = SplitPath(path, FolderEnd::BackslashSlashOrColon).folder;
  const bool driveRoot = folder.size() == 3 && folder[1] == ':';
  if (!folder.empty() && folder.back() != ':' && !driveRoot) folder.remove_suffix(1);
  return std::string(folder);
}

}  // namespace vantrel
