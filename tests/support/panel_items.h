#pragma once
// Panel items found by what they are, the command they run, rather than by
// where they stand: an item added to the panel moves no unrelated test.
#include <cstddef>
#include <stdexcept>

#include "app/command_panel.h"
#include "app/tform1.h"

namespace vantrel::testing {

// Where an item stands: its group and its place in that group, for tests
// that click the drawn panel or name an accessible child.
struct ItemPlace {
  std::size_t group;
  std::size_t item;
};

// The place of the item that runs `handler`. The status group's action item
// runs &TForm1::ProtectHostsFile whatever its caption offers.
inline ItemPlace PlaceOf(const CommandPanel& panel, ItemHandler handler) {
  for (std::size_t group = 0; group < panel.Groups().size(); ++group) {
    const auto& items = panel.Groups()[group].Items();
    for (std::size_t item = 0; item < items.size(); ++item)
      if (handler != nullptr && items[item].OnClick() == handler) return {group, item};
  }
  throw std::logic_error("no panel item runs this handler");
}

inline GroupItem& PanelItem(CommandPanel& panel, ItemHandler handler) {
  const ItemPlace place = PlaceOf(panel, handler);
  return panel.Groups()[place.group].Items()[place.item];
}

// The status line: the status group's one item that runs nothing.
inline GroupItem& StatusLine(CommandPanel& panel) {
  for (GroupItem& item : panel.GroupStatus().Items())
    if (item.OnClick() == nullptr) return item;
  throw std::logic_error("the status group has no status line");
}

// Clicks the panel item that runs `handler`, as the panel does.
inline void ClickCommand(TForm1& form, ItemHandler handler) {
  form.ClickItem(PanelItem(form.RzGroupBar1, handler));
}

}  // namespace vantrel::testing
