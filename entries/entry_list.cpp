#include "entries/entry_list.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel {

void EntryList::Changed() {
  if (updateDepth_ == 0 && onChanged_) onChanged_();
}

void EntryList::EndUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0 && onChanged_) onChanged_();
}

void EntryList::Clear() {
  text_.clear();
  rows_.clear();
  selected_.clear();
  Changed();
}

void EntryList::Reserve(std::size_t rows, std::size_t textBytes) {
  rows_.reserve(rows_.size() + rows);
  selected_.reserve(selected_.size() + rows);
  text_.reserve(text_.size() + textBytes);
}

void EntryList::Append(std::string_view targetIP, std::string_view sourceDomain) {
  if (targetIP.size() > UINT32_MAX || sourceDomain.size() > UINT32_MAX)
    throw std::length_error("Entry too long");
  const RowRef row{text_.size(), static_cast<std::uint32_t>(targetIP.size()),
                   static_cast<std::uint32_t>(sourceDomain.size())};
  text_.insert(text_.end(), targetIP.begin(), targetIP.end());
  text_.insert(text_.end(), sourceDomain.begin(), sourceDomain.end());
  rows_.push_back(row);
  selected_.push_back(0);
  Changed();
}

HostsEntry EntryList::Row(std::size_t index) const {
  return HostsEntry{std::string(TargetIP(index)), std::string(SourceDomain(index))};
}

std::string_view EntryList::TargetIP(std::size_t index) const {
  const RowRef& row = rows_.at(index);
  return {text_.data() + row.offset, row.ipLength};
}

std::string_view EntryList::SourceDomain(std::size_t index) const {
  const RowRef& row = rows_.at(index);
  return {text_.data() + row.offset + row.ipLength, row.domainLength};
}

void EntryList::SetSelected(std::size_t index, bool selected) {
  selected_.at(index) = selected ? 1 : 0;
  Changed();
}

void EntryList::SetSelectedRange(std::size_t first, std::size_t last, bool selected) {
  if (rows_.empty() || first > last || first >= rows_.size()) return;
  last = std::min(last, rows_.size() - 1);
  std::fill(selected_.begin() + static_cast<std::ptrdiff_t>(first),
            selected_.begin() + static_cast<std::ptrdiff_t>(last) + 1, selected ? 1 : 0);
  Changed();
}

void EntryList::SelectAll() {
  std::fill(selected_.begin(), selected_.end(), 1);
  Changed();
}

std::size_t EntryList::SelectedCount() const {
  return static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), 1));
}

void EntryList::DeleteSelected() {
  // Compacts rows and text in one pass, keeping the order of what stays.
  std::size_t keptRows = 0;
  std::size_t keptText = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (selected_[i]) continue;
    RowRef row = rows_[i];
    const std::size_t length = std::size_t{row.ipLength} + row.domainLength;
    std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(row.offset), length,
                text_.begin() + static_cast<std::ptrdiff_t>(keptText));
    row.offset = keptText;
    keptText += length;
    rows_[keptRows] = row;
    selected_[keptRows] = 0;
    ++keptRows;
  }
  rows_.resize(keptRows);
  selected_.resize(keptRows);
  text_.resize(keptText);
  Changed();
}

std::size_t EntryList::MemoryBytes() const {
  return text_.capacity() + rows_.capacity() * sizeof(RowRef) + selected_.capacity();
}

std::string EntryCountText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

}  // namespace vantrel
