#pragma once
// What the main window ought to hold after each step of the walk
// (main_window_walk_test.cpp): the rows, their selected flags, the count
// label, the messages a command shows and the bytes it writes, worked out
// from how the program is meant to behave, independently of its code. Plain
// C++: nothing here looks at a window.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::win32::testing::walk {

struct Row {
  std::string ip;
  std::string domain;
  bool operator==(const Row&) const = default;
};

// A message box the program shows: "confirm", "information" or "error".
struct Message {
  std::string kind;
  std::string text;
  bool operator==(const Message&) const = default;
};

// Hosts text as the reader takes it: the text ends at the first NUL; CR LF,
// LF and CR each end a line; a line gives a row from its first two words
// (split by blanks and tabs) unless it is empty, starts with "#" or has no
// second word.
inline std::optional<Row> ParseLine(std::string_view line) {
  if (line.empty() || line.front() == '#') return std::nullopt;
  const auto separator = [](char c) { return c == ' ' || c == '\t'; };
  const auto firstGap = std::find_if(line.begin(), line.end(), separator);
  if (firstGap == line.end()) return std::nullopt;
  const auto domainStart = std::find_if_not(firstGap, line.end(), separator);
  const auto domainEnd = std::find_if(domainStart, line.end(), separator);
  if (domainStart == domainEnd) return std::nullopt;
  return Row{std::string(line.begin(), firstGap), std::string(domainStart, domainEnd)};
}

inline std::vector<Row> ParseHostsText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<Row> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    if (auto row = ParseLine(text.substr(at, end - at))) rows.push_back(*row);
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return rows;
}

// Each row as the writer writes it: target IP, one blank, source domain, CR LF.
inline std::string HostsText(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) text += row.ip + " " + row.domain + "\r\n";
  return text;
}

inline std::string CountText(std::size_t rows) {
  return std::to_string(rows) + (rows == 1 ? " entry" : " entries");
}

