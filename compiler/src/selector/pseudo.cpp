/*
 * Builds, hashes, checks and prints pseudo selectors. Constructing one with an argument or a
 * selector list makes a shared record, whose constructor works out the hash, specificity bounds,
 * depth and visibility from the list. The query methods then read these cached values instead of
 * walking the list. Printing asks check_writable first, which decides between writing nothing,
 * failing and going down into the list.
 */
#include "selector/pseudo.h"

#include <algorithm>

#include "error/sass_error.h"
#include "selector/pseudo_content.h"
#include "selector/selector_hash.h"
#include "utils/debug_text.h"

namespace tovin {

PseudoContent::PseudoContent(std::optional<std::string> arg, std::optional<SelectorList> list)
    : argument(std::move(arg)), selector(std::move(list)) {
  SelectorHasher hasher(cached_selector_hash_seed());
  // The presence flags go in ahead of the values, so a missing argument and an empty one feed
  // different words.
  hasher.add(argument.has_value());
  if (argument) hasher.add_text(*argument);
  hasher.add(selector.has_value());
  if (selector) {
    selector->hash(hasher);
    // Each bound is taken on its own, so they may come from different complex selectors: max 5,
    // min 5 beside max 9, min 2 gives largest_max 9, largest_min 5 and smallest_min 2.
    for (const ComplexSelector& complex : selector->components) {
      Specificity s = complex.specificity();
      largest_max = std::max(largest_max, s.max);
      largest_min = std::max(largest_min, s.min);
      smallest_min = std::min(smallest_min, s.min);
    }
    depth = selector->nesting_depth() + 1;
    visibility = selector->visibility();
    contains_parent = selector->contains_parent_selector();
  }
  hash = hasher.finish();
}

Pseudo::Pseudo(InternedString name, bool is_class, bool is_syntactic_class,
               std::optional<std::string> argument, std::optional<SelectorList> selector,
               SourceSpan span)
    : Pseudo(name, is_class, is_syntactic_class, span) {
  // With neither part no record is made, so a null content_ means no parentheses, and the
  // accessors test for it first.
  if (argument || selector) content_ = Rc<const PseudoContent>::make(std::move(argument), std::move(selector));
}

const std::string* Pseudo::argument() const {
  return content_ && content_->argument ? &*content_->argument : nullptr;
}

const SelectorList* Pseudo::selector() const {
  return content_ && content_->selector ? &*content_->selector : nullptr;
}

Pseudo Pseudo::with_selector(SelectorList list) && {
  std::optional<std::string> arg;
  if (content_) arg = content_->argument;
  // The old record may be shared with other copies, so it is left as it is and a new one works out
  // its facts for the new list.
  content_ = Rc<const PseudoContent>::make(std::move(arg), std::move(list));
  return std::move(*this);
}

void Pseudo::hash(SelectorHasher& hasher) const {
  hasher.add(name.key());
  hasher.add(is_class);
  // The cached hash has its own fixed seed, so it can be mixed into a hasher started from another.
  // The span and is_syntactic_class stay out of the hash.
  hasher.add(content_ ? content_->hash : 0);
}

Specificity Pseudo::specificity() const {
  if (!is_class) return {Specificity::kType, Specificity::kType};
  const SelectorList* list = selector();
  if (!list) return {Specificity::kClass, Specificity::kClass};
  // With min members 5 and 2 in the list, "not" reports 5 as its lower bound and other names
  // report 2; both report the largest max.
  if (name.as_str() == "not") return {content_->largest_max, content_->largest_min};
  return {content_->largest_max, content_->smallest_min};
}

uint32_t Pseudo::nesting_depth() const { return content_ ? content_->depth : 0; }

bool Pseudo::selector_contains_parent() const { return content_ && content_->contains_parent; }

Visibility Pseudo::selector_visibility() const { return content_ ? content_->visibility : Visibility::Visible; }

Result<bool> Pseudo::check_writable() const {
  const SelectorList* list = selector();
  if (list && name.as_str() == "not") {
    // This comes before the depth check, so an invisible "not" is dropped even when it nests past
    // the limit.
    switch (content_->visibility) {
      case Visibility::Invisible:
        return false;
      case Visibility::ParentFound:
        return SassError::from_text(
            "internal error: entered unreachable code: parent selectors should be resolved at this point",
            list->span);
      case Visibility::Visible:
        break;
    }
  }
  // Each level below costs a few native frames; the cached depth keeps them bounded.
  if (nesting_depth() > kMaxSelectorNesting) return SassError::from_text("Nesting too deep.", span);
  return true;
}

Status Pseudo::write(std::string& out) const {
  if (!TOVIN_TRY(check_writable())) return ok_status();
  const SelectorList* list = selector();
  out += is_syntactic_class ? ":" : "::";
  out += name.as_str();
  const std::string* arg = argument();
  if (!arg && !list) return ok_status();
  out += '(';
  if (arg) {
    out += *arg;
    // An argument "2n+1 of" with the selector ".a" comes out as "(2n+1 of .a)".
    if (list) out += ' ';
  }
  if (list) TOVIN_TRY(list->write(out));
  out += ')';
  return ok_status();
}

void Pseudo::write_debug(std::string& out) const {
  out += "Pseudo { name: ";
  debug_quoted(out, name.as_str());
  out += ", is_class: ";
  out += is_class ? "true" : "false";
  out += ", is_syntactic_class: ";
  out += is_syntactic_class ? "true" : "false";
  out += ", argument: ";
  if (const std::string* arg = argument()) {
    out += "Some(";
    debug_quoted(out, *arg);
    out += ')';
  } else {
    out += "None";
  }
  out += ", selector: ";
  if (const SelectorList* list = selector()) {
    // Past the nesting limit the inside is elided, keeping the walk's depth bounded.
    if (nesting_depth() > kMaxSelectorNesting) {
      out += "Some(..)";
    } else {
      out += "Some(";
      list->write_debug(out);
      out += ')';
    }
  } else {
    out += "None";
  }
  out += ", span: ";
  span.write_debug(out);
  out += " }";
}

}  // namespace tovin
