/*
 * Reads a whole hosts text file and writes the list as one, returning each result as an Outcome
 * rather than throwing.
 */
#include "entries/hosts_text_file.h"

#include "entries/hosts_text_writer.h"
#include "platform/safe_write.h"

namespace vantrel {

Outcome ReadHostsTextFile(FileSystem& files, const std::string& fileName, std::string& text) {
  std::string error;
  if (files.ReadWholeFile(fileName, text, error)) return Outcome::Success();
  return Outcome::Failure("Cannot open file \"" + fileName + "\". " + error);
}

Outcome WriteHostsTextFile(FileSystem& files, const std::string& fileName, const EntryList& list) {
  return WriteFileSafely(files, fileName, [&list](WritableFile& file) {
    return EmitHostsText(list, [&file](std::string_view piece) {
      // A write that takes fewer bytes than the piece holds counts as this piece failing.
      return file.Write(piece.data(), piece.size()) == piece.size();
    });
  });
}

}  // namespace vantrel
