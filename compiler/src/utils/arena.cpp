#include "utils/arena.h"

#include <algorithm>
#include <cstring>

namespace tovin {

// A chunk: this header, then its data, aligned for any record.
struct ArenaChunk {
  ArenaChunk* next;
  size_t capacity;  // bytes of data

  char* data();
};

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);
constexpr size_t kChunkHeader = (sizeof(ArenaChunk) + kAlign - 1) & ~(kAlign - 1);

void poison([[maybe_unused]] void* p, [[maybe_unused]] size_t size) {
#ifdef TOVIN_ARENA_ASAN
  ASAN_POISON_MEMORY_REGION(p, size);
#endif
}

}  // namespace

char* ArenaChunk::data() { return reinterpret_cast<char*>(this) + kChunkHeader; }

Arena::~Arena() {
  ArenaChunk* chunk = first_;
  while (chunk) {
    ArenaChunk* next = chunk->next;
    unpoison(chunk->data(), chunk->capacity);
    chunk->~ArenaChunk();
    ::operator delete(chunk);
    chunk = next;
  }
}

void Arena::move_to_new_chunk(size_t needed) {
  ArenaChunk* spare = current_ ? current_->next : first_;
  ArenaChunk* chunk = spare;
  if (!chunk || chunk->capacity < needed) {
    // A record larger than the regular size gets a chunk of its own size; the regular size
    // doubles with every chunk made, up to the cap.
    const size_t capacity = std::max(next_chunk_size_, needed);
    if (next_chunk_size_ < max_chunk_) next_chunk_size_ = std::min(next_chunk_size_ * 2, max_chunk_);
    chunk = ::new (::operator new(kChunkHeader + capacity)) ArenaChunk{spare, capacity};
    poison(chunk->data(), capacity);
    reserved_ += kChunkHeader + capacity;
    if (current_) {
      current_->next = chunk;
    } else {
      first_ = chunk;
    }
  }
  current_ = chunk;
  next_ = chunk->data();
  end_ = next_ + chunk->capacity;
}

void* Arena::allocate_in_new_chunk(size_t size, size_t align) {
  move_to_new_chunk(size + align);  // room for the record and any padding before it
  return allocate(size, align);
}

char* Arena::allocate_text_in_new_chunk(size_t size) {
  move_to_new_chunk(size);
  return allocate_text(size);
}

std::string_view Arena::copy_text(std::string_view text) {
  if (text.empty()) return {};
  char* p = allocate_text(text.size());
  std::memcpy(p, text.data(), text.size());
  return std::string_view(p, text.size());
}

void Arena::roll_back(Mark mark) {
  if (mark.chunk == current_) {
    poison(mark.next, static_cast<size_t>(next_ - mark.next));
    poison(end_, static_cast<size_t>(mark.end - end_));
  } else {
    // The free part of the mark's chunk as it was, and every chunk after it up to the
    // current one.
    ArenaChunk* chunk = mark.chunk ? mark.chunk->next : first_;
    if (mark.chunk) poison(mark.next, static_cast<size_t>(mark.end - mark.next));
    while (true) {
      poison(chunk->data(), chunk->capacity);
      if (chunk == current_) break;
      chunk = chunk->next;
    }
  }
  current_ = mark.chunk;
  next_ = mark.next;
  end_ = mark.end;
}

}  // namespace tovin
