#include "entries/hosts_text_writer.h"

#include <cstring>

namespace vantrel {

std::string HostsText(const EntryList& list) {
  const std::size_t count = list.Count();
  std::size_t size = 0;
  for (std::size_t i = 0; i < count; ++i)
    size += list.TargetIP(i).size() + list.SourceDomain(i).size() + 3;  // blank, CR, LF

  // Sized once and filled in place: a million rows cost one allocation.
  std::string text(size, '\0');
  char* out = text.data();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view ip = list.TargetIP(i);
    const std::string_view domain = list.SourceDomain(i);
    std::memcpy(out, ip.data(), ip.size());
    out += ip.size();
    *out++ = ' ';
    std::memcpy(out, domain.data(), domain.size());
    out += domain.size();
    *out++ = '\r';
    *out++ = '\n';
  }
  return text;
}

}  // namespace vantrel
