#pragma once
// Finding the first of a few byte values eight bytes at a time. Hosts files
// run to a million lines, and testing one byte after another with a branch
// each is most of the reading time.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantrel {
namespace byte_scan {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// High bit set in each byte of `word` that equals `value`. Bits above the
// first match may be false, so only the lowest set bit can be relied on.
constexpr std::uint64_t MatchBytes(std::uint64_t word, unsigned char value) {
  const std::uint64_t x = word ^ (kOnes * value);
  return (x - kOnes) & ~x & kHighs;
}

inline std::uint64_t Load(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The first byte in [from, end) that `Matches` picks, or end. `WordMask`
// gives the byte-match mask of an eight-byte word, `Matches` tests one byte.
template <class WordMask, class Matches>
const char* FindFirst(const char* from, const char* end, WordMask wordMask, Matches matches) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - from >= 8) {
      const std::uint64_t mask = wordMask(Load(from));
      if (mask != 0) return from + std::countr_zero(mask) / 8;
      from += 8;
    }
  }
  while (from != end && !matches(*from)) ++from;
  return from;
}

// First CR, LF or NUL.
inline const char* FindLineStop(const char* from, const char* end) {
  return FindFirst(
      from, end,
      [](std::uint64_t w) { return MatchBytes(w, '\r') | MatchBytes(w, '\n') | MatchBytes(w, 0); },
      [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// First blank, tab, CR, LF or NUL: the end of a word.
inline const char* FindWordStop(const char* from, const char* end) {
  return FindFirst(
      from, end,
      [](std::uint64_t w) {
        return MatchBytes(w, ' ') | MatchBytes(w, '\t') | MatchBytes(w, '\r') | MatchBytes(w, '\n') |
               MatchBytes(w, 0);
      },
      [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; });
}

// First blank or tab.
inline const char* FindSeparator(const char* from, const char* end) {
  return FindFirst(
      from, end, [](std::uint64_t w) { return MatchBytes(w, ' ') | MatchBytes(w, '\t'); },
      [](char c) { return c == ' ' || c == '\t'; });
}

// How many bytes in [from, end) equal `value`: sixteen bytes a step through
// GCC's vector extension (SSE2 on x86), each lane counting up to 255 before
// it is added up. Several times faster than a memchr call per line.
inline std::size_t CountByte(const char* from, const char* end, char value) {
  typedef unsigned char Bytes16 __attribute__((vector_size(16)));
  std::size_t count = 0;
  while (end - from >= 16) {
    Bytes16 lanes = {};
    const char* const stop = from + 16 * std::min<std::ptrdiff_t>(255, (end - from) / 16);
    for (; from != stop; from += 16) {
      Bytes16 chunk;
      std::memcpy(&chunk, from, sizeof chunk);
      // A comparison gives 0xFF in the lanes that match: subtracting counts them.
      lanes -= reinterpret_cast<Bytes16>(chunk == static_cast<unsigned char>(value));
    }
    for (int i = 0; i < 16; ++i) count += lanes[i];
  }
  for (; from != end; ++from) count += *from == value ? 1 : 0;
  return count;
}

}  // namespace byte_scan
}  // namespace vantrel
