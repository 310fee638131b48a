#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "utils/arena.h"

namespace tovin::arena_test {
namespace {

bool aligned(const void* p, size_t align) { return reinterpret_cast<uintptr_t>(p) % align == 0; }

TEST(Arena, AllocationsAreAlignedAndApart) {
  Arena arena(64);  // small chunks, so that the pieces spread over several
  struct Piece {
    unsigned char* p;
    size_t size;
    unsigned char fill;
  };
  std::vector<Piece> pieces;
  const size_t aligns[] = {1, 2, 4, 8, 16};
  for (size_t i = 0; i < 2000; ++i) {
    const size_t align = aligns[i % 5];
    const size_t size = 1 + i % 37;
    auto* p = static_cast<unsigned char*>(arena.allocate(size, align));
    ASSERT_TRUE(aligned(p, align)) << i;
    std::memset(p, static_cast<int>(i & 0xFF), size);
    pieces.push_back({p, size, static_cast<unsigned char>(i & 0xFF)});
  }
  // Nothing written later overlaps what was written before.
  for (const Piece& piece : pieces) {
    for (size_t j = 0; j < piece.size; ++j) ASSERT_EQ(piece.p[j], piece.fill);
  }

  struct Record {
    double d;
    uint32_t n;
  };
  Record* r = arena.make<Record>(Record{2.5, 7});
  EXPECT_TRUE(aligned(r, alignof(Record)));
  EXPECT_EQ(r->d, 2.5);
  EXPECT_EQ(r->n, 7u);
}

TEST(Arena, ChunksGrowGeometrically) {
  Arena arena(64);
  std::vector<uint64_t*> values;
  constexpr size_t kCount = 200000;
  for (size_t i = 0; i < kCount; ++i) values.push_back(arena.make<uint64_t>(i));
  for (size_t i = 0; i < kCount; ++i) ASSERT_EQ(*values[i], i);
  const size_t used = kCount * sizeof(uint64_t);
  // Doubling from 64 bytes up to the cap: at worst about twice what is used.
  EXPECT_GE(arena.bytes_reserved(), used);
  EXPECT_LT(arena.bytes_reserved(), 2 * used + Arena::kMaxChunk);

  // A record larger than the next chunk gets a chunk of its own, and the chunks after it do
  // not grow from its size.
  Arena big(64);
  const size_t huge = 4 * Arena::kMaxChunk;
  void* p = big.allocate(huge, 8);
  std::memset(p, 1, huge);
  big.make<uint64_t>(1);
  EXPECT_LT(big.bytes_reserved(), huge + Arena::kMaxChunk);
}

TEST(Arena, ChunksStopGrowingAtTheGivenCap) {
  // With a cap of 4 KiB, what is reserved beyond what is used stays below one chunk (and the
  // chunk headers), however much is stored.
  constexpr size_t kCap = 4096;
  Arena arena(kCap, kCap);
  constexpr size_t kCount = 100000;
  for (size_t i = 0; i < kCount; ++i) arena.make<uint64_t>(i);
  const size_t used = kCount * sizeof(uint64_t);
  const size_t chunks = used / kCap + 1;
  EXPECT_GE(arena.bytes_reserved(), used);
  EXPECT_LT(arena.bytes_reserved(), used + kCap + chunks * 64);
}

TEST(Arena, LargeChunksOfADestroyedArenaServeTheNextArena) {
  constexpr size_t kChunk = size_t{256} << 10;
  Arena::free_kept_chunks();
  void* first = nullptr;
  {
    Arena arena(kChunk, kChunk);
    first = arena.allocate(64, 8);
    std::memset(first, 0xAB, 64);
  }
  {
    // A much smaller arena does not take the kept chunk...
    Arena small(kChunk / 8, kChunk / 8);
    EXPECT_NE(small.allocate(64, 8), first);
  }
  {
    // ...an arena of its size does, and counts it as its own.
    Arena again(kChunk, kChunk);
    void* p = again.allocate(64, 8);
    EXPECT_EQ(p, first);
    EXPECT_GE(again.bytes_reserved(), kChunk);
    std::memset(p, 0xCD, 64);
    EXPECT_EQ(static_cast<unsigned char*>(p)[63], 0xCD);
  }
  Arena::free_kept_chunks();
}

TEST(Arena, ListsAndTexts) {
  Arena arena;
  ArenaList<int> empty = arena.copy_list<int>(nullptr, 0);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.begin(), empty.end());

