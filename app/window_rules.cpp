/*
 * Toolkit-free rules of the main window: centring arithmetic, the caption, the unexpected-error
 * texts and the hosts file path.
 */
#include "app/window_rules.h"

#include <exception>
#include <new>

namespace vantrel {

std::int32_t CenteredEdge(std::int32_t low, std::int32_t high, std::int32_t size) {
  // 64-bit so that extreme rectangles cannot overflow.
  const std::int64_t available = std::int64_t{high} - low;
  // Example: low 0, high 1000, size 400 gives 0 + 600 / 2 = 300; size 1200 gives 0.
  if (available < size) return 0;
  return static_cast<std::int32_t>(low + (available - size) / 2);
}

std::string BuildCaption(const std::string& productName, const std::string& fileVersion,
                         const std::string& legalCopyright, const std::string& website) {
  return productName + " V" + fileVersion + ", " + legalCopyright + " - " + website;
}

std::string WithClosingFullStop(const std::string& message) {
  // Example: a message ending in '!' (0x21) is kept as it is, while one ending in '?' (0x3F) gets
  // a full stop.
  if (message.empty() || static_cast<unsigned char>(message.back()) <= 0x2E) return message;
  return message + ".";
}

const char* FailureText(std::string& storage) noexcept {
  static constexpr char kOutOfMemory[] = "Out of memory.";
  try {
    try {
      // Rethrows the exception being handled so it can be sorted by type; with none active, this
      // calls std::terminate.
      throw;
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    } catch (const std::exception& error) {
      storage = WithClosingFullStop(error.what());
    } catch (...) {
      storage = WithClosingFullStop("Unexpected failure");
    }
    return storage.c_str();
  } catch (...) {
    return kOutOfMemory;
  }
}

std::string HostsPathFromSystemFolder(const std::string& systemFolder) {
  return systemFolder + "\\drivers\\etc\\hosts";
}

}  // namespace vantrel
