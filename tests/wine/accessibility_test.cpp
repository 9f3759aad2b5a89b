// The command panel and the entry grid as a screen reader finds them:
// Active Accessibility asked through AccessibleObjectFromWindow, over the
// real windows.
#include <oleacc.h>

#include <algorithm>

#include "main_window_fixture.h"
#include "started_program.h"
#include "support/panel_items.h"
#include "win32/addentries.h"

namespace vantrel::win32::testing {
namespace {

// Holds one COM reference.
template <class T>
class Held {
 public:
  Held() = default;
  explicit Held(T* pointer) : p_(pointer) {}
  ~Held() {
    if (p_ != nullptr) p_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  // Moving leaves the source empty, so the reference is released exactly once.
  Held(Held&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  T* get() const { return p_; }
  // For COM out-parameters; expects an empty holder, since a pointer already held would be
  // overwritten without Release.
  T** out() { return &p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// IAccessible calls name a child by a VARIANT holding its id; CHILDID_SELF names the object
// itself.
VARIANT Id(LONG id) {
  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// A failing call is recorded as a test failure but still returns, with an empty holder, so callers
// follow it with ASSERT_TRUE.
Held<IAccessible> ClientObject(HWND hwnd) {
  Held<IAccessible> object;
  EXPECT_EQ(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(object.out())),
            S_OK);
  return object;
}

// Child ids count from 1. get_accChild hands back an IDispatch, which is asked for IAccessible; if
// either step gives nothing, the holder stays empty.
Held<IAccessible> Child(IAccessible& parent, LONG id) {
  Held<IDispatch> dispatch;
  EXPECT_EQ(parent.get_accChild(Id(id), dispatch.out()), S_OK) << "child " << id;
  Held<IAccessible> child;
  if (dispatch) dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(child.out()));
  return child;
}

// Asks the object for its own text and converts the UTF-16 BSTR to the ANSI code page; two bytes
// per unit leaves room for double-byte code pages, and the string is then cut to the length
// WideCharToMultiByte reports.
std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*getter)(VARIANT, BSTR*), IAccessible& object) {
  BSTR text = nullptr;
  (object.*getter)(Id(CHILDID_SELF), &text);
  // No text, such as an item with no description, reads as an empty string.
  if (text == nullptr) return {};
  const int length = SysStringLen(text);
  std::string result(static_cast<std::size_t>(length) * 2, '\0');
  result.resize(static_cast<std::size_t>(
      WideCharToMultiByte(CP_ACP, 0, text, length, result.data(), static_cast<int>(result.size()), nullptr, nullptr)));
  SysFreeString(text);
  return result;
}
std::string Name(IAccessible& object) { return Text(&IAccessible::get_accName, object); }
std::string Description(IAccessible& object) { return Text(&IAccessible::get_accDescription, object); }

// -1 stands for any result that is not a VT_I4, so a wrong type fails the role and state
// comparisons.
LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*getter)(VARIANT, VARIANT*), IAccessible& object) {
  VARIANT value{};
  EXPECT_EQ((object.*getter)(Id(CHILDID_SELF), &value), S_OK);
  return value.vt == VT_I4 ? value.lVal : -1;
}
LONG Role(IAccessible& object) { return Number(&IAccessible::get_accRole, object); }
LONG State(IAccessible& object) { return Number(&IAccessible::get_accState, object); }

// accLocation reports a screen position with width and height; they are turned into right and
// bottom edges.
RECT Location(IAccessible& object) {
  LONG left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(object.accLocation(&left, &top, &width, &height, Id(CHILDID_SELF)), S_OK);
  return RECT{left, top, left + width, top + height};
}

class AccessibilityTest : public RunningMainWindowTest {
 protected:
  Held<IAccessible> Panel() { return ClientObject(window.RzGroupBar1()); }
};

// The panel is an outline of three groups, each an expanded outline item; in the hosts file group
// the status line is child 1 and the read item child 3.
TEST_F(AccessibilityTest, ThePanelShowsItsGroupsAndItemsWithNamesRolesAndStates) {
  Held<IAccessible> panel = Panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(Role(*panel), ROLE_SYSTEM_OUTLINE);
  LONG count = 0;
  EXPECT_EQ(panel->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);

  const char* captions[] = {"Windows Hosts File", "Import and Export", "List Editing"};
  for (LONG g = 1; g <= 3; ++g) {
    Held<IAccessible> group = Child(*panel, g);
    ASSERT_TRUE(group);
    EXPECT_EQ(Name(*group), captions[g - 1]);
    EXPECT_EQ(Role(*group), ROLE_SYSTEM_OUTLINEITEM);
    EXPECT_EQ(State(*group) & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED), STATE_SYSTEM_EXPANDED);
  }

