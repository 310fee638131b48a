#pragma once
// Simple selectors, one kind each.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "error/result.h"
#include "interner/interner.h"
#include "selector/attribute.h"
#include "selector/pseudo.h"
#include "selector/qualified_name.h"
#include "utils/rc.h"

namespace tovin {

// Payloads of the simple-selector kinds that carry only a name or a namespace.
struct UniversalSelector {
  Namespace ns;  // "*", "ns|*", "*|*", "|*"
};
struct TypeSelector {
  QualifiedName name;
};
struct PlaceholderSelector {
  InternedString name;  // "%name"
};
struct ParentSelector {
  std::optional<InternedString> suffix;  // "&" or "&suffix"
};
struct IdSelector {
  InternedString name;  // "#name"
};
struct ClassSelector {
  InternedString name;  // ".name"
};

// One simple selector. The kinds are in a fixed order: the order is the kind index that
// hashing feeds.
class SimpleSelector {
 public:
  enum class Kind : uint8_t { Universal, Pseudo, Type, Placeholder, Parent, Id, Class, Attribute };

  SimpleSelector(UniversalSelector s) : data_(std::in_place_index<0>, s) {}
  SimpleSelector(Pseudo s) : data_(std::in_place_index<1>, std::move(s)) {}
  SimpleSelector(TypeSelector s) : data_(std::in_place_index<2>, s) {}
  SimpleSelector(PlaceholderSelector s) : data_(std::in_place_index<3>, s) {}
  SimpleSelector(ParentSelector s) : data_(std::in_place_index<4>, s) {}
  SimpleSelector(IdSelector s) : data_(std::in_place_index<5>, s) {}
  SimpleSelector(ClassSelector s) : data_(std::in_place_index<6>, s) {}
  SimpleSelector(Rc<const Attribute> s) : data_(std::in_place_index<7>, std::move(s)) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }

  // Accessors; each requires the matching kind.
  const UniversalSelector& as_universal() const { return std::get<0>(data_); }
  const Pseudo& as_pseudo() const { return std::get<1>(data_); }
  const TypeSelector& as_type() const { return std::get<2>(data_); }
  const PlaceholderSelector& as_placeholder() const { return std::get<3>(data_); }
  const ParentSelector& as_parent() const { return std::get<4>(data_); }
  const IdSelector& as_id() const { return std::get<5>(data_); }
  const ClassSelector& as_class() const { return std::get<6>(data_); }
  const Attribute& as_attribute() const { return *std::get<7>(data_); }
  const Rc<const Attribute>& attribute_ptr() const { return std::get<7>(data_); }

  // The pseudo, or null for every other kind.
  const Pseudo* if_pseudo() const { return std::get_if<1>(&data_); }

  // Same kind and equal payload; spans and how a pseudo was written are ignored.
  bool equals(const SimpleSelector& other) const;
  friend bool operator==(const SimpleSelector& a, const SimpleSelector& b) { return a.equals(b); }
  // Feeds the kind index and the fields that `equals` compares.
  void hash(SelectorHasher& hasher) const;

  Specificity specificity() const;
  int64_t max_specificity() const { return specificity().max; }
  // An id or a pseudo-element: at most one of them can match in a compound.
  bool is_unique() const;
  // A class, id or placeholder: a name alone.
  bool is_name() const { return kind() == Kind::Class || kind() == Kind::Id || kind() == Kind::Placeholder; }

  // The simple selectors of a compound that matches what both `simple` and `compound` match,
  // or none when no such compound can be written (two ids, two pseudo-elements, element names
  // or namespaces that differ).
  static std::optional<std::vector<SimpleSelector>> unify(const SimpleSelector& simple,
                                                          std::vector<SimpleSelector> compound);
  // The rule of the kinds that only need a place in the compound: before its first pseudo.
  static std::optional<std::vector<SimpleSelector>> unify_generic(const SimpleSelector& simple,
                                                                  std::vector<SimpleSelector> compound);

  // Appends the selector. A parent selector cannot be written (it is resolved before output)
  // and fails at `error_span`.
  Status write(std::string& out, SourceSpan error_span = {}) const;
  Result<std::string> to_text(SourceSpan error_span = {}) const;
  void write_debug(std::string& out) const;

 private:
  using Data = std::variant<UniversalSelector, Pseudo, TypeSelector, PlaceholderSelector,
                            ParentSelector, IdSelector, ClassSelector, Rc<const Attribute>>;
  Data data_;
};

// Two universal or type selectors as one, or none when their names or namespaces differ and
// neither is the wildcard.
std::optional<SimpleSelector> unify_universal_and_element(const SimpleSelector& a, const SimpleSelector& b);

}  // namespace tovin
