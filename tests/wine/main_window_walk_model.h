#pragma once
// What the main window ought to hold after each step of the walk
// (main_window_walk_test.cpp): the rows, their selected flags, the list
// view's selection mark and focused row, the count label, the messages a
// command shows and the bytes it writes, worked out from how the program and
// the platform's list view are meant to behave, independently of their code.
// Plain C++: nothing here looks at a window.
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

// Rows first..last, both included: a selection as runs, so that a check of
// a list of a hundred thousand rows costs a message a run, not a row.
struct Run {
  int first;
  int last;
  bool operator==(const Run&) const = default;
};

inline std::vector<Run> RunsOf(const std::vector<bool>& flags) {
  std::vector<Run> runs;
  for (int i = 0, n = static_cast<int>(flags.size()); i < n; ++i) {
    if (!flags[static_cast<std::size_t>(i)]) continue;
    if (!runs.empty() && runs.back().last == i - 1) {
      runs.back().last = i;
    } else {
      runs.push_back({i, i});
    }
  }
  return runs;
}

// The user's gestures in the list. The model's list view keeps what the
// platform's report list view keeps: the selected rows, the focused row and
// the selection mark (the row a Shift gesture extends from), -1 for none.
// Microsoft documents the clicks, the drags (from a row: it is selected and
// focused; from the background: a box selects the rows in it), the right
// button handled as the left, a double click adding nothing to its first
// click, and typed characters searching through LVN_ODFINDITEM (-1: none
// found). Where the documentation is silent (the page keys' arithmetic, a
// first focus becoming the mark, a right click or drag on a selected row
// keeping the selection) the model takes the rule of Wine's control
// (comctl32 listview.c) as the platform's.
enum class Gesture {
  Click,            // the row alone; it becomes focus and mark
  CtrlClick,        // toggles the row; focus and mark
  ShiftClick,       // mark..row alone (no mark: the row, which becomes it); focus
  CtrlShiftClick,   // adds mark..row; focus
  ClickEmpty,       // below the rows: nothing selected; focus and mark stay
  RightClick,       // focus; an unselected row becomes the selection alone
  RightClickEmpty,  // nothing selected
  DoubleClick,      // the row alone, as its first click does
  DragFromRow,      // to another row: an unselected row alone, else as it was; focus
  DragFromEmpty,    // from below the rows up into row r: rows r..last, box-selected
  Up,               // keys: the row they reach alone, with Shift mark..row, with
  Down,             // Ctrl the focus alone moves. A key that reaches the focused
  Home,             // row (or none) changes nothing.
  End,
  PageUp,           // to the page's first row; from there a page up
  PageDown,         // to the page's last row; from there a page down
  CtrlUp,
  CtrlDown,
  ShiftUp,
  ShiftDown,
  ShiftHome,
  ShiftEnd,
  ShiftPageUp,
  ShiftPageDown,
  Space,            // the focused row alone
  CtrlSpace,        // toggles the focused row; selected, it becomes the mark
  CtrlA,            // every row (the program's own key)
  Character,        // a typed character: no type-ahead, nothing changes
};

enum class Place { Row, Empty, Key };

struct GestureInfo {
  Gesture gesture;
  const char* name;
  Place place;
};

