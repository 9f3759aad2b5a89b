// A seeded walk through the running program: random sequences of the
// command panel's commands (clicked on the real panel, with scripted answers
// to the file dialogs, the question box and the entry grid dialog) and of the
// list's own mouse and keyboard gestures, checked after every step against a
// model of what the window must hold (main_window_walk_model.h).
//
// After every step: the count label, the list view's item count, the entry
// list's rows, the rows the list view shows selected, the entry list's
// selected flags and the message boxes shown must all agree with the model.
// After each command that changes rows, a real export (save dialog
// answered) must write exactly the model's text.
//
// Whose word counts for a gesture. What the user sees selected is what the
// list view control itself holds; a gesture is the control's business, and
// the program must only follow it. So after a gesture:
//   1. the entry list's flags must equal the control's selection, whatever
//      the control did or did not notify (a drift here is a fault of the
//      program, the one this walk was written to catch);
//   2. the control's selection must equal what the Windows list view does
//      for that gesture (PredictGesture), from the selection mark and the
//      focused row the control reported just before it. Where this model
//      leaves the outcome open (no focus, or no mark for a Shift key) it
//      checks nothing, and where Wine's control is known to depart from
//      Windows' (kGestures says which) neither;
//   3. the model then takes the control's selection as the user's.
// Commands are the program's business: their rows and flags come from the
// model alone, and the control must show them.
//
// Rows that replace the list (import, reading the hosts file, editing with
// OK, a duplicate removal that rebuilt the list) and the removal of selected
// rows leave the control no selection mark and no focused row, so that a
// Shift+click on the rows starts afresh; appending rows keeps both.
//
// A failure prints the seed, the step, every step so far and the first
// difference. Replay one seed with
//   VANTREL_WALK_FIRST_SEED=<seed> VANTREL_WALK_SEEDS=1 VANTREL_WALK_STEPS=<steps>
//   wine_tests --gtest_filter=MainWindowWalk.*
// The same variables run more and longer walks; without them the test runs
// a few short ones (fewer on the i686 edition, which Wine may run through an
// emulator).
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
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

// Where Wine's list view departs from Windows' for a gesture, the walk holds
// the program to the control alone.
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

class MainWindowWalk : public HostsFileEndToEndTest {
 protected:
  void TearDown() override {
    SetModifiers(false, false);
    HostsFileEndToEndTest::TearDown();
  }

  // One walk from a freshly started program; false when it found a difference.
  bool Walk(std::uint32_t seed, int steps);

 protected:
  // --- the window ---
  HWND List() { return window->lvhosts(); }
  void ClickPanel(ItemHandler command);
  void ClickList(POINT point, bool control, bool shift);
  void PressKeyInList(WORD key, bool control, bool shift);
  std::vector<int> ControlSelection() { return ListViewSelection(List()); }
  std::vector<int> ProgramSelection() { return SelectedFlags(form().Entries()); }
  walk::ListMarks Marks();

  // --- the steps; each returns its description ---
  std::string Step();
  std::string DoGesture();
  std::string DoImportOrMerge(bool merge);
  std::string DoExport();
  std::string DoRemoveSelected();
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
  bool anchorDropped_ = false;
  int step_ = 0;
  std::string difference_;
};

std::string Describe(const std::vector<int>& rows) {
  std::ostringstream text;
  text << "{";
  for (std::size_t i = 0; i < rows.size(); ++i) text << (i ? "," : "") << rows[i];
  text << "}";
  return text.str();
}

std::string Describe(const std::vector<bool>& flags) {
  std::vector<int> rows;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) rows.push_back(static_cast<int>(i));
  return Describe(rows);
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

walk::ListMarks MainWindowWalk::Marks() {
  return {static_cast<int>(SendMessageA(List(), LVM_GETSELECTIONMARK, 0, 0)),
          ListView_GetNextItem(List(), -1, LVNI_FOCUSED)};
}

