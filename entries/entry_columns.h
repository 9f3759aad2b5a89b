#pragma once
// The two columns in which the entries are shown: the list view and the
// entry grid dialog's grid use the same titles and widths.
#include <array>
#include <string_view>

namespace vantrel {

struct EntryColumn {
  std::string_view title;
  int width;  // pixels
};

inline constexpr std::array<EntryColumn, 2> kEntryColumns{{
    {"Target IP", 120},
    {"Source Domain", 352},
}};

}  // namespace vantrel
