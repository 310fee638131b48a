#pragma once
// The member views: a base view over a shared scope map, and the views that hide private
// names, add or strip a prefix, restrict to a set of names or merge several views.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "evaluate/scope_map.h"
#include "evaluate/module/map_view.h"
#include "utils/shortcuts.h"

namespace tovin {

// A fixed set of names, kept sorted by interned key so that walks over it come in the same
// order as walks over a scope map.
class NameSet {
 public:
  NameSet() = default;
  explicit NameSet(std::vector<Identifier> names) : names_(std::move(names)) {
    std::sort(names_.begin(), names_.end(), [](Identifier a, Identifier b) { return a.key() < b.key(); });
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
  }
  bool contains(Identifier name) const {
    auto it = std::lower_bound(names_.begin(), names_.end(), name,
                               [](Identifier a, Identifier b) { return a.key() < b.key(); });
    return it != names_.end() && *it == name;
  }
  size_t size() const { return names_.size(); }
  const std::vector<Identifier>& names() const { return names_; }
  void write_debug(std::string& out) const {
    out += '{';
    for (size_t i = 0; i < names_.size(); ++i) {
      if (i > 0) out += ", ";
      out += names_[i].as_str();
    }
    out += '}';
  }

 private:
  std::vector<Identifier> names_;
};

// The name `prefix` + `name`, as a prefixed @forward exposes it.
inline Identifier identifier_with_prefix(std::string_view prefix, Identifier name) {
  std::string text(prefix);
  text += name.as_str();
  return Identifier::from_string(std::move(text));
}

// The entries of a shared scope map, as they are now.
template <class V>
class BaseMapView final : public MapView<V> {
 public:
  explicit BaseMapView(Rc<ScopeMap<V>> map) : map_(std::move(map)) {}
  static MapViewPtr<V> make(Rc<ScopeMap<V>> map) { return MapViewPtr<V>(new BaseMapView(std::move(map))); }

  void write_debug(std::string& out) const override {
    out += "BaseMapView(";
    bool first = true;
    for (const auto* entry : map_->entries_in_name_order()) {
      if (!first) out += ", ";
      first = false;
      out += entry->name.as_str();
    }
    out += ')';
  }
  const V* find(Identifier name) const override { return map_->find(name); }
  std::optional<V> remove(Identifier name) override { return map_->remove(name); }
  std::optional<V> insert(Identifier name, V value) override { return map_->insert(name, std::move(value)); }
  size_t len() const override { return map_->size(); }
  bool contains_key(Identifier name) const override { return map_->contains(name); }
  std::vector<Identifier> keys() const override {
    std::vector<Identifier> out;
    out.reserve(map_->size());
    for (const auto* entry : map_->entries_in_name_order()) out.push_back(entry->name);
    return out;
  }
  std::vector<std::pair<Identifier, V>> iter() const override {
    std::vector<std::pair<Identifier, V>> out;
    out.reserve(map_->size());
    for (const auto* entry : map_->entries_in_name_order()) out.emplace_back(entry->name, entry->value);
    return out;
  }

 private:
  Rc<ScopeMap<V>> map_;
};

// Hides the private members: names starting with "-" (or "_", which names store as "-").
template <class V>
class PublicMemberMapView final : public MapView<V> {
 public:
  explicit PublicMemberMapView(MapViewPtr<V> inner) : inner_(std::move(inner)) {}
  static MapViewPtr<V> make(MapViewPtr<V> inner) { return MapViewPtr<V>(new PublicMemberMapView(std::move(inner))); }

  void write_debug(std::string& out) const override {
    out += "PublicMemberMapView(";
    inner_->write_debug(out);
    out += ')';
  }
  const V* find(Identifier name) const override { return is_private(name) ? nullptr : inner_->find(name); }
  std::optional<V> remove(Identifier name) override {
    if (is_private(name)) return std::nullopt;
    return inner_->remove(name);
  }
  std::optional<V> insert(Identifier name, V value) override {
    if (is_private(name)) return std::nullopt;
    return inner_->insert(name, std::move(value));
  }
  // Private names count: the length says whether the module defines anything at all.
  size_t len() const override { return inner_->len(); }
  bool contains_key(Identifier name) const override { return !is_private(name) && inner_->contains_key(name); }
  std::vector<Identifier> keys() const override {
    std::vector<Identifier> out = inner_->keys();
    std::erase_if(out, [](Identifier n) { return is_private(n); });
    return out;
  }
  std::vector<std::pair<Identifier, V>> iter() const override {
    std::vector<std::pair<Identifier, V>> out = inner_->iter();
    std::erase_if(out, [](const std::pair<Identifier, V>& e) { return is_private(e.first); });
    return out;
  }

