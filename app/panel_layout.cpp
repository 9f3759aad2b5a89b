/*
 * Lays the panel out top to bottom in content coordinates (scroll offset 0), asking the window's
 * callback how many lines each item of an open group needs, and turns wheel deltas into whole
 * pixels. Arrange records the client height, then builds at full width and builds again narrower
 * when the content overflows. HitTest and the scroll limits read whatever the last Arrange left.
 * Group and item vectors are reused from one build to the next, so laying out again fills existing
 * memory.
 */
#include "app/panel_layout.h"

#include <algorithm>

namespace vantrel {
namespace {

static_assert(kWheelDeltaPerNotch % kWheelStepPixels == 0, "a pixel is whole wheel units");
// 120 / 10 gives 12 wheel units per pixel.
constexpr int kWheelUnitsPerPixel = kWheelDeltaPerNotch / kWheelStepPixels;

}  // namespace

PanelLayout::PanelLayout(const PanelMetrics& metrics, std::span<const GroupShape> groups,
                         const MeasureLines& measure) {
  Arrange(metrics, groups, measure);
}

void PanelLayout::Reserve(std::span<const GroupShape> groups) {
  // Only grows the number of groups; each group's item vector is reserved for every item, as if
  // the group were open.
  if (groups_.size() < groups.size()) groups_.resize(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) groups_[g].items.reserve(groups[g].itemCount);
}

void PanelLayout::Arrange(const PanelMetrics& metrics, std::span<const GroupShape> groups,
                          const MeasureLines& measure) {
  clientHeight_ = metrics.clientHeight;
  Build(metrics, metrics.clientWidth, groups, measure);
  // With a zero-width scroll bar a second build would give the same result, so it is skipped.
  if (NeedsScrollBar() && metrics.scrollBarWidth > 0) {
    // Narrower groups may wrap more captions; the content only grows, so the
    // scroll bar stays needed.
    Build(metrics, metrics.clientWidth - metrics.scrollBarWidth, groups, measure);
  }
}

void PanelLayout::Build(const PanelMetrics& metrics, int width,
                        std::span<const GroupShape> groups, const MeasureLines& measure) {
  layoutWidth_ = std::max(width, 0);
  // Shrinking keeps each group's room for its items.
  groups_.resize(groups.size());
  const int left = kGroupSpacing;
  // `right` never falls below `left`, so a very narrow panel gives empty rectangles instead of
  // inverted ones.
  const int right = std::max(left, layoutWidth_ - kGroupSpacing);
  // `measure` never gets a width below 1. At a width of 200: left 8, right 192, text width 192 - 8
  // - 20 = 164.
  const int textWidth = std::max(1, right - left - 2 * metrics.itemTextIndent);

  int y = kGroupSpacing;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    GroupGeometry& geometry = groups_[g];
    geometry.items.clear();
    geometry.caption = {left, y, right, y + metrics.captionHeight};
    y = geometry.caption.bottom;
    if (groups[g].opened && groups[g].itemCount > 0) {
      const int bodyTop = y;
      y += metrics.itemsMargin;
      for (std::size_t i = 0; i < groups[g].itemCount; ++i) {
        // With no callback every item takes one line, and a count below 1 is raised to 1. Two
        // lines give 2 * 15 + 6 = 36 pixels.
        const int lines = std::max(1, measure ? measure(g, i, textWidth) : 1);
        const int height = lines * metrics.itemLineHeight + metrics.itemPadding;
        geometry.items.push_back({left, y, right, y + height});
        y += height;
      }
      y += metrics.itemsMargin;
      geometry.body = {left, bodyTop, right, y};
    } else {
      // A group that is closed, or open with no items, gets an empty body at its caption's bottom.
      geometry.body = {left, y, right, y};
    }
    y += kGroupSpacing;
  }
  // Includes the spacing after the last group: one closed group gives 8 + 24 + 8 = 40.
  contentHeight_ = y;
}

// Zero when the content fits the client.
int PanelLayout::MaxScroll() const { return std::max(0, contentHeight_ - clientHeight_); }

int PanelLayout::ClampScroll(int offset) const { return std::clamp(offset, 0, MaxScroll()); }

PanelHit PanelLayout::HitTest(int x, int y, int scroll) const {
  // Parts scrolled out of view cannot be hit (a captured pointer may be outside).
  if (x < 0 || x >= layoutWidth_ || y < 0 || y >= clientHeight_) return {};
  const int contentY = y + scroll;
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const GroupGeometry& geometry = groups_[g];
    if (geometry.caption.Contains(x, contentY)) return {PanelHit::Kind::Caption, g, 0};
    for (std::size_t i = 0; i < geometry.items.size(); ++i) {
      if (geometry.items[i].Contains(x, contentY)) return {PanelHit::Kind::Item, g, i};
    }
  }
  return {};
}

// From nothing, a delta of 120 gives units 120, keeps 0 and returns -10. A delta of 30 keeps 6 and
// returns -2; a second 30 makes 36, keeps 0 and returns -3. Division truncates toward zero, so -30
// keeps -6 and returns 2: what is kept has the sign of the turn.
int WheelAccumulator::OffsetChange(int wheelDelta) {
  if ((wheelDelta < 0 && pending_ > 0) || (wheelDelta > 0 && pending_ < 0)) pending_ = 0;
  // Wide enough for any int delta plus the few units kept.
  const long long units = static_cast<long long>(pending_) + wheelDelta;
  pending_ = static_cast<int>(units % kWheelUnitsPerPixel);
  // Turning away from the user scrolls up: the offset shrinks.
  return static_cast<int>(-(units / kWheelUnitsPerPixel));
}

}  // namespace vantrel
