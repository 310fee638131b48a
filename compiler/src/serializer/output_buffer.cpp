#include "serializer/output_buffer.h"

#include <algorithm>
#include <ostream>

namespace tovin {

void OutputBuffer::grow(size_t extra) {
  // Doubling keeps appending linear; the new bytes are filled once here and overwritten later.
  size_t capacity = std::max({size_ + extra, storage_.size() * 2, size_t{256}});
  storage_.resize(size_);
  storage_.reserve(capacity);
  storage_.resize(storage_.capacity());
}

void OutputBuffer::resize(size_t n) {
  if (n > size_) append(n - size_, '\0');
  size_ = n;
}

void OutputBuffer::reserve(size_t n) {
  if (n > storage_.size()) grow(n - size_);
}

void OutputBuffer::insert(size_t pos, std::string_view text) {
  size_t moved = size_ - pos;
  reserve_tail(text.size());
  std::memmove(storage_.data() + pos + text.size(), storage_.data() + pos, moved);
  if (!text.empty()) std::memcpy(storage_.data() + pos, text.data(), text.size());
  size_ += text.size();
}

std::string OutputBuffer::take() {
  storage_.resize(size_);
  size_ = 0;
  return std::move(storage_);
}

void OutputBuffer::swap(std::string& other) {
  storage_.resize(size_);
  storage_.swap(other);
  size_ = storage_.size();
  storage_.resize(storage_.capacity());
}

std::ostream& operator<<(std::ostream& out, const OutputBuffer& buffer) { return out << buffer.view(); }

}  // namespace tovin
