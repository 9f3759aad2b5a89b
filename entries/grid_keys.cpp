#include "entries/grid_keys.h"

#include <algorithm>

#include "entries/entry_columns.h"

namespace vantrel {
namespace {

constexpr std::size_t kLastColumn = kEntryColumns.size() - 1;

GridKeyResult MoveTo(std::size_t row, std::size_t column) {
  return {GridKeyEffect::MoveTo, {row, column}};
}

GridKeyResult Tab(GridCellPosition at, bool backwards, std::size_t lastRow) {
  if (backwards) {
    if (at.column > 0) return MoveTo(at.row, at.column - 1);
    return MoveTo(at.row > 1 ? at.row - 1 : lastRow, kLastColumn);
  }
  if (at.column < kLastColumn) return MoveTo(at.row, at.column + 1);
  return MoveTo(at.row < lastRow ? at.row + 1 : 1, 0);
}

}  // namespace

GridKeyResult ApplyGridKey(GridCellPosition at, const GridKeyPress& press, std::size_t lastRow,
                           std::size_t pageRows) {
  const GridKeyResult stay{GridKeyEffect::Nothing, at};
  const GridKeyResult text{GridKeyEffect::EditText, at};
  // The caret steps out of a cell only from the edge of its text, and only
  // when no part of the text is selected (all of it counts as none).
  const bool wholeOrNone = press.selectionStart == press.selectionEnd ||
                           (press.selectionStart == 0 && press.selectionEnd == press.textLength);
  switch (press.key) {
    case GridKey::Tab:
      return Tab(at, press.shift, lastRow);
    case GridKey::Up:
      return MoveTo(at.row > 1 ? at.row - 1 : 1, at.column);
    case GridKey::Down:
      return MoveTo(std::min(at.row + 1, lastRow), at.column);
    case GridKey::PageUp:
      return MoveTo(at.row > pageRows ? at.row - pageRows : 1, at.column);
    case GridKey::PageDown:
      return MoveTo(std::min(at.row + pageRows, lastRow), at.column);
    case GridKey::Home:
    case GridKey::End:
      if (!press.control) return text;  // within the text
      return MoveTo(press.key == GridKey::Home ? 1 : lastRow, at.column);
    case GridKey::Left:
      if (press.selectionStart != 0 || !wholeOrNone) return text;
      return at.column > 0 ? MoveTo(at.row, at.column - 1) : stay;
    case GridKey::Right:
      if (press.selectionEnd != press.textLength || !wholeOrNone) return text;
      return at.column < kLastColumn ? MoveTo(at.row, at.column + 1) : stay;
    case GridKey::Enter:
    case GridKey::Escape:
      return stay;  // neither button is the dialog's default or cancel button
    case GridKey::Other:
      break;
  }
  return text;
}

}  // namespace vantrel
