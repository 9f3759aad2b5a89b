// Reading hosts text files into the list and writing the list as one.
#include "app/app_error.h"
#include "app/busy_cursor.h"
#include "app/tform1.h"
#include "entries/hosts_text_reader.h"
#include "entries/hosts_text_writer.h"
#include "hostsfile/existence.h"
#include "platform/safe_write.h"

namespace vantrel {

void TForm1::LoadHostsFile(const std::string& fileName, bool append) {
  BusyCursor busy(platform_.ui);
  // The label must match the rows however the read ends, after the cursor is back.
  const auto finish = [&] {
    busy.Restore();
    UpdateEntryCount();
  };

  std::string error;
  bool opened = false;
  try {
    if (!append) entries_.Clear();
    std::string text;
    opened = platform_.files.ReadWholeFile(fileName, text, error);
    if (opened) {
      UpdateBracket bracket(entries_);
      AdoptHostsText(std::move(text), entries_);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (!opened) throw AppError("Cannot open file \"" + fileName + "\". " + error);
}

void TForm1::LoadCurrentHostfile() {
  if (PathExists(platform_.files, HostsFilePath)) LoadHostsFile(HostsFilePath, false);
}

void TForm1::SaveHostsFile(const std::string& fileName) {
  // Streamed through a small buffer: the whole text never sits in memory, and
  // the file still takes the target's place in one step.
  WriteFileSafely(platform_.files, fileName, [this](WritableFile& file) {
    return EmitHostsText(entries_, [&file](std::string_view piece) {
      return file.Write(piece.data(), piece.size()) == piece.size();
    });
  });
}

}  // namespace vantrel
