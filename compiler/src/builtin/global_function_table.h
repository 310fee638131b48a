#pragma once
// The global built-in functions by name, drawn from the module tables.
#include <cstddef>

#include "interner/interner.h"
#include "value/callable.h"

namespace tovin {

// The global built-in functions by name, built once per process on first use and never
// changed. Each entry has its own id, also where two names share an implementation.
class GlobalFunctionTable {
 public:
  // The table, built on the first call.
  static const GlobalFunctionTable& get();

  // The built-in of that name, or null. Exact: the caller passes an identifier, whose
  // underscores already read as hyphens.
  const Builtin* find(Identifier name) const;
  size_t size() const;

  GlobalFunctionTable(const GlobalFunctionTable&) = delete;
  GlobalFunctionTable& operator=(const GlobalFunctionTable&) = delete;

 private:
  struct Entries;
  GlobalFunctionTable();
  ~GlobalFunctionTable();
  Entries* entries_;
};

}  // namespace tovin
