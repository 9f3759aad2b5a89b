// A seeded walk through the running program: random sequences of the
// command panel's commands (clicked on the real panel, with scripted answers
// to the file dialogs, the question box and the entry grid dialog) and of the
// list's own mouse and keyboard gestures, checked after every step against a
// model of what the window must hold (main_window_walk_model.h).
//
// After every step: the count label, the list view's item count, the entry
// list's rows, the rows the list view shows selected, its selection mark and
// focused row, the entry list's selected flags and the message boxes shown
// must all agree with the model. After each command that changes rows, a
// real export (save dialog answered) must write exactly the model's text.
//
// The model predicts every step, gestures included: it keeps its own
// selection, mark and focus and applies to them the rule of the platform's
// report list view for the gesture (Model::Apply), and never takes anything
// from the control. So a gesture that the control handles otherwise than the
// platform, and a program whose flags drift from what the control shows,
// both show as a difference at the step that caused them. Where Wine's
// control departs from Windows' it is named in the model
// (WineCtrlShiftClick), and only that form of departure passes under Wine.
// Keys and typed characters arrive as the keyboard delivers them (posted key
// messages, WM_CHAR made by TranslateMessage); a typed character changes
// nothing, as the list has no type-ahead.
//
// A walk long enough spends a few steps on a list of more than a hundred
// thousand rows with more than 64 of them selected, the view's large-list
// ways; the checks there cost a message per run of selected rows.
//
// Rows that replace the list (import, reading the hosts file, editing with
// OK, a duplicate removal that rebuilt the list) and the removal of selected
// rows leave the control no selection mark and no focused row, so that a
// Shift+click on the rows starts afresh; appending rows and the selection
// commands keep both, and the selection commands keep the list scrolled
// where it was.
//
// A failure prints the seed, the step, every step so far and the first
// difference. Replay one seed with
//   VANTREL_WALK_FIRST_SEED=<seed> VANTREL_WALK_SEEDS=1 VANTREL_WALK_STEPS=<steps>
//   wine_tests --gtest_filter=MainWindowWalk.*
// The same variables run more and longer walks; without them the test runs
// a few short ones (fewer on the i686 edition, which Wine may run through an
// emulator). At its end the test prints how often it made each gesture.
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "end_to_end_fixture.h"
#include "file_dialog_answers.h"
#include "grid_dialog_keys.h"
#include "list_view_input.h"
#include "main_window_walk_model.h"
#include "support/panel_items.h"
#include "win32/addentries.h"

namespace vantrel::win32::testing {
namespace {

using walk::Gesture;
using walk::GridRow;
using walk::Message;
using walk::Model;
using walk::Place;
using walk::Row;

int Setting(const char* name, int fallback) {
  char text[32] = {};
  const DWORD length = GetEnvironmentVariableA(name, text, sizeof(text));
  if (length == 0 || length >= sizeof(text)) return fallback;
  return std::atoi(text);
}

// The edition decides the default length: the i686 one may run emulated.
constexpr bool kWide = sizeof(void*) == 8;
constexpr int kDefaultSeeds = kWide ? 3 : 2;
constexpr int kDefaultSteps = kWide ? 40 : 15;

// Where Wine's list view departs from Windows' for a gesture, the model takes
// Wine's form of it.
const bool kUnderWine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;

// Deterministic on every edition: the engine is fixed by the standard and the
// ranges are taken here, not by a distribution of the library.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& from) { return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))]; }