// The duplicate key's order: the user's locale, letter case ignored. The walk
// types only ASCII letters and digits, apart from dots at fixed places of
// target IPs that all have the same length (so "=" stands at the same place
// in every key). Over such keys Windows' collation and Wine's order exactly
// as this byte order with letters folded: digits before letters, a shorter
// text before one that it begins.
inline int CompareKeys(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A cell pair of the entry grid dialog as the user left it.
struct GridRow {
  std::string ip;
  std::string domain;
  bool Complete() const { return !ip.empty() && !domain.empty(); }
};

class Model {
 public:
  const std::vector<Row>& Rows() const { return rows_; }
  const std::vector<bool>& Selected() const { return selected_; }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (std::size_t i = 0; i < selected_.size(); ++i)
      if (selected_[i]) rows.push_back(static_cast<int>(i));
    return rows;
  }
  std::size_t SelectedCount() const {
    return static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), true));
  }
  std::string Count() const { return CountText(rows_.size()); }
  std::string Text() const { return HostsText(rows_); }

  // Import and reading the hosts file: the file's rows, none selected.
  void Replace(std::vector<Row> rows) {
    rows_ = std::move(rows);
    selected_.assign(rows_.size(), false);
  }
  // Merge and add: new rows go to the end, unselected; the others keep
  // their order and selection.
  void Append(const std::vector<Row>& rows) {
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    selected_.resize(rows_.size(), false);
  }
  // What the user's gestures in the list left selected.
  void SetSelection(const std::vector<int>& rows) {
    selected_.assign(rows_.size(), false);
    for (const int row : rows) selected_.at(static_cast<std::size_t>(row)) = true;
  }

  void SelectAll() { selected_.assign(rows_.size(), true); }
  void SelectNone() { selected_.assign(rows_.size(), false); }
  void Invert() { selected_.flip(); }

  // Asks only when something is selected; Yes removes the selected rows.
  std::vector<Message> RemoveSelected(bool yes) {
    if (SelectedCount() == 0) return {};
    if (yes) {
      std::vector<Row> kept;
      for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!selected_[i]) kept.push_back(rows_[i]);
      Replace(std::move(kept));
    }
    return {{"confirm", "Are you sure you want to remove the selected entries?"}};
  }

  // Keys "target IP=source domain"; of keys equal but for letter case the
  // first in list order stays. With no repeat the list stays as it is;
  // otherwise it is rebuilt from the kept keys in key order, each split at
  // its first "=", and nothing is selected.
  std::vector<Message> RemoveDoubles() {
    if (rows_.empty()) return {};
    std::vector<std::string> keys;  // ascending, no two equal
    for (const Row& row : rows_) {
      const std::string key = row.ip + "=" + row.domain;
      const auto at = std::lower_bound(keys.begin(), keys.end(), key, [](const std::string& a, const std::string& b) {
        return CompareKeys(a, b) < 0;
      });
      if (at == keys.end() || CompareKeys(*at, key) != 0) keys.insert(at, key);
    }
    const std::size_t removed = rows_.size() - keys.size();
    if (removed == 0) return {{"information", "No duplicates found in list."}};
    std::vector<Row> rebuilt;
    for (const std::string& key : keys) {
      const std::size_t equals = key.find('=');
      rebuilt.push_back({key.substr(0, equals), key.substr(equals + 1)});
    }
    Replace(std::move(rebuilt));
    return {{"information", std::to_string(removed) +
                                (removed == 1 ? " double entry removed from list."
                                              : " double entries removed from list.")}};
  }

  // The grid dialog closed with OK: its complete rows, in grid order, follow
  // the rows (add) or take their place (edit). Otherwise nothing changes.
  void AcceptGrid(const std::vector<GridRow>& grid, bool edit) {
    std::vector<Row> complete;
    for (const GridRow& row : grid)
      if (row.Complete()) complete.push_back({row.ip, row.domain});
    if (edit) {
      Replace(std::move(complete));
    } else {
      Append(complete);
    }
  }

 private:
  std::vector<Row> rows_;
  std::vector<bool> selected_;
};

// The list view's own gestures, as the report list view of Windows handles
// them. The control keeps a selection mark (the anchor that Shift extends
// from, -1 when it has none) and a focused row (-1 when none); the model
// takes both from the control before the gesture and says which rows the
// gesture leaves selected, or nothing where it does not pin that down here.
enum class Gesture {
  Click,           // selects the row alone; it becomes mark and focus
  CtrlClick,       // toggles the row; mark and focus
  ShiftClick,      // selects mark..row alone (the row alone without a mark)
  CtrlShiftClick,  // adds mark..row (the row without a mark) to the selection
  ClickEmpty,      // a click below the rows deselects every row
  Up,              // the row above the focus alone; Down likewise below. A key
                   // that cannot move the focus further changes nothing.
  Down,
  CtrlUp,          // moves the focus only
  CtrlDown,
  ShiftUp,         // mark..new focus alone
  ShiftDown,
  ShiftHome,
  ShiftEnd,
  ShiftPageUp,     // the new focus is the control's page arithmetic
  ShiftPageDown,
  Space,           // selects the focused row alone
  CtrlSpace,       // toggles the focused row
  CtrlA,           // selects every row
};

struct GestureInfo {
  Gesture gesture;
  const char* name;
  bool takesRow;  // a mouse gesture on a row
  // Wine's list view (8.0) does otherwise: its Ctrl+Shift+click changes the
  // clicked row alone, as Ctrl+click does, without the range from the mark.
  bool wineDeparts = false;
};

