#pragma once
// Finding the first of a few byte values eight bytes at a time. Hosts files
// run to a million lines, and testing one byte after another with a branch
// each is most of the reading time.
#include <bit>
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

// First blank or tab.
inline const char* FindSeparator(const char* from, const char* end) {
  return FindFirst(
      from, end, [](std::uint64_t w) { return MatchBytes(w, ' ') | MatchBytes(w, '\t'); },
      [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace byte_scan
}  // namespace vantrel
