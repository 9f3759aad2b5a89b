// Reading hosts text files into the list and writing the list as one.
#include "app/app_error.h"
#include "app/busy_cursor.h"
#include "app/count_refresh_guard.h"
#include "app/tform1.h"
#include "entries/hosts_text_file.h"
#include "entries/hosts_text_reader.h"
#include "hostsfile/existence.h"

namespace vantrel {

void TForm1::LoadHostsFile(const std::string& fileName, bool append) {
  BusyCursor busy(platform_.ui);
  // However the read ends, the cursor comes back first and the label then
  // matches the rows.
  const CountRefreshGuard refresh(*this, &busy, CountRefreshGuard::Order::CursorFirst);
  if (!append) entries_.Clear();
  std::string text;
  const Outcome read = ReadHostsTextFile(platform_.files, fileName, text);
  if (!read) throw AppError(read.error);
  UpdateBracket bracket(entries_);
  AdoptHostsText(std::move(text), entries_);
}

void TForm1::LoadCurrentHostfile() {
  if (PathExists(platform_.files, HostsFilePath)) LoadHostsFile(HostsFilePath, false);
}

Outcome TForm1::SaveHostsFile(const std::string& fileName) {
  return WriteHostsTextFile(platform_.files, fileName, entries_);
}

}  // namespace vantrel