  Held<IAccessible> hostsFile = Child(*panel, 1);
  Held<IAccessible> status = Child(*hostsFile, 1);
  EXPECT_EQ(Name(*status), vantrel::testing::StatusLine(form.RzGroupBar1).Caption());
  EXPECT_EQ(Role(*status), ROLE_SYSTEM_STATICTEXT);
  BSTR action = nullptr;
  // The status line runs nothing, so it reports no default action: S_FALSE with no text.
  EXPECT_EQ(status->get_accDefaultAction(Id(CHILDID_SELF), &action), S_FALSE);
  EXPECT_EQ(action, nullptr);

  Held<IAccessible> read = Child(*hostsFile, 3);
  EXPECT_EQ(Name(*read), "Read Windows Hosts File");
  EXPECT_EQ(Description(*read), "Read the current active Windows hosts file");
  EXPECT_EQ(Role(*read), ROLE_SYSTEM_PUSHBUTTON);

  // Found again where it says it is.
  const RECT place = Location(*read);
  VARIANT hit{};
  // Hit testing the centre of the item's reported rectangle must lead back to the same item.
  EXPECT_EQ(hostsFile->accHitTest((place.left + place.right) / 2, (place.top + place.bottom) / 2, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  Held<IDispatch> found(hit.pdispVal);
  Held<IAccessible> foundItem;
  found->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(foundItem.out()));
  EXPECT_EQ(Name(*foundItem), "Read Windows Hosts File");

  VARIANT next{};
  // Navigating to the next sibling of the read item reaches the write item.
  EXPECT_EQ(read->accNavigate(NAVDIR_NEXT, Id(CHILDID_SELF), &next), S_OK);
  ASSERT_EQ(next.vt, VT_DISPATCH);
  Held<IDispatch> nextDispatch(next.pdispVal);
  Held<IAccessible> write;
  nextDispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(write.out()));
  EXPECT_EQ(Name(*write), "Write entries to Windows Hosts File");
}

TEST_F(AccessibilityTest, SelectAllsDefaultActionSelectsEveryRowOnceItsClickIsTaken) {
  {
    // The rows are added inside one update bracket, which the closing brace ends before the panel
    // is asked.
    const UpdateBracket update(form.Entries());
    for (int i = 0; i < 5; ++i) form.Entries().Append("10.0.0." + std::to_string(i), "host");
  }
  Held<IAccessible> editing = Child(*Panel(), 3);
  Held<IAccessible> selectAll = Child(*editing, 3);
  ASSERT_EQ(Name(*selectAll), "Select All Entries in the List");
  EXPECT_EQ(selectAll->accDoDefaultAction(Id(CHILDID_SELF)), S_OK);
  // The default action only posts the click, so nothing is selected until messages are pumped.
  EXPECT_EQ(form.Entries().SelectedCount(), 0u);  // posted: the call returned at once
  PumpMessages();
  EXPECT_EQ(form.Entries().SelectedCount(), 5u);
  EXPECT_EQ(ListView_GetSelectedCount(window.lvhosts()), 5u);
}