 private:
  std::mt19937 engine_;
};

// Target IPs all of one length with their dots in the same places, domains of
// letters and digits: the model's key order then holds for the locale's too.
// Few values, mixed case: duplicates, also ones that differ only in case.
std::string NewIp(Random& random) {
  static const std::vector<std::string> last = {"1", "2", "3", "a", "A", "b"};
  return "10.0.0." + random.Pick(last);
}
std::string NewDomain(Random& random) {
  static const std::vector<std::string> letters = {"a", "A", "b", "B", "c", "1", "2"};
  std::string domain;
  for (int i = 0, length = 1 + random.Below(3); i < length; ++i) domain += random.Pick(letters);
  return domain;
}

// Hosts text with what the reader must pass over: comments, blank lines,
// lines without a second word, further words, tabs, every kind of line break
// and now and then a NUL that ends the text.
std::string NewHostsText(Random& random) {
  static const std::vector<std::string> separators = {" ", "\t", "  ", " \t", "\t\t "};
  static const std::vector<std::string> breaks = {"\r\n", "\n", "\r", "\n\r"};
  std::string text;
  for (int line = 0, lines = random.Below(14); line < lines; ++line) {
    switch (random.Below(10)) {
      case 6:
        text += "# " + NewDomain(random) + " " + NewIp(random);
        break;
      case 7:
        break;
      case 8:
        text += NewIp(random) + (random.Chance(50) ? " \t" : "");
        break;
      case 9:
        text += random.Pick(separators);
        break;
      default:
        text += NewIp(random) + random.Pick(separators) + NewDomain(random);
        if (random.Chance(25)) text += random.Pick(separators) + NewDomain(random);
        if (random.Chance(15)) text += " # " + NewDomain(random);
        break;
    }
    if (line + 1 < lines || random.Chance(70)) text += random.Pick(breaks);
  }
  if (random.Chance(5)) text += std::string(1, '\0') + NewIp(random) + " " + NewDomain(random) + "\r\n";
  return text;
}

// A list of more than a hundred thousand rows: "10.0.0.1 h<i>".
std::string LargeHostsText(int rows) {
  std::string text;
  text.reserve(static_cast<std::size_t>(rows) * 18);
  for (int i = 0; i < rows; ++i) text += "10.0.0.1 h" + std::to_string(i) + "\r\n";
  return text;
}
constexpr int kLargeRows = 100000;
constexpr int kLargeSteps = 8;  // on the large list, its import and the way back included

// Whether the control's selected rows are exactly `runs`: its selected count,
// and the next selected row after each run's predecessor. No row outside the
// runs is then selected, each run's first row is, and the count leaves no
// room for an unselected row inside a run. A message a run, not a row.
bool ControlSelects(HWND list, std::size_t count, const std::vector<walk::Run>& runs) {
  if (static_cast<std::size_t>(ListView_GetSelectedCount(list)) != count) return false;
  int after = -1;
  for (const walk::Run& run : runs) {
    if (ListView_GetNextItem(list, after, LVNI_SELECTED) != run.first) return false;
    after = run.last;
  }
  return ListView_GetNextItem(list, after, LVNI_SELECTED) == -1;
}

std::vector<walk::Run> RunsOfRows(const std::vector<int>& rows) {
  std::vector<walk::Run> runs;
  for (const int row : rows) {
    if (!runs.empty() && runs.back().last == row - 1) {
      runs.back().last = row;
    } else {
      runs.push_back({row, row});
    }
  }
  return runs;
}

class MainWindowWalk : public HostsFileEndToEndTest {
 protected:
  void TearDown() override {
    SetModifiers(false, false);
    HostsFileEndToEndTest::TearDown();
  }

  // One walk from a freshly started program; false when it found a difference.
  // With `large`, a walk of 30 steps or more visits the large list once.
  bool Walk(std::uint32_t seed, int steps, bool large);

 protected:
  // --- the window ---
  HWND List() { return window->lvhosts(); }
  void ClickPanel(ItemHandler command);
  void ClickList(POINT point, bool control, bool shift);
  void PressKeyInList(WORD key, bool control, bool shift);
  void TypeInList(char character);
  std::vector<walk::Run> ProgramRuns();
  walk::Page PageNow();
  int RowHeight();
  POINT RowPoint(int row);
  POINT BelowTheRows();

  // --- the steps; each returns its description ---
  std::string Step();
  std::string DoGesture();
  std::string DoImportOrMerge(bool merge, bool mayCancel = true);
  std::string DoImportLarge();
  std::string DoLargeStep();
  std::string DoExport();
  std::string DoRemoveSelected(bool mayAnswerYes = true);
  std::string DoGrid(bool edit);
  std::string DoReadHostsFile();
  std::string DoWriteHostsFile();
  std::string DoListCommand(ItemHandler command, const char* name, void (Model::*change)());

  // The first difference between the window and the model, or "".
  std::string Compare();
  std::string CompareExport();
  void Differ(std::string difference) {
    if (difference_.empty()) difference_ = std::move(difference);
  }

