#pragma once
// Finding the first of a few byte values eight bytes at a time, or sixteen
// with SSE2 where the build has it. Hosts files run to a million lines, and
// testing one byte after another with a branch each is most of the reading
// time. The values are a set given as a constant array of char (the hosts
// text's own sets are in entries/hosts_text_bytes.h).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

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

// Calls `each(std::integral_constant<std::size_t, i>)` for every place i of
// a byte set and joins the answers with `|`: the set's bytes are constants
// in the code, as if written out one by one.
template <const auto& Set, class Each>
constexpr auto ForEachOf(Each each) {
  return [&each]<std::size_t... I>(std::index_sequence<I...>) {
    return (each(std::integral_constant<std::size_t, I>{}) | ...);
  }(std::make_index_sequence<std::size(Set)>{});
}

// Whether `c` is one of the bytes of `Set` (an array of char).
template <const auto& Set>
constexpr bool IsAnyOf(char c) {
  // Joined as numbers: `|` on bools is what clang warns of, and `||` would
  // branch once per byte.
  return ForEachOf<Set>([c](auto i) { return static_cast<unsigned>(c == Set[i]); }) != 0;
}

// MatchBytes for every byte of `Set`: the lowest set bit is the first byte
// of the word that is one of them.
template <const auto& Set>
constexpr std::uint64_t MatchAnyOf(std::uint64_t word) {
  return ForEachOf<Set>([word](auto i) { return MatchBytes(word, static_cast<unsigned char>(Set[i])); });
}

// The first byte in [from, end) that is one of `Set`, or end.
template <const auto& Set>
const char* FindFirstOf(const char* from, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - from >= 8) {
      const std::uint64_t mask = MatchAnyOf<Set>(Load(from));
      if (mask != 0) return from + std::countr_zero(mask) / 8;
      from += 8;
    }
  }
  while (from != end && !IsAnyOf<Set>(*from)) ++from;
  return from;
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

// The bytes of the sixteen at `p` that are one of `Set`.
template <const auto& Set>
inline std::uint32_t BitsOf(const char* p) {
  const Bytes16 bytes = Load16(p);
  return Bits(reinterpret_cast<Bytes16>(ForEachOf<Set>([&bytes](auto i) { return bytes == Set[i]; })));
}

// The first byte in [from, end) that is one of `Set`, or end: sixteen bytes
// a step while sixteen are left, the last few eight at a time.
template <const auto& Set>
const char* FindFirstOf(const char* from, const char* end) {
  for (; end - from >= 16; from += 16) {
    if (const std::uint32_t bits = BitsOf<Set>(from)) return from + std::countr_zero(bits);
  }
  return byte_scan::FindFirstOf<Set>(from, end);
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
