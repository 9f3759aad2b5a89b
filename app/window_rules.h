#pragma once
// Pure rules of the main window, kept apart from any toolkit.
#include <cstdint>
#include <string>

namespace vantrel {

// Left (or top) edge that centres a window of `size` between `low` and
// `high`; 0 (the screen's edge) when the window does not fit.
std::int32_t CenteredEdge(std::int32_t low, std::int32_t high, std::int32_t size);

// "<ProductName> V<FileVersion>, <LegalCopyright> - <Website>"
std::string BuildCaption(const std::string& productName, const std::string& fileVersion,
                         const std::string& legalCopyright, const std::string& website);

// The unexpected-error box's text: a full stop is added unless the message is
// empty or already ends in a byte of 0x2E or lower.
std::string WithClosingFullStop(const std::string& message);

// The unexpected-error box's text for the exception being handled (call it in
// a catch block): "Out of memory." when memory ran out or even the text cannot
// be made, otherwise the failure's own text under the rule above. `storage`
// holds a made text.
const char* FailureText(std::string& storage) noexcept;

// The system hosts file under a system folder given without trailing backslash.
std::string HostsPathFromSystemFolder(const std::string& systemFolder);

}  // namespace vantrel
