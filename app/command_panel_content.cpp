/*
 * Fills the three groups of a newly built panel with their items, in the order they are shown.
 * Each item's caption and hint become what the view draws. For an item with a handler, they are
 * also what a click calls on the form. Calling this again would append a second set, since AddItem
 * only appends.
 */
#include "app/command_panel.h"
#include "app/tform1.h"
#include "hostsfile/hosts_status.h"

namespace vantrel {

void BuildCommandPanel(CommandPanel& panel) {
  CommandGroup& status = panel.GroupStatus();
  // The status line is static bold text; SetHostfileStatus fills it and the
  // action item before the window is first shown.
  status.AddItem("Protected", "", nullptr, true, kColorGreen);
  // The hint is empty, so screen readers get no description for this item until a hint is set.
  status.AddItem("Protect Windows Hosts File", "", &TForm1::ProtectHostsFile);
  // From here on, items take AddItem's defaults: normal weight and the group's font colour.
  status.AddItem("Read Windows Hosts File", "Read the current active Windows hosts file",
                 &TForm1::ReadWindowsHostsFile);
  status.AddItem("Write entries to Windows Hosts File",
                 "Write the entries in the list as the active Windows hosts file",
                 &TForm1::WriteWindowsHostsFile);
  status.AddItem("Backup Windows Hosts File", "Backup the current Windows hosts file",
                 &TForm1::BackupHostfile);
  status.AddItem("Restore Windows Hosts File",
                 "Restore a backup and set it as the current Windows hosts file",
                 &TForm1::RestoreHostfile);

  // Every item of this group has a click handler, so none of them is static text.
  CommandGroup& import = panel.GroupImport();
  import.AddItem("Import Hosts File entries from file",
                 "Import a hosts text file from your harddisk.", &TForm1::ImportHostfile);
  import.AddItem("Export Hosts File entries to file",
                 "Export the hosts file entries in the list as a text file.",
                 &TForm1::ExportHostfile);
  import.AddItem("Merge Hosts File entries from file",
                 "Merge entries from a txt file to the current displayed list of hosts file "
                 "entries.",
                 &TForm1::MergeHostsFile);

  // Handlers are bound by member pointer, so a renamed handler fails to compile here rather than
  // at a click.
  CommandGroup& editing = panel.GroupEditing();
  editing.AddItem("Add New Entries to the List", "Add new entries to the list.",
                  &TForm1::AddNewEntries);
  editing.AddItem("Edit All Entries of the List", "Open the editor to edit the list entries.",
                  &TForm1::EditEntries);
  editing.AddItem("Select All Entries in the List", "Select all entries in the list",
                  &TForm1::btnselallClick);
  editing.AddItem("Deselect All Entries of the List", "Deselect all entries",
                  &TForm1::btnselnoneClick);
  editing.AddItem("Invert Selection", "Invert the selection", &TForm1::btninvertClick);
  editing.AddItem("Remove Selected Entries from List", "Remove the selected entries from the list",
                  &TForm1::btnremoveClick);
  // The hint itself tells the user that removing double entries also sorts the list.
  editing.AddItem("Remove Double Entries from List",
                  "Removes double entries from the list. It will also sort the list.",
                  &TForm1::RemoveDoubleEntries);
}

}  // namespace vantrel
