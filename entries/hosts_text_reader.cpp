#include "entries/hosts_text_reader.h"

#include <cstdint>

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
  const std::size_t feeds = byte_scan::CountByte(text.data(), end, '\n');
  return (feeds > 0 ? feeds : byte_scan::CountByte(text.data(), end, '\r')) + 1;  // a last line may have no break
}

// Where a large text splits into two parts that two threads can read: just
// past the first LF from the middle on. A line always starts there (an LF
// ends a line, alone or after a CR), so each part reads as the whole text
// would. The text's size when it is too small to split or has no such LF.
std::size_t PartCut(std::string_view text) {
  constexpr std::size_t kBytesWorthASecondThread = 1u << 20;
  if (text.size() < kBytesWorthASecondThread) return text.size();
  const std::size_t feed = text.find('\n', text.size() / 2);
  return feed == std::string_view::npos ? text.size() : feed + 1;
}

}  // namespace

void AdoptHostsText(std::string&& text, EntryList& list) {
  // Nothing after the first NUL is read: neither counted nor kept.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    text.resize(nul);
    if (text.capacity() > 2 * text.size() + 4096) text.shrink_to_fit();  // let the tail go
  }
  // Rows address their text with 32-bit offsets; a larger text is copied.
  if (text.size() >= UINT32_MAX) return AppendHostsText(text, list);
  // The list keeps the text only when a row points into it; lines before the
  // first entry (a comment header) need no room either.
  const char* at = text.data();
  const char* const end = at + text.size();
  std::size_t firstEntry = text.size();
  for (HostsEntryView entry; at != end; at = SkipHostsLineBreak(at, end)) {
    const char* const lineStart = at;
    if (ReadHostsLine(at, end, entry)) {
      firstEntry = static_cast<std::size_t>(lineStart - text.data());
      break;
    }
  }
  if (firstEntry == text.size()) return;
  const std::size_t before = list.Count();
  const std::string_view entries = std::string_view(text).substr(firstEntry);
  const std::size_t cut = PartCut(entries);
  const bool twoParts = cut < entries.size();
  // A large text's two parts are counted at once, on two threads.
  std::size_t rooms[2] = {0, 0};
  if (!twoParts) {
    rooms[0] = RowRoomFor(entries);
  } else {
    SplitInTwoParts(entries.size(), cut, [&](int part, std::size_t begin, std::size_t end) {
      rooms[part] = RowRoomFor(entries.substr(begin, end - begin));
    });
  }
  list.Reserve(rooms[0] + rooms[1], 0);
  // A short text moves into the list by copy, so views are taken only then.
  list.AdoptText(std::move(text));
  const auto readEntries = [](std::string_view lines, auto& add) {
    ForEachHostsEntry(lines, [&add](const HostsEntryView& e) { add(e.targetIP, e.sourceDomain); });
  };
  const auto readAll = [&](std::string_view kept, auto&& add) { readEntries(kept.substr(firstEntry), add); };
  const auto readPart = [&](int part, std::string_view kept, auto&& add) {
    const std::string_view all = kept.substr(firstEntry);
    readEntries(part == 0 ? all.substr(0, cut) : all.substr(cut), add);
  };
  try {
    if (!twoParts || !list.AppendAdoptedRowsInTwoParts(rooms[0], rooms[1], readPart))
      list.AppendAdoptedRows(rooms[0] + rooms[1], readAll);
  } catch (...) {
    list.DropRowsFrom(before);  // a read adds all its rows or none
    throw;
  }
  list.ReleaseSpareRows();
}

void AppendHostsText(std::string_view text, EntryList& list) {
  text = text.substr(0, text.find('\0'));  // the text ends at its first NUL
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
