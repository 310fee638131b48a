// Shortcut: the lean reader of plain selector texts, beside the parser proper
// (`parse_selector_in_full`). `parse_selector_from_string` tries it only while the switch is on;
// a text it does not read whole, or one in error, gives nothing, having drawn no selector id, and
// the parser proper reads it, as it reads every text with the switch off. Compared by
// compiler/tests/selector/plain_selector_test.cpp (BuildsWhatTheFullParserBuilds) and the
// differential test (compiler/tests/differential/).
#include "selector/plain_selector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "interner/interner.h"
#include "parse/lean_scan.h"
#include "utils/chars.h"

namespace tovin {
namespace {

// The text is read twice: once to check that every byte fits the plain form, building nothing,
// and once to build. A text that turns out not to be plain thus draws no selector id.
// The parts of the compound or complex selector being read, kept in place until they are moved
// into it. The checking pass refuses compounds and complex selectors of more.
template <class T, uint32_t N>
class PartBuffer {
 public:
  static constexpr uint32_t kCapacity = N;

  PartBuffer() = default;
  PartBuffer(const PartBuffer&) = delete;
  PartBuffer& operator=(const PartBuffer&) = delete;
  ~PartBuffer() { std::destroy_n(data(), count_); }

  template <class U>
  void emplace_back(U part) {
    ::new (data() + count_) T(std::move(part));
    ++count_;
  }
  bool empty() const { return count_ == 0; }
  std::span<T> view() { return {data(), count_}; }

 private:
  T* data() { return reinterpret_cast<T*>(storage_); }

  alignas(T) std::byte storage_[N * sizeof(T)];
  uint32_t count_ = 0;
};
using SimpleBuffer = PartBuffer<SimpleSelector, 8>;
using ComponentBuffer = PartBuffer<ComplexSelectorComponent, 16>;

template <bool kBuild>
class PlainSelectorReader {
 public:
  PlainSelectorReader(std::string_view text, bool allows_parent, bool allows_placeholder)
      : text_(text),
        bytes_(reinterpret_cast<const unsigned char*>(text.data())),
        size_(static_cast<uint32_t>(text.size())),
        allows_parent_(allows_parent),
        allows_placeholder_(allows_placeholder) {}

  // Follows the full parser's list rule: empty entries skipped, a trailing comma allowed, a
  // line break in the blanks after a comma marking the next complex selector.
  bool read_list(ComplexSelectors* out) {
    if (!read_complex(false, out)) return false;
    skip_blanks();
    bool line_break = false;
    while (at_ < size_ && bytes_[at_] == ',') {
      ++at_;
      if (skip_blanks()) line_break = true;
      if (at_ < size_ && bytes_[at_] == ',') continue;
      if (at_ == size_) break;
      if (!read_complex(line_break, out)) return false;
      line_break = false;
    }
    return at_ == size_;
  }

  uint32_t complex_count() const { return complex_count_; }

 private:
  // Skips spaces, tabs and LFs; reports whether an LF was among them. CR, FF and comments are
  // not plain.
  bool skip_blanks() {
    bool newline = false;
    while (at_ < size_) {
      const unsigned char b = bytes_[at_];
      if (b == '\n') {
        newline = true;
      } else if (b != ' ' && b != '\t') {
        break;
      }
      ++at_;
    }
    return newline;
  }

  bool read_complex(bool line_break, ComplexSelectors* out) {
    ComponentBuffer components;
    while (true) {
      skip_blanks();
      if (at_ == size_) break;
      const unsigned char b = bytes_[at_];
      if (b == '+' || b == '>' || b == '~') {
        ++at_;
        if constexpr (kBuild) {
          components.emplace_back(b == '+'   ? Combinator::NextSibling
                                  : b == '>' ? Combinator::Child
                                             : Combinator::FollowingSibling);
        } else if (++component_count_ > ComponentBuffer::kCapacity) {
          return false;
        }
      } else if (b == ',') {
        break;
      } else {
        if (!read_compound(components)) return false;
        if (at_ < size_ && bytes_[at_] == '&') return false;
      }
    }
    if constexpr (kBuild) {
      if (components.empty()) return false;
      out->emplace_back(ComplexComponents::moved_from(components.view()), line_break);
    } else {
      if (component_count_ == 0) return false;
      component_count_ = 0;
      ++complex_count_;
    }
    return true;
  }

