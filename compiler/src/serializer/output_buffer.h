#pragma once
// The growing text the serializer writes into.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace tovin {

// The serializer's output: text appended at the end, cut back to a mark, and taken out whole as
// a std::string without a copy. Appending is a bounds check and a copy, inlined at the call.
//
// The text lives in a std::string whose length runs a little ahead of the text; the bytes past
// `size()` are not part of it. Writers that format into a std::string of their own go through
// `scratch()`.
class OutputBuffer {
 public:
  OutputBuffer() = default;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return data_; }
  char back() const { return data_[size_ - 1]; }
  std::string_view view() const { return std::string_view(data_, size_); }
  operator std::string_view() const { return view(); }

  void push_back(char c) {
    if (size_ == room_) grow(1);
    data_[size_++] = c;
  }
  void append(const char* text, size_t n) {
    if (n > room_ - size_) grow(n);
    copy_text(data_ + size_, text, n);
    size_ += n;
  }
  void append(size_t n, char c) {
    if (n <= 16) {
      // Indentation and the like: two fixed stores, past the end if need be, beat a call.
      if (16 > room_ - size_) grow(16);
      uint64_t run = 0x0101010101010101ull * static_cast<unsigned char>(c);
      std::memcpy(data_ + size_, &run, 8);
      std::memcpy(data_ + size_ + 8, &run, 8);
    } else {
      if (n > room_ - size_) grow(n);
      std::memset(data_ + size_, c, n);
    }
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

  // Copies `n` bytes of `text` to `to` and returns the end of the copy. Most texts of a
  // stylesheet are short: two overlapping fixed-size copies cover them without a call and without
  // reading past the text. An empty view may have no data at all.
  static char* copy_text(char* to, const char* text, size_t n) {
    if (n >= 8 && n <= 16) {
      std::memcpy(to, text, 8);
      std::memcpy(to + n - 8, text + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(to, text, 4);
      std::memcpy(to + n - 4, text + n - 4, 4);
    } else if (n != 0 && n < 4) {
      to[0] = text[0];
      to[n / 2] = text[n / 2];
      to[n - 1] = text[n - 1];
    } else if (n != 0) {
      std::memcpy(to, text, n);
    }
    return to + n;
  }
  static char* copy_text(char* to, std::string_view text) { return copy_text(to, text.data(), text.size()); }

  // Room for `n` more bytes at the end, which `commit` then takes into the text. Writers that
  // append several pieces of known length write them through the pointer: kept in a register,
  // it is not reloaded after every byte stored as the buffer's own fields would be.
  char* reserve_tail(size_t n) {
    if (n > room_ - size_) grow(n);
    return data_ + size_;
  }
  void commit(const char* end) { size_ = static_cast<size_t>(end - data_); }

  // Cuts the text back to its first `n` bytes (or pads it with NULs).
  void resize(size_t n);
  void clear() { size_ = 0; }
  // Room for `n` bytes in all. Reserving more than is written costs address space only.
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
  static constexpr size_t kFillStep = size_t{16} << 10;
  // Storage of this size or more has its pages mapped ahead of the fill, up to a window at once.
  static constexpr size_t kMappedFrom = size_t{256} << 10;
  static constexpr size_t kMapWindow = size_t{64} << 10;
  static constexpr size_t kPageBytes = 4096;

  void grow(size_t extra);
  // Sets `mapped_` for storage just allocated, which holds the text.
  void new_storage();

  // Copies of the storage's address and length, kept in step with it by every change.
  void sync() {
    data_ = storage_.data();
    room_ = storage_.size();
  }

  std::string storage_;
  char* data_ = storage_.data();
  size_t room_ = 0;
  size_t size_ = 0;
  // The bytes of the storage known to be mapped: up to here its pages were mapped ahead.
  size_t mapped_ = 0;
  std::string scratch_;
};

std::ostream& operator<<(std::ostream& out, const OutputBuffer& buffer);

}  // namespace tovin
