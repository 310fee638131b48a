#include "serializer/output_buffer.h"

#include <algorithm>
#include <ostream>

#include "utils/prefault.h"

namespace tovin {

void OutputBuffer::grow(size_t extra) {
  size_t needed = size_ + extra;
  if (needed > storage_.capacity()) {
    // Doubling keeps appending linear. The filler past the text is dropped first so that the
    // move copies only the text.
    storage_.resize(size_);
    storage_.reserve(std::max({needed, storage_.capacity() * 2, size_t{256}}));
    new_storage();
  }
  // The string is filled only a step ahead of the text, so memory reserved but never written is
  // never touched.
  const size_t filled = std::min(storage_.capacity(), std::max(needed, size_ + kFillStep));
  if (filled > mapped_ && storage_.capacity() >= kMappedFrom) {
    // A large text's pages are mapped a window at a time, not a fault each as the fill reaches
    // them; the window is no larger than the text, so a text that ends early has few pages
    // mapped and never written.
    const size_t window = std::clamp(size_, kFillStep, kMapWindow);
    const size_t mapped = std::min(storage_.capacity(), std::max(filled, mapped_ + window));
    prefault_pages(storage_.data() + mapped_, mapped - mapped_);
    mapped_ = mapped;
  }
  storage_.resize(filled);
  sync();
}

void OutputBuffer::new_storage() {
  // Storage the allocator had handed out before is mapped already where an earlier text was
  // written, and is not mapped ahead again: a look at the page after the one the text (or the
  // allocator's header) ends in tells.
  const size_t capacity = storage_.capacity();
  mapped_ = capacity >= kMappedFrom && page_is_mapped(storage_.data() + size_ + kPageBytes) ? capacity : size_;
}

void OutputBuffer::resize(size_t n) {
  if (n > size_) append(n - size_, '\0');
  size_ = n;
}

void OutputBuffer::reserve(size_t n) {
  if (n <= storage_.capacity()) return;
  storage_.resize(size_);
  storage_.reserve(n);
  new_storage();
  sync();
}

void OutputBuffer::insert(size_t pos, std::string_view text) {
  size_t moved = size_ - pos;
  reserve_tail(text.size());
  std::memmove(data_ + pos + text.size(), data_ + pos, moved);
  if (!text.empty()) std::memcpy(data_ + pos, text.data(), text.size());
  size_ += text.size();
}

std::string OutputBuffer::take() {
  storage_.resize(size_);
  std::string text = std::move(storage_);
  storage_.clear();
  size_ = 0;
  mapped_ = 0;
  sync();
  return text;
}

void OutputBuffer::swap(std::string& other) {
  storage_.resize(size_);
  storage_.swap(other);
  size_ = storage_.size();
  mapped_ = size_;
  sync();
}

std::ostream& operator<<(std::ostream& out, const OutputBuffer& buffer) { return out << buffer.view(); }

}  // namespace tovin
