#pragma once
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace tovin {

// The serializer's output: text appended at the end, cut back to a mark, and taken out whole as
// a std::string without a copy. Appending is a bounds check and a copy, inlined at the call.
//
// The text lives in a std::string kept at its full capacity; the bytes past `size()` are not
// part of the text. Writers that format into a std::string of their own go through `scratch()`.
class OutputBuffer {
 public:
  OutputBuffer() = default;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return storage_.data(); }
  char back() const { return storage_[size_ - 1]; }
  std::string_view view() const { return std::string_view(storage_.data(), size_); }
  operator std::string_view() const { return view(); }

  void push_back(char c) {
    if (size_ == storage_.size()) grow(1);
    storage_[size_++] = c;
  }
  void append(const char* text, size_t n) {
    if (n > storage_.size() - size_) grow(n);
    // An empty view may have no data at all.
    if (n != 0) std::memcpy(storage_.data() + size_, text, n);
    size_ += n;
  }
  void append(size_t n, char c) {
    if (n > storage_.size() - size_) grow(n);
    std::memset(storage_.data() + size_, c, n);
    size_ += n;
  }
  OutputBuffer& operator+=(char c) {
    push_back(c);
    return *this;
  }
  OutputBuffer& operator+=(std::string_view text) {
    append(text.data(), text.size());
    return *this;
  }

  // Room for `n` more bytes at `end()`, which `commit` then takes into the text.
  char* reserve_tail(size_t n) {
    if (n > storage_.size() - size_) grow(n);
    return storage_.data() + size_;
  }
  void commit(const char* end) { size_ = static_cast<size_t>(end - storage_.data()); }

  // Cuts the text back to its first `n` bytes (or pads it with NULs).
  void resize(size_t n);
  void clear() { size_ = 0; }
  // Room for `n` bytes in all.
  void reserve(size_t n);
  void insert(size_t pos, std::string_view text);

  // The text, leaving the buffer empty.
  std::string take();
  // Exchanges the text with `other`, so that a std::string can be written through a serializer.
  void swap(std::string& other);

  // A string to format into before appending; its capacity is kept between uses.
  std::string& scratch() {
    scratch_.clear();
    return scratch_;
  }

  friend bool operator==(const OutputBuffer& a, std::string_view b) { return a.view() == b; }

 private:
  void grow(size_t extra);

  std::string storage_;
  size_t size_ = 0;
  std::string scratch_;
};

std::ostream& operator<<(std::ostream& out, const OutputBuffer& buffer);

}  // namespace tovin
