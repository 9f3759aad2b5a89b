/*
 * Implements the profile read and write on whole files, caching nothing between calls. The file is
 * read into lines with LF or CR LF endings. A section runs from its header to the next header, and
 * key lines inside it match by name regardless of ASCII case. Reading returns the first matching
 * value without surrounding quotes. Writing edits or adds one line and then writes every line
 * back.
 */
#include "posix/ini_profile.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel {
namespace {

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII A-Z fold to lower case; every other byte must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "[name]" -> name; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  // A header without a closing bracket takes the rest of the line: [abc gives abc.
  return Trim(line.substr(0, line.find(']')));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// "key=value" -> both parts trimmed; nothing for comments and other lines.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // Splits at the first "=", so "a = b=c" gives key a and value b=c.
  return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

// A value in matching single or double quotes is given without them.
std::string_view Unquote(std::string_view value) {
  // A lone quote character is left as it is, since at least two characters are needed.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool ReadLines(const std::string& file, std::vector<std::string>& lines) {
  std::string text;
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return false;  // a folder, or a read error: read as no file at all
  }
  std::size_t start = 0;
  // A final newline ends the loop without adding an empty line, and an empty file gives no lines.
  // Lines are appended to whatever the vector already holds.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return true;
}

bool WriteLines(const std::string& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // Checked after close, so a failure while the buffered text is flushed also counts as failure.
  return !out.fail();
}

// Index of the section's header line, or lines.size().
std::size_t FindSection(const std::vector<std::string>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    // The first matching header wins, so later sections with the same name are never read or
    // written.
    if (name && SameName(*name, section)) return i;
  }
  return lines.size();
}

// One past the last line of the section whose header is at `header`.
std::size_t SectionEnd(const std::vector<std::string>& lines, std::size_t header) {
  std::size_t end = header + 1;
  while (end < lines.size() && !SectionName(lines[end])) ++end;
  return end;
}

}  // namespace

std::string IniProfile::ReadString(const std::string& file, const std::string& section,
                                   const std::string& key) {
  std::vector<std::string> lines;
  if (!ReadLines(file, lines)) return {};
  const std::size_t header = FindSection(lines, section);
  if (header == lines.size()) return {};
  const std::size_t end = SectionEnd(lines, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const auto entry = ParseKeyLine(lines[i]);
    // A missing file, section or key gives an empty string, the same result as an empty value.
    if (entry && SameName(entry->key, key)) return std::string(Unquote(entry->value));
  }
  return {};
}

bool IniProfile::WriteString(const std::string& file, const std::string& section,
                             const std::string& key, const std::string& value) {
  std::vector<std::string> lines;
  ReadLines(file, lines);  // a missing file starts empty
  const std::size_t header = FindSection(lines, section);
  if (header == lines.size()) {
    // Puts one blank line between earlier text and the new section, unless the file is empty or
    // already ends in a blank line.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section + "]");
    lines.push_back(key + "=" + value);
    return WriteLines(file, lines);
  }
  const std::size_t end = SectionEnd(lines, header);
  std::size_t insertAt = header + 1;
  for (std::size_t i = header + 1; i < end; ++i) {
    const auto entry = ParseKeyLine(lines[i]);
    if (entry && SameName(entry->key, key)) {
      // Keeps the key as it is spelled in the file but replaces the whole line; the value is
      // written as given, without quotes.
      lines[i] = std::string(entry->key) + "=" + value;
      return WriteLines(file, lines);
    }
    // Tracks the line after the last non-blank one. With a=1, then a blank line, then the next
    // header, the new key lands before that blank line.
    if (!Trim(lines[i]).empty()) insertAt = i + 1;
  }
  // A new key goes after the section's last line, before any blank lines.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), key + "=" + value);
  return WriteLines(file, lines);
}

}  // namespace vantrel
