/*
 * Serves the grid's cells from three sources: row 0 returns the column titles, edited cells come
 * from `written_`, and other rows come from `filledText_`, where FillFrom stores each row's IP and
 * domain back to back. FillFrom replaces the filled rows and drops earlier edits, so calling it
 * discards typed changes. CompleteRows reads every row through Cell in two passes, counting first
 * and then appending.
 */
#include "entries/entry_grid.h"

#include <stdexcept>

namespace vantrel {

EntryGrid::EntryGrid() = default;

void EntryGrid::Forminit(int mode) { mode_ = mode == 0 ? Mode::Add : Mode::Edit; }

std::string EntryGrid::Caption() const {
  return mode_ == Mode::Add ? "Add Entries to List" : "Edit Entries";
}

std::size_t EntryGrid::CellKey(std::size_t row, std::size_t column) const {
  // Row 0 is rejected, so the header can never be written.
  if (row == 0 || row >= rowCount_ || column >= kColumns) throw std::out_of_range("No such cell");
  // For example, row 3, column 1 gives 3 * 2 + 1 = 7, so each cell has its own key.
  return row * kColumns + column;
}

std::string_view EntryGrid::Cell(std::size_t row, std::size_t column) const {
  if (row == 0 && column < kColumns) return kEntryColumns[column].title;
  const std::size_t key = CellKey(row, column);
  // A written cell wins over the filled text for the same cell.
  if (!written_.empty()) {
    const auto it = written_.find(key);
    if (it != written_.end()) return it->second;
  }
  // Rows past the filled ones, such as every row in add mode, read as empty.
  if (row > filledIpLengths_.size()) return {};
  const std::size_t start = filledStarts_[row - 1];
  const std::size_t ipLength = filledIpLengths_[row - 1];
  const std::string_view text(filledText_);
  return column == 0 ? text.substr(start, ipLength)
                     : text.substr(start + ipLength, filledStarts_[row] - start - ipLength);
}

void EntryGrid::SetCell(std::size_t row, std::size_t column, std::string_view text) {
  written_[CellKey(row, column)] = std::string(text);
}

void EntryGrid::FillFrom(const EntryList& list) {
  // Sized exactly first, so the texts sit in one block with no slack.
  std::size_t bytes = 0;
  list.ForEachRow([&](std::string_view ip, std::string_view domain) {
    bytes += ip.size() + domain.size();
  });
  std::string text;
  std::vector<std::size_t> starts;
  std::vector<std::uint32_t> ipLengths;
  text.reserve(bytes);
  starts.reserve(list.Count() + 1);
  ipLengths.reserve(list.Count());
  starts.push_back(0);
  list.ForEachRow([&](std::string_view ip, std::string_view domain) {
    text.append(ip);
    text.append(domain);
    ipLengths.push_back(static_cast<std::uint32_t>(ip.size()));
    starts.push_back(text.size());
  });
  filledText_ = std::move(text);
  filledStarts_ = std::move(starts);
  filledIpLengths_ = std::move(ipLengths);
  written_.clear();
  rowCount_ = list.Count() + 1;
}

int CentredOverOwner(int ownerEdge, int ownerSize, int dialogSize) {
  // The subtraction is done in long long so that it cannot overflow int.
  const long long difference = static_cast<long long>(ownerSize) - dialogSize;
  // Rounded down for odd and negative differences alike.
  const long long half = difference >= 0 ? difference / 2 : -((-difference + 1) / 2);
  return static_cast<int>(ownerEdge + half);
}

namespace {

template <class Visit>
void ForEachCompleteRow(const EntryGrid& grid, Visit&& visit) {
  for (std::size_t r = 1; r < grid.RowCount(); ++r) {
    const std::string_view ip = grid.Cell(r, 0), domain = grid.Cell(r, 1);
    if (!ip.empty() && !domain.empty()) visit(ip, domain);
  }
}

}  // namespace

EntryList CompleteRows(const EntryGrid& grid) {
  // Counted first, so that the rows and their text are made room for once.
  std::size_t rowCount = 0, textBytes = 0;
  ForEachCompleteRow(grid, [&](std::string_view ip, std::string_view domain) {
    ++rowCount;
    textBytes += ip.size() + domain.size();
  });
  EntryList rows;
  rows.Reserve(rowCount, textBytes);
  ForEachCompleteRow(grid, [&rows](std::string_view ip, std::string_view domain) {
    rows.Append(ip, domain);
  });
  return rows;
}

}  // namespace vantrel
