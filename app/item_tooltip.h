#pragma once
// What the tooltip of a panel item shows.
#include <string_view>

#include "app/command_panel.h"

namespace vantrel {

// The hint up to its first "|" (all of it when it has none). Empty, meaning
// no tooltip, for static text and for items without a hint. A view of the
// item's hint, valid until the hint changes.
inline std::string_view ItemTooltip(const GroupItem& item) {
  if (item.OnClick() == nullptr) return {};
  const std::string_view hint = item.Hint();
  return hint.substr(0, hint.find('|'));
}

}  // namespace vantrel
