/*
 * Keeps the functions in a heap-allocated hash table that the first set() creates. Each object has
 * its own table: a copy clones it, while a move hands the pointer over and leaves the source empty
 * but usable. size() and find() treat a null table as empty.
 */
#include "options/custom_functions.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "value/callable.h"
#include "utils/seeded_hash.h"

namespace tovin {

// Iteration order carries no meaning: the table is only looked up by name.
struct CustomFunctions::Table {
  std::unordered_map<std::string, Builtin, SeededStringHash, std::equal_to<>> by_name;
};

CustomFunctions::CustomFunctions() = default;
CustomFunctions::CustomFunctions(const CustomFunctions& other)
    : table_(other.table_ ? new Table(*other.table_) : nullptr) {}
CustomFunctions::CustomFunctions(CustomFunctions&& other) noexcept : table_(std::exchange(other.table_, nullptr)) {}
CustomFunctions& CustomFunctions::operator=(const CustomFunctions& other) {
  if (this != &other) {
    // Cloned before the old table is deleted, so an allocation that throws leaves this object
    // unchanged.
    Table* copy = other.table_ ? new Table(*other.table_) : nullptr;
    delete table_;
    table_ = copy;
  }
  return *this;
}
CustomFunctions& CustomFunctions::operator=(CustomFunctions&& other) noexcept {
  if (this != &other) {
    delete table_;
    table_ = std::exchange(other.table_, nullptr);
  }
  return *this;
}
CustomFunctions::~CustomFunctions() { delete table_; }

size_t CustomFunctions::size() const { return table_ ? table_->by_name.size() : 0; }

void CustomFunctions::set(std::string_view name, Builtin function) {
  if (!table_) table_ = new Table();
  auto it = table_->by_name.find(name);
  if (it != table_->by_name.end()) {
    // Assigned in place, so a pointer that find() returned earlier for this name stays valid and
    // now reaches the new function.
    it->second = std::move(function);
  } else {
    table_->by_name.emplace(std::string(name), std::move(function));
  }
}

const Builtin* CustomFunctions::find(std::string_view name) const {
  if (!table_) return nullptr;
  auto it = table_->by_name.find(name);
  return it == table_->by_name.end() ? nullptr : &it->second;
}

}  // namespace tovin
