/*
 * Turns the entry list into hosts text. Each row's line is built in one reused buffer, and
 * EmitHostsText hands the buffer to the callback whenever it reaches kPieceSize, then hands over
 * whatever is left at the end.
 */
#include "entries/hosts_text_writer.h"

#include "entries/hosts_text_bytes.h"

namespace vantrel {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;

void AppendLine(std::string& text, std::string_view targetIP, std::string_view sourceDomain) {
  text.append(targetIP);
  text.push_back(hosts_text::kWrittenSeparator);
  text.append(sourceDomain);
  text.append(hosts_text::kLineBreak, std::size(hosts_text::kLineBreak));
}

}  // namespace

bool EmitHostsText(const EntryList& list, const std::function<bool(std::string_view)>& emit) {
  std::string piece;
  // The 256 spare bytes give room for the line that carries the piece past kPieceSize, so that
  // line usually fits without the buffer growing.
  piece.reserve(kPieceSize + 256);
  bool ok = true;
  list.ForEachRow([&](std::string_view ip, std::string_view domain) {
    // After emit has failed, ForEachRow still visits the remaining rows, but each one returns here
    // without doing any work.
    if (!ok) return;
    AppendLine(piece, ip, domain);
    if (piece.size() >= kPieceSize) {
      ok = emit(piece);
      piece.clear();
    }
  });
  // The last partial piece goes out only if nothing has failed. An empty list, or rows that filled
  // the last piece exactly, emit nothing more.
  return ok && (piece.empty() || emit(piece));
}

}  // namespace vantrel
