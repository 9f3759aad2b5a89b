/*
 * Works out the shape of an AccessibleTree from its ChildCount alone: whether a path exists, a
 * part's parent and children, its siblings, and the ids that name parts in events. Navigate and
 * ResolveChildId check the starting path with PathExists first, and ChildOf checks every position
 * against the count, so any path they return exists.
 */
#include "app/accessible_tree.h"

namespace vantrel {
namespace {

// Ids of parts two levels down, for events: far above any child count, with
// room for 16 children under each part of the first level.
constexpr long kDeepIds = 0x40000000L;
constexpr long kDeepStride = 16;
constexpr long kMaxId = 0x7FFFFFFFL;

}  // namespace

bool PathExists(const AccessibleTree& tree, const AccessiblePath& path) {
  switch (path.depth) {
    case 0: return path.index == 0 && path.sub == 0;
    case 1: return path.sub == 0 && path.index < tree.ChildCount({});
    case 2:
      // A depth-2 part exists only under an existing depth-1 part, so the index is checked before
      // that row's or group's child count is asked for.
      return path.index < tree.ChildCount({}) && path.sub < tree.ChildCount({1, path.index, 0});
    default: return false;
  }
}

std::optional<AccessiblePath> ParentOf(const AccessiblePath& path) {
  if (path.depth == 1) return AccessiblePath{};
  if (path.depth == 2) return AccessiblePath{1, path.index, 0};
  return std::nullopt;
}

std::optional<AccessiblePath> ChildOf(const AccessibleTree& tree, const AccessiblePath& path,
                                      std::size_t position) {
  // Depth-2 parts are leaves. A position past the last child, and any position when the count is
  // 0, gives nothing.
  if (path.depth >= 2 || position >= tree.ChildCount(path)) return std::nullopt;
  if (path.depth == 0) return AccessiblePath{1, position, 0};
  return AccessiblePath{2, path.index, position};
}

std::optional<AccessiblePath> Navigate(const AccessibleTree& tree, const AccessiblePath& from,
                                       AccessibleDirection direction) {
  if (!PathExists(tree, from)) return std::nullopt;
  switch (direction) {
    case AccessibleDirection::FirstChild: return ChildOf(tree, from, 0);
    case AccessibleDirection::LastChild: {
      const std::size_t count = tree.ChildCount(from);
      return count == 0 ? std::nullopt : ChildOf(tree, from, count - 1);
    }
    case AccessibleDirection::Next:
    case AccessibleDirection::Previous: {
      const std::optional<AccessiblePath> parent = ParentOf(from);
      if (!parent) return std::nullopt;  // the window has no siblings here
      // A part's place among its siblings is its index under the window and its sub under a child.
      const std::size_t position = from.depth == 1 ? from.index : from.sub;
      if (direction == AccessibleDirection::Previous)
        return position == 0 ? std::nullopt : ChildOf(tree, *parent, position - 1);
      return ChildOf(tree, *parent, position + 1);
    }
  }
  return std::nullopt;
}

long EventChildId(const AccessiblePath& path) {
  // Children of the window take ids 1 to n, kept below kDeepIds so they never meet a deep id.
  if (path.depth == 1 && path.index < static_cast<std::size_t>(kDeepIds - 1))
    return static_cast<long>(path.index) + 1;
  // Deep ids pack index and sub: path {2, 3, 5} gets kDeepIds + 3 * 16 + 5. The bounds keep sub
  // inside its 16 slots and the sum at most kMaxId.
  if (path.depth == 2 && path.sub < static_cast<std::size_t>(kDeepStride) &&
      path.index <= static_cast<std::size_t>((kMaxId - kDeepIds) / kDeepStride - 1))
    return kDeepIds + static_cast<long>(path.index) * kDeepStride + static_cast<long>(path.sub);
  return kChildIdSelf;  // too far down to name: the event speaks of the window
}

std::optional<AccessiblePath> ResolveChildId(const AccessibleTree& tree,
                                             const AccessiblePath& from, long childId) {
  if (!PathExists(tree, from) || childId < 0) return std::nullopt;
  if (childId == kChildIdSelf) return from;
  // Only the window's object decodes deep ids. From a child's object such an id falls through to
  // ChildOf, which rejects it against the child count.
  if (from.depth == 0 && childId >= kDeepIds) {
    const long offset = childId - kDeepIds;
    const AccessiblePath deep{2, static_cast<std::size_t>(offset / kDeepStride),
                              static_cast<std::size_t>(offset % kDeepStride)};
    return PathExists(tree, deep) ? std::optional(deep) : std::nullopt;
  }
  // Ids 1 to n stand for positions 0 to n-1.
  return ChildOf(tree, from, static_cast<std::size_t>(childId - 1));
}

}  // namespace vantrel
