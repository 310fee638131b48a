#pragma once
// The names a request interns, let go when the request ends.
#include <cstdint>

#include "interner/interner.h"

namespace tovin {

// While alive, every text interned is the request's own: the interner is rolled back to where
// it stood when this was made, so that a long-lived process does not keep every name it has
// seen. Nothing that outlives this may hold a key given while it lived; a name that must stay
// for the whole process (a built-in's) is interned before the first request begins.
class RequestNames {
 public:
  RequestNames() : first_(InternedString::next_key()) {}
  ~RequestNames() { InternedString::release_from(first_); }
  RequestNames(const RequestNames&) = delete;
  RequestNames& operator=(const RequestNames&) = delete;

 private:
  uint32_t first_;
};

}  // namespace tovin