TEST_F(AccessibilityTest, AnItemLiesWhereTheMouseClicksIt) {
  form.Entries().Append("10.0.0.1", "host");
  Held<IAccessible> selectAll = Child(*Child(*Panel(), 3), 3);
  RECT place = Location(*selectAll);
  // Mouse messages carry client coordinates, so the screen rectangle is mapped into the panel
  // window; the RECT is passed as its two corner POINTs.
  MapWindowPoints(HWND_DESKTOP, window.RzGroupBar1(), reinterpret_cast<POINT*>(&place), 2);
  const LPARAM centre = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  // SendMessage delivers the click at once, so the selection is checked without pumping.
  SendMessageA(window.RzGroupBar1(), WM_LBUTTONDOWN, MK_LBUTTON, centre);
  SendMessageA(window.RzGroupBar1(), WM_LBUTTONUP, 0, centre);
  EXPECT_EQ(form.Entries().SelectedCount(), 1u);
}

TEST_F(AccessibilityTest, AGroupsDefaultActionClosesItAndHidesItsItems) {
  Held<IAccessible> editing = Child(*Panel(), 3);
  EXPECT_EQ(editing->accDoDefaultAction(Id(CHILDID_SELF)), S_OK);
  PumpMessages();
  EXPECT_FALSE(form.RzGroupBar1.GroupEditing().Opened());
  EXPECT_EQ(State(*editing) & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED), STATE_SYSTEM_COLLAPSED);
  // Items of a closed group report themselves invisible and refuse their default action.
  Held<IAccessible> selectAll = Child(*editing, 3);
  EXPECT_TRUE(State(*selectAll) & STATE_SYSTEM_INVISIBLE);
  EXPECT_NE(selectAll->accDoDefaultAction(Id(CHILDID_SELF)), S_OK);  // nothing to click
}

TEST_F(AccessibilityTest, DefaultActionsAreRefusedWhileTheMainWindowIsDisabled) {
  form.Entries().Append("10.0.0.1", "host");
  Held<IAccessible> editing = Child(*Panel(), 3);
  Held<IAccessible> selectAll = Child(*editing, 3);
  EnableWindow(window.Handle(), FALSE);  // as under a message box
  // With the main window disabled both the item and the group refuse their actions outright, and
  // nothing is posted.
  EXPECT_EQ(selectAll->accDoDefaultAction(Id(CHILDID_SELF)), E_FAIL);
  EXPECT_EQ(editing->accDoDefaultAction(Id(CHILDID_SELF)), E_FAIL);
  PumpMessages();
  EnableWindow(window.Handle(), TRUE);
  EXPECT_EQ(form.Entries().SelectedCount(), 0u);
  EXPECT_TRUE(form.RzGroupBar1.GroupEditing().Opened());

  // A click posted before a box came up is dropped too.
  EXPECT_EQ(selectAll->accDoDefaultAction(Id(CHILDID_SELF)), S_OK);
  // The click is posted while enabled, then the window is disabled before it is pumped: the panel
  // drops it when it arrives.
  EnableWindow(window.Handle(), FALSE);
  PumpMessages();
  EnableWindow(window.Handle(), TRUE);
  EXPECT_EQ(form.Entries().SelectedCount(), 0u);
}

// Events as a screen reader receives them, out of context.
std::vector<std::pair<DWORD, LONG>>* g_events = nullptr;
HWND g_eventWindow = nullptr;
void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  // Keeps only events for the watched window's client object, as the event and child id.
  if (g_events != nullptr && hwnd == g_eventWindow && object == OBJID_CLIENT) g_events->push_back({event, child});
}

