/*
 * Creates the hosts file with fixed default text in a new file. The file stays marked for deletion
 * until all of the text has been written and flushed. A failure is told apart from a file that
 * appeared at the path meanwhile.
 */
#include "hostsfile/default_hosts_file.h"

#include "hostsfile/existence.h"

namespace vantrel {

// Every line ends in CR LF, the last line included. The only line that is neither a comment nor
// blank is the localhost mapping.
const std::string_view DefaultHostsText =
    "# The Windows hosts file: host names and the IP addresses they stand for.\r\n"
    "# Windows looks a name up here before it asks a DNS server.\r\n"
    "#\r\n"
    "# Write one mapping per line: the IP address at the start of the line,\r\n"
    "# then one or more blanks or tabs, then the host name. More host names\r\n"
    "# for the same address may follow on that line.\r\n"
    "#\r\n"
    "# A line that starts with \"#\" is a comment, and so is the rest of a line\r\n"
    "# after a \"#\". Blank lines and comments are skipped.\r\n"
    "#\r\n"
    "# Changing this file takes administrator rights, and programs that\r\n"
    "# remember earlier answers may need a restart to see a change.\r\n"
    "#\r\n"
    "# Two examples, commented out so that they change nothing:\r\n"
    "#\r\n"
    "#       192.0.2.25      intranet.example.com    # a server in the office\r\n"
    "#       198.51.100.7    backup.example.net      # a machine at home\r\n"
    "\r\n"
    "127.0.0.1     localhost\r\n";

DefaultHostsResult CreateDefaultHostsFile(FileSystem& files, const std::string& path) {
  std::string error;
  // Marked for deletion while it is written, so that a failed write is
  // removed through the file it holds: once closed, the name may be another
  // program's file.
  std::unique_ptr<WritableFile> file = files.CreateTemporary(path, error);
  // When creation fails, a second look at the path separates AlreadyThere from Failed. A folder
  // does not count as existing, so a folder at the path gives Failed.
  if (!file) return PathExists(files, path) ? DefaultHostsResult::AlreadyThere : DefaultHostsResult::Failed;
  // The steps stop at the first one that fails. KeepWhenClosed therefore runs only after every
  // byte was written and flushed, and a short write leaves the file marked for deletion.
  const bool written =
      file->Write(DefaultHostsText.data(), DefaultHostsText.size()) == DefaultHostsText.size() &&
      file->Flush() && file->KeepWhenClosed();
  return written ? DefaultHostsResult::Created : DefaultHostsResult::Failed;
}

}  // namespace vantrel
