/*
 * Paints the command panel into a given DC from the model, a PanelLayout's geometry, the scroll
 * offset and the pointer state, and also supplies the font-based metrics and per-item line counts
 * a layout needs before anything is painted. Paint fills the background, then each group draws its
 * caption bar (gradient, image, text, chevrons), its body with the items, its outline and the
 * separator under the caption. Geometry is in content coordinates and is shifted up by the scroll
 * offset at paint time. Fonts and the image list belong to the painter from construction, while
 * colours are read anew from the system at each paint.
 */
#include "win32/group_bar_painter.h"

#include <algorithm>

#include "resource_ids.h"
#include "win32/dc_scopes.h"

namespace vantrel::win32 {
namespace {

constexpr int kImageSize = VANTREL_GROUPIMAGE_SIZE;
constexpr int kCaptionInset = 6;    // left of the image, right of the chevrons
constexpr int kImageTextGap = 6;
constexpr int kChevronWidth = 9;
constexpr int kCaptionPaddingY = 8;  // above plus below the caption's tallest part

// Mixes `a` into `b` by `percentOfA`.
COLORREF Blend(COLORREF a, COLORREF b, int percentOfA) {
  // Integer mix per channel: with percentOfA 55, ca 0 and cb 200 the result is (0*55 + 200*45)/100
  // = 90.
  auto mix = [&](int ca, int cb) { return (ca * percentOfA + cb * (100 - percentOfA)) / 100; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
             mix(GetBValue(a), GetBValue(b)));
}

// The stock DC brush: no brush object to create or free per fill.
void Fill(HDC dc, const RECT& rect, COLORREF color) {
  SetDCBrushColor(dc, color);
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Frame(HDC dc, const RECT& rect, COLORREF color) {
  SetDCBrushColor(dc, color);
  FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Left-to-right gradient in one-pixel bands (no msimg32 GradientFill).
void HorizontalGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to) {
  const int width = rect.right - rect.left;
  for (int x = 0; x < width; ++x) {
    // For a width of 5 the bands get 0, 25, 50, 75 and 100 percent of `to`, so the first band is
    // exactly `from` and the last exactly `to`; a one-pixel rect is plain `from`, and an empty one
    // draws nothing.
    const int percentOfTo = width > 1 ? x * 100 / (width - 1) : 0;
    const RECT band{rect.left + x, rect.top, rect.left + x + 1, rect.bottom};
    Fill(dc, band, Blend(to, from, percentOfTo));
  }
}

int FontHeight(HDC dc, HFONT font) {
  // The font is selected only for this measurement, so tmHeight is that font's height in this DC.
  const SelectedObject selected(dc, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  return metrics.tmHeight;
}

RECT Shifted(const PanelRect& rect, int scroll) {
  return RECT{rect.left, rect.top - scroll, rect.right, rect.bottom - scroll};
}

bool IsItem(const PanelHit& hit, std::size_t group, std::size_t item) {
  return hit.kind == PanelHit::Kind::Item && hit.group == group && hit.item == item;
}

bool IsCaption(const PanelHit& hit, std::size_t group) {
  return hit.kind == PanelHit::Kind::Caption && hit.group == group;
}

// The panel's colours, from the system's so they follow its colour scheme.
struct Palette {
  // Each member is read from the system when a Palette is made, and every paint makes a new one,
  // so a changed colour scheme shows at the next paint.
  COLORREF background = GetSysColor(COLOR_BTNSHADOW);
  COLORREF groupBorder = Blend(GetSysColor(COLOR_BTNSHADOW), RGB(0, 0, 0), 55);
  COLORREF captionFrom = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF captionTo = Blend(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW), 70);
  COLORREF captionText = RGB(0, 0, 0);
  COLORREF chevron = Blend(GetSysColor(COLOR_BTNSHADOW), RGB(0, 0, 0), 40);
  COLORREF chevronHot = GetSysColor(COLOR_HIGHLIGHT);
  COLORREF body = Blend(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNFACE), 55);
  COLORREF itemText = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF hotFill = Blend(GetSysColor(COLOR_HIGHLIGHT), body, 18);
  COLORREF hotBorder = Blend(GetSysColor(COLOR_HIGHLIGHT), body, 55);
  COLORREF pressedFill = Blend(GetSysColor(COLOR_HIGHLIGHT), body, 32);
};

}  // namespace

// Negative heights ask for character height; the hot item font differs from the plain one only by
// its underline. If the bitmap cannot be loaded, images_ is null and captions are drawn without
// images.
GroupBarPainter::GroupBarPainter()
    : captionFont_(MakeArial(-13, true)),
      itemFont_(MakeArial(-12, false)),
      itemHotFont_(MakeArial(-12, false, true)),
      boldFont_(MakeArial(-12, true)),
      images_(ImageList_LoadImageA(GetModuleHandleA(nullptr), VANTREL_RES_GROUPIMAGES,
                                   kImageSize, 0, VANTREL_GROUPIMAGES_KEY, IMAGE_BITMAP,
                                   LR_CREATEDIBSECTION)) {}

PanelMetrics GroupBarPainter::Metrics(HDC dc, int clientWidth, int clientHeight) const {
  PanelMetrics metrics;
  metrics.clientWidth = clientWidth;
  metrics.clientHeight = clientHeight;
  metrics.scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
  // The bar fits the taller of image and caption font plus padding: with hypothetical 16-pixel
  // image and font it is 24 pixels high.
  metrics.captionHeight =
      std::max(kImageSize, FontHeight(dc, captionFont_.get())) + kCaptionPaddingY;
  // The taller of plain and bold, so a bold item's lines fit the same line height; the hot font
  // has the plain size and is not measured.
  metrics.itemLineHeight =
      std::max(FontHeight(dc, itemFont_.get()), FontHeight(dc, boldFont_.get()));
  return metrics;
}

HFONT GroupBarPainter::ItemFont(const GroupItem& item, bool hot) const {
  if (item.Bold()) return boldFont_.get();
  return hot ? itemHotFont_.get() : itemFont_.get();
}

int GroupBarPainter::MeasureLines(HDC dc, const GroupItem& item, int textWidth) const {
  const SelectedObject selected(dc, ItemFont(item, false));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  RECT bounds{0, 0, textWidth, 0};
  DrawTextA(dc, item.Caption().c_str(), -1, &bounds, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // At least 1 so the division is never by zero; an empty caption still counts as one line.
  const int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
  return std::max(1, (static_cast<int>(bounds.bottom) + lineHeight - 1) / lineHeight);
}

void GroupBarPainter::Paint(HDC dc, const RECT& client, const CommandPanel& panel,
                            const PanelLayout& layout, int scroll,
                            const PointerState& pointer) const {
  Fill(dc, client, Palette().background);
  SetBkMode(dc, TRANSPARENT);
  const auto& groups = panel.Groups();
  const auto& geometry = layout.Groups();
  // Bounded by both counts, so only groups present in both the model and the geometry are painted.
  for (std::size_t g = 0; g < groups.size() && g < geometry.size(); ++g) {
    PaintGroup(dc, groups[g], geometry[g], g, scroll, pointer);
  }
}

void GroupBarPainter::PaintGroup(HDC dc, const CommandGroup& group,
                                 const GroupGeometry& geometry, std::size_t groupIndex,
                                 int scroll, const PointerState& pointer) const {
  const Palette palette;
  const RECT bar = Shifted(geometry.caption, scroll);
  const RECT body = Shifted(geometry.body, scroll);
  const bool captionHot = IsCaption(pointer.hot, groupIndex);
  // The caption looks pressed only while it is also hot, that is while the pointer is still over
  // the caption it went down on.
  PaintCaption(dc, group, bar, captionHot, captionHot && IsCaption(pointer.pressed, groupIndex));
  // A closed group has an empty body: no body fill, no items and no separator.
  if (body.bottom > body.top) {
    Fill(dc, body, palette.body);
    const auto& items = group.Items();
    for (std::size_t i = 0; i < items.size() && i < geometry.items.size(); ++i) {
      // Only items with a click handler light up, so static text never shows the hot or pressed
      // look.
      const bool hot = items[i].OnClick() != nullptr && IsItem(pointer.hot, groupIndex, i);
      const bool pressed = hot && IsItem(pointer.pressed, groupIndex, i);
      PaintItem(dc, items[i], Shifted(geometry.items[i], scroll), hot, pressed);
    }
  }
  // One outline around caption and body; for a closed group the body ends no lower than the bar,
  // so the bar alone is framed.
  const RECT outline{bar.left, bar.top, bar.right, std::max(bar.bottom, body.bottom)};
  Frame(dc, outline, palette.groupBorder);
  if (body.bottom > body.top) {
    // The bar's bottom pixel row becomes the line between the caption and an open body.
    const RECT separator{bar.left, bar.bottom - 1, bar.right, bar.bottom};
    Fill(dc, separator, palette.groupBorder);
  }
}

void GroupBarPainter::PaintCaption(HDC dc, const CommandGroup& group, const RECT& bar, bool hot,
                                   bool pressed) const {
  const Palette palette;
  // Pressed: the gradient starts at captionTo, so the whole bar is flat captionTo.
  const COLORREF from = pressed ? palette.captionTo : palette.captionFrom;
  HorizontalGradient(dc, bar, from, palette.captionTo);

  const int height = bar.bottom - bar.top;
  int textLeft = bar.left + kCaptionInset;
  if (images_) {
    ImageList_Draw(images_.get(), group.ImageIndex(), dc, textLeft,
                   bar.top + (height - kImageSize) / 2, ILD_TRANSPARENT);
  }
  // The text moves past the image's place even with no image list, so caption text sits at the
  // same spot either way.
  textLeft += kImageSize + kImageTextGap;

  // The right edge leaves room for the inset, the chevrons and a gap; DT_END_ELLIPSIS below cuts
  // longer captions to fit.
  RECT text{textLeft, bar.top, bar.right - kCaptionInset - kChevronWidth - kImageTextGap,
            bar.bottom};
  const SelectedObject font(dc, captionFont_.get());
  SetTextColor(dc, palette.captionText);
  DrawTextA(dc, group.Caption().c_str(), -1, &text,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  PaintChevrons(dc, bar, group.Opened(), hot ? palette.chevronHot : palette.chevron);
}

// Two chevrons at the bar's right end: pointing up on an open group (a click
// closes it), down on a closed one.
void GroupBarPainter::PaintChevrons(HDC dc, const RECT& bar, bool opened, COLORREF color) const {
  // The stock DC pen takes its colour from SetDCPenColor, so no pen is created per chevron.
  const SelectedObject pen(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, color);
  constexpr int kArm = 3;  // pixels from the tip to each end, both ways
  constexpr int kGap = 4;  // between the two chevrons
  // kChevronWidth / 2 is 4, so the tip column is bar.right - 6 - 4 - 1 = bar.right - 11.
  const int centerX = bar.right - kCaptionInset - kChevronWidth / 2 - 1;
  // (kArm + kGap + 1) / 2 is 4, so the first chevron starts 5 pixels above the bar's middle and
  // the second kGap lower, centring the pair.
  const int blockTop = (bar.top + bar.bottom) / 2 - (kArm + kGap + 1) / 2 - 1;
  for (const int top : {blockTop, blockTop + kGap}) {
    // Each chevron is drawn twice, the second one pixel lower, for two-pixel-thick strokes.
    for (const int thickness : {0, 1}) {
      // Open: the tip is on the top row and the arms end kArm lower, so it points up; closed: the
      // reverse.
      const int tipY = (opened ? top : top + kArm) + thickness;
      const int endY = (opened ? top + kArm : top) + thickness;
      const int step = opened ? 1 : -1;  // the line's end pixel is not drawn: go one further
      const POINT points[3] = {
          {centerX - kArm, endY}, {centerX, tipY}, {centerX + kArm + 1, endY + step}};
      Polyline(dc, points, 3);
    }
  }
}

void GroupBarPainter::PaintItem(HDC dc, const GroupItem& item, const RECT& bounds, bool hot,
                                bool pressed) const {
  const Palette palette;
  if (hot) {
    // Inset 3 pixels on each side; pressed uses a stronger highlight blend (32 percent against
    // 18).
    const RECT highlight{bounds.left + 3, bounds.top, bounds.right - 3, bounds.bottom};
    Fill(dc, highlight, pressed ? palette.pressedFill : palette.hotFill);
    Frame(dc, highlight, palette.hotBorder);
  }
  // Metrics never sets itemTextIndent or itemPadding, so a default PanelMetrics holds the same
  // values a layout was given.
  const PanelMetrics defaults;
  RECT text{bounds.left + defaults.itemTextIndent, bounds.top + defaults.itemPadding / 2,
            bounds.right - defaults.itemTextIndent, bounds.bottom};
  const SelectedObject font(dc, ItemFont(item, hot));
  // kDefaultColor means the system window-text colour; any other value is drawn as a COLORREF.
  SetTextColor(dc, item.FontColor() == kDefaultColor ? palette.itemText
                                                     : static_cast<COLORREF>(item.FontColor()));
  // No clipping: glyph overhangs may reach into the indent.
  DrawTextA(dc, item.Caption().c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
}

}  // namespace vantrel::win32