std::string MainWindowWalk::DoGesture() {
  const int count = static_cast<int>(model_.Rows().size());
  const auto& info = walk::kGestures[random_.Below(static_cast<int>(std::size(walk::kGestures)))];
  const int page = ListView_GetCountPerPage(List());
  if ((info.takesRow && count == 0) || (info.gesture == Gesture::ClickEmpty && count >= page)) {
    return DoGesture();  // no row to click, or no empty space in view
  }
  const walk::ListMarks before = Marks();
  const std::vector<bool> selectedBefore = model_.Selected();
  int row = -1;
  std::string name = info.name;
  if (info.takesRow) {
    row = random_.Below(count);
    ListView_EnsureVisible(List(), row, FALSE);  // the user scrolls to it
    RECT item{};
    item.left = LVIR_BOUNDS;
    SendMessageA(List(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    const bool control = info.gesture == Gesture::CtrlClick || info.gesture == Gesture::CtrlShiftClick;
    const bool shift = info.gesture == Gesture::ShiftClick || info.gesture == Gesture::CtrlShiftClick;
    ClickList({item.left + 30 + random_.Below(300), (item.top + item.bottom) / 2}, control, shift);
    name += " row " + std::to_string(row);
  } else if (info.gesture == Gesture::ClickEmpty) {
    RECT client{};
    GetClientRect(List(), &client);
    int below = client.top + 24;  // under the header of an empty list
    if (count > 0) {
      ListView_EnsureVisible(List(), count - 1, FALSE);
      RECT last{};
      last.left = LVIR_BOUNDS;
      SendMessageA(List(), LVM_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
      below = last.bottom;
    }
    ClickList({40 + random_.Below(300), (below + client.bottom) / 2}, false, false);
  } else {
    struct Keys {
      Gesture gesture;
      WORD key;
      bool control, shift;
    };
    static constexpr Keys kKeys[] = {
        {Gesture::Up, VK_UP, false, false},          {Gesture::Down, VK_DOWN, false, false},
        {Gesture::CtrlUp, VK_UP, true, false},       {Gesture::CtrlDown, VK_DOWN, true, false},
        {Gesture::ShiftUp, VK_UP, false, true},      {Gesture::ShiftDown, VK_DOWN, false, true},
        {Gesture::ShiftHome, VK_HOME, false, true},  {Gesture::ShiftEnd, VK_END, false, true},
        {Gesture::ShiftPageUp, VK_PRIOR, false, true}, {Gesture::ShiftPageDown, VK_NEXT, false, true},
        {Gesture::Space, VK_SPACE, false, false},    {Gesture::CtrlSpace, VK_SPACE, true, false},
        {Gesture::CtrlA, 'A', true, false},
    };
    for (const Keys& keys : kKeys)
      if (keys.gesture == info.gesture) PressKeyInList(keys.key, keys.control, keys.shift);
  }
  name += " (mark " + std::to_string(before.mark) + ", focus " + std::to_string(before.focus) + ")";

  const std::vector<int> shown = ControlSelection();
  const std::vector<int> flags = ProgramSelection();
  if (flags != shown) {
    Differ("after " + name + " the list view shows " + Describe(shown) +
           " selected but the entry list's flags are " + Describe(flags));
    return name;
  }
  const auto predicted = walk::PredictGesture(selectedBefore, before, info.gesture, row, Marks().focus);
  model_.SetSelection(shown);
  if (predicted && !(info.wineDeparts && kUnderWine) && *predicted != model_.Selected()) {
    Differ("after " + name + " the list view shows " + Describe(shown) + " selected, where a list view selects " +
           Describe(*predicted));
  }
  return name;
}

std::string MainWindowWalk::DoImportOrMerge(bool merge) {
  const std::string path = folder + "\\walk-" + std::to_string(step_) + ".txt";
  const std::string text = NewHostsText(random_);
  WriteBytes(path, text);
  const bool cancel = random_.Chance(10);
  dialogs_.answers = {cancel ? std::string() : path};
  ClickPanel(merge ? &TForm1::MergeHostsFile : &TForm1::ImportHostfile);
  std::string name = std::string(merge ? "merge" : "import") + " " + (cancel ? "cancelled" : path);
  if (!cancel) {
    const std::vector<Row> rows = walk::ParseHostsText(text);
    if (merge) {
      model_.Append(rows);
    } else {
      model_.Replace(rows);
      anchorDropped_ = true;
    }
    rowsChanged_ = true;
    name += " (" + std::to_string(rows.size()) + " rows)";
  }
  if (!dialogs_.titles.empty() && dialogs_.titles.back() != (merge ? "Merge Entries from..." : "Import Hosts File..."))
    Differ("the open dialog's title is " + dialogs_.titles.back());
  return name;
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

std::string MainWindowWalk::DoListCommand(ItemHandler command, const char* name,
                                          void (Model::*change)()) {
  ClickPanel(command);
  (model_.*change)();
  return name;
}

std::string MainWindowWalk::DoRemoveSelected() {
  const bool yes = random_.Chance(70);
  ui->confirmAnswers = {yes};
  const std::size_t before = model_.Rows().size();
  ClickPanel(&TForm1::btnremoveClick);
  for (const Message& m : model_.RemoveSelected(yes)) expected_.push_back(m);
  ui->confirmAnswers.clear();
  rowsChanged_ = anchorDropped_ = model_.Rows().size() != before;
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
    anchorDropped_ = edit;
  }
  return name;
}

std::string MainWindowWalk::DoReadHostsFile() {
  ClickPanel(&TForm1::ReadWindowsHostsFile);
  model_.Replace(walk::ParseHostsText(hostsText_));
  rowsChanged_ = anchorDropped_ = true;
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
      rowsChanged_ = anchorDropped_ = model_.Rows().size() != before;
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
    const Row row{std::string(entries.TargetIP(i)), std::string(entries.SourceDomain(i))};
    if (row != rows[i])
      return "row " + std::to_string(i) + " is " + row.ip + " " + row.domain + ", not " + rows[i].ip + " " + rows[i].domain;
  }
  if (ControlSelection() != model_.SelectedRows())
    return "the list view shows " + Describe(ControlSelection()) + " selected, not " + Describe(model_.SelectedRows());
  if (ProgramSelection() != model_.SelectedRows())
    return "the entry list's flags are " + Describe(ProgramSelection()) + ", not " + Describe(model_.SelectedRows());
  std::vector<Message> shown;
  for (const auto& m : ui->messages) shown.push_back({m.kind, m.text});
  if (shown != expected_) return "the message boxes were " + Describe(shown) + ", not " + Describe(expected_);
  if (!dialogs_.answers.empty()) return "a file dialog that should have shown did not";
  if (ui->Busy()) return "the busy cursor is still on";
  if (anchorDropped_) {
    const walk::ListMarks marks = Marks();
    if (marks.mark != -1 || marks.focus != -1)
      return "after new or removed rows the list view keeps selection mark " + std::to_string(marks.mark) +
             " and focus " + std::to_string(marks.focus);
  }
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

bool MainWindowWalk::Walk(std::uint32_t seed, int steps) {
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
  std::vector<std::string> done;
  for (step_ = 1; step_ <= steps; ++step_) {
    ui->messages.clear();
    expected_.clear();
    difference_.clear();
    rowsChanged_ = anchorDropped_ = false;
    done.push_back(std::to_string(step_) + ": " + Step());
    if (difference_.empty()) Differ(Compare());
    if (difference_.empty() && rowsChanged_) Differ(CompareExport());
    if (!difference_.empty()) {
      std::ostringstream report;
      report << "The walk with seed " << seed << " differs from the model at step " << step_ << " of " << steps
             << ".\nSteps so far:\n";
      for (const std::string& line : done) report << "  " << line << "\n";
      report << "First difference: " << difference_ << "\nModel: " << model_.Count() << ", selected "
             << Describe(model_.SelectedRows()) << "\nReplay: VANTREL_WALK_FIRST_SEED=" << seed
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
    const bool passed = Walk(first + static_cast<std::uint32_t>(i), steps);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "walk seed " << first + static_cast<std::uint32_t>(i) << ": " << (passed ? "passed" : "FAILED")
              << " after " << (passed ? steps : step_) << " steps, " << ms.count() << " ms, "
              << ms.count() / std::max(passed ? steps : step_, 1) << " ms a step\n";
  }
}

}  // namespace
}  // namespace vantrel::win32::testing
