// The keys of the entry grid dialog's grid: which move the current cell and
// where to. Entry rows 1 to 5, two of them in view.
#include "entries/grid_keys.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Entry rows are numbered from 1, so rows 1 to 5 are the only places a move can land; Up, Down and
// the page keys stop at the ends, and Tab wraps round them.
constexpr std::size_t kLastRow = 5;
// Page Up and Page Down step by this many rows: Page Up from row 4 lands on row 2, and from row 2
// it stops at row 1.
constexpr std::size_t kPageRows = 2;

constexpr GridKeyEffect kMove = GridKeyEffect::MoveTo;
constexpr GridKeyEffect kText = GridKeyEffect::EditText;
constexpr GridKeyEffect kNothing = GridKeyEffect::Nothing;

// One table row gives the cell before the key, the press with its editor state, and the effect and
// cell that ApplyGridKey must return; for kText and kNothing the cell stays where it was.
struct KeyCase {
  const char* name;
  GridCellPosition from;
  GridKeyPress press;
  GridKeyEffect effect;
  GridCellPosition to;
};

// Leaves the caret and text fields at their defaults, so the cases built with it are only those
// whose result the table does not tie to the caret.
GridKeyPress Key(GridKey key, bool shift = false, bool control = false) {
  GridKeyPress press;
  press.key = key;
  press.shift = shift;
  press.control = control;
  return press;
}

// The editor holds "abcd" with the caret (or selection) at start..end.
GridKeyPress InText(GridKey key, std::size_t start, std::size_t end) {
  GridKeyPress press = Key(key);
  press.selectionStart = start;
  press.selectionEnd = end;
  // A length of 4 lets a caret at 4 mean the end of the text: Right at 4..4 leaves the cell, while
  // Right over 2..4 stays in the text.
  press.textLength = 4;
  return press;
}

// Left at column 0 and Right at column 1 have no cell beside them and yield kNothing rather than
// wrapping, unlike Tab and Shift+Tab.
TEST(GridKeys, MoveTheCellAsTheTableSays) {
  const KeyCase cases[] = {
      {"Tab to the right cell", {3, 0}, Key(GridKey::Tab), kMove, {3, 1}},
      {"Tab to the next row", {3, 1}, Key(GridKey::Tab), kMove, {4, 0}},
      {"Tab wraps from the last cell to row 1", {5, 1}, Key(GridKey::Tab), kMove, {1, 0}},
      {"Shift+Tab to the left cell", {3, 1}, Key(GridKey::Tab, true), kMove, {3, 0}},
      {"Shift+Tab to the row above", {3, 0}, Key(GridKey::Tab, true), kMove, {2, 1}},
      {"Shift+Tab wraps from the first cell to the last", {1, 0}, Key(GridKey::Tab, true), kMove, {5, 1}},
      {"Up", {3, 1}, Key(GridKey::Up), kMove, {2, 1}},
      {"Up stops at row 1", {1, 1}, Key(GridKey::Up), kMove, {1, 1}},
      {"Down", {3, 0}, Key(GridKey::Down), kMove, {4, 0}},
      {"Down stops at the last row", {5, 0}, Key(GridKey::Down), kMove, {5, 0}},
      {"Page Up", {4, 0}, Key(GridKey::PageUp), kMove, {2, 0}},
      {"Page Up stops at row 1", {2, 0}, Key(GridKey::PageUp), kMove, {1, 0}},
      {"Page Down", {1, 1}, Key(GridKey::PageDown), kMove, {3, 1}},
      {"Page Down stops at the last row", {4, 1}, Key(GridKey::PageDown), kMove, {5, 1}},
      {"Ctrl+Home to row 1", {4, 1}, Key(GridKey::Home, false, true), kMove, {1, 1}},
      {"Ctrl+End to the last row", {2, 0}, Key(GridKey::End, false, true), kMove, {5, 0}},
      {"Home within the text", {4, 1}, Key(GridKey::Home), kText, {4, 1}},
      {"End within the text", {4, 1}, Key(GridKey::End), kText, {4, 1}},
      {"Left from the start of the text", {2, 1}, InText(GridKey::Left, 0, 0), kMove, {2, 0}},
      {"Left with all the text selected", {2, 1}, InText(GridKey::Left, 0, 4), kMove, {2, 0}},
      {"Left stops at the left edge", {2, 0}, InText(GridKey::Left, 0, 0), kNothing, {2, 0}},
      {"Left within the text", {2, 1}, InText(GridKey::Left, 2, 2), kText, {2, 1}},
      {"Left over part of the text", {2, 1}, InText(GridKey::Left, 0, 2), kText, {2, 1}},
      {"Right from the end of the text", {2, 0}, InText(GridKey::Right, 4, 4), kMove, {2, 1}},
      {"Right with all the text selected", {2, 0}, InText(GridKey::Right, 0, 4), kMove, {2, 1}},
      {"Right stops at the right edge", {2, 1}, InText(GridKey::Right, 4, 4), kNothing, {2, 1}},
      {"Right within the text", {2, 0}, InText(GridKey::Right, 1, 1), kText, {2, 0}},
      {"Right over part of the text", {2, 0}, InText(GridKey::Right, 2, 4), kText, {2, 0}},
      {"Enter presses nothing", {2, 0}, Key(GridKey::Enter), kNothing, {2, 0}},
      {"Escape presses nothing", {2, 1}, Key(GridKey::Escape), kNothing, {2, 1}},
      {"Other keys edit the text", {2, 1}, Key(GridKey::Other), kText, {2, 1}},
  };
  for (const KeyCase& c : cases) {
    // Tags every failure with its case name, since one loop checks the whole table.
    SCOPED_TRACE(c.name);
    const GridKeyResult result = ApplyGridKey(c.from, c.press, kLastRow, kPageRows);
    EXPECT_EQ(result.effect, c.effect);
    // Row and column are compared apart, so a failure shows which of the two went wrong.
    EXPECT_EQ(result.cell.row, c.to.row);
    EXPECT_EQ(result.cell.column, c.to.column);
  }
}

TEST(GridKeys, ASingleRowWrapsOntoItself) {
  // With row 1 as the last row, Tab from column 1 wraps to column 0 of that same row, and
  // Shift+Tab from column 0 back to column 1.
  EXPECT_EQ(ApplyGridKey({1, 1}, Key(GridKey::Tab), 1, kPageRows).cell, (GridCellPosition{1, 0}));
  EXPECT_EQ(ApplyGridKey({1, 0}, Key(GridKey::Tab, true), 1, kPageRows).cell,
            (GridCellPosition{1, 1}));
}

}  // namespace
}  // namespace vantrel