TEST_F(AccessibilityTest, StatusRefreshesAndOpeningOrClosingAGroupAreAnnounced) {
  std::vector<std::pair<DWORD, LONG>> events;
  g_events = &events;
  g_eventWindow = window.RzGroupBar1();
  // The range from state change to description change also takes in location and name changes.
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                                             RecordEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  // A fake file with these attributes at the hosts path changes what the next status refresh
  // reports.
  files.files[form.HostsFilePath] = vantrel::testing::FakeFile{"x", 0x21};
  form.SetHostfileStatus();  // "PROTECTED" now
  form.RzGroupBar1.GroupImport().SetOpened(false);
  PumpMessages();
  UnhookWinEvent(hook);
  g_events = nullptr;

  // The status line and the action item, by the ids of their parts, and the group.
  Held<IAccessible> panel = Panel();
  const auto has = [&](DWORD event, LONG child) {
    return std::find(events.begin(), events.end(), std::make_pair(event, child)) != events.end();
  };
  // Child 2 of the panel is the import group, whose closing must be reported as a state change.
  EXPECT_TRUE(has(EVENT_OBJECT_STATECHANGE, 2));
  LONG statusId = -1;
  // Name-change events carry panel-level ids of the parts; each is looked up through the panel to
  // find the one now named PROTECTED.
  for (const auto& [event, child] : events) {
    if (event != EVENT_OBJECT_NAMECHANGE) continue;
    Held<IAccessible> part = Child(*panel, child);
    if (part && Name(*part) == "PROTECTED") statusId = child;
  }
  EXPECT_NE(statusId, -1) << events.size() << " events";
  // The action item's new hint is its new description.
  LONG actionId = -1;
  for (const auto& [event, child] : events) {
    if (event != EVENT_OBJECT_DESCRIPTIONCHANGE) continue;
    Held<IAccessible> part = Child(*panel, child);
    if (part && Name(*part) == "Unprotect Hosts File") actionId = child;
  }
  EXPECT_NE(actionId, -1) << events.size() << " events";
}

TEST_F(AccessibilityTest, ANewHintAloneIsAnnouncedAsADescriptionWithoutARepaint) {
  GroupItem& import = vantrel::testing::PanelItem(form.RzGroupBar1, &TForm1::ImportHostfile);
  PumpMessages();
  int paints = 0;
  // The probe counts WM_PAINT messages reaching the panel window, to prove a hint change alone
  // draws nothing.
  window.PanelWindow()->SetMessageProbe([&](UINT message, WPARAM, LPARAM) {
    if (message == WM_PAINT) ++paints;
  });
  std::vector<std::pair<DWORD, LONG>> events;
  g_events = &events;
  g_eventWindow = window.RzGroupBar1();
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                                             RecordEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  import.SetHint("Import a hosts file into the list");
  // No invalidated region is pending, so no repaint has been queued.
  EXPECT_FALSE(GetUpdateRect(window.RzGroupBar1(), nullptr, FALSE));  // nothing to repaint
  PumpMessages();
  UnhookWinEvent(hook);
  g_events = nullptr;
  window.PanelWindow()->SetMessageProbe(nullptr);

  // Exactly one event: the description change, with no name or state change alongside.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, static_cast<DWORD>(EVENT_OBJECT_DESCRIPTIONCHANGE));
  Held<IAccessible> part = Child(*Panel(), events[0].second);
  ASSERT_TRUE(part);
  EXPECT_EQ(Name(*part), import.Caption());
  EXPECT_EQ(paints, 0);
}

