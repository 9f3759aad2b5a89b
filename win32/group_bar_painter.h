#pragma once
// Draws the command panel: plain background, groups with gradient caption
// bars, their images and chevrons, and the items with the hot highlight.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <type_traits>

#include "app/command_panel.h"
#include "app/panel_layout.h"
#include "win32/handles.h"

namespace vantrel::win32 {

struct ImageListDeleter {
  void operator()(HIMAGELIST list) const {
    if (list != nullptr) ImageList_Destroy(list);
  }
};
using UniqueImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;

// Where the pointer is: the item or caption under it, and what the left
// button went down on (Nothing when it is up).
struct PointerState {
  PanelHit hot;
  PanelHit pressed;
};

class GroupBarPainter {
 public:
  GroupBarPainter();

  // Caption bar and item sizes follow the fonts as `dc` measures them.
  PanelMetrics Metrics(HDC dc, int clientWidth, int clientHeight) const;
  int MeasureLines(HDC dc, const GroupItem& item, int textWidth) const;

  void Paint(HDC dc, const RECT& client, const CommandPanel& panel, const PanelLayout& layout,
             int scroll, const PointerState& pointer) const;

 private:
  HFONT ItemFont(const GroupItem& item, bool hot) const;
  void PaintGroup(HDC dc, const CommandGroup& group, const GroupGeometry& geometry,
                  std::size_t groupIndex, int scroll, const PointerState& pointer) const;
  void PaintCaption(HDC dc, const CommandGroup& group, const RECT& bar, bool hot,
                    bool pressed) const;
  void PaintChevrons(HDC dc, const RECT& bar, bool opened, COLORREF color) const;
  void PaintItem(HDC dc, const GroupItem& item, const RECT& bounds, bool hot,
                 bool pressed) const;

  UniqueFont captionFont_;
  UniqueFont itemFont_;
  UniqueFont itemHotFont_;  // underlined
  UniqueFont boldFont_;
  UniqueImageList images_;
};

}  // namespace vantrel::win32
