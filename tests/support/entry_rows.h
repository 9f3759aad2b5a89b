#pragma once
// A list's rows as plain values, for comparing whole lists in tests.
#include <vector>

#include "entries/entry_list.h"

namespace vantrel::testing {

inline std::vector<HostsEntry> RowsOf(const EntryList& list) {
  std::vector<HostsEntry> rows;
  for (std::size_t i = 0; i < list.Count(); ++i) rows.push_back(list.Row(i));
  return rows;
}

}  // namespace vantrel::testing
