#pragma once
// CustomFunctions: the functions an embedding program adds to a compilation, by name.
#include <cstddef>
#include <string_view>

namespace tovin {

struct Builtin;

// The functions an embedding program adds, by name exactly as registered. The hash map
// behind it lives in the .cpp, so naming the options costs no hash-map or std::function
// headers.
class CustomFunctions {
 public:
  CustomFunctions();
  CustomFunctions(const CustomFunctions& other);
  CustomFunctions(CustomFunctions&& other) noexcept;
  CustomFunctions& operator=(const CustomFunctions& other);
  CustomFunctions& operator=(CustomFunctions&& other) noexcept;
  ~CustomFunctions();

  size_t size() const;
  bool empty() const { return size() == 0; }
  // Sets `name` to the function, replacing an entry of the same name.
  void set(std::string_view name, Builtin function);
  // The function registered under `name`, or null.
  const Builtin* find(std::string_view name) const;

 private:
  struct Table;
  Table* table_ = nullptr;  // owned; null while empty
};

}  // namespace tovin