  std::vector<int> source = {3, 1, 4, 1, 5};
  ArenaList<int> list = arena.copy_list(source.data(), source.size());
  source.assign(5, 0);  // the list holds copies
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{3, 1, 4, 1, 5}));
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(list.front(), 3);
  EXPECT_EQ(list.back(), 5);
  EXPECT_EQ(list[2], 4);
  ArenaList<int> copy = list;  // a view: the same elements
  EXPECT_EQ(copy.data(), list.data());

  ArenaList<std::pair<int, char>> pairs = arena.list({std::pair<int, char>(1, 'a'), std::pair<int, char>(2, 'b')});
  EXPECT_EQ(pairs[1].second, 'b');

  std::string text = "some text";
  std::string_view stored = arena.copy_text(text);
  text.assign("overwritten");
  EXPECT_EQ(stored, "some text");
  EXPECT_TRUE(arena.copy_text("").empty());
}

TEST(Arena, RollBackReusesTheMemory) {
  Arena arena(256);
  uint64_t* kept = arena.make<uint64_t>(42);
  const Arena::Mark mark = arena.mark();
  std::vector<void*> first;
  for (int i = 0; i < 1000; ++i) first.push_back(arena.allocate(24, 8));  // across several chunks
  const size_t reserved = arena.bytes_reserved();

  arena.roll_back(mark);
  std::vector<void*> second;
  for (int i = 0; i < 1000; ++i) second.push_back(arena.allocate(24, 8));
  // The same places again, and no new chunk.
  EXPECT_EQ(first, second);
  EXPECT_EQ(arena.bytes_reserved(), reserved);
  EXPECT_EQ(*kept, 42u);

  // A roll-back to before the first chunk, and one within a chunk.
  Arena fresh;
  const Arena::Mark start = fresh.mark();
  void* a = fresh.allocate(100, 8);
  fresh.roll_back(start);
  EXPECT_EQ(fresh.allocate(100, 8), a);
  const Arena::Mark inside = fresh.mark();
  void* b = fresh.allocate(8, 8);
  fresh.roll_back(inside);
  EXPECT_EQ(fresh.allocate(8, 8), b);
}

TEST(Arena, TextsLeaveNoPaddingBetweenRecords) {
  Arena arena(256);
  auto* first = arena.make<uint64_t>(1);
  std::string_view odd = arena.copy_text("abc");
  auto* second = arena.make<uint64_t>(2);
  EXPECT_EQ(reinterpret_cast<char*>(second), reinterpret_cast<char*>(first) + sizeof(uint64_t));
  EXPECT_EQ(odd, "abc");

  // Rolling back gives back the texts taken since the mark, within the chunk and across
  // chunks, and keeps those taken before it.
  const Arena::Mark mark = arena.mark();
  std::vector<const char*> texts;
  for (int i = 0; i < 200; ++i) {
    texts.push_back(arena.copy_text("xyzzy").data());
    arena.make<uint64_t>(3);
  }
  arena.roll_back(mark);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(arena.copy_text("xyzzy").data(), texts[i]) << i;
    arena.make<uint64_t>(3);
  }
  EXPECT_EQ(odd, "abc");
  EXPECT_EQ(*first + *second, 3u);
}

TEST(Arena, SmallerRecordsLeaveNoPaddingBetweenWordRecords) {
  Arena arena(256);
  struct Words {
    uint32_t n[7];  // 28 bytes, 4-byte alignment
  };
  auto* first = arena.make<uint64_t>(1);
  Words* small = arena.make<Words>(Words{{1, 2, 3, 4, 5, 6, 7}});
  auto* second = arena.make<uint64_t>(2);
  Words* next = arena.make<Words>(Words{{8, 9, 10, 11, 12, 13, 14}});
  EXPECT_EQ(reinterpret_cast<char*>(second), reinterpret_cast<char*>(first) + sizeof(uint64_t));
  EXPECT_EQ(reinterpret_cast<char*>(small), reinterpret_cast<char*>(next) + sizeof(Words));
  EXPECT_TRUE(aligned(small, alignof(Words)) && aligned(next, alignof(Words)));
  EXPECT_EQ(small->n[6] + next->n[0] + *first + *second, 18u);

  // Rolled back, the far end takes the same places again.
  const Arena::Mark mark = arena.mark();
  std::vector<void*> first_round;
  for (int i = 0; i < 100; ++i) first_round.push_back(arena.allocate(12, 4));
  arena.roll_back(mark);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(arena.allocate(12, 4), first_round[i]) << i;
}

}  // namespace
}  // namespace tovin::arena_test
