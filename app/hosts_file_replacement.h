#pragma once
// Putting new bytes into the system hosts file. Every command that does so
// (write, restore, create the default file) runs through ReplaceHostsFile,
// which takes the steps they share in one order, so that none can miss one:
// an existing file's attributes are remembered and its protection cleared,
// the command's content step runs, a failure puts the attributes back, new
// bytes flush the DNS client's cache, and the status line is refreshed.
// Each command describes itself through the one factory of its kind, which
// asks for exactly what that kind shows; the rest follows from the kind.
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace vantrel {

// Why the content step left the hosts file as it was, in the box the user
// is shown.
struct NotReplaced {
  enum class Kind { Error, Information };
  Kind kind;
  const char* text;
  // Where the old hosts file's bytes stayed parked, when a replace left them
  // there (WriteFileSafely): the box names that file on a line of its own.
  std::string oldFileParkedAs = {};
  // Another program created the hosts file while the command ran.
  bool anotherProgramsFile = false;

  // The content step found another program's file at a free name, and left
  // it as it is: an error that says so, the status line refreshed from it.
  static NotReplaced AnotherProgramsFile(std::string oldFileParkedAs);
};

// Puts the new bytes in place: nothing when they are, otherwise why not.
using ContentStep = std::function<std::optional<NotReplaced>()>;

class HostsFileReplacement {
 public:
  // Writing the list. An existing file's protection is cleared first
  // (`notUnprotected`, an error, ends the command when it cannot be), the
  // busy cursor shows while `write` runs, and the file is left protected:
  // then `done`, or the error `doneUnprotected` when the protection cannot
  // be set, both with the hint to restart the computer. The status line is
  // refreshed after the message.
  static HostsFileReplacement Write(const char* notUnprotected, ContentStep write,
                                    const char* done, const char* doneUnprotected);
  // Restoring a backup: the same, except that the file keeps the attribute
  // set it had (a new one gets none), and the status line is refreshed
  // before the message, while the busy cursor still shows.
  static HostsFileReplacement Restore(const char* notUnprotected, ContentStep write,
                                      const char* done);
  // Creating the default file where there is none: a file that is there is
  // never touched, its protection included. No busy cursor and no restart
  // hint; the status line is refreshed after the message, whatever it says.
  static HostsFileReplacement Create(ContentStep write, const char* done);

 private:
  enum class Kind { Write, Restore, Create };
  HostsFileReplacement(Kind kind, const char* notUnprotected, ContentStep write, const char* done,
                       const char* doneUnprotected)
      : kind_(kind),
        notUnprotected_(notUnprotected),
        write_(std::move(write)),
        done_(done),
        doneUnprotected_(doneUnprotected) {}

  friend void ReplaceHostsFile(Platform& platform, const std::string& path,
                               const std::function<void()>& refreshStatus,
                               const HostsFileReplacement& replacement);

  Kind kind_;
  const char* notUnprotected_;   // null for Create
  ContentStep write_;
  const char* done_;
  const char* doneUnprotected_;  // null but for Write
};

// Replaces the hosts file at `path` as `replacement` says. Whatever the
// kind, attributes that were cleared and cannot be put back after a failed
// (or throwing) content step have the status line refreshed at once, so
// that it never claims a protection the file lost. A content step that
// throws has the attributes put back before the exception goes on.
void ReplaceHostsFile(Platform& platform, const std::string& path,
                      const std::function<void()>& refreshStatus,
                      const HostsFileReplacement& replacement);

}  // namespace vantrel
