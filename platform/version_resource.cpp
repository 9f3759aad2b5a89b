/*
 * Reads named strings out of a Windows version resource held as raw bytes. TreeReader walks the
 * resource's nested nodes, and checks each node's length against its parent's end, so a malformed
 * resource yields no node rather than a read past the bytes. TranslationBlock takes the first
 * language and code page pair from VarFileInfo/Translation, and FindString looks the key up in the
 * StringFileInfo table of that name. A missing or malformed step at any point gives empty text.
 */
#include "platform/version_resource.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {
namespace {

// Each node: WORD length (the whole node with its children), WORD value
// length, WORD type (1 text, 0 binary), the NUL-terminated UTF-16 key, then
// the value and the children, each starting on a 4-byte boundary counted
// from the start of the resource.
constexpr std::size_t kHeaderBytes = 6;
// For a text value the header's value length counts UTF-16 units, not bytes, so NodeAt doubles it.
constexpr std::uint16_t kTextType = 1;

// Byte offsets from the start of the resource; end is one past the node's last byte, and the value
// and children ranges are clamped to end no later than it.
struct Node {
  std::size_t end = 0;
  std::u16string key;
  std::size_t valueBegin = 0;
  std::size_t valueEnd = 0;
  std::size_t childrenBegin = 0;
};

// Rounds up to the next multiple of 4: 13 becomes 16, and 16 stays 16.
std::size_t AlignUp4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

char16_t FoldAscii(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

// Matches names ignoring the case of ASCII letters only; each wanted byte is widened as unsigned,
// so byte 0xE9 matches only the unit 0x00E9.
bool SameName(std::u16string_view stored, std::string_view wanted) {
  return stored.size() == wanted.size() &&
         std::equal(stored.begin(), stored.end(), wanted.begin(), [](char16_t a, char b) {
           return FoldAscii(a) == FoldAscii(static_cast<unsigned char>(b));
         });
}

class TreeReader {
 public:
  explicit TreeReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  std::uint16_t Word(std::size_t at) const {
    // Little-endian; the caller must already know that both bytes lie inside the resource.
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }

  // The node at `at`, which must lie wholly before `limit`.
  std::optional<Node> NodeAt(std::size_t at, std::size_t limit) const {
    // Written as subtractions after the ordering checks so that no sum can overflow; fewer than
    // six bytes left means no header fits.
    if (limit > bytes_.size() || at > limit || limit - at < kHeaderBytes) return std::nullopt;
    const std::size_t length = Word(at);
    if (length < kHeaderBytes || length > limit - at) return std::nullopt;
    Node node;
    node.end = at + length;
    std::size_t pos = at + kHeaderBytes;
    for (;; pos += 2) {
      // The terminator must fit inside the node's own length, or the node is rejected.
      if (pos + 2 > node.end) return std::nullopt;  // key without its terminator
      const char16_t unit = Word(pos);
      if (unit == 0) break;
      node.key.push_back(unit);
    }
    const std::size_t valueLength = Word(at + 2);
    const std::size_t valueBytes = Word(at + 4) == kTextType ? 2 * valueLength : valueLength;
    // A value length that runs past the node is cut at its end rather than rejected; for a key
    // ending at offset 30, the value begins at 32.
    node.valueBegin = std::min(AlignUp4(pos + 2), node.end);
    node.valueEnd = std::min(node.valueBegin + valueBytes, node.end);
    node.childrenBegin = std::min(AlignUp4(node.valueEnd), node.end);
    return node;
  }

  std::vector<Node> Children(const Node& parent) const {
    std::vector<Node> children;
    std::size_t pos = parent.childrenBegin;
    // Stops at the first offset where no whole node fits, so padding or trailing bytes end the
    // list without error.
    while (auto child = NodeAt(pos, parent.end)) {
      // An aligned end past the parent's end makes the next NodeAt fail on at > limit, ending the
      // loop.
      pos = AlignUp4(child->end);
      children.push_back(std::move(*child));
    }
    return children;
  }

  std::optional<Node> Child(const Node& parent, std::string_view name) const {
    for (Node& child : Children(parent)) {
      // The first child with a matching name wins.
      if (SameName(child.key, name)) return std::move(child);
    }
    return std::nullopt;
  }

  std::optional<Node> Root() const {
    auto root = NodeAt(0, bytes_.size());
    if (!root || !SameName(root->key, "VS_VERSION_INFO")) return std::nullopt;
    return root;
  }

  std::u16string Text(const Node& node) const {
    std::u16string text;
    // Stops at the first NUL or at the value's end; a trailing odd byte is ignored.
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
  // Upper-case digits, most significant first: 0x4B0 gives "04B0".
  for (int i = 3; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

std::optional<Node> TranslationTable(const TreeReader& reader, const std::string& block) {
  // Empty means TranslationBlock found no translation.
  if (block.empty()) return std::nullopt;
  const auto root = reader.Root();
  if (!root) return std::nullopt;
  const auto strings = reader.Child(*root, "StringFileInfo");
  if (!strings) return std::nullopt;
  return reader.Child(*strings, block);
}

}  // namespace

std::string VersionResource::TranslationBlock() const {
  const TreeReader reader(bytes_);
  const auto root = reader.Root();
  if (!root) return {};
  const auto files = reader.Child(*root, "VarFileInfo");
  if (!files) return {};
  const auto translation = reader.Child(*files, "Translation");
  // Two 16-bit words, language then code page, must fit.
  if (!translation || translation->valueEnd - translation->valueBegin < 4) return {};
  // Words 0x0409 and 0x04B0 give the block name "040904B0".
  return Hex4(reader.Word(translation->valueBegin)) + Hex4(reader.Word(translation->valueBegin + 2));
}

std::u16string VersionResource::FindString(std::string_view key) const {
  const TreeReader reader(bytes_);
  const auto table = TranslationTable(reader, TranslationBlock());
  if (!table) return {};
  const auto entry = reader.Child(*table, key);
  return entry ? reader.Text(*entry) : std::u16string();
}

}  // namespace vantrel
