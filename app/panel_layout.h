#pragma once
// Geometry of the command panel: where each caption bar and item lies, how
// tall the content is, what a point hits and how far the panel may scroll.
// Pure arithmetic; the window measures text and hands in line counts.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace vantrel {

struct PanelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const PanelRect&) const = default;
};

struct PanelMetrics {
  int clientWidth = 0;   // inside the frame, scroll bar not counted
  int clientHeight = 0;
  int scrollBarWidth = 0;   // taken from the width once the content overflows
  int captionHeight = 24;
  int itemLineHeight = 15;  // one line of item text
  int itemPadding = 6;      // above plus below an item's text
  int itemTextIndent = 10;  // left and right of an item's text inside its group
  int itemsMargin = 4;      // above the first and below the last item of an open group
};

// Spacing around the groups: panel top to first group, group to group, sides.
constexpr int kGroupSpacing = 8;
// How far one notch of the mouse wheel scrolls.
constexpr int kWheelStepPixels = 10;
// Wheel delta of one notch, as the system reports it.
constexpr int kWheelDeltaPerNotch = 120;

struct GroupShape {
  bool opened = true;
  std::size_t itemCount = 0;
};

// Lines that item `item` of group `group` needs at text width `textWidth`.
using MeasureLines = std::function<int(std::size_t group, std::size_t item, int textWidth)>;

struct GroupGeometry {
  PanelRect caption;             // content coordinates (scroll offset 0)
  PanelRect body;                // the open group's item area; empty when closed
  std::vector<PanelRect> items;  // empty when the group is closed
};

struct PanelHit {
  enum class Kind { Nothing, Caption, Item };
  Kind kind = Kind::Nothing;
  std::size_t group = 0;
  std::size_t item = 0;
  bool operator==(const PanelHit&) const = default;
};

class PanelLayout {
 public:
  PanelLayout() = default;
  // Lays the groups out at the full client width; when they overflow the
  // client height the layout is redone with the scroll bar's width taken off.
  PanelLayout(const PanelMetrics& metrics, std::span<const GroupShape> groups,
              const MeasureLines& measure);

  // Room for groups of these item counts, every group open: laying out
  // again within it needs no memory.
  void Reserve(std::span<const GroupShape> groups);
  // Lays out anew in place, as the constructor does. Within the reserved
  // room, and with a `measure` that cannot fail, it cannot fail either.
  void Arrange(const PanelMetrics& metrics, std::span<const GroupShape> groups,
               const MeasureLines& measure);

  const std::vector<GroupGeometry>& Groups() const { return groups_; }
  int ContentHeight() const { return contentHeight_; }
  // Width the groups were laid out in: less than the client when scrolling.
  int LayoutWidth() const { return layoutWidth_; }
  int ClientHeight() const { return clientHeight_; }
  bool NeedsScrollBar() const { return contentHeight_ > clientHeight_; }
  int MaxScroll() const;
  int ClampScroll(int offset) const;

  // `x`, `y` in client coordinates with the content scrolled by `scroll`.
  PanelHit HitTest(int x, int y, int scroll) const;

 private:
  void Build(const PanelMetrics& metrics, int width, std::span<const GroupShape> groups,
             const MeasureLines& measure);

  std::vector<GroupGeometry> groups_;
  int contentHeight_ = 0;
  int clientHeight_ = 0;
  int layoutWidth_ = 0;
};

// Turns wheel deltas into whole pixels of scrolling. High-resolution wheels
// and touchpads send fractions of a notch: what is too little for a pixel is
// kept for the next message instead of being lost. Turning the other way
// drops what was kept, so the panel follows the new direction at once.
class WheelAccumulator {
 public:
  // How far one wheel message moves the scroll offset (`wheelDelta` positive:
  // turned away from the user, which scrolls up).
  int OffsetChange(int wheelDelta);

 private:
  int pending_ = 0;  // wheel units short of a whole pixel, signed as they turned
};

}  // namespace vantrel
