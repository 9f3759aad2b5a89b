#pragma once
// Putting new bytes into the system hosts file. Every command that does so
// (write, restore, create the default file) runs through ReplaceHostsFile,
// which takes the steps they share in one order, so that none can miss one:
// an existing file's attributes are remembered and its protection cleared,
// the command's content step runs, a failure puts the attributes back, new
// bytes flush the DNS client's cache, and the status line is refreshed.
// Each command brings its content step and its texts.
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
};

struct HostsFileReplacement {
  // What the attributes become once the new bytes are in place.
  enum class Then {
    KeepAttributes,  // the set the file had before (none for a new file)
    Protect,         // the read-only bit set, every other bit as it is
  };
  // When the status line is refreshed. Whatever is chosen, it is refreshed
  // at once when attributes that were cleared cannot be put back, so that
  // it never claims a protection the file lost.
  enum class Refresh {
    BeforeTheCursor,  // once replaced, while the busy cursor still shows
    AfterTheMessage,  // once replaced, after the message
    AfterAnyMessage,  // after the message, replaced or not
  };

  // The error shown when an existing file's protection cannot be cleared;
  // the command then ends before anything is written. Null for a command
  // that only ever creates a missing file, which never touches one that is
  // there.
  const char* protectionNotCleared;
  bool busyCursor;  // shown while the content step runs
  // Puts the new bytes in place: nothing when they are, otherwise why not.
  std::function<std::optional<NotReplaced>()> write;
  Then then;
  const char* done;              // the information once the new bytes are in place
  const char* doneUnprotected;   // the error instead, when Protect fails
  bool restartHint;              // both end with the hint to restart the computer
  Refresh refresh;
};

// Replaces the hosts file at `path` as `replacement` says. A content step
// that throws has the attributes put back before the exception goes on.
void ReplaceHostsFile(Platform& platform, const std::string& path,
                      const std::function<void()>& refreshStatus,
                      const HostsFileReplacement& replacement);

}  // namespace vantrel
