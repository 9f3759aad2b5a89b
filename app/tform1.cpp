/*
 * Holds the main window's command logic on top of the platform interfaces. The constructor
 * forwards model changes to the view. FormCreate positions and titles the window, then sets the
 * hosts path before reading the file's status. Every click goes through Dispatch, which turns an
 * escaping exception into an error box after dropping the busy cursor.
 */
#include "app/tform1.h"

#include <algorithm>
#include <new>

#include "app/window_rules.h"
#include "platform/windows_path.h"

namespace vantrel {

TForm1::TForm1(Platform& platform) : platform_(platform) {
  BuildCommandPanel(RzGroupBar1);
  // The callbacks capture `this`; TForm1 cannot be copied or assigned, so the pointer keeps naming
  // this window.
  RzGroupBar1.SetOnChanged([this] { platform_.view.PanelChanged(); });
  entries_.SetOnChanged([this] { platform_.view.EntriesChanged(); });
}

void TForm1::FormCreate() {
  const ScreenRect area = platform_.system.WorkArea();
  const WindowSize size = platform_.view.OuterSize();
  platform_.view.SetPosition(CenteredEdge(area.left, area.right, size.width),
                             CenteredEdge(area.top, area.bottom, size.height));

  VersionInfo& version = platform_.version;
  platform_.view.SetCaption(BuildCaption(version.Get("ProductName"), version.Get("FileVersion"),
                                         version.Get("LegalCopyright"), version.Get("Website")));

  UpdateEntryCount();  // "0 entries": the list starts empty

  // The status is read from HostsFilePath, so the path must be set first.
  HostsFilePath = HostsPathFromSystemFolder(platform_.system.SystemDirectory());
  SetHostfileStatus();
  LoadGroupState();
}

void TForm1::btnexitClick() {
  // Saves which groups are open before the window closes.
  SaveGroupState();
  platform_.view.Close();
}

void TForm1::Dispatch(const std::function<void()>& command) {
  try {
    command();
  } catch (...) {
    // `text` may point into `storage`, which lives until the error box has been shown.
    std::string storage;
    const char* text = FailureText(storage);
    // A command that set the busy cursor and then threw would otherwise leave it showing.
    platform_.ui.SetBusyCursor(false);
    platform_.ui.ShowError(text);
  }
}

void TForm1::ClickItem(GroupItem& item) {
  const ItemHandler handler = item.OnClick();
  if (handler == nullptr) return;
  // The handler is a member-function pointer, called on this form with the clicked item's address.
  Dispatch([this, handler, &item] { (this->*handler)(&item); });
}

void TForm1::ClickExit() {
  Dispatch([this] { btnexitClick(); });
}

void TForm1::UpdateEntryCount() noexcept {
  const EntryCountText text(entries_.Count());
  // `size() + 1` copies the terminating null as well.
  std::copy_n(text.CStr(), text.View().size() + 1, countText_);
  platform_.view.SetCountText(countText_);
}

std::string TForm1::ExecutableFolder() { return FolderOf(platform_.system.ExecutablePath()); }

void TForm1::PrepareFileDialog(FileDialog& dialog, const char* title, const char* filter) {
  dialog.title = title;
  dialog.filter = filter;
  // Reset each time, so every dialog opens in the executable's folder.
  dialog.initialFolder = ExecutableFolder();
}

}  // namespace vantrel
