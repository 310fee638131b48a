#pragma once
// MapView: a module's members or configured values seen through a view.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interner/interner.h"
#include "utils/rc.h"

namespace tovin {

// A table of named members seen through a view: module members (variables, functions,
// mixins) and configured values are reached only this way. Views stack: each one but the base
// view forwards to the views it wraps and holds no entries, so a change made through any view,
// or in the scope map beneath, is seen through all of them.
template <class V>
class MapView : public RcObject {
 public:
  // The view's kind and fields, for debugging.
  virtual void write_debug(std::string& out) const = 0;
  // The value under the name where the map beneath holds it, good until that map changes.
  virtual const V* find(Identifier name) const = 0;
  // A copy of the value under the name (values are handles: copying one is cheap).
  std::optional<V> get(Identifier name) const {
    if (const V* value = find(name)) return *value;
    return std::nullopt;
  }
  virtual std::optional<V> remove(Identifier name) = 0;
  // The value there before, or none; a view may refuse, storing nothing and answering none.
  virtual std::optional<V> insert(Identifier name, V value) = 0;
  virtual size_t len() const = 0;
  bool is_empty() const { return len() == 0; }
  // `find` finds the name; views answer it more directly where they can.
  virtual bool contains_key(Identifier name) const { return find(name) != nullptr; }
  virtual std::vector<Identifier> keys() const = 0;
  // The pairs of `keys` whose `get` finds a value, in the order of `keys`.
  virtual std::vector<std::pair<Identifier, V>> iter() const {
    std::vector<std::pair<Identifier, V>> out;
    for (Identifier name : keys()) {
      if (std::optional<V> value = get(name)) out.emplace_back(name, std::move(*value));
    }
    return out;
  }
};

template <class V>
using MapViewPtr = Rc<MapView<V>>;

}  // namespace tovin