  // The end of the plain identifier at the cursor, or the cursor when there is none.
  uint32_t identifier_end() const { return plain_identifier_end(text_, at_); }

  // An interned plain identifier after a one-byte prefix; false when it is not plain.
  bool read_name(InternedString& name) {
    const uint32_t end = identifier_end();
    if (end == at_) return false;
    if constexpr (kBuild) name = InternedString::intern_view(text_.substr(at_, end - at_));
    at_ = end;
    return true;
  }

  bool read_compound(ComponentBuffer& components) {
    SimpleBuffer simples;
    bool first = true;
    uint32_t simple_count = 0;
    while (at_ < size_) {
      const unsigned char b = bytes_[at_];
      InternedString name;
      if (b == '.' || b == '#' || b == '%') {
        if (b == '%' && !allows_placeholder_) return false;
        ++at_;
        if (!read_name(name)) return false;
        if constexpr (kBuild) {
          if (b == '.') {
            simples.emplace_back(ClassSelector{name});
          } else if (b == '#') {
            simples.emplace_back(IdSelector{name});
          } else {
            simples.emplace_back(PlaceholderSelector{name});
          }
        }
      } else if (b == '*') {
        ++at_;
        if (at_ < size_ && bytes_[at_] == '|') return false;
        if constexpr (kBuild) simples.emplace_back(UniversalSelector{Namespace::none()});
      } else if (first && b == '&') {
        if (!allows_parent_) return false;
        ++at_;
        const uint32_t start = at_;
        while (at_ < size_ && bytes_[at_] < 0x80 && is_name(bytes_[at_])) ++at_;
        if (at_ < size_ && (bytes_[at_] == '\\' || bytes_[at_] >= 0x80)) return false;
        if constexpr (kBuild) {
          std::optional<InternedString> suffix;
          if (at_ != start) suffix = InternedString::intern_view(text_.substr(start, at_ - start));
          simples.emplace_back(ParentSelector{suffix});
        }
      } else if (first) {
        // Only a type selector may start a compound without a prefix byte.
        if (!read_name(name)) return false;
        if (at_ < size_ && bytes_[at_] == '|') return false;
        if constexpr (kBuild) simples.emplace_back(TypeSelector{QualifiedName{name, Namespace::none()}});
      } else {
        break;
      }
      first = false;
      if constexpr (!kBuild) {
        if (++simple_count > SimpleBuffer::kCapacity) return false;
      }
    }
    if (first) return false;
    // What may follow a compound: its end, a blank, a combinator or a comma ("&" is refused by
    // the caller). Anything else is left to the full parser.
    if (at_ < size_) {
      switch (bytes_[at_]) {
        case ' ': case '\t': case '\n': case '+': case '>': case '~': case ',': case '&':
          break;
        default:
          return false;
      }
    }
    if constexpr (kBuild) {
      components.emplace_back(CompoundSelector::moved_from(simples.view()));
    } else if (++component_count_ > ComponentBuffer::kCapacity) {
      return false;
    }
    return true;
  }

  std::string_view text_;
  const unsigned char* bytes_;
  uint32_t size_;
  uint32_t at_ = 0;
  bool allows_parent_;
  bool allows_placeholder_;
  uint32_t component_count_ = 0;
  uint32_t complex_count_ = 0;
};

}  // namespace

std::optional<SelectorList> parse_plain_selector_list(std::string_view text, bool allows_parent,
                                                      bool allows_placeholder, SourceSpan span) {
  if (text.size() >= UINT32_MAX) return std::nullopt;
  PlainSelectorReader<false> check(text, allows_parent, allows_placeholder);
  if (!check.read_list(nullptr)) return std::nullopt;
  SelectorList list;
  list.span = span;
  list.components.reserve(check.complex_count());
  PlainSelectorReader<true> build(text, allows_parent, allows_placeholder);
  build.read_list(&list.components);
  return list;
}

}  // namespace tovin
