#pragma once
// Finding the first of a few byte values eight bytes at a time, or sixteen
// with SSE2 where the build has it. Hosts files run to a million lines, and
// testing one byte after another with a branch each is most of the reading
// time.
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

#if defined(__SSE2__)
// The same searches sixteen bytes a step with SSE2, which every x86_64
// processor has (an i686 build has it only when told to, and keeps the
// functions above). Written with GCC's vector extension and its movemask
// builtin, which clang shares, so no intrinsics header is needed.
namespace sse2 {

typedef char Bytes16 __attribute__((vector_size(16)));

inline Bytes16 Load16(const char* p) {
  Bytes16 bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  return bytes;
}

// One bit per byte, lowest bit first: set where the byte's lane is set.
inline std::uint32_t Bits(Bytes16 lanes) {
  return static_cast<std::uint32_t>(__builtin_ia32_pmovmskb128(lanes));
}

// The bytes of the sixteen at `p` that are blank or tab.
inline std::uint32_t Separators(const char* p) {
  const Bytes16 bytes = Load16(p);
  return Bits(reinterpret_cast<Bytes16>((bytes == ' ') | (bytes == '\t')));
}

// The bytes of the sixteen at `p` that are CR, LF or NUL.
inline std::uint32_t LineStops(const char* p) {
  const Bytes16 bytes = Load16(p);
  return Bits(reinterpret_cast<Bytes16>((bytes == '\r') | (bytes == '\n') | (bytes == 0)));
}

// Sixteen bytes a step while sixteen are left, the last few as above.
template <class Bits16, class Tail>
const char* FindFirst(const char* from, const char* end, Bits16 bits16, Tail tail) {
  for (; end - from >= 16; from += 16) {
    if (const std::uint32_t bits = bits16(from)) return from + std::countr_zero(bits);
  }
  return tail(from, end);
}

inline const char* FindLineStop(const char* from, const char* end) {
  return FindFirst(from, end, LineStops, byte_scan::FindLineStop);
}

inline const char* FindWordStop(const char* from, const char* end) {
  return FindFirst(
      from, end, [](const char* p) { return Separators(p) | LineStops(p); }, byte_scan::FindWordStop);
}

}  // namespace sse2
#endif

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