 private:
  static bool is_private(Identifier name) { return name.as_str().starts_with('-'); }
  MapViewPtr<V> inner_;
};

// Several views as one: reads ask the last view first; writes go to the last view that
// already holds the name. The name set is fixed when the view is made.
template <class V>
class MergedMapView final : public MapView<V> {
 public:
  explicit MergedMapView(std::vector<MapViewPtr<V>> inner) : inner_(std::move(inner)) {
    std::vector<Identifier> names;
    for (const auto& view : inner_) {
      std::vector<Identifier> keys = view->keys();
      names.insert(names.end(), keys.begin(), keys.end());
    }
    names_ = NameSet(std::move(names));
  }
  static MapViewPtr<V> make(std::vector<MapViewPtr<V>> inner) {
    return MapViewPtr<V>(new MergedMapView(std::move(inner)));
  }

  void write_debug(std::string& out) const override {
    out += "MergedMapView([";
    for (size_t i = 0; i < inner_.size(); ++i) {
      if (i > 0) out += ", ";
      inner_[i]->write_debug(out);
    }
    out += "], ";
    names_.write_debug(out);
    out += ')';
  }
  const V* find(Identifier name) const override {
    for (size_t i = inner_.size(); i-- > 0;) {
      if (const V* value = inner_[i]->find(name)) return value;
    }
    return nullptr;
  }
  // Removes the member where a read would find it.
  std::optional<V> remove(Identifier name) override {
    for (size_t i = inner_.size(); i-- > 0;) {
      if (inner_[i]->contains_key(name)) return inner_[i]->remove(name);
    }
    return std::nullopt;
  }
  std::optional<V> insert(Identifier name, V value) override {
    for (size_t i = inner_.size(); i-- > 0;) {
      if (inner_[i]->contains_key(name)) return inner_[i]->insert(name, std::move(value));
    }
    return std::nullopt;
  }
  size_t len() const override { return names_.size(); }
  bool contains_key(Identifier name) const override {
    for (size_t i = inner_.size(); i-- > 0;) {
      if (inner_[i]->contains_key(name)) return true;
    }
    return false;
  }
  std::vector<Identifier> keys() const override { return names_.names(); }
  // Names that no view holds any longer are left out.

 private:
  std::vector<MapViewPtr<V>> inner_;
  NameSet names_;
};

// Members under prefix + name: "p-x" reaches the inner view's "x".
template <class V>
class PrefixedMapView final : public MapView<V> {
 public:
  PrefixedMapView(MapViewPtr<V> inner, std::string prefix) : inner_(std::move(inner)), prefix_(std::move(prefix)) {}
  static MapViewPtr<V> make(MapViewPtr<V> inner, std::string prefix) {
    return MapViewPtr<V>(new PrefixedMapView(std::move(inner), std::move(prefix)));
  }

  void write_debug(std::string& out) const override {
    out += "PrefixedMapView(";
    inner_->write_debug(out);
    out += ", ";
    out += prefix_;
    out += ')';
  }
  const V* find(Identifier name) const override {
    std::optional<Identifier> inner = unprefixed(name);
    return inner ? inner_->find(*inner) : nullptr;
  }
  std::optional<V> remove(Identifier name) override {
    std::optional<Identifier> inner = unprefixed(name);
    return inner ? inner_->remove(*inner) : std::nullopt;
  }
  std::optional<V> insert(Identifier name, V value) override {
    std::optional<Identifier> inner = unprefixed(name);
    return inner ? inner_->insert(*inner, std::move(value)) : std::nullopt;
  }
  size_t len() const override { return inner_->len(); }
  bool contains_key(Identifier name) const override {
    std::optional<Identifier> inner = unprefixed(name);
    return inner && inner_->contains_key(*inner);
  }
  std::vector<Identifier> keys() const override {
    std::vector<Identifier> out;
    for (Identifier name : inner_->keys()) out.push_back(prefixed(name));
    return out;
  }
  std::vector<std::pair<Identifier, V>> iter() const override {
    std::vector<std::pair<Identifier, V>> out = inner_->iter();
    for (auto& entry : out) entry.first = prefixed(entry.first);
    return out;
  }

