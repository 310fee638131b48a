#include "selector/compound.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "selector/selector_hash.h"
#include "utils/small_block_pool.h"

namespace tovin {

namespace {

// The block holds its own size before the record, for the unsized delete.
constexpr size_t kCompoundSizePrefix = alignof(std::max_align_t);

}  // namespace

Rc<const CompoundSelector::Data> CompoundSelector::Data::make(std::span<SimpleSelector> moved) {
  static_assert(sizeof(Data) % alignof(SimpleSelector) == 0);
  const size_t bytes = kCompoundSizePrefix + sizeof(Data) + moved.size() * sizeof(SimpleSelector);
  auto* block = static_cast<std::byte*>(SmallBlockPool::allocate(bytes));
  std::memcpy(block, &bytes, sizeof bytes);
  Data* data = ::new (block + kCompoundSizePrefix) Data(static_cast<uint32_t>(moved.size()));
  std::uninitialized_move(moved.begin(), moved.end(), data->items());
  return Rc<const Data>(data);
}

CompoundSelector::Data::~Data() { std::destroy_n(items(), count_); }

void CompoundSelector::Data::operator delete(void* record) noexcept {
  std::byte* block = static_cast<std::byte*>(record) - kCompoundSizePrefix;
  size_t bytes = 0;
  std::memcpy(&bytes, block, sizeof bytes);
  SmallBlockPool::release(block, bytes);
}

CompoundSelector::CompoundSelector(std::vector<SimpleSelector> components) : data_(Data::make(components)) {}

CompoundSelector CompoundSelector::moved_from(std::span<SimpleSelector> simples) {
  return CompoundSelector(Data::make(simples));
}

void CompoundSelector::hash(SelectorHasher& hasher) const {
  const SimpleSelectorSpan simples = components();
  hasher.add(simples.size());
  for (const SimpleSelector& simple : simples) simple.hash(hasher);
}

Specificity CompoundSelector::specificity() const {
  Specificity sum;
  for (const SimpleSelector& simple : components()) sum = sum + simple.specificity();
  return sum;
}

Status CompoundSelector::write(std::string& out, SourceSpan error_span) const {
  size_t start = out.size();
  for (const SimpleSelector& simple : components()) TOVIN_TRY(simple.write(out, error_span));
  // A ":not" of an invisible list writes nothing; a compound of nothing else still matches.
  if (out.size() == start) out += '*';
  return ok_status();
}

void CompoundSelector::write_debug(std::string& out) const {
  out += "CompoundSelector { components: [";
  bool first = true;
  for (const SimpleSelector& simple : components()) {
    if (!first) out += ", ";
    first = false;
    simple.write_debug(out);
  }
  out += "] }";
}

}  // namespace tovin