inline constexpr GestureInfo kGestures[] = {
    {Gesture::Click, "click", Place::Row},
    {Gesture::CtrlClick, "Ctrl+click", Place::Row},
    {Gesture::ShiftClick, "Shift+click", Place::Row},
    {Gesture::CtrlShiftClick, "Ctrl+Shift+click", Place::Row},
    {Gesture::ClickEmpty, "click on empty space", Place::Empty},
    {Gesture::RightClick, "right click", Place::Row},
    {Gesture::RightClickEmpty, "right click on empty space", Place::Empty},
    {Gesture::DoubleClick, "double click", Place::Row},
    {Gesture::DragFromRow, "drag from a row", Place::Row},
    {Gesture::DragFromEmpty, "drag from empty space", Place::Empty},
    {Gesture::Up, "Up", Place::Key},
    {Gesture::Down, "Down", Place::Key},
    {Gesture::Home, "Home", Place::Key},
    {Gesture::End, "End", Place::Key},
    {Gesture::PageUp, "PgUp", Place::Key},
    {Gesture::PageDown, "PgDn", Place::Key},
    {Gesture::CtrlUp, "Ctrl+Up", Place::Key},
    {Gesture::CtrlDown, "Ctrl+Down", Place::Key},
    {Gesture::ShiftUp, "Shift+Up", Place::Key},
    {Gesture::ShiftDown, "Shift+Down", Place::Key},
    {Gesture::ShiftHome, "Shift+Home", Place::Key},
    {Gesture::ShiftEnd, "Shift+End", Place::Key},
    {Gesture::ShiftPageUp, "Shift+PgUp", Place::Key},
    {Gesture::ShiftPageDown, "Shift+PgDn", Place::Key},
    {Gesture::Space, "Space", Place::Key},
    {Gesture::CtrlSpace, "Ctrl+Space", Place::Key},
    {Gesture::CtrlA, "Ctrl+A", Place::Key},
    {Gesture::Character, "typed character", Place::Key},
};

// The view's geometry, a fact of the platform rather than of the selection:
// the first row in view and how many whole rows the list shows.
struct Page {
  int top = 0;
  int rows = 1;
};

// Wine's list view departs from Windows' in one gesture, and the walk allows
// the departure only in the form Wine gives it:
// Ctrl+Shift+click. Windows adds the rows from the mark to the clicked row
// and keeps the mark. Wine (comctl32 listview.c, LISTVIEW_LButtonDown) moves
// the mark to the clicked row, and remembers for the whole process whether
// the last Ctrl+click in any list selected its row: when it deselected, Wine
// adds the clicked row alone.
struct WineCtrlShiftClick {
  bool lastCtrlClickSelected = true;
};