 private:
  // Shortcut beside interning the name without the prefix (Identifier::from_text): reads
  // through a forward repeat a few names, so while shortcuts_on() each one's inner name is
  // remembered and taken again; a miss, or the switch off, interns it. Compared with interning
  // by compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
  std::optional<Identifier> unprefixed(Identifier name) const {
    Unprefixed& remembered = unprefixed_[name.key() % kRemembered];
    if (shortcuts_on() && remembered.filled && remembered.outer == name) return remembered.inner;
    std::optional<Identifier> inner;
    const std::string_view text = name.as_str();
    if (text.starts_with(prefix_)) inner = Identifier::from_text(text.substr(prefix_.size()));
    remembered = Unprefixed{true, name, inner};
    return inner;
  }
  Identifier prefixed(Identifier name) const { return identifier_with_prefix(prefix_, name); }

  struct Unprefixed {
    bool filled = false;
    Identifier outer;
    std::optional<Identifier> inner;
  };
  static constexpr size_t kRemembered = 16;

  MapViewPtr<V> inner_;
  std::string prefix_;
  mutable std::array<Unprefixed, kRemembered> unprefixed_{};
};

// The opposite of PrefixedMapView, for configurations passed through a prefixed @forward:
// "x" reaches the inner view's "p-x".
template <class V>
class UnprefixedMapView final : public MapView<V> {
 public:
  UnprefixedMapView(MapViewPtr<V> inner, std::string prefix)
      : inner_(std::move(inner)), prefix_(std::move(prefix)) {}
  static MapViewPtr<V> make(MapViewPtr<V> inner, std::string prefix) {
    return MapViewPtr<V>(new UnprefixedMapView(std::move(inner), std::move(prefix)));
  }

  void write_debug(std::string& out) const override {
    out += "UnprefixedMapView(";
    inner_->write_debug(out);
    out += ", ";
    out += prefix_;
    out += ')';
  }
  const V* find(Identifier name) const override { return inner_->find(prefixed(name)); }
  std::optional<V> remove(Identifier name) override { return inner_->remove(prefixed(name)); }
  std::optional<V> insert(Identifier name, V value) override {
    return inner_->insert(prefixed(name), std::move(value));
  }
  size_t len() const override { return inner_->len(); }
  bool contains_key(Identifier name) const override { return inner_->contains_key(prefixed(name)); }
  std::vector<Identifier> keys() const override {
    std::vector<Identifier> out;
    for (Identifier name : inner_->keys()) {
      std::string_view text = name.as_str();
      if (text.starts_with(prefix_)) out.push_back(Identifier::from_text(text.substr(prefix_.size())));
    }
    return out;
  }

 private:
  Identifier prefixed(Identifier name) const { return identifier_with_prefix(prefix_, name); }

  MapViewPtr<V> inner_;
  std::string prefix_;
};

// Only the allowed names, fixed when the view is made.
template <class V>
class LimitedMapView final : public MapView<V> {
 public:
  LimitedMapView(MapViewPtr<V> inner, NameSet allowed) : inner_(std::move(inner)), allowed_(std::move(allowed)) {}
  static MapViewPtr<V> make(MapViewPtr<V> inner, NameSet allowed) {
    return MapViewPtr<V>(new LimitedMapView(std::move(inner), std::move(allowed)));
  }

  void write_debug(std::string& out) const override {
    out += "LimitedMapView(";
    inner_->write_debug(out);
    out += ", ";
    allowed_.write_debug(out);
    out += ')';
  }
  const V* find(Identifier name) const override { return allowed_.contains(name) ? inner_->find(name) : nullptr; }
  std::optional<V> remove(Identifier name) override {
    return allowed_.contains(name) ? inner_->remove(name) : std::nullopt;
  }
  std::optional<V> insert(Identifier name, V value) override {
    return allowed_.contains(name) ? inner_->insert(name, std::move(value)) : std::nullopt;
  }
  size_t len() const override { return allowed_.size(); }
  bool contains_key(Identifier name) const override { return allowed_.contains(name) && inner_->contains_key(name); }
  std::vector<Identifier> keys() const override { return allowed_.names(); }

 private:
  MapViewPtr<V> inner_;
  NameSet allowed_;
};

}  // namespace tovin
