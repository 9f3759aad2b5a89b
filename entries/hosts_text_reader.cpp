#include "entries/hosts_text_reader.h"

#include "entries/hosts_line_rule.h"
#include "entries/split_work.h"

namespace vantrel {
namespace {

// Room for the rows of a text: one per LF, the line break of nearly every
// hosts file; a text without any LF counts its CRs instead. Counting goes
// many times faster than parsing, so the text is parsed once. Lines beyond
// the count (lone CRs among LFs) make the rows grow.
std::size_t RowRoomFor(std::string_view text) {
  const char* const end = text.data() + text.size();
  using hosts_text::kCarriageReturn, hosts_text::kLineFeed;
  const std::size_t feeds = byte_scan::CountByte(text.data(), end, kLineFeed);
  return (feeds > 0 ? feeds : byte_scan::CountByte(text.data(), end, kCarriageReturn)) + 1;  // a last line may have no break
}

// Where a large text splits into two parts that two threads can read: just
// past the first LF from the middle on. A line always starts there (an LF
// ends a line, alone or after a CR), so each part reads as the whole text
// would. The text's size when it is too small to split or has no such LF.
std::size_t PartCut(std::string_view text) {
  constexpr std::size_t kBytesWorthASecondThread = 1u << 20;
  if (text.size() < kBytesWorthASecondThread) return text.size();
  const std::size_t feed = text.find(hosts_text::kLineFeed, text.size() / 2);
  return feed == std::string_view::npos ? text.size() : feed + 1;
}

}  // namespace

void AdoptHostsText(std::string&& text, EntryList& list) {
  // Nothing after the first NUL is read: neither counted nor kept.
  if (const std::size_t nul = text.find(hosts_text::kTextEnd); nul != std::string::npos) {
    text.resize(nul);
    if (text.capacity() > 2 * text.size() + 4096) text.shrink_to_fit();  // let the tail go
  }
  if (!EntryList::FitsOneText(text.size())) return AppendHostsText(text, list);
  // A large text's two parts are counted at once, on two threads, and then
  // read at once.
  EntryList::AdoptRoom room{.cut = PartCut(text)};
  if (room.cut == text.size()) {
    room.rows = RowRoomFor(text);
  } else {
    const std::string_view all(text);
    SplitInTwoParts(text.size(), room.cut, [&](int part, std::size_t begin, std::size_t end) {
      (part == 0 ? room.rows : room.rowsAfterCut) = RowRoomFor(all.substr(begin, end - begin));
    });
  }
  // The list keeps the text only when a row points into it.
  list.AdoptRows(std::move(text), room, [](std::string_view lines, auto&& add) {
    ForEachHostsEntry(lines, [&add](const HostsEntryView& e) { add(e.targetIP, e.sourceDomain); });
  });
}

void AppendHostsText(std::string_view text, EntryList& list) {
  text = text.substr(0, text.find(hosts_text::kTextEnd));
  // The fields take at most the text's bytes; room not used is never touched.
  const std::size_t before = list.Count();
  list.Reserve(RowRoomFor(text), text.size());
  try {
    ForEachHostsEntry(text, [&](const HostsEntryView& e) { list.Append(e.targetIP, e.sourceDomain); });
  } catch (...) {
    list.DropRowsFrom(before);
    throw;
  }
  list.ReleaseSpareRows();
}

}  // namespace vantrel
