#include "entries/hosts_text_writer.h"

namespace vantrel {

std::string HostsText(const EntryList& list) {
  const std::size_t count = list.Count();
  // Every field lies inside the list's texts, so their size plus the three
  // bytes each line adds is room enough: the text takes one allocation and
  // one pass over the rows. Room left unused is never touched.
  std::string text;
  text.reserve(list.TextBytes() + 3 * count);
  for (std::size_t i = 0; i < count; ++i) {
    text.append(list.TargetIP(i));
    text.push_back(' ');
    text.append(list.SourceDomain(i));
    text.append("\r\n", 2);
  }
  return text;
}

}  // namespace vantrel
