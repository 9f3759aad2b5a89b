#pragma once
// Reads a compiled resource file (.res, as windres -O res writes it), so the
// native tests can check the program's own resources.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::testing {

// A resource type or name: a number, or a text when `text` is not empty.
struct ResId {
  std::uint16_t number = 0;
  std::u16string text;
};

struct ResEntry {
  ResId type;
  ResId name;
  std::uint16_t language = 0;
  std::vector<unsigned char> data;
};

inline constexpr std::uint16_t kResIcon = 3;
inline constexpr std::uint16_t kResBitmap = 2;
inline constexpr std::uint16_t kResGroupIcon = 14;
inline constexpr std::uint16_t kResVersion = 16;

inline std::uint16_t Le16(const std::vector<unsigned char>& b, std::size_t at) {
  if (at + 2 > b.size()) throw std::runtime_error("read past the end");
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at) {
  return Le16(b, at) | (static_cast<std::uint32_t>(Le16(b, at + 2)) << 16);
}

// Each entry: DWORD data size, DWORD header size, type and name (0xFFFF and
// a number, or a NUL-terminated UTF-16 text), padding to a DWORD, then data
// version, memory flags, language, version and characteristics; the data
// follows the header and is padded to a DWORD.
inline std::vector<ResEntry> ReadResFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
  std::vector<ResEntry> entries;
  std::size_t at = 0;
  while (at + 8 <= b.size()) {
    const std::uint32_t dataSize = Le32(b, at);
    const std::uint32_t headerSize = Le32(b, at + 4);
    if (at + headerSize + dataSize > b.size()) throw std::runtime_error("entry past the end");
    std::size_t pos = at + 8;
    auto readId = [&] {
      ResId id;
      if (Le16(b, pos) == 0xFFFF) {
        id.number = Le16(b, pos + 2);
        pos += 4;
      } else {
        for (char16_t unit; (unit = Le16(b, pos)) != 0; pos += 2) id.text.push_back(unit);
        pos += 2;
      }
      return id;
    };
    ResEntry entry;
    entry.type = readId();
    entry.name = readId();
    pos = (pos + 3) & ~std::size_t{3};
    entry.language = Le16(b, pos + 6);
    const std::size_t data = at + headerSize;
    entry.data.assign(b.begin() + data, b.begin() + data + dataSize);
    if (dataSize != 0) entries.push_back(std::move(entry));  // skip the empty lead entry
    at = (data + dataSize + 3) & ~std::size_t{3};
  }
  return entries;
}

inline std::optional<ResEntry> FindResEntry(const std::vector<ResEntry>& entries, std::uint16_t type,
                                           const std::u16string& name = {}) {
  for (const ResEntry& entry : entries) {
    if (entry.type.number == type && entry.type.text.empty() &&
        (name.empty() || entry.name.text == name)) {
      return entry;
    }
  }
  return std::nullopt;
}

}  // namespace vantrel::testing
