#pragma once
// Rules of the settings file that remembers which command groups are open.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr char kGroupStateSection[] = "GroupState";

// The executable's path with its extension (the part from the last "." after
// the last "\" or ":") replaced by ".ini"; ".ini" appended when it has none.
std::string SettingsPathFor(std::string_view executablePath);

// A value text read as a 32-bit integer: "0x"/"0X" hex (three characters at
// least), "$" hex, or decimal with an optional sign. Empty when it is none.
std::optional<std::int32_t> ParseSettingsInteger(std::string_view text);

// A stored flag: only an integer 0 closes the group; missing, empty or
// non-integer values leave it open.
bool GroupOpenFromValue(std::string_view text);

// Key of group `index` (0..2): "Group0", "Group1", "Group2".
std::string GroupStateKey(int index);

}  // namespace vantrel