TEST_F(AccessibilityTest, TheGridIsATableWhoseCellsFollowTypingAndTheEditor) {
  EntryGrid cells;
  Taddentriesfrm dialog(window.Handle(), cells);
  dialog.FormCreate();
  dialog.Forminit(0);
  dialog.Show();
  PumpMessages();
  StringGrid& grid = dialog.grid();
  SetFocus(grid.Editor());
  // The first cell is typed before the hook is set, so only the focus move that follows is
  // recorded.
  for (char c : std::string("10.0.0.9")) SendMessageA(grid.Editor(), WM_CHAR, static_cast<WPARAM>(c), 1);
  std::vector<std::pair<DWORD, LONG>> events;
  g_events = &events;
  g_eventWindow = grid.Handle();
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, RecordEvent,
                                             GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  grid.MoveTo(1, 1);  // as Tab does
  for (char c : std::string("ads.example")) SendMessageA(grid.Editor(), WM_CHAR, static_cast<WPARAM>(c), 1);
  PumpMessages();
  UnhookWinEvent(hook);
  g_events = nullptr;

  Held<IAccessible> table = ClientObject(grid.Handle());
  ASSERT_TRUE(table);
  EXPECT_EQ(Role(*table), ROLE_SYSTEM_TABLE);
  LONG rows = 0;
  table->get_accChildCount(&rows);
  // Row 1 is the column header and row 2 the first data row.
  EXPECT_EQ(rows, 100);
  Held<IAccessible> header = Child(*table, 1);
  Held<IAccessible> title = Child(*header, 2);
  EXPECT_EQ(Role(*title), ROLE_SYSTEM_COLUMNHEADER);
  EXPECT_EQ(Name(*title), "Source Domain");

  Held<IAccessible> row = Child(*table, 2);
  EXPECT_EQ(Role(*row), ROLE_SYSTEM_ROW);
  Held<IAccessible> ip = Child(*row, 1);
  Held<IAccessible> domain = Child(*row, 2);
  EXPECT_EQ(Role(*ip), ROLE_SYSTEM_CELL);
  EXPECT_EQ(Name(*ip), "10.0.0.9");
  EXPECT_EQ(Description(*ip), "Target IP");
  EXPECT_EQ(Name(*domain), "ads.example");
  EXPECT_EQ(Description(*domain), "Source Domain");
  EXPECT_TRUE(State(*domain) & STATE_SYSTEM_FOCUSED);
  EXPECT_FALSE(State(*ip) & STATE_SYSTEM_FOCUSED);
  // The focus event named the cell the editor moved to.
  ASSERT_EQ(events.size(), 1u);
  Held<IAccessible> announced = Child(*table, events[0].second);
  ASSERT_TRUE(announced);
  EXPECT_EQ(Name(*announced), "ads.example");

  // The focused cell is where the editor is, and there on the screen.
  VARIANT focus{};
  // get_accFocus gives the row holding the focused cell.
  EXPECT_EQ(table->get_accFocus(&focus), S_OK);
  ASSERT_EQ(focus.vt, VT_DISPATCH);
  Held<IDispatch> focusedRow(focus.pdispVal);
  RECT editor{};
  GetWindowRect(grid.Editor(), &editor);
  const RECT place = Location(*domain);
  // The focused cell's screen position matches the editor window's top-left corner.
  EXPECT_EQ(place.left, editor.left);
  EXPECT_EQ(place.top, editor.top);
  VARIANT hit{};
  // Three pixels inside the cell's corner lies within the cell, so the row's hit test returns that
  // cell.
  EXPECT_EQ(row->accHitTest(place.left + 3, place.top + 3, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  Held<IDispatch> hitCell(hit.pdispVal);
  Held<IAccessible> hitAccessible;
  hitCell->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(hitAccessible.out()));
  EXPECT_EQ(Name(*hitAccessible), "ads.example");
}

// What a screen reader meets: Vantrel.exe in a process of its own, asked
// from this one through COM's cross-process calls.
TEST(AccessibilityFromAnotherProcess, TheRunningProgramsPanelHasItsGroupsAndItems) {
  // S_FALSE from an earlier initialisation also counts as success and is balanced by
  // CoUninitialize at the end.
  const HRESULT com = CoInitialize(nullptr);  // a screen reader's thread has COM
  {
    const std::string exe = WinePath(VANTREL_EXE_UNIX_PATH);
    // The program starts with its own folder, the path up to the last backslash, as working
    // folder.
    const Started app = Start(exe, exe.substr(0, exe.find_last_of('\\')));
    ASSERT_TRUE(app.process);
    const HWND main = WaitForMainWindow(app, 15000);
    ASSERT_NE(main, nullptr);
    const HWND bar = FindWindowExA(main, nullptr, "VantrelGroupBar", nullptr);
    {
      Held<IAccessible> panel = ClientObject(bar);
      ASSERT_TRUE(panel);
      LONG count = 0;
      EXPECT_EQ(panel->get_accChildCount(&count), S_OK);
      EXPECT_EQ(count, 3);
      Held<IAccessible> editing = Child(*panel, 3);
      ASSERT_TRUE(editing);
      EXPECT_EQ(Name(*editing), "List Editing");
      EXPECT_EQ(Name(*Child(*editing, 3)), "Select All Entries in the List");
      EXPECT_EQ(Role(*Child(*editing, 3)), ROLE_SYSTEM_PUSHBUTTON);
    }
    // Closing through WM_CLOSE lets the program shut down normally; the test then waits up to ten
    // seconds for it to exit.
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitForExit(app, 10000));
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace
}  // namespace vantrel::win32::testing
