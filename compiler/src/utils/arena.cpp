#include "utils/arena.h"

#include <algorithm>
#include <cstring>

#include "utils/prefault.h"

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

// A large block comes from the system as whole pages, after the allocator's header of two
// words: a large chunk is sized to fill those pages, so that none of them is partly used.
constexpr size_t kPage = 4096;
constexpr size_t kAllocatorHeader = 2 * sizeof(size_t);
constexpr size_t kWholePagesFrom = size_t{64} << 10;
// Smaller chunks come from the allocator's free lists, mostly mapped already.
constexpr size_t kPrefaultedFrom = size_t{64} << 10;

size_t whole_page_capacity(size_t capacity) {
  if (capacity < kWholePagesFrom) return capacity;
  const size_t pages = (kAllocatorHeader + kChunkHeader + capacity + kPage - 1) / kPage;
  return pages * kPage - kAllocatorHeader - kChunkHeader;
}

void poison([[maybe_unused]] void* p, [[maybe_unused]] size_t size) {
#ifdef TOVIN_ARENA_ASAN
  ASAN_POISON_MEMORY_REGION(p, size);
#endif
}

// Chunks of destroyed arenas, kept for the next arenas of this thread. A chunk fresh from the
// system is faulted in page by page when first written, which costs more than parsing into it,
// and the allocator gives a large freed block straight back: a process that compiles the same
// stylesheets over and over would pay those faults on every compilation. Small chunks come
// cheaply from the allocator's free lists and are not kept; the bytes kept are bounded.
//
// The list is plain data, so it stays usable after the thread's destructors have run (an
// arena destroyed then frees its chunks itself); `ChunkCacheCloser` empties it at thread exit.
struct ChunkCache {
  static constexpr size_t kSmallestKept = size_t{64} << 10;
  static constexpr size_t kMostBytesKept = size_t{64} << 20;

  ArenaChunk* chunks = nullptr;
  size_t bytes = 0;
  bool closed = false;
};
thread_local ChunkCache chunk_cache;

void free_arena_chunk(ArenaChunk* chunk) {
  chunk->~ArenaChunk();
  ::operator delete(chunk);
}

void release_kept_chunks() {
  while (ArenaChunk* chunk = chunk_cache.chunks) {
    chunk_cache.chunks = chunk->next;
    free_arena_chunk(chunk);
  }
  chunk_cache.bytes = 0;
}

struct ChunkCacheCloser {
  ~ChunkCacheCloser() {
    chunk_cache.closed = true;
    release_kept_chunks();
  }
};
thread_local ChunkCacheCloser chunk_cache_closer;

// A kept chunk of at least `capacity` bytes and at most twice that, or null.
ArenaChunk* take_kept_chunk(size_t capacity) {
  if (capacity < ChunkCache::kSmallestKept) return nullptr;
  for (ArenaChunk** link = &chunk_cache.chunks; *link; link = &(*link)->next) {
    ArenaChunk* chunk = *link;
    if (chunk->capacity >= capacity && chunk->capacity / 2 <= capacity) {
      *link = chunk->next;
      chunk_cache.bytes -= chunk->capacity;
      return chunk;
    }
  }
  return nullptr;
}

// Keeps the chunk of a destroyed arena if it is large and there is room; its memory stays
// poisoned while kept.
bool keep_chunk(ArenaChunk* chunk) {
  if (chunk_cache.closed || chunk->capacity < ChunkCache::kSmallestKept ||
      chunk->capacity > ChunkCache::kMostBytesKept - chunk_cache.bytes) {
    return false;
  }
  (void)&chunk_cache_closer;  // registers the thread-exit clean-up before the first chunk is kept
  poison(chunk->data(), chunk->capacity);
  chunk->next = chunk_cache.chunks;
  chunk_cache.chunks = chunk;
  chunk_cache.bytes += chunk->capacity;
  return true;
}

}  // namespace

char* ArenaChunk::data() { return reinterpret_cast<char*>(this) + kChunkHeader; }

Arena::~Arena() {
  ArenaChunk* chunk = first_;
  while (chunk) {
    ArenaChunk* next = chunk->next;
    if (!keep_chunk(chunk)) {
      unpoison(chunk->data(), chunk->capacity);
      free_arena_chunk(chunk);
    }
    chunk = next;
  }
}

void Arena::free_kept_chunks() { release_kept_chunks(); }

void Arena::move_to_new_chunk(size_t needed) {
  ArenaChunk* spare = current_ ? current_->next : first_;
  ArenaChunk* chunk = spare;
  if (!chunk || chunk->capacity < needed) {
    // A record larger than the regular size gets a chunk of its own size; the regular size
    // doubles with every chunk made, up to the cap.
    const size_t capacity = whole_page_capacity(std::max(next_chunk_size_, needed));
    if (next_chunk_size_ < max_chunk_) next_chunk_size_ = std::min(next_chunk_size_ * 2, max_chunk_);
    chunk = take_kept_chunk(capacity);
    if (chunk) {
      chunk->next = spare;
    } else {
      chunk = ::new (::operator new(kChunkHeader + capacity)) ArenaChunk{spare, capacity};
      poison(chunk->data(), capacity);
      // A large chunk new from the allocator is mapped in one call rather than a fault per page
      // as it fills: only the last chunk of a tree is not filled, and it is at most an eighth
      // of the source (see the parser's chunk size).
      if (capacity >= kPrefaultedFrom) prefault_pages(chunk->data(), capacity);
    }
    reserved_ += kChunkHeader + chunk->capacity;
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
