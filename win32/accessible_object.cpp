/*
 * Presents an AccessibleTree to screen readers as COM IAccessible objects, each naming one part of
 * the tree by its path. AccessibleServer answers WM_GETOBJECT with a fresh object for the root
 * path. Every object shares one AccessibleLink with the server and with all objects made from it.
 * Each call first resolves a VARIANT child id against the tree through that link, then reads the
 * part's description or moves to another part, handing out new objects as it goes. Once the server
 * clears the link, or the path no longer exists, every call answers RPC_E_DISCONNECTED instead of
 * touching the tree.
 */
#include "win32/accessible_object.h"

#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <string>

#include "win32/wide_text.h"

namespace vantrel::win32 {
namespace {

// Texts are kept in the ANSI code page; screen readers take UTF-16.
HRESULT ToBstr(const std::string& text, BSTR* out) {
  *out = nullptr;
  // Empty text is reported as S_FALSE with a null BSTR, so a caller can tell "no text" apart from
  // a failure.
  if (text.empty()) return S_FALSE;
  const std::wstring wide = WideFromAnsi(text);
  // Non-empty text that converts to nothing means the conversion failed, so no empty BSTR is
  // handed out for it.
  if (wide.empty()) return E_FAIL;
  *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Any value not listed in the switch falls through to the generic client role.
LONG RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Outline: return ROLE_SYSTEM_OUTLINE;
    case AccessibleRole::OutlineItem: return ROLE_SYSTEM_OUTLINEITEM;
    case AccessibleRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::StaticText: return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Table: return ROLE_SYSTEM_TABLE;
    case AccessibleRole::Row: return ROLE_SYSTEM_ROW;
    case AccessibleRole::ColumnHeader: return ROLE_SYSTEM_COLUMNHEADER;
    case AccessibleRole::Cell: return ROLE_SYSTEM_CELL;
  }
  return ROLE_SYSTEM_CLIENT;
}

// Each of our state bits is ORed into its system bit, and bits without a pair are dropped. For
// example, kAccessibleExpanded|kAccessibleFocused becomes
// STATE_SYSTEM_EXPANDED|STATE_SYSTEM_FOCUSED.
LONG StatesOf(std::uint32_t states) {
  struct Pair {
    std::uint32_t ours;
    LONG system;
  };
  static constexpr Pair kPairs[] = {
      {kAccessibleExpanded, STATE_SYSTEM_EXPANDED},   {kAccessibleCollapsed, STATE_SYSTEM_COLLAPSED},
      {kAccessibleInvisible, STATE_SYSTEM_INVISIBLE}, {kAccessibleOffscreen, STATE_SYSTEM_OFFSCREEN},
      {kAccessibleFocusable, STATE_SYSTEM_FOCUSABLE}, {kAccessibleFocused, STATE_SYSTEM_FOCUSED},
      {kAccessibleReadOnly, STATE_SYSTEM_READONLY},
  };
  LONG result = 0;
  for (const Pair& pair : kPairs) {
    if (states & pair.ours) result |= pair.system;
  }
  return result;
}

// Nothing thrown may reach the screen reader that called.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
  // Turns any exception into an HRESULT: allocation failure becomes E_OUTOFMEMORY, and anything
  // else becomes E_FAIL.
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// Out-parameters are set to VT_EMPTY before any work, so every early failure leaves them in a
// defined state.
void SetEmpty(VARIANT* out) {
  *out = VARIANT{};
  out->vt = VT_EMPTY;
}

// One part of a window's tree, made when a screen reader asks for it.
class AccessibleObject final : public IAccessible {
 public:
  AccessibleObject(std::shared_ptr<AccessibleLink> link, const AccessiblePath& path)
      : link_(std::move(link)), path_(path) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // All three interfaces are answered with the same pointer, because IAccessible derives from
    // IDispatch, which derives from IUnknown.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // The count is atomic because screen readers may call from other threads. The object deletes
  // itself when the last reference goes.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: screen readers call IAccessible directly; no type library.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    // The out-pointer is nulled before the guarded body runs, so a failure or disconnect never
    // leaves a stale pointer behind.
    return Guarded([&]() -> HRESULT {
      if (!Connected()) return RPC_E_DISCONNECTED;
      if (const std::optional<AccessiblePath> up = ParentOf(path_)) return Give(*up, parent);
      // The client area's parent is the window itself, as the system sees it.
      return AccessibleObjectFromWindow(link_->hwnd, static_cast<DWORD>(OBJID_WINDOW),
                                        __uuidof(IDispatch), reinterpret_cast<void**>(parent));
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return Guarded([&]() -> HRESULT {
      if (!Connected()) return RPC_E_DISCONNECTED;
      const std::size_t children = link_->tree->ChildCount(path_);
      *count = static_cast<LONG>(std::min<std::size_t>(children, 0x3FFFFFFF));
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return Guarded([&]() -> HRESULT {
      const std::optional<AccessiblePath> part = Resolve(child);
      // Resolve fails either because the link is cut or because the id names nothing. Connected
      // tells the two cases apart.
      if (!part) return Connected() ? E_INVALIDARG : RPC_E_DISCONNECTED;
      // The part itself (CHILDID_SELF or an id resolving to it) is not a child of itself, so it is
      // refused.
      if (*part == path_) return E_INVALIDARG;
      return Give(*part, out);
    });
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Text(child, name, [](const AccessibleNode& node) { return node.name; });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
    if (value != nullptr) *value = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Text(child, description, [](const AccessibleNode& node) { return node.description; });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return Number(child, role, [](const AccessibleNode& node) { return RoleOf(node.role); });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return Number(child, state, [](const AccessibleNode& node) { return StatesOf(node.states); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    if (help != nullptr) *help = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
    if (shortcut != nullptr) *shortcut = nullptr;
    return DISP_E_MEMBERNOTFOUND;  // the panel has no keys, the grid's cells none of their own
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    SetEmpty(focus);
    return Guarded([&]() -> HRESULT {
      if (!Connected()) return RPC_E_DISCONNECTED;
      const std::optional<AccessiblePath> focused = link_->tree->Focus();
      // S_FALSE with VT_EMPTY tells the caller that no part of this tree has the focus.
      return focused ? Point(*focused, focus) : S_FALSE;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection != nullptr) SetEmpty(selection);
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Text(child, action, [](const AccessibleNode& node) { return node.defaultAction; });
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
      return E_POINTER;
    *left = *top = *width = *height = 0;
    return Guarded([&]() -> HRESULT {
      const std::optional<AccessiblePath> part = Resolve(child);
      if (!part) return Connected() ? E_INVALIDARG : RPC_E_DISCONNECTED;
      // The tree keeps locations in client coordinates. Only the corner is moved to screen
      // coordinates; width and height stay as the tree gives them.
      const PanelRect place = link_->tree->Describe(*part).location;
      POINT corner{place.left, place.top};
      ClientToScreen(link_->hwnd, &corner);
      *left = corner.x;
      *top = corner.y;
      *width = place.Width();
      *height = place.Height();
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (end == nullptr) return E_POINTER;
    SetEmpty(end);
    return Guarded([&]() -> HRESULT {
      const std::optional<AccessiblePath> from = Resolve(start);
      if (!from) return Connected() ? E_INVALIDARG : RPC_E_DISCONNECTED;
      AccessibleDirection way;
      // The tree knows only sibling order and first and last child. Down and right are therefore
      // read as next, and up and left as previous. Any other direction is refused.
      switch (direction) {
        case NAVDIR_NEXT:
        case NAVDIR_DOWN:
        case NAVDIR_RIGHT: way = AccessibleDirection::Next; break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP:
        case NAVDIR_LEFT: way = AccessibleDirection::Previous; break;
        case NAVDIR_FIRSTCHILD: way = AccessibleDirection::FirstChild; break;
        case NAVDIR_LASTCHILD: way = AccessibleDirection::LastChild; break;
        default: return E_INVALIDARG;
      }
      const std::optional<AccessiblePath> to = Navigate(*link_->tree, *from, way);
      // No part lies in that direction: S_FALSE, with `end` left VT_EMPTY.
      if (!to) return S_FALSE;
      end->vt = VT_DISPATCH;
      return Give(*to, &end->pdispVal);
    });
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (hit == nullptr) return E_POINTER;
    SetEmpty(hit);
    return Guarded([&]() -> HRESULT {
      if (!Connected()) return RPC_E_DISCONNECTED;
      POINT point{x, y};
      // The tree hit-tests in client coordinates, while the caller gives screen coordinates.
      ScreenToClient(link_->hwnd, &point);
      const std::optional<AccessiblePath> found = link_->tree->HitTest(point.x, point.y);
      return found ? Point(*found, hit) : S_FALSE;
    });
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return Guarded([&]() -> HRESULT {
      const std::optional<AccessiblePath> part = Resolve(child);
      if (!part) return Connected() ? E_INVALIDARG : RPC_E_DISCONNECTED;
      // A part whose described default action is empty has no action to start.
      if (link_->tree->Describe(*part).defaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
      // With no callback registered, or when the callback refuses, the answer is E_FAIL.
      return link_->defaultAction && link_->defaultAction(*part) ? S_OK : E_FAIL;
    });
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

 private:
  // Private so the object can only be destroyed by the last Release.
  ~AccessibleObject() = default;  // only through Release

  // False once the server has cleared the tree pointer, or once this object's path has left the
  // tree.
  bool Connected() const { return link_->tree != nullptr && PathExists(*link_->tree, path_); }

  // VT_EMPTY means the object itself. Any other type but VT_I4 is rejected, and numeric ids are
  // resolved relative to this object's path.
  std::optional<AccessiblePath> Resolve(const VARIANT& child) const {
    if (!Connected()) return std::nullopt;
    if (child.vt == VT_EMPTY) return path_;
    if (child.vt != VT_I4) return std::nullopt;
    return ResolveChildId(*link_->tree, path_, child.lVal);
  }

  // The new object shares the same link. Its starting reference of 1 passes to the caller.
  HRESULT Give(const AccessiblePath& path, IDispatch** out) const {
    *out = new AccessibleObject(link_, path);  // born with its one reference
    return S_OK;
  }

  // This part itself as CHILDID_SELF, the child on the way to a part further
  // down as an object; parts elsewhere in the tree are not this part's to name.
  HRESULT Point(const AccessiblePath& target, VARIANT* out) const {
    if (target == path_) {
      out->vt = VT_I4;
      out->lVal = CHILDID_SELF;
      return S_OK;
    }
    // The root may name any part beneath it, and a depth-1 part may name its depth-2 parts with
    // the same index. For example, from the root a depth-2 target with index 3 is answered by the
    // depth-1 part with index 3. From that part, the same target is answered by the target itself.
    // From anywhere else, the answer is S_FALSE.
    const bool below = path_.depth == 0 || (path_.depth == 1 && target.depth == 2 &&
                                             target.index == path_.index);
    if (!below) return S_FALSE;
    const AccessiblePath child =
        path_.depth == 0 ? AccessiblePath{1, target.index, 0} : target;
    out->vt = VT_DISPATCH;
    return Give(child, &out->pdispVal);
  }

  template <class Field>
  HRESULT Text(const VARIANT& child, BSTR* out, Field field) const {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return Guarded([&]() -> HRESULT {
      const std::optional<AccessiblePath> part = Resolve(child);
      if (!part) return Connected() ? E_INVALIDARG : RPC_E_DISCONNECTED;
      return ToBstr(field(link_->tree->Describe(*part)), out);
    });
  }

  template <class Field>
  HRESULT Number(const VARIANT& child, VARIANT* out, Field field) const {
    if (out == nullptr) return E_POINTER;
    SetEmpty(out);
    return Guarded([&]() -> HRESULT {
      const std::optional<AccessiblePath> part = Resolve(child);
      if (!part) return Connected() ? E_INVALIDARG : RPC_E_DISCONNECTED;
      out->vt = VT_I4;
      out->lVal = field(link_->tree->Describe(*part));
      return S_OK;
    });
  }

  // Starts at 1 for the creator, so Give and Answer need no extra AddRef.
  std::atomic<ULONG> references_{1};
  std::shared_ptr<AccessibleLink> link_;
  AccessiblePath path_;
};

}  // namespace

// The tree is only pointed to. It must stay alive until this server is destroyed, because that is
// when the pointer is cleared.
AccessibleServer::AccessibleServer(const AccessibleTree& tree,
                                   std::function<bool(const AccessiblePath&)> defaultAction)
    : link_(std::make_shared<AccessibleLink>()) {
  link_->tree = &tree;
  link_->defaultAction = std::move(defaultAction);
}

// Cuts the link shared with every object still held elsewhere. From now on those objects answer
// "disconnected", and the default-action callback and what it captures are no longer called.
AccessibleServer::~AccessibleServer() {
  link_->tree = nullptr;
  link_->defaultAction = nullptr;
}

bool AccessibleServer::Answer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept {
  // Compared as a DWORD: 64-bit Windows may sign-extend the id into lParam.
  if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
  try {
    // Refreshed on each request, so every object reaches the window that last asked, through the
    // shared link.
    link_->hwnd = hwnd;
    // The empty path is the root, which is the client area itself.
    auto* root = new AccessibleObject(link_, AccessiblePath{});
    result = LresultFromObject(__uuidof(IAccessible), wParam, root);
    // LresultFromObject keeps its own reference for the screen reader, so ours is dropped here.
    root->Release();  // the reference is the caller's now
    return true;
  } catch (...) {
    // A failed allocation falls back to DefWindowProc rather than letting an exception leave the
    // window procedure.
    return false;
  }
}

// Events are raised against the client object, with the part named by the child id EventChildId
// derives from its path.
void NotifyAccessibleEvent(DWORD event, HWND hwnd, const AccessiblePath& path) {
  NotifyWinEvent(event, hwnd, OBJID_CLIENT, EventChildId(path));
}

}  // namespace vantrel::win32
