#pragma once
// The cells of the entry grid dialog: a fixed header row above rows of two
// texts (target IP, source domain), the dialog's mode and whether the user
// pressed OK. The dialog's window only draws and edits these cells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "entries/entry_columns.h"
#include "entries/entry_list.h"
#include "platform/grid_cells.h"

namespace vantrel {

class EntryGrid : public GridCells {
 public:
  static constexpr std::size_t kColumns = kEntryColumns.size();
  static constexpr std::size_t kCreatedRows = 100;  // the header and 99 empty rows

  enum class Mode { Add, Edit };

  // As the dialog is created: add mode, kCreatedRows rows, nothing accepted.
  EntryGrid();

  // 0 is add mode, any other value edit mode.
  void Forminit(int mode) override;
  Mode GetMode() const { return mode_; }
  bool EditMode() const override { return mode_ == Mode::Edit; }
  std::string Caption() const override;
  // The hint about deleting by emptying a row shows in edit mode only.
  bool InfoShown() const override { return mode_ == Mode::Edit; }
  static constexpr const char* kInfoText = "To delete an entry, just delete the content of the row.";

  // Rows including the header row 0. Never changed by editing.
  std::size_t RowCount() const override { return rowCount_; }

  // Row 0 holds the column titles and is not editable.
  std::string_view Cell(std::size_t row, std::size_t column) const override;
  void SetCell(std::size_t row, std::size_t column, std::string_view text) override;

  // Edit mode: exactly one row per entry of the list, in list order, after
  // the header; replaces whatever the rows held.
  void FillFrom(const EntryList& list);

  bool EntriesAccepted() const override { return accepted_; }
  void SetEntriesAccepted(bool accepted) override { accepted_ = accepted; }

 private:
  std::size_t CellKey(std::size_t row, std::size_t column) const;

  Mode mode_ = Mode::Add;
  bool accepted_ = false;
  std::size_t rowCount_ = kCreatedRows;
  // Texts filled from the list, one piece per row: the target IP, then the
  // source domain. Row r (from 1) spans filledStarts_[r-1] to filledStarts_[r].
  std::string filledText_;
  std::vector<std::size_t> filledStarts_;
  std::vector<std::uint32_t> filledIpLengths_;
  // Cells written since: few, whatever the number of rows.
  std::unordered_map<std::size_t, std::string> written_;
};

// The dialog's left (or top) edge, centred over its owner: the owner's edge
// plus half of the owner's outer size less the dialog's, rounded down. Kept
// where it falls, on the screen or not.
int CentredOverOwner(int ownerEdge, int ownerSize, int dialogSize);

// Every complete row (both cells non-empty, taken exactly as they are), in
// grid order, as rows of a list of their own; rows with an empty cell are
// skipped. The command's list is left alone until they are all there.
EntryList CompleteRows(const EntryGrid& grid);

}  // namespace vantrel
