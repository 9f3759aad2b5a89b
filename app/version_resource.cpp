/*
 * Reads a Windows version resource held as raw bytes. TreeReader walks its nested, length-prefixed
 * nodes, keeping every read inside the enclosing node and matching keys without regard to ASCII
 * case. TranslationBlock takes the first language and code page pair under VarFileInfo\Translation
 * and writes it as eight hex digits. FindString and Keys use that text to name the StringFileInfo
 * table they search. GetString and Keys hand back Windows-1252 text, with '?' for any unit that
 * has no byte there.
 */
#include "app/version_resource.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vantrel {
namespace {

// Each node: WORD length (the whole node with its children), WORD value
// length, WORD type (1 text, 0 binary), the NUL-terminated UTF-16 key, then
// the value and the children, each starting on a 4-byte boundary counted
// from the start of the resource.
constexpr std::size_t kHeaderBytes = 6;
// A text node's value length counts 16-bit units, not bytes.
constexpr std::uint16_t kTextType = 1;

// Offsets into the resource bytes; `end` is one past the node, and the value and child offsets are
// clamped to it.
struct Node {
  std::size_t end = 0;
  std::u16string key;
  std::size_t valueBegin = 0;
  std::size_t valueEnd = 0;
  std::size_t childrenBegin = 0;
};

// Rounds up to a multiple of 4: 13 becomes 16, while 16 stays 16.
std::size_t AlignUp4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Only a-z are folded, so names compare case-blind for ASCII letters alone.
char16_t FoldAscii(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

bool SameName(std::u16string_view stored, std::string_view wanted) {
  return stored.size() == wanted.size() &&
         std::equal(stored.begin(), stored.end(), wanted.begin(), [](char16_t a, char b) {
           // Going through unsigned char keeps bytes above 0x7F from sign-extending, so they
           // compare as units 0x80-0xFF.
           return FoldAscii(a) == FoldAscii(static_cast<unsigned char>(b));
         });
}

class TreeReader {
 public:
  explicit TreeReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  std::uint16_t Word(std::size_t at) const {
    // Little-endian: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }

  // The node at `at`, which must lie wholly before `limit`.
  std::optional<Node> NodeAt(std::size_t at, std::size_t limit) const {
    // Checked before any read: the header's six bytes must fit between `at` and `limit`, and
    // `limit` must not pass the buffer.
    if (limit > bytes_.size() || at > limit || limit - at < kHeaderBytes) return std::nullopt;
    const std::size_t length = Word(at);
    // A length shorter than the header, or one running past `limit`, rejects the node.
    if (length < kHeaderBytes || length > limit - at) return std::nullopt;
    Node node;
    node.end = at + length;
    std::size_t pos = at + kHeaderBytes;
    for (;; pos += 2) {
      // The key's terminator must lie inside the node.
      if (pos + 2 > node.end) return std::nullopt;  // key without its terminator
      const char16_t unit = Word(pos);
      if (unit == 0) break;
      node.key.push_back(unit);
    }
    const std::size_t valueLength = Word(at + 2);
    // A text node with value length 5 has 10 value bytes.
    const std::size_t valueBytes = Word(at + 4) == kTextType ? 2 * valueLength : valueLength;
    // Trace: a node at 0 with key "AB" has its terminator at 10, so the value starts at
    // AlignUp4(12) = 12. An oversized value length is cut at `end` instead of failing.
    node.valueBegin = std::min(AlignUp4(pos + 2), node.end);
    node.valueEnd = std::min(node.valueBegin + valueBytes, node.end);
    node.childrenBegin = std::min(AlignUp4(node.valueEnd), node.end);
    return node;
  }

  std::vector<Node> Children(const Node& parent) const {
    std::vector<Node> children;
    std::size_t pos = parent.childrenBegin;
    // The scan stops at the first child that does not parse, including when `pos` reaches the
    // parent's end, so siblings after a malformed node are not listed.
    while (auto child = NodeAt(pos, parent.end)) {
      // The next sibling starts at the 4-byte boundary after the previous one's end.
      pos = AlignUp4(child->end);
      children.push_back(std::move(*child));
    }
    return children;
  }

  std::optional<Node> Child(const Node& parent, std::string_view name) const {
    for (Node& child : Children(parent)) {
      // When names repeat, the first match wins.
      if (SameName(child.key, name)) return std::move(child);
    }
    return std::nullopt;
  }

  std::optional<Node> Root() const {
    auto root = NodeAt(0, bytes_.size());
    // Only a root keyed VS_VERSION_INFO, compared case-blind, is accepted.
    if (!root || !SameName(root->key, "VS_VERSION_INFO")) return std::nullopt;
    return root;
  }

  std::u16string Text(const Node& node) const {
    std::u16string text;
    // Stops at the first NUL or at the value's end; an odd trailing byte is ignored.
    for (std::size_t pos = node.valueBegin; pos + 2 <= node.valueEnd; pos += 2) {
      const char16_t unit = Word(pos);
      if (unit == 0) break;
      text.push_back(unit);
    }
    return text;
  }

 private:
  std::span<const unsigned char> bytes_;
};

std::string Hex4(std::uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  // Fills the digits from the right: 0x1A2F gives "1A2F".
  for (int i = 3; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

std::optional<Node> TranslationTable(const TreeReader& reader, const std::string& block) {
  // An empty block means no translation pair was found, so no table is searched.
  if (block.empty()) return std::nullopt;
  const auto root = reader.Root();
  if (!root) return std::nullopt;
  const auto strings = reader.Child(*root, "StringFileInfo");
  if (!strings) return std::nullopt;
  return reader.Child(*strings, block);
}

// Windows-1252 bytes 0x80-0x9F; 0 where the code page leaves the byte unused.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string VersionResource::TranslationBlock() const {
  const TreeReader reader(bytes_);
  const auto root = reader.Root();
  if (!root) return {};
  const auto files = reader.Child(*root, "VarFileInfo");
  if (!files) return {};
  const auto translation = reader.Child(*files, "Translation");
  // Fewer than 4 value bytes holds no complete pair. The words 0x1A2F and 0x00C3 give "1A2F00C3".
  if (!translation || translation->valueEnd - translation->valueBegin < 4) return {};
  return Hex4(reader.Word(translation->valueBegin)) + Hex4(reader.Word(translation->valueBegin + 2));
}

std::u16string VersionResource::FindString(std::string_view key) const {
  const TreeReader reader(bytes_);
  // Each call parses again from the root: the translation first, then its table.
  const auto table = TranslationTable(reader, TranslationBlock());
  if (!table) return {};
  const auto entry = reader.Child(*table, key);
  // A missing table and a missing key both give an empty string.
  return entry ? reader.Text(*entry) : std::u16string();
}

std::string VersionResource::GetString(std::string_view key) const {
  return ToWindows1252(FindString(key));
}

std::vector<std::string> VersionResource::Keys() const {
  const TreeReader reader(bytes_);
  const auto table = TranslationTable(reader, TranslationBlock());
  std::vector<std::string> keys;
  if (!table) return keys;
  // Keys come in resource order, duplicates included.
  for (const Node& entry : reader.Children(*table)) keys.push_back(ToWindows1252(entry.key));
  return keys;
}

std::string ToWindows1252(std::u16string_view text) {
  std::string bytes;
  // Each unit yields exactly one byte, so this reserve covers the whole result.
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Units below 0x100 pass through as the same byte. The search below therefore only sees units
    // of 0x100 and above, and the table's zero entries never match.
    if (unit < 0x100) {
      bytes.push_back(static_cast<char>(unit));
      continue;
    }
    const auto found = std::find(kWindows1252High.begin(), kWindows1252High.end(), unit);
    if (found != kWindows1252High.end()) {
      // The byte is 0x80 plus the table index: index 3 gives 0x83.
      bytes.push_back(static_cast<char>(0x80 + (found - kWindows1252High.begin())));
      continue;
    }
    // A valid surrogate pair is consumed whole and becomes a single '?'; a lone surrogate also
    // becomes '?'.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    bytes.push_back('?');
  }
  return bytes;
}

}  // namespace vantrel
