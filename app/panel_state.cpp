/*
 * Holds the settings file's rules: its path beside the executable, the group keys, and how a
 * stored value is read. ParseSettingsInteger picks hex or signed decimal by the prefix. Both
 * parsers refuse any other character, spaces included, and any value outside 32 bits.
 * GroupOpenFromValue treats every refusal as an open group.
 */
#include "app/panel_state.h"

#include <limits>

#include "platform/windows_path.h"

namespace vantrel {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Up to 32 bits of hex digits; a larger number is not an integer. Values
// above 0x7FFFFFFF keep their bits, as the settings file was written by
// programs with 32-bit integers.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so `value` is at most 0xFFFFFFFF before the next multiply, and
    // `value * 16 + 15` cannot overflow 64 bits.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  // "FFFFFFFF" becomes -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A sign on its own is not a number.
  if (text.empty()) return std::nullopt;
  // Magnitude limit: one more for the negative side.
  const std::int64_t limit =
      negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
               : std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // "-2147483648" passes and "2147483648" is refused.
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::string SettingsPathFor(std::string_view executablePath) {
  return ReplaceExtension(executablePath, ".ini");
}

std::optional<std::int32_t> ParseSettingsInteger(std::string_view text) {
  // "0x" alone is too short for this branch; it goes to ParseDecimal, which refuses it at the "x".
  if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHex(text.substr(2));
  }
  // "$" alone leaves no digits, which ParseHex refuses.
  if (!text.empty() && text.front() == '$') return ParseHex(text.substr(1));
  return ParseDecimal(text);
}

bool GroupOpenFromValue(std::string_view text) {
  const std::optional<std::int32_t> value = ParseSettingsInteger(text);
  // "0", "-0", "0x0" and "$0" all close the group.
  return !value || *value != 0;
}

std::string GroupStateKey(int index) { return "Group" + std::to_string(index); }

}  // namespace vantrel
