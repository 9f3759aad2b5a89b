#pragma once
// The editor's one document: ordered rows with a selected flag each.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entries/hosts_entry.h"

namespace vantrel {

class EntryList {
 public:
  // Called once per change outside a bracket, and once when the outermost
  // bracket closes: the view redraws from the rows as they are then.
  void SetOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

  void Clear();
  void Append(std::string_view targetIP, std::string_view sourceDomain);
  // Room for `rows` more rows holding `textBytes` bytes of text in all.
  void Reserve(std::size_t rows, std::size_t textBytes);

  std::size_t Count() const { return rows_.size(); }
  HostsEntry Row(std::size_t index) const;
  std::string_view TargetIP(std::size_t index) const;
  std::string_view SourceDomain(std::size_t index) const;

  bool IsSelected(std::size_t index) const { return selected_[index] != 0; }
  void SetSelected(std::size_t index, bool selected);
  // Rows first..last inclusive, as the list view reports a range.
  void SetSelectedRange(std::size_t first, std::size_t last, bool selected);
  void SelectAll();
  std::size_t SelectedCount() const;
  void DeleteSelected();

  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

  // Bytes held for rows and their text, for the memory benchmark.
  std::size_t MemoryBytes() const;

 private:
  struct RowRef {
    std::uint64_t offset;       // into text_: target IP, then source domain
    std::uint32_t ipLength;
    std::uint32_t domainLength;
  };

  void Changed();

  std::vector<char> text_;
  std::vector<RowRef> rows_;
  std::vector<std::uint8_t> selected_;
  int updateDepth_ = 0;
  std::function<void()> onChanged_;
};

// RAII bulk-change bracket.
class UpdateBracket {
 public:
  explicit UpdateBracket(EntryList& list) : list_(list) { list_.BeginUpdate(); }
  ~UpdateBracket() { list_.EndUpdate(); }
  UpdateBracket(const UpdateBracket&) = delete;
  UpdateBracket& operator=(const UpdateBracket&) = delete;

 private:
  EntryList& list_;
};

// "1 entry", "0 entries", "1000 entries".
std::string EntryCountText(std::size_t count);

}  // namespace vantrel