class Model {
 public:
  const std::vector<Row>& Rows() const { return rows_; }
  const std::vector<bool>& Selected() const { return selected_; }
  std::vector<Run> SelectedRuns() const { return RunsOf(selected_); }
  std::size_t SelectedCount() const {
    return static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), true));
  }
  int Mark() const { return mark_; }
  int Focus() const { return focus_; }
  std::string Count() const { return CountText(rows_.size()); }
  std::string Text() const { return HostsText(rows_); }

  // Import and reading the hosts file: the file's rows, none selected, and
  // the list view keeps no mark and no focus that would name other rows.
  void Replace(std::vector<Row> rows) {
    rows_ = std::move(rows);
    selected_.assign(rows_.size(), false);
    mark_ = focus_ = -1;
  }
  // Merge and add: new rows go to the end, unselected; the others keep
  // their order and selection, the list view its mark and focus.
  void Append(const std::vector<Row>& rows) {
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    selected_.resize(rows_.size(), false);
  }

  // The selection commands change the selection alone: the list view keeps
  // its mark and focused row.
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

  // What a gesture leaves, by the platform's rules, from the model's own
  // selection, mark and focus. `row` is the row a mouse gesture starts on
  // (for a drag from empty space: the row it ends in); `page` the view as
  // the key found it; `wine` set when Wine's control departs as described.
  void Apply(Gesture gesture, int row, Page page, const WineCtrlShiftClick* wine) {
    const int count = static_cast<int>(rows_.size());
    switch (gesture) {
      case Gesture::Click:
      case Gesture::DoubleClick:
        return SelectAlone(row);
      case Gesture::CtrlClick:
        Toggle(row);
        focus_ = mark_ = row;
        return;
      case Gesture::ShiftClick:
        return SelectFromMark(row);
      case Gesture::CtrlShiftClick:
        if (wine != nullptr) {
          if (wine->lastCtrlClickSelected) AddRange(mark_ == -1 ? row : mark_, row);
          if (!wine->lastCtrlClickSelected) AddRange(row, row);
          focus_ = mark_ = row;
          return;
        }
        if (mark_ == -1) mark_ = row;
        AddRange(mark_, row);
        return MoveFocus(row);
      case Gesture::ClickEmpty:
      case Gesture::RightClickEmpty:
        return SelectNone();
      case Gesture::RightClick:
        MoveFocus(row);
        if (!selected_[static_cast<std::size_t>(row)]) SelectAlone(row);
        return;
      case Gesture::DragFromRow:
        if (!selected_[static_cast<std::size_t>(row)]) return SelectAlone(row);
        return MoveFocus(row);
      case Gesture::DragFromEmpty:
        SelectNone();
        return AddRange(row, count - 1);
      case Gesture::CtrlA:
        return SelectAll();
      case Gesture::Character:
        return;
      default:
        break;
    }
    // The keys: the row each reaches from the focused one.
    int to = -1;
    switch (gesture) {
      case Gesture::Up:
      case Gesture::CtrlUp:
      case Gesture::ShiftUp:
        to = focus_ > 0 ? focus_ - 1 : -1;
        break;
      case Gesture::Down:
      case Gesture::CtrlDown:
      case Gesture::ShiftDown:
        to = focus_ + 1 < count ? focus_ + 1 : -1;
        break;
      case Gesture::Home:
      case Gesture::ShiftHome:
        to = 0;
        break;
      case Gesture::End:
      case Gesture::ShiftEnd:
        to = count - 1;
        break;
      case Gesture::PageUp:
      case Gesture::ShiftPageUp:
        to = std::max(focus_ == page.top ? page.top - page.rows + 1 : page.top, 0);
        break;
      case Gesture::PageDown:
      case Gesture::ShiftPageDown: {
        const int bottom = page.top + page.rows - 1;
        to = std::min(focus_ == bottom ? focus_ + page.rows - 1 : bottom, count - 1);
        break;
      }
      default:  // Space, Ctrl+Space
        to = focus_;
        break;
    }
    const bool space = gesture == Gesture::Space || gesture == Gesture::CtrlSpace;
    if (to < 0 || to >= count || (to == focus_ && !space)) return;
    switch (gesture) {
      case Gesture::CtrlUp:
      case Gesture::CtrlDown:
        return MoveFocus(to);
      case Gesture::CtrlSpace:
        Toggle(to);
        if (selected_[static_cast<std::size_t>(to)]) mark_ = to;
        return;
      case Gesture::ShiftUp:
      case Gesture::ShiftDown:
      case Gesture::ShiftHome:
      case Gesture::ShiftEnd:
      case Gesture::ShiftPageUp:
      case Gesture::ShiftPageDown:
        return SelectFromMark(to);
      default:
        return SelectAlone(to);
    }
  }

 private:
  void SelectAlone(int row) {
    SelectNone();
    selected_[static_cast<std::size_t>(row)] = true;
    focus_ = mark_ = row;
  }
  // A control without a mark takes the first row that gets the focus as one.
  void MoveFocus(int row) {
    if (focus_ == -1 && mark_ == -1) mark_ = row;
    focus_ = row;
  }
  void SelectFromMark(int row) {
    if (mark_ == -1) mark_ = row;
    SelectNone();
    AddRange(mark_, row);
    MoveFocus(row);
  }
  void AddRange(int from, int to) {
    if (from > to) std::swap(from, to);
    for (int i = std::max(from, 0); i <= to && i < static_cast<int>(selected_.size()); ++i)
      selected_[static_cast<std::size_t>(i)] = true;
  }
  void Toggle(int row) { selected_[static_cast<std::size_t>(row)] = !selected_[static_cast<std::size_t>(row)]; }

  std::vector<Row> rows_;
  std::vector<bool> selected_;
  int mark_ = -1;
  int focus_ = -1;
};

}  // namespace vantrel::win32::testing::walk
