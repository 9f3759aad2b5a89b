#pragma once
// Putting new bytes into the system hosts file. Every command that does so
// (write, restore, create the default file) runs through ReplaceHostsFile,
// which takes the steps they share in one order, so that none can miss one:
// an existing file's attributes are remembered and its protection cleared,
// the command's content step runs, a failure puts the attributes back, new
// bytes flush the DNS client's cache, and the status line is refreshed.
// Each command is a description that one factory fills in: which of the
// steps it takes and where its cursor and status refresh fall. A new
// replacing command is a new factory.
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "app/message_text.h"
#include "platform/platform.h"

namespace vantrel {

// Why the content step left the hosts file as it was, in the box the user
// is shown.
struct NotReplaced {
  enum class Kind { Error, Information };
  Kind kind;
  MessageText text;
  // Where the old hosts file's bytes stayed parked, when a replace left them
  // there (WriteFileSafely): the box names that file on a line of its own.
  std::string oldFileParkedAs = {};
  // Another program created the hosts file while the command ran.
  bool anotherProgramsFile = false;

  // The content step found another program's file at a free name, and left
  // it as it is: an error that says so, the status line refreshed from it.
  static NotReplaced AnotherProgramsFile(std::string oldFileParkedAs);
  static NotReplaced Error(MessageText text, std::string oldFileParkedAs = {}) {
    return {Kind::Error, text, std::move(oldFileParkedAs)};
  }
  static NotReplaced Information(MessageText text) { return {Kind::Information, text}; }
};

// Puts the new bytes in place: nothing when they are, otherwise why not.
// Never empty: a null pointer does not compile, and an empty function or
// a null function pointer is refused where the step is made, long before a
// command would run it.
class ContentStep {
 public:
  using Result = std::optional<NotReplaced>;

  template <class Step>
    requires(!std::is_same_v<std::remove_cvref_t<Step>, ContentStep> && std::is_invocable_r_v<Result, Step&>)
  ContentStep(Step step) : run_(std::move(step)) {
    if (!run_) throw std::invalid_argument("A content step that does nothing");
  }
  ContentStep(std::nullptr_t) = delete;

  Result operator()() const { return run_(); }

 private:
  std::function<Result()> run_;
};

// A replacing command's description: each factory fills in the steps its
// command takes, in the order ReplaceHostsFile runs them.
class HostsFileReplacement {
 public:
  // Writing the list. An existing file's protection is cleared first
  // (`notUnprotected`, an error, ends the command when it cannot be), the
  // busy cursor shows while `write` runs, and the file is left protected:
  // then `done`, or the error `doneUnprotected` when the protection cannot
  // be set, both with the hint to restart the computer. The status line is
  // refreshed after the message.
  static HostsFileReplacement Write(MessageText notUnprotected, ContentStep write, MessageText done,
                                    MessageText doneUnprotected) {
    return HostsFileReplacement({.clearsProtection = notUnprotected,
                                 .cursor = Cursor::WhileContentStep,
                                 .write = std::move(write),
                                 .protectsAfter = doneUnprotected,
                                 .done = done,
                                 .restartHint = true,
                                 .refresh = StatusRefresh::AfterSuccessMessage});
  }
  // Restoring a backup: the same, except that the file keeps the attribute
  // set it had (a new one gets none), and the status line is refreshed
  // before the message, while the busy cursor still shows.
  static HostsFileReplacement Restore(MessageText notUnprotected, ContentStep write, MessageText done) {
    return HostsFileReplacement({.clearsProtection = notUnprotected,
                                 .cursor = Cursor::UntilStatusRefreshed,
                                 .write = std::move(write),
                                 .protectsAfter = std::nullopt,
                                 .done = done,
                                 .restartHint = true,
                                 .refresh = StatusRefresh::BeforeSuccessMessage});
  }
  // Creating the default file where there is none: a file that is there is
  // never touched, its protection included. No busy cursor and no restart
  // hint; the status line is refreshed after the message, whatever it says.
  static HostsFileReplacement Create(ContentStep write, MessageText done) {
    return HostsFileReplacement({.clearsProtection = std::nullopt,
                                 .cursor = Cursor::None,
                                 .write = std::move(write),
                                 .protectsAfter = std::nullopt,
                                 .done = done,
                                 .restartHint = false,
                                 .refresh = StatusRefresh::AfterEveryMessage});
  }

 private:
  enum class Cursor {
    None,
    WhileContentStep,      // back once the content step is done
    UntilStatusRefreshed,  // back just before the message box
  };
  enum class StatusRefresh {
    AfterSuccessMessage,   // only when the new bytes are in place
    BeforeSuccessMessage,  // the same, before the message box
    AfterEveryMessage,     // whatever the message says
  };
  struct Steps {
    // An existing file's attribute set is remembered and its protection
    // cleared; when that cannot be done, this error ends the command.
    // Without it a file that is there is never touched.
    std::optional<MessageText> clearsProtection;
    Cursor cursor;
    ContentStep write;
    // Once the new bytes are in place the file is protected, and this is
    // the error (instead of `done`) when it cannot be. Without it an
    // existing file gets its remembered attribute set back.
    std::optional<MessageText> protectsAfter;
    MessageText done;
    bool restartHint;  // the message of success, or of protectsAfter, ends with it
    StatusRefresh refresh;
  };
  explicit HostsFileReplacement(Steps steps) : steps_(std::move(steps)) {}

  friend void ReplaceHostsFile(Platform& platform, const std::string& path,
                               const std::function<void()>& refreshStatus,
                               const HostsFileReplacement& replacement);

  Steps steps_;
};

// Replaces the hosts file at `path` as `replacement` says. Whatever the
// command, attributes that were cleared and cannot be put back after a
// failed (or throwing) content step have the status line refreshed at once,
// so that it never claims a protection the file lost. A content step that
// throws has the attributes put back before the exception goes on.
void ReplaceHostsFile(Platform& platform, const std::string& path,
                      const std::function<void()>& refreshStatus,
                      const HostsFileReplacement& replacement);

}  // namespace vantrel
