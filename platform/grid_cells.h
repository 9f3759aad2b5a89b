#pragma once
// The cells the entry grid dialog shows and edits: a header row 0 above rows
// of text cells, with the dialog's caption and hint, and whether the user
// accepted them with OK.
#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

class GridCells {
 public:
  virtual ~GridCells() = default;

  // 0 is add mode, any other value edit mode.
  virtual void Forminit(int mode) = 0;
  virtual bool EditMode() const = 0;
  virtual std::string Caption() const = 0;
  // Whether the dialog shows its hint about deleting entries.
  virtual bool InfoShown() const = 0;

  // Rows including the header row 0, which is not editable.
  virtual std::size_t RowCount() const = 0;
  virtual std::string_view Cell(std::size_t row, std::size_t column) const = 0;
  virtual void SetCell(std::size_t row, std::size_t column, std::string_view text) = 0;

  virtual bool EntriesAccepted() const = 0;
  virtual void SetEntriesAccepted(bool accepted) = 0;
};

}  // namespace vantrel