  Random random_{0};
  Model model_;
  std::string hostsText_;  // what the system hosts file holds
  FileDialogAnswers dialogs_;
  std::function<void(Taddentriesfrm&)> gridScript_;
  std::vector<Message> expected_;  // the boxes the step must show
  bool rowsChanged_ = false;
  int step_ = 0;
  int largeAt_ = 0;         // the step that imports the large list, 0 for none
  int largeStepsLeft_ = 0;  // steps still to take on it
  std::string difference_;
  // Wine's control remembers, for the whole process, whether the last
  // Ctrl+click selected its row; unknown until the walk makes one.
  std::optional<bool> wineCtrlClickSelected_;
  std::map<std::string, int> tally_;  // the gestures made, across the walks
  std::chrono::steady_clock::duration largeTime_{};  // the steps on the large list, their checks included
  int largeSteps_ = 0;
};

// Rows as runs, "{0-3,7}"; a long selection by its first runs.
std::string Describe(const std::vector<walk::Run>& runs) {
  std::ostringstream text;
  text << "{";
  for (std::size_t i = 0; i < runs.size() && i < 16; ++i) {
    text << (i ? "," : "") << runs[i].first;
    if (runs[i].last != runs[i].first) text << "-" << runs[i].last;
  }
  if (runs.size() > 16) text << ",... (" << runs.size() << " runs)";
  text << "}";
  return text.str();
}

std::string Describe(const std::vector<Message>& messages) {
  std::string text = "[";
  for (const Message& m : messages) text += " " + m.kind + ": \"" + m.text + "\"";
  return text + " ]";
}

void MainWindowWalk::ClickPanel(ItemHandler command) {
  GroupBar& bar = *window->PanelWindow();
  const vantrel::testing::ItemPlace place = vantrel::testing::PlaceOf(form().RzGroupBar1, command);
  const PanelRect& rect = bar.Layout().Groups().at(place.group).items.at(place.item);
  const int x = (rect.left + rect.right) / 2;
  const int y = (rect.top + rect.bottom) / 2 - bar.ScrollOffset();
  const LPARAM at = MAKELPARAM(x, y);
  SendMessageA(bar.Handle(), WM_MOUSEMOVE, 0, at);
  SendMessageA(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(bar.Handle(), WM_LBUTTONUP, 0, at);
  PumpMessages();
}

void MainWindowWalk::ClickList(POINT point, bool control, bool shift) {
  ClickListAt(List(), point, (control ? MK_CONTROL : 0) | (shift ? MK_SHIFT : 0));
}

// The list has the keyboard focus, as it has when the user types into it.
void MainWindowWalk::PressKeyInList(WORD key, bool control, bool shift) {
  SetForegroundWindow(window->Handle());
  SetFocus(List());
  PressListKey(List(), key, control, shift);
}

void MainWindowWalk::TypeInList(char character) {
  SetForegroundWindow(window->Handle());
  SetFocus(List());
  TypeListCharacter(List(), character);
}

std::vector<walk::Run> MainWindowWalk::ProgramRuns() {
  const EntryList& entries = form().Entries();
  std::vector<bool> flags(entries.Count());
  for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = entries.IsSelected(i);
  return walk::RunsOf(flags);
}

int MainWindowWalk::RowHeight() {
  RECT item{};
  item.left = LVIR_BOUNDS;
  if (ListView_GetItemCount(List()) == 0 ||
      !SendMessageA(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)))
    return 0;
  return item.bottom - item.top;
}

// The rows a page holds: the client area below the header over the height of
// a row; and the first row in view.
walk::Page MainWindowWalk::PageNow() {
  RECT client{};
  GetClientRect(List(), &client);
  RECT header{};
  GetWindowRect(ListView_GetHeader(List()), &header);
  MapWindowPoints(nullptr, List(), reinterpret_cast<POINT*>(&header), 2);
  const int height = RowHeight();
  return {ListView_GetTopIndex(List()), height > 0 ? std::max<int>((client.bottom - header.bottom) / height, 1) : 1};
}

// A point on `row`, which the user scrolls into view first.
POINT MainWindowWalk::RowPoint(int row) {
  ListView_EnsureVisible(List(), row, FALSE);
  RECT item{};
  item.left = LVIR_BOUNDS;
  SendMessageA(List(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
  return {item.left + 30 + random_.Below(300), (item.top + item.bottom) / 2};
}

// Halfway between the last row and the bottom of a list whose rows all fit.
POINT MainWindowWalk::BelowTheRows() {
  RECT client{};
  GetClientRect(List(), &client);
  int below = client.top + 24;  // under the header of an empty list
  if (const int count = ListView_GetItemCount(List()); count > 0) {
    RECT last{};
    last.left = LVIR_BOUNDS;
    SendMessageA(List(), LVM_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
    below = last.bottom;
  }
  return {40 + random_.Below(300), (below + client.bottom) / 2};
}

std::string MainWindowWalk::DoGesture() {
  const int count = static_cast<int>(model_.Rows().size());
  const walk::Page page = PageNow();
  const walk::GestureInfo* info = &walk::kGestures[random_.Below(static_cast<int>(std::size(walk::kGestures)))];
  // Empty space shows below the rows only when they all fit; a drag from it
  // ends in a row.
  if ((info->place == Place::Row && count == 0) || (info->place == Place::Empty && count >= page.rows) ||
      (info->gesture == Gesture::DragFromEmpty && count == 0))
    return DoGesture();
  // Until the walk has made a Ctrl+click, what Wine remembers of the last
  // one is not known.
  if (info->gesture == Gesture::CtrlShiftClick && kUnderWine && !wineCtrlClickSelected_)
    info = &walk::kGestures[1];
  const int markBefore = model_.Mark();
  std::string name = info->name;
  int row = -1;
  if (info->place == Place::Row) {
    row = random_.Below(count);
    const POINT point = RowPoint(row);
    switch (info->gesture) {
      case Gesture::RightClick:
        RightClickListAt(List(), point);
        break;
      case Gesture::DoubleClick:
        DoubleClickListAt(List(), point);
        break;
      case Gesture::DragFromRow: {
        // Three rows up or down, whichever stays in the list's client area.
        RECT client{};
        GetClientRect(List(), &client);
        const int distance = 3 * RowHeight();
        const POINT to{point.x + 20, point.y + distance < client.bottom ? point.y + distance : point.y - distance};
        DragInList(List(), point, to);
        break;
      }
      default:
        ClickList(point, info->gesture == Gesture::CtrlClick || info->gesture == Gesture::CtrlShiftClick,
                  info->gesture == Gesture::ShiftClick || info->gesture == Gesture::CtrlShiftClick);
        break;
    }
    name += " row " + std::to_string(row);
  } else if (info->place == Place::Empty) {
    const POINT below = BelowTheRows();
    if (info->gesture == Gesture::DragFromEmpty) {
      row = random_.Below(count);
      DragInList(List(), below, RowPoint(row));
      name += " to row " + std::to_string(row);
    } else if (info->gesture == Gesture::RightClickEmpty) {
      RightClickListAt(List(), below);
    } else {
      ClickList(below, false, false);
    }
  } else if (info->gesture == Gesture::Character) {
    static const std::string kCharacters = "aZq7.-H";  // letters with and without Shift, a digit, signs
    const char typed = kCharacters[static_cast<std::size_t>(random_.Below(static_cast<int>(kCharacters.size())))];
    TypeInList(typed);
    name = std::string("typed '") + typed + "'";
  } else {
    struct Keys {
      Gesture gesture;
      WORD key;
      bool control, shift;
    };
    static constexpr Keys kKeys[] = {
        {Gesture::Up, VK_UP, false, false},
        {Gesture::Down, VK_DOWN, false, false},
        {Gesture::Home, VK_HOME, false, false},
        {Gesture::End, VK_END, false, false},
        {Gesture::PageUp, VK_PRIOR, false, false},
        {Gesture::PageDown, VK_NEXT, false, false},
        {Gesture::CtrlUp, VK_UP, true, false},
        {Gesture::CtrlDown, VK_DOWN, true, false},
        {Gesture::ShiftUp, VK_UP, false, true},
        {Gesture::ShiftDown, VK_DOWN, false, true},
        {Gesture::ShiftHome, VK_HOME, false, true},
        {Gesture::ShiftEnd, VK_END, false, true},
        {Gesture::ShiftPageUp, VK_PRIOR, false, true},
        {Gesture::ShiftPageDown, VK_NEXT, false, true},
        {Gesture::Space, VK_SPACE, false, false},
        {Gesture::CtrlSpace, VK_SPACE, true, false},
        {Gesture::CtrlA, 'A', true, false},
    };
    for (const Keys& keys : kKeys)
      if (keys.gesture == info->gesture) PressKeyInList(keys.key, keys.control, keys.shift);
  }
  name += " (mark " + std::to_string(markBefore) + ", focus " + std::to_string(model_.Focus()) + ")";

  std::string kind = info->name;
  if (info->gesture == Gesture::ShiftClick && markBefore == -1) kind += " without a mark";
  std::optional<walk::WineCtrlShiftClick> wine;
  if (info->gesture == Gesture::CtrlShiftClick && kUnderWine) {
    wine = walk::WineCtrlShiftClick{*wineCtrlClickSelected_};
    if (!wine->lastCtrlClickSelected) kind += " after a Ctrl+click that deselected";
  }
  if (model_.Rows().size() > 100000) kind += " (large list)";
  ++tally_[kind];

  model_.Apply(info->gesture, row, page, wine ? &*wine : nullptr);
  if (info->gesture == Gesture::CtrlClick) wineCtrlClickSelected_ = model_.Selected()[static_cast<std::size_t>(row)];
  return name;
}

std::string MainWindowWalk::DoImportOrMerge(bool merge, bool mayCancel) {
  const std::string path = folder + "\\walk-" + std::to_string(step_) + ".txt";
  const std::string text = NewHostsText(random_);
  WriteBytes(path, text);
  const bool cancel = random_.Chance(10) && mayCancel;
  dialogs_.answers = {cancel ? std::string() : path};
  ClickPanel(merge ? &TForm1::MergeHostsFile : &TForm1::ImportHostfile);
  std::string name = std::string(merge ? "merge" : "import") + " " + (cancel ? "cancelled" : path);
  if (!cancel) {
    const std::vector<Row> rows = walk::ParseHostsText(text);
    if (merge) {
      model_.Append(rows);
    } else {
      model_.Replace(rows);
    }
    rowsChanged_ = true;
    name += " (" + std::to_string(rows.size()) + " rows)";
  }
  if (!dialogs_.titles.empty() && dialogs_.titles.back() != (merge ? "Merge Entries from..." : "Import Hosts File..."))
    Differ("the open dialog's title is " + dialogs_.titles.back());
  return name;
}

std::string MainWindowWalk::DoImportLarge() {
  const std::string path = folder + "\\walk-large.txt";
  const std::string text = LargeHostsText(kLargeRows + 1 + random_.Below(5000));
  WriteBytes(path, text);
  dialogs_.answers = {path};
  ClickPanel(&TForm1::ImportHostfile);
  model_.Replace(walk::ParseHostsText(text));
  rowsChanged_ = true;
  largeStepsLeft_ = kLargeSteps - 1;
  return "import " + path + " (" + std::to_string(model_.Rows().size()) + " rows)";
}

// On the large list: the selection commands and gestures, the first step
// selecting every row; the last one imports a short list again.
std::string MainWindowWalk::DoLargeStep() {
  --largeStepsLeft_;
  if (largeStepsLeft_ == 0) return DoImportOrMerge(false, false);
  if (largeStepsLeft_ == kLargeSteps - 2) {
    return random_.Chance(50) ? DoListCommand(&TForm1::btnselallClick, "select all", &Model::SelectAll)
                              : DoListCommand(&TForm1::btninvertClick, "invert the selection", &Model::Invert);
  }
  switch (random_.Below(6)) {
    case 0:
      return DoListCommand(&TForm1::btninvertClick, "invert the selection", &Model::Invert);
    case 1:
      return DoRemoveSelected(false);  // the question, and the large list stays
    default:
      return DoGesture();
  }
}

std::string MainWindowWalk::DoExport() {
  const bool cancel = random_.Chance(15);
  const std::string path = folder + "\\walk-export.txt";
  if (!cancel) WriteBytes(path, "old bytes that the export replaces");
  dialogs_.answers = {cancel ? std::string() : path};
  ClickPanel(&TForm1::ExportHostfile);
  if (cancel) return "export cancelled";
  expected_.push_back({"information", "Entries exported as " + path});
  if (ReadBytes(path) != model_.Text()) Differ("the exported file holds other bytes than the rows");
  return "export";
}

// The selection commands leave the list scrolled where it was.
std::string MainWindowWalk::DoListCommand(ItemHandler command, const char* name,
                                          void (Model::*change)()) {
  const int top = ListView_GetTopIndex(List());
  ClickPanel(command);
  (model_.*change)();
  if (ListView_GetTopIndex(List()) != top)
    Differ(std::string(name) + " scrolled the list from row " + std::to_string(top) + " to row " +
           std::to_string(ListView_GetTopIndex(List())));
  return name;
}

std::string MainWindowWalk::DoRemoveSelected(bool mayAnswerYes) {
  const bool yes = random_.Chance(70) && mayAnswerYes;
  ui->confirmAnswers = {yes};
  const std::size_t before = model_.Rows().size();
  ClickPanel(&TForm1::btnremoveClick);
  for (const Message& m : model_.RemoveSelected(yes)) expected_.push_back(m);
  ui->confirmAnswers.clear();
  rowsChanged_ = model_.Rows().size() != before;
  return std::string("remove selected, answering ") + (yes ? "Yes" : "No");
}

// The grid dialog: the user types complete, half and blank rows (add) or
// changes and empties cells of the list's rows (edit), then leaves with OK,
// Cancel or the close box.
std::string MainWindowWalk::DoGrid(bool edit) {
  std::vector<GridRow> grid;
  if (edit) {
    for (const Row& row : model_.Rows()) grid.push_back({row.ip, row.domain});
  } else {
    grid.resize(99);
  }
  struct Change {
    std::size_t row;
    std::size_t column;
    std::string text;  // empty: the cell is emptied
  };
  std::vector<Change> changes;
  std::string name = edit ? "edit:" : "add:";
  if (!grid.empty()) {
    for (int i = 0, n = random_.Below(edit ? 4 : 6); i < n; ++i) {
      const std::size_t row = 1 + static_cast<std::size_t>(random_.Below(static_cast<int>(edit ? grid.size() : 30)));
      switch (random_.Below(edit ? 4 : 5)) {
        case 0:  // a complete row, or a new text in a cell
          changes.push_back({row, 0, NewIp(random_)});
          changes.push_back({row, 1, NewDomain(random_)});
          break;
        case 1:  // half a row: one cell
          changes.push_back({row, static_cast<std::size_t>(random_.Below(2)),
                             random_.Below(2) ? NewIp(random_) : NewDomain(random_)});
          break;
        case 2:  // one cell emptied
          changes.push_back({row, static_cast<std::size_t>(random_.Below(2)), ""});
          break;
        case 3:  // typed, then emptied again: a blank row
          changes.push_back({row, 0, NewIp(random_)});
          changes.push_back({row, 0, ""});
          break;
        default:  // a new text
          changes.push_back({row, 1, NewDomain(random_)});
          break;
      }
    }
  }
  const int close = random_.Below(4);  // 0, 1: OK; 2: Cancel; 3: the close box
  for (const Change& c : changes) {
    std::string& cell = c.column == 0 ? grid[c.row - 1].ip : grid[c.row - 1].domain;
    cell = c.text;
    name += " [" + std::to_string(c.row) + "," + std::to_string(c.column) + "]=\"" + c.text + "\"";
  }
  name += close < 2 ? " OK" : close == 2 ? " Cancel" : " close box";

  bool shown = false;
  const std::vector<Row> rowsBefore = model_.Rows();
  gridScript_ = [&](Taddentriesfrm& dialog) {
    shown = true;
    if (WindowText(dialog.Handle()) != (edit ? "Edit Entries" : "Add Entries to List"))
      Differ("the grid dialog's caption is " + WindowText(dialog.Handle()));
    StringGrid& cells = dialog.grid();
    SetFocus(cells.Editor());
    if (edit) {  // one grid row per entry, filled from the list
      for (std::size_t r = 1; r <= rowsBefore.size(); ++r) {
        cells.MoveTo(r, 0);
        const std::string ip = WindowText(cells.Editor());
        cells.MoveTo(r, 1);
        const std::string domain = WindowText(cells.Editor());
        if (Row{ip, domain} != rowsBefore[r - 1])
          Differ("grid row " + std::to_string(r) + " holds " + ip + " " + domain);
      }
      cells.MoveTo(rowsBefore.size() + 1, 0);
      if (cells.Row() != rowsBefore.size()) Differ("the grid has a row beyond the entries");
    }
    for (const Change& c : changes) {
      cells.MoveTo(c.row, c.column);  // the editor takes the cell's whole text
      if (c.text.empty()) {
        PressKey(dialog, VK_DELETE);
      } else {
        TypeText(dialog, c.text);
      }
    }
    if (close < 2) {
      PostMessageA(dialog.btnclose(), BM_CLICK, 0, 0);
    } else if (close == 2) {
      PostMessageA(dialog.btncancel(), BM_CLICK, 0, 0);
    } else {
      PostMessageA(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
  };
  ClickPanel(edit ? &TForm1::EditEntries : &TForm1::AddNewEntries);
  gridScript_ = nullptr;
  if (edit && rowsBefore.empty()) {
    if (shown) Differ("editing an empty list showed the grid dialog");
    return "edit on an empty list";
  }
  if (!shown) Differ("the grid dialog did not show");
  if (close < 2) {
    model_.AcceptGrid(grid, edit);
    rowsChanged_ = true;
  }
  return name;
}

std::string MainWindowWalk::DoReadHostsFile() {
  ClickPanel(&TForm1::ReadWindowsHostsFile);
  model_.Replace(walk::ParseHostsText(hostsText_));
  rowsChanged_ = true;
  return "read the hosts file";
}

std::string MainWindowWalk::DoWriteHostsFile() {
  ClickPanel(&TForm1::WriteWindowsHostsFile);
  if (model_.Rows().empty()) {
    expected_.push_back({"error", "No entries in your hosts file list, nothing to write."});
    return "write the hosts file (empty list)";
  }
  expected_.push_back({"information",
                       "Windows Hosts File written and protected.\r\nYou may need to restart you pc in order "
                       "to apply the changes to your system."});
  hostsText_ = model_.Text();
  if (ReadBytes(hostsPath) != hostsText_) Differ("the hosts file holds other bytes than the rows");
  return "write the hosts file";
}

std::string MainWindowWalk::Step() {
  if (step_ == largeAt_) return DoImportLarge();
  if (largeStepsLeft_ > 0) return DoLargeStep();
  const std::size_t rows = model_.Rows().size();
  // Gestures half the time once there are rows; long lists are imported over.
  if (rows > 0 && random_.Chance(50)) return DoGesture();
  switch (random_.Below(16)) {
    case 0:
    case 1:
      return DoImportOrMerge(false);
    case 2:
    case 3:
      return DoImportOrMerge(rows > 60 ? false : true);
    case 4:
      return DoExport();
    case 5:
      return DoListCommand(&TForm1::btnselallClick, "select all", &Model::SelectAll);
    case 6:
      return DoListCommand(&TForm1::btnselnoneClick, "deselect all", &Model::SelectNone);
    case 7:
      return DoListCommand(&TForm1::btninvertClick, "invert the selection", &Model::Invert);
    case 8:
    case 9:
      return DoRemoveSelected();
    case 10: {
      ClickPanel(&TForm1::RemoveDoubleEntries);
      const std::size_t before = model_.Rows().size();
      for (const Message& m : model_.RemoveDoubles()) expected_.push_back(m);
      rowsChanged_ = model_.Rows().size() != before;
      return "remove double entries";
    }
    case 11:
      if (rows > 60) return DoImportOrMerge(false);
      return DoGrid(false);
    case 12:
    case 13:
      return DoGrid(true);
    case 14:
      return DoReadHostsFile();
    default:
      return DoWriteHostsFile();
  }
}

std::string MainWindowWalk::Compare() {
  const EntryList& entries = form().Entries();
  const auto& rows = model_.Rows();
  if (WindowText(window->lblcount()) != model_.Count())
    return "the count label reads \"" + WindowText(window->lblcount()) + "\", not \"" + model_.Count() + "\"";
  if (ListView_GetItemCount(List()) != static_cast<int>(rows.size()))
    return "the list view has " + std::to_string(ListView_GetItemCount(List())) + " items, not " +
           std::to_string(rows.size());
  if (entries.Count() != rows.size())
    return "the entry list has " + std::to_string(entries.Count()) + " rows, not " + std::to_string(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (entries.TargetIP(i) != rows[i].ip || entries.SourceDomain(i) != rows[i].domain)
      return "row " + std::to_string(i) + " is " + std::string(entries.TargetIP(i)) + " " +
             std::string(entries.SourceDomain(i)) + ", not " + rows[i].ip + " " + rows[i].domain;
  }
  const std::vector<walk::Run> runs = model_.SelectedRuns();
  if (!ControlSelects(List(), model_.SelectedCount(), runs))
    return "the list view shows " + Describe(RunsOfRows(ListViewSelection(List()))) + " selected, not " +
           Describe(runs);
  if (const std::vector<walk::Run> flags = ProgramRuns(); flags != runs)
    return "the entry list's flags are " + Describe(flags) + ", not " + Describe(runs);
  const int mark = ListView_GetSelectionMark(List());
  const int focus = ListView_GetNextItem(List(), -1, LVNI_FOCUSED);
  if (mark != model_.Mark() || focus != model_.Focus())
    return "the list view's selection mark is " + std::to_string(mark) + " and its focused row " +
           std::to_string(focus) + ", not " + std::to_string(model_.Mark()) + " and " + std::to_string(model_.Focus());
  std::vector<Message> shown;
  for (const auto& m : ui->messages) shown.push_back({m.kind, m.text});
  if (shown != expected_) return "the message boxes were " + Describe(shown) + ", not " + Describe(expected_);
  if (!dialogs_.answers.empty()) return "a file dialog that should have shown did not";
  if (ui->Busy()) return "the busy cursor is still on";
  return "";
}

// The real export command writes the model's text.
std::string MainWindowWalk::CompareExport() {
  const std::string path = folder + "\\walk-check.txt";
  ui->messages.clear();
  dialogs_.answers = {path};
  ClickPanel(&TForm1::ExportHostfile);
  if (!dialogs_.answers.empty()) return "the save dialog did not show";
  if (ui->messages.size() != 1 || ui->messages[0].text != "Entries exported as " + path)
    return "exporting showed no report";
  const std::string bytes = ReadBytes(path);
  if (bytes != model_.Text()) {
    std::size_t at = 0;
    while (at < bytes.size() && at < model_.Text().size() && bytes[at] == model_.Text()[at]) ++at;
    return "the export differs from the rows from byte " + std::to_string(at) + " on";
  }
  return "";
}

bool MainWindowWalk::Walk(std::uint32_t seed, int steps, bool large) {
  random_ = Random(seed);
  model_ = Model();
  hostsText_ = NewHostsText(random_);
  WriteBytes(hostsPath, hostsText_);
  dialogs_ = FileDialogAnswers();
  ui->SetDialogScript([this](HWND dialog) {
    if (addentriesfrm != nullptr && addentriesfrm->Handle() == dialog && gridScript_) {
      gridScript_(*addentriesfrm);
    } else {
      dialogs_.Answer(dialog);
    }
  });
  largeAt_ = large && steps >= 30 ? 1 + random_.Below(steps - kLargeSteps) : 0;
  largeStepsLeft_ = 0;
  std::vector<std::string> done;
  for (step_ = 1; step_ <= steps; ++step_) {
    ui->messages.clear();
    expected_.clear();
    difference_.clear();
    rowsChanged_ = false;
    const bool large = model_.Rows().size() > 100000 || step_ == largeAt_;
    const auto start = std::chrono::steady_clock::now();
    done.push_back(std::to_string(step_) + ": " + Step());
    if (difference_.empty()) Differ(Compare());
    if (difference_.empty() && rowsChanged_) Differ(CompareExport());
    if (large) {
      largeTime_ += std::chrono::steady_clock::now() - start;
      ++largeSteps_;
    }
    if (model_.Rows().size() > 100000) {
      ++tally_["steps ending on more than 100,000 rows"];
      if (model_.SelectedCount() > 64) ++tally_["steps ending on more than 100,000 rows, over 64 selected"];
    }
    if (!difference_.empty()) {
      std::ostringstream report;
      report << "The walk with seed " << seed << " differs from the model at step " << step_ << " of " << steps
             << ".\nSteps so far:\n";
      for (const std::string& line : done) report << "  " << line << "\n";
      report << "First difference: " << difference_ << "\nModel: " << model_.Count() << ", selected "
             << Describe(model_.SelectedRuns()) << ", mark " << model_.Mark() << ", focus " << model_.Focus()
             << "\nReplay: VANTREL_WALK_FIRST_SEED=" << seed
             << " VANTREL_WALK_SEEDS=1 VANTREL_WALK_STEPS=" << step_ << " wine_tests --gtest_filter=MainWindowWalk.*";
      ADD_FAILURE() << report.str();
      return false;
    }
  }
  return true;
}

TEST_F(MainWindowWalk, CommandsAndGesturesKeepWhatTheWindowShowsAsTheModelSays) {
  const int seeds = Setting("VANTREL_WALK_SEEDS", kDefaultSeeds);
  const int steps = Setting("VANTREL_WALK_STEPS", kDefaultSteps);
  const auto first = static_cast<std::uint32_t>(Setting("VANTREL_WALK_FIRST_SEED", 1));
  for (int i = 0; i < seeds; ++i) {
    if (i > 0) {  // each walk starts from a program just started
      Close();
      Open();
    }
    const auto start = std::chrono::steady_clock::now();
    // The short walks of the test command visit the large list in their
    // first walk alone; longer ones in every walk.
    const bool passed = Walk(first + static_cast<std::uint32_t>(i), steps, i == 0 || steps >= 100);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "walk seed " << first + static_cast<std::uint32_t>(i) << ": " << (passed ? "passed" : "FAILED")
              << " after " << (passed ? steps : step_) << " steps, " << ms.count() << " ms, "
              << ms.count() / std::max(passed ? steps : step_, 1) << " ms a step" << std::endl;
  }
  std::cout << "walk: " << largeSteps_ << " steps on the large list (its import and the way back included), "
            << std::chrono::duration_cast<std::chrono::milliseconds>(largeTime_).count() << " ms\n";
  std::cout << "walk gestures and large-list steps, how often:\n";
  for (const auto& [kind, times] : tally_) std::cout << "  " << kind << ": " << times << "\n";
  std::cout.flush();
}

}  // namespace
}  // namespace vantrel::win32::testing