inline constexpr GestureInfo kGestures[] = {
    {Gesture::Click, "click", true},
    {Gesture::CtrlClick, "Ctrl+click", true},
    {Gesture::ShiftClick, "Shift+click", true},
    {Gesture::CtrlShiftClick, "Ctrl+Shift+click", true, true},
    {Gesture::ClickEmpty, "click on empty space", false},
    {Gesture::Up, "Up", false},
    {Gesture::Down, "Down", false},
    {Gesture::CtrlUp, "Ctrl+Up", false},
    {Gesture::CtrlDown, "Ctrl+Down", false},
    {Gesture::ShiftUp, "Shift+Up", false},
    {Gesture::ShiftDown, "Shift+Down", false},
    {Gesture::ShiftHome, "Shift+Home", false},
    {Gesture::ShiftEnd, "Shift+End", false},
    {Gesture::ShiftPageUp, "Shift+PgUp", false},
    {Gesture::ShiftPageDown, "Shift+PgDn", false},
    {Gesture::Space, "Space", false},
    {Gesture::CtrlSpace, "Ctrl+Space", false},
    {Gesture::CtrlA, "Ctrl+A", false},
};

struct ListMarks {
  int mark = -1;
  int focus = -1;
};

// `row` is the clicked row; `focusAfter` the focused row the control reports
// after the gesture (for the keys that move it).
inline std::optional<std::vector<bool>> PredictGesture(const std::vector<bool>& before, ListMarks marks,
                                                       Gesture gesture, int row, int focusAfter) {
  const int count = static_cast<int>(before.size());
  std::vector<bool> none(before.size(), false);
  const auto range = [&](std::vector<bool> base, int from, int to) {
    if (from > to) std::swap(from, to);
    for (int i = std::max(from, 0); i <= to && i < count; ++i) base[static_cast<std::size_t>(i)] = true;
    return base;
  };
  const auto single = [&](int at) { return range(none, at, at); };
  const bool hasFocus = marks.focus >= 0 && marks.focus < count;
  const bool hasMark = marks.mark >= 0 && marks.mark < count;
  switch (gesture) {
    case Gesture::Click:
      return single(row);
    case Gesture::CtrlClick: {
      std::vector<bool> after = before;
      after[static_cast<std::size_t>(row)] = !after[static_cast<std::size_t>(row)];
      return after;
    }
    case Gesture::ShiftClick:
      return range(none, hasMark ? marks.mark : row, row);
    case Gesture::CtrlShiftClick:
      return range(before, hasMark ? marks.mark : row, row);
    case Gesture::ClickEmpty:
      return none;
    case Gesture::Up:
    case Gesture::Down:
    case Gesture::ShiftUp:
    case Gesture::ShiftDown:
    case Gesture::ShiftHome:
    case Gesture::ShiftEnd:
    case Gesture::ShiftPageUp:
    case Gesture::ShiftPageDown: {
      if (!hasFocus) return std::nullopt;
      int to = focusAfter;  // the page keys: as far as the control pages
      if (gesture == Gesture::Up || gesture == Gesture::ShiftUp) to = std::max(marks.focus - 1, 0);
      if (gesture == Gesture::Down || gesture == Gesture::ShiftDown) to = std::min(marks.focus + 1, count - 1);
      if (gesture == Gesture::ShiftHome) to = 0;
      if (gesture == Gesture::ShiftEnd) to = count - 1;
      if (to == marks.focus) return before;  // at the edge the key does nothing
      if (gesture == Gesture::Up || gesture == Gesture::Down) return single(to);
      if (!hasMark) return std::nullopt;
      return range(none, marks.mark, to);
    }
    case Gesture::CtrlUp:
    case Gesture::CtrlDown:
      return before;
    case Gesture::Space:
      if (!hasFocus) return std::nullopt;
      return single(marks.focus);
    case Gesture::CtrlSpace: {
      if (!hasFocus) return std::nullopt;
      std::vector<bool> after = before;
      after[static_cast<std::size_t>(marks.focus)] = !after[static_cast<std::size_t>(marks.focus)];
      return after;
    }
    case Gesture::CtrlA:
      return std::vector<bool>(before.size(), true);
  }
  return std::nullopt;
}

}  // namespace vantrel::win32::testing::walk
