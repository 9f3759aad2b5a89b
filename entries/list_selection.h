#pragma once
// Selection commands' work on the list: selected flags only, one change
// notice each.
#include "entries/entry_list.h"

namespace vantrel {

inline void DeselectAll(EntryList& entries) {
  if (entries.Count() > 0) entries.SetSelectedRange(0, entries.Count() - 1, false);
}

}  // namespace vantrel
