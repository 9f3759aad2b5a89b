#pragma once
// The main window's logic: every command of the program is a method here.
// The window itself (win32/) only draws the models and forwards clicks.
#include <functional>
#include <string>
#include <string_view>

#include "app/command_panel.h"
#include "app/entry_count_text.h"
#include "entries/entry_list.h"
#include "platform/outcome.h"
#include "platform/platform.h"

namespace vantrel {

class HostsFileReplacement;

class TForm1 {
 public:
  explicit TForm1(Platform& platform);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Start-up and shutdown.
  void FormCreate();
  bool FormCloseQuery() { return true; }
  void btnexitClick();

  // Runs a command; whatever error it lets escape lands in the unexpected-error box.
  void Dispatch(const std::function<void()>& command);
  // A click on a panel item with a handler, or on the Exit button.
  void ClickItem(GroupItem& item);
  void ClickExit();

  // Entry list. The count label follows the rows; this cannot fail.
  void UpdateEntryCount() noexcept;

  // Hosts text.
  void LoadHostsFile(const std::string& fileName, bool append);
  void LoadCurrentHostfile();
  // A failure carries the platform's text; the caller words it.
  Outcome SaveHostsFile(const std::string& fileName);

  // Panel state settings.
  void LoadGroupState();
  void SaveGroupState();

  // Hosts file status.
  void SetHostfileStatus();

  // Handlers of the panel's items; the sender is the clicked item.
  void ProtectHostsFile(GroupItem* sender);
  void ReadWindowsHostsFile(GroupItem* sender);
  void WriteWindowsHostsFile(GroupItem* sender);
  void BackupHostfile(GroupItem* sender);
  void RestoreHostfile(GroupItem* sender);
  void ImportHostfile(GroupItem* sender);
  void ExportHostfile(GroupItem* sender);
  void MergeHostsFile(GroupItem* sender);
  void AddNewEntries(GroupItem* sender);
  void EditEntries(GroupItem* sender);
  void btnselallClick(GroupItem* sender);
  void btnselnoneClick(GroupItem* sender);
  void btninvertClick(GroupItem* sender);
  void btnremoveClick(GroupItem* sender);
  void RemoveDoubleEntries(GroupItem* sender);

  EntryList& Entries() { return entries_; }
  std::string_view CountText() const { return countText_; }

  // Controls and components named as in the window's design.
  CommandPanel RzGroupBar1;
  FileDialog sd{FileDialog::Kind::Save, {}, {}, {}, {}};
  FileDialog od{FileDialog::Kind::Open, {}, {}, {}, {}};
  std::string HostsFilePath;

 private:
  std::string ExecutableFolder();
  // Sets what every use of a shared file dialog sets: its title, its filter
  // and the executable's folder. The name chosen last stays.
  void PrepareFileDialog(FileDialog& dialog, const char* title, const char* filter);
  // Import and merge: a file chosen in od, read in replace or append mode.
  void LoadChosenFile(const char* title, bool append);
  std::string SettingsPath();
  // "Create New Hosts File", the status group's action item on a missing file.
  void CreateNewHostsFile();
  // Every command that puts new bytes into the system hosts file runs through
  // here (app/hosts_file_replacement.h).
  void ReplaceSystemHostsFile(const HostsFileReplacement& replacement);

  Platform& platform_;
  EntryList entries_;
  // Held in place: refreshing the label needs no memory.
  char countText_[EntryCountText::kCapacity] = "lblcount";
};

// Fills the panel with its three groups' items and their handlers.
void BuildCommandPanel(CommandPanel& panel);

}  // namespace vantrel
