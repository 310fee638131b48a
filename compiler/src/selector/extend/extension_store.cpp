// The store's bookkeeping: registering rules, recording extensions and rewriting what they
// reach. Extending one list is in extend_list.cpp, trimming in trim.cpp.
#include "selector/extend/extension_store.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <unordered_set>
#include <utility>

#include "error/sass_error.h"
#include "selector/extend/each_simple.h"
#include "selector/extend/linked_selector_list.h"
#include "utils/seeded_hash.h"
#include "utils/shortcuts.h"

namespace tovin {
namespace {

template <class F>
void for_each_simple(const ComplexSelector& complex, F&& f) {
  for (const ComplexSelectorComponent& component : complex.components) {
    for (const SimpleSelector& simple : component.compound().components()) f(simple);
  }
}

// Appends a node made of `args` in place to the chain from `first` to `last` (positions plus one
// in `nodes`, 0 for none) through the nodes' `next`.
template <class Node, class... Args>
void append_chained(SegmentedArray<Node>& nodes, uint32_t& first, uint32_t& last, Args&&... args) {
  nodes.emplace_back(std::forward<Args>(args)...);
  const uint32_t number = nodes.size();
  if (last) {
    nodes[last - 1].next = number;
  } else {
    first = number;
  }
  last = number;
}

// The simple selectors that an alias may stand for and extend: names of elements.
bool names_elements(const SimpleSelector& simple) {
  switch (simple.kind()) {
    case SimpleSelector::Kind::Class:
    case SimpleSelector::Kind::Id:
    case SimpleSelector::Kind::Placeholder:
      return true;
    default:
      return false;
  }
}

}  // namespace

ExtensionStore::ExtensionStore(SourceSpan span)
    : simples_(fresh_hash_seed()),
      originals_(fresh_hash_seed()),
      span_(span),
      seed_(fresh_hash_seed()) {}

ExtensionStore::~ExtensionStore() {
  // The tails refer to this store's extensions.
  for (const ExtendedSelector& handle : deferred_) handle.selector_list();
}

// Inlined: it runs for every rule registered.
[[gnu::always_inline]] inline void ExtensionStore::note_originals(const SelectorList& list,
                                                                  const SimpleSelector* lone) {
  // A resolved list holds no parent selector; were one left, the list is not invisible.
  // Shortcut beside list.visibility(): a rule of one simple selector (no selector pseudo) is
  // invisible when that is a placeholder; with shortcuts off every list is asked. Compared by
  // tests/selector/extend/extend_shortcuts_test.cpp.
  if (shortcuts_on() && lone) {
    if (lone->kind() != SimpleSelector::Kind::Placeholder) originals_.insert(list.components[0].unique_id());
  } else if (list.visibility() != Visibility::Invisible) {
    for (const ComplexSelector& complex : list.components) originals_.insert(complex.unique_id());
  }
}

// Inlined: a handle is filed for every rule and every rule an extension rewrites.
[[gnu::always_inline]] inline void ExtensionStore::add_handle(HandleList& list, const ExtendedSelector& handle,
                                                              bool fresh) {
  budget_.charge(1);
  file_handle(list, handle, fresh);
}

[[gnu::always_inline]] inline void ExtensionStore::file_handle(HandleList& list, const ExtendedSelector& handle,
                                                               bool fresh) {
  HandleNode* last = list.last ? &handle_nodes_[list.last - 1] : nullptr;
  if (last && last->handle == handle) return;
  const bool had_repeats = list.distinct != list.size;
  // Made in place.
  handle_nodes_.emplace_back(handle);
  const uint32_t number = handle_nodes_.size();
  if (last) {
    last->next = number;
  } else {
    list.first = number;
  }
  list.last = number;
  ++list.size;
  if (fresh && !had_repeats) {
    ++list.distinct;
  } else if (list.size > 4 * size_t{list.distinct} + 8) {
    drop_repeats(list);
  }
}

[[gnu::always_inline]] inline void ExtensionStore::prepend_handles(HandleList& list, const HandleList& taken) {
  if (!taken.first) return;
  if (list.first) {
    handle_nodes_[taken.last - 1].next = list.first;
  } else {
    list.last = taken.last;
  }
  list.first = taken.first;
  list.size += taken.size;
  // The taken handles are distinct; those filed meanwhile may repeat them.
  list.distinct = taken.size;
}

void ExtensionStore::drop_repeats(HandleList& list) {
  if (list.distinct == list.size) return;
  budget_.charge(list.size);
  // Marks are unique to one pass of any store, so a handle met before in this pass is a repeat.
  // A dropped node stays in the array, out of every chain.
  static std::atomic<uint64_t> passes{0};
  const uint64_t pass = passes.fetch_add(1, std::memory_order_relaxed) + 1;
  uint32_t kept = 0;
  uint32_t last_kept = 0;
  for (uint32_t at = list.first; at;) {
    HandleNode& node = handle_nodes_[at - 1];
    const uint32_t next = node.next;
    uint64_t& mark = node.handle.visit_mark();
    if (mark != pass) {
      mark = pass;
      if (last_kept) {
        handle_nodes_[last_kept - 1].next = at;
      } else {
        list.first = at;
      }
      last_kept = at;
      ++kept;
    }
    at = next;
  }
  // The first handle is never a repeat, so a non-empty list keeps one.
  handle_nodes_[last_kept - 1].next = 0;
  list.last = last_kept;
  list.size = kept;
  list.distinct = kept;
}

// Inlined: they run for every rule registered.
[[gnu::always_inline]] inline ExtensionStore::NamedSimple ExtensionStore::named_simple(const SimpleSelector& simple) {
  switch (simple.kind()) {
    case SimpleSelector::Kind::Class:
      return NamedSimple{SimpleSelector::Kind::Class, simple.as_class().name};
    case SimpleSelector::Kind::Id:
      return NamedSimple{SimpleSelector::Kind::Id, simple.as_id().name};
    case SimpleSelector::Kind::Placeholder:
      return NamedSimple{SimpleSelector::Kind::Placeholder, simple.as_placeholder().name};
    default:
      return NamedSimple{};
  }
}

[[gnu::always_inline]] inline bool ExtensionStore::is_target(const SimpleSelector& simple) const {
  const NamedSimple named = named_simple(simple);
  const SimpleRecord* record = named.kind == SimpleSelector::Kind::Universal ? simples_.find(simple)
                                                                            : simples_.find_named(named.kind, named.name);
  return record && record->as_target;
}

Result<ExtendedSelector> ExtensionStore::add_selector(SelectorList&& list, const std::vector<MediaQuery>*) {
  const SimpleSelector* lone = lone_rule(list);
  note_originals(list, lone);
  budget_.allow_step();
  budget_.charge(list.components.size());
  std::optional<ExtendedSelector> deferred;
  if (has_extensions()) {
    const SourceSpan span = list.span;
    // Two shortcuts beside extend_in_place (which has its own, each gated there): the answer
    // for the last rule of the same name, and a name that is no target.
    if (shortcuts_on() && lone && extend_like_last_lone(list, *lone)) {
      lone = lone_rule(list);
    } else if (shortcuts_on() && lone && mode_ == ExtendMode::Normal && names_elements(*lone) && !is_target(*lone)) {
      // No extension of the name: the rule stays as it is (most rules), as extend_in_place would
      // settle it.
      budget_.reset();
      const NamedSimple named = named_simple(*lone);
      if (named.kind != SimpleSelector::Kind::Placeholder) last_lone_ = LastLone{named.kind, named.name, nullptr};
    } else {
      extend_in_place(list, Lookup(*this), &deferred);
      // A deferred list is filed by its rule's simple selector alone.
      if (!deferred) lone = lone_rule(list);
    }
    if (budget_.exhausted()) return budget_status(span).take_error();
  }
  if (!shortcuts_on()) {
    // The general steps file the rule at once under every simple selector it holds.
    ExtendedSelector handle = ExtendedSelector::make(std::move(list));
    register_selector(handle.selector_list(), handle, /*fresh=*/true);
    return handle;
  }
  // Shortcut beside filing at once (the branch above): the handle waits in unfiled_ for the
  // next extension, so that rules after the last one are never filed.
  // Read before the list moves into its handle.
  const NamedSimple named = lone ? named_simple(*lone) : NamedSimple{};
  ExtendedSelector handle = deferred ? std::move(*deferred) : ExtendedSelector::make(std::move(list));
  unfiled_.push_back(UnfiledRule{handle, named.name, named.kind});
  return handle;
}


// Shortcut beside add_selector() of every rule as it comes (what RuleRegistry does with
// shortcuts off): the rules written before the first extension, handed over in one batch. The
// registry decides it (only with shortcuts_on()); compared by
// tests/selector/extend/extend_shortcuts_test.cpp.
void ExtensionStore::add_unextended_selectors(std::span<const ExtendedSelector> handles) {
  // Those registered before are filed first, as the next extension would file them.
  file_unfiled_selectors();
  // Rules of one simple selector often come in runs: the run's list is looked up once.
  const SimpleSelector* run = nullptr;
  HandleList* run_list = nullptr;
  // What registering a rule (see add_selector) and add_handle() charge, charged once: nothing here
  // reads the budget.
  uint64_t work = 0;
  for (const ExtendedSelector& handle : handles) {
    bool unwritten = false;
    const SelectorList& list = handle.selector_list(unwritten);
    const SimpleSelector* simple = lone_rule(list);
    note_originals(list, simple);
    work += list.components.size();
    if (unwritten) continue;
    // No list holds these handles yet, so filing them leaves no repeats to drop.
    if (simple) {
      if (!run || !same_simple(*run, *simple)) run_list = &simples_[*simple].selectors;
      run = simple;
      ++work;
      file_handle(*run_list, handle, /*fresh=*/true);
      continue;
    }
    register_selector(list, handle, /*fresh=*/true);
  }
  budget_.allow_steps(handles.size());
  budget_.charge(work);
}

// Shortcut beside extended_list() of a rule of one name with more extenders than are trimmed:
// the deferred list (see DeferredTail). Only extend_in_place's gated lone steps ask for it;
// without it the list is made and filed at once. Compared by
// tests/selector/extend/extend_shortcuts_test.cpp (reversed chains).
std::optional<ExtendedSelector> ExtensionStore::deferred_rule(const ComplexSelector& complex,
                                                              const SimpleSelector& simple,
                                                              const ExtensionsByExtender* found) {
  // Shorter lists are trimmed, which compares their members.
  if (!found || found->size() + 1 <= kMaxTrimmedSize || alias_count_ != 0 || !names_elements(simple)) {
    return std::nullopt;
  }
  const ExtensionsByExtender& extensions = *found;
  const size_t count = extensions.size();
  // What extend_list makes of the rule: the rule's compound (an original if the rule is one),
  // then every extender, past trimming.
  if (!budget_.defer(count + 1) || !budget_.charge(ExtendBudget::kRecordCost)) return std::nullopt;
  if (deferred_.size() >= kMaxDeferred) {
    file_unfiled_selectors();
    file_deferred([](const ExtendedSelector&) { return false; });
    if (deferred_.size() >= kMaxDeferred) file_deferred([](const ExtendedSelector&) { return true; });
  }
  ComplexSelector front(complex.components, complex.line_break);
  if (originals_.contains(complex.unique_id())) originals_.insert(front.unique_id());
  ExtendedSelector handle = ExtendedSelector::make_deferred(SelectorList{{std::move(front)}, span_}, extensions,
                                                            static_cast<uint32_t>(count), complex.line_break);
  deferred_.push_back(handle);
  return handle;
}

// file_deferred, settle_for, settle_all and record_deferred_tails make the deferred lists and
// tails (shortcuts, see DeferredTail) what the general steps would have built, before anything
// reads them; with shortcuts off there are none and they do nothing.
template <class Reached>
void ExtensionStore::file_deferred(Reached&& reached) {
  size_t kept = 0;
  for (size_t i = 0; i < deferred_.size(); ++i) {
    const ExtendedSelector& handle = deferred_[i];
    budget_.charge(1);
    // A rule that writes nothing is rewritten no more.
    if (handle.unwritten()) continue;
    if (handle.deferred() && !reached(handle)) {
      if (kept != i) deferred_[kept] = std::move(deferred_[i]);
      ++kept;
      continue;
    }
    // Read now or before: filed under all it holds, as a list made at once would have been.
    // Making and filing the list is charged as recording its members as extenders, which the
    // general steps would have done: a sheet those finish within the budget finishes here too.
    const SelectorList& list = handle.selector_list();
    if (list.components.size() > 1) budget_.charge((list.components.size() - 1) * ExtendBudget::kRecordCost);
    register_selector(list, handle);
  }
  deferred_.erase(deferred_.begin() + static_cast<ptrdiff_t>(kept), deferred_.end());
}

// Shortcut beside rewriting every registered rule: a rule that writes nothing is left as it is by
// later extensions (its list is never read again but to be dropped). With shortcuts off the
// handle stays as any other and the general steps keep rewriting it. Compared by
// tests/selector/extend/extend_shortcuts_test.cpp.
void ExtensionStore::forget_unwritten(const ExtendedSelector& handle) {
  if (!shortcuts_on()) return;
  handle.set_unwritten();
  if (!handle.deferred()) return;
  // The list is written and dropped with the empty rule, whichever of its members are visible.
  // Plain members are written without fault, so the rule's own selector alone gives the same.
  if (handle.deferred_source()->plain_prefix() >= handle.deferred_count()) {
    handle.drop_deferred_tail();
  } else {
    handle.selector_list();
  }
}

void ExtensionStore::settle_for(const SimpleSelector& target, const SimpleRecord& record) {
  const bool in_extender = record.first_as_extender != 0;
  file_deferred([&](const ExtendedSelector& handle) {
    return in_extender || same_simple(*lone_simple(handle.front_list().components[0]), target);
  });
  if (in_extender) record_deferred_tails();
}

void ExtensionStore::settle_all() {
  file_deferred([](const ExtendedSelector&) { return true; });
  record_deferred_tails();
}

void ExtensionStore::record_deferred_tails() {
  if (tails_.empty()) return;
  // Each tail extension is recorded for the simple selectors of its extender, and goes in their
  // chains where recording it with the tail would have put it: after the nodes recorded by then.
  struct Late {
    SimpleRecord* record;
    uint32_t time;
    uint32_t node;
  };
  // All are charged first: past the budget the operation fails, and nothing is recorded.
  uint64_t count = 0;
  for (const DeferredTail& tail : tails_) count += tail.count;
  if (!budget_.charge(count * ExtendBudget::kRecordCost)) return;
  std::vector<Late> late;
  for (const DeferredTail& tail : tails_) {
    SimpleRecord& target = *tail.target;
    const ExtensionsByExtender::Entry* entries = target.as_target->begin();
    std::vector<Attachment> attachments;
    for (uint32_t i = tail.first; i < tail.first + tail.count; ++i) {
      const Extension& extension = entries[i].second;
      const SimpleSelector* lone = lone_simple(extension.extender);
      const bool attached = lone && names_elements(*lone);
      for_each_simple(extension.extender, [&](const SimpleSelector& simple) {
        SimpleRecord& record = simples_[simple];
        recorded_.emplace_back(RecordedExtension{extension, 0, 0, 0, tail.time});
        const uint32_t node = recorded_.size();
        late.push_back(Late{&record, tail.time, node});
        if (attached) attachments.push_back(Attachment{&record, node, node});
      });
    }
    target.attachments.insert(target.attachments.begin() + tail.attachment, attachments.begin(), attachments.end());
  }
  tails_.clear();
  std::stable_sort(late.begin(), late.end(),
                   [](const Late& a, const Late& b) { return std::less<const SimpleRecord*>()(a.record, b.record); });
  for (size_t g = 0; g < late.size();) {
    SimpleRecord& record = *late[g].record;
    uint32_t previous = 0;
    uint32_t at = record.first_as_extender;
    for (; g < late.size() && late[g].record == &record; ++g) {
      const Late& one = late[g];
      // A node recorded in its own time stands at its position.
      while (at && (recorded_[at - 1].time ? recorded_[at - 1].time : at) <= one.time) {
        previous = at;
        at = recorded_[at - 1].next;
      }
      recorded_[one.node - 1].next = at;
      if (previous) {
        recorded_[previous - 1].next = one.node;
      } else {
        record.first_as_extender = one.node;
      }
      if (!at) record.last_as_extender = one.node;
      previous = one.node;
    }
  }
}

// Shortcut beside add_any_extension() of the deferred list read in full: the target's
// extensions take the extender's own selector and then a tail of the extender's extensions
// (ExtensionsByExtender::set_tail), copied only when read. extension_path() chooses it; with
// shortcuts off no list is deferred. Compared by tests/selector/extend/extend_shortcuts_test.cpp
// (reversed chains).
void ExtensionStore::record_by_tail(const ExtendedSelector& extender, const SimpleSelector& target,
                                    bool is_optional, const std::vector<MediaQuery>* media, SourceSpan span) {
  const ComplexSelector& own = extender.front_list().components[0];
  const SimpleSelector& simple = *lone_simple(own);
  SimpleRecord& target_record = simples_[target];
  SimpleRecord& record = simples_[simple];
  budget_.reset();
  budget_.allow_step();
  budget_.charge(2 * ExtendBudget::kRecordCost);
  Rc<const MediaContext> context;
  if (media) context = Rc<const MediaContext>::make(*media);
  ExtensionsByExtender& sources = extensions_of_target(target);
  Extension state{own, std::move(context), target, span, own.specificity().max, is_optional, false};
  record_as_extender(record, state);
  if (!record.source_specificity) record.source_specificity = state.specificity;
  attach(target_record, record);
  const uint32_t time = record.last_as_extender;
  const auto attachment = static_cast<uint32_t>(target_record.attachments.size());
  Extension model = state;
  sources.insert({own, std::move(state)});
  const uint32_t count = extender.deferred_count();
  sources.set_tail(*extender.deferred_source(), count, extender.deferred_line_break(), std::move(model));
  tails_.push_back(DeferredTail{&target_record, 1, count, time, attachment});
}

// Part of the unfiled-handles shortcut (see unfiled_): add_selector() files at once with
// shortcuts off, and nothing is left unfiled to file here.
void ExtensionStore::file_unfiled_selectors() {
  const bool keep_last = std::exchange(keep_last_unfiled_, false) && !unfiled_.empty();
  const auto filed = unfiled_.end() - (keep_last ? 1 : 0);
  // No list holds these handles yet, so filing them leaves no repeats to drop.
  for (auto at = unfiled_.begin(); at != filed; ++at) {
    const UnfiledRule& unfiled = *at;
    if (unfiled.handle.unwritten()) continue;
    if (unfiled.kind == SimpleSelector::Kind::Universal) {
      file_by_list(unfiled.handle);
      continue;
    }
    add_handle(simples_.named(unfiled.kind, unfiled.name).selectors, unfiled.handle, true);
  }
  unfiled_.erase(unfiled_.begin(), filed);
  // A long run of rules before an `@extend` gives its room back; a short one keeps it for the next.
  if (unfiled_.capacity() > 256) unfiled_.shrink_to_fit();
}

void ExtensionStore::file_by_list(const ExtendedSelector& handle) {
  const SelectorList& list = handle.selector_list();
  // Most often a rule of one name beside its one extender, another name: filed by name, as
  // register_selector() files it. Only the unfiled handles come here.
  if (list.components.size() == 2) {
    const SimpleSelector* first = lone_simple(list.components[0]);
    const SimpleSelector* second = first ? lone_simple(list.components[1]) : nullptr;
    if (second) {
      const NamedSimple a = named_simple(*first);
      const NamedSimple b = named_simple(*second);
      if (a.kind != SimpleSelector::Kind::Universal && b.kind != SimpleSelector::Kind::Universal) {
        add_handle(simples_.named(a.kind, a.name).selectors, handle, true);
        add_handle(simples_.named(b.kind, b.name).selectors, handle, true);
        return;
      }
    }
  }
  register_selector(list, handle, /*fresh=*/true);
}

void ExtensionStore::register_selector(const SelectorList& list, const ExtendedSelector& handle, bool fresh) {
  register_selectors(list.components, handle, fresh);
}

void ExtensionStore::register_selectors(std::span<const ComplexSelector> complexes, const ExtendedSelector& handle,
                                        bool fresh) {
  // Shortcut beside for_each_simple_deep(): most lists are of lone simple selectors (a rule
  // beside its extenders), which need no walk; with shortcuts off every list is walked.
  // The order the handle goes into different lists in makes no difference. Compared by
  // tests/selector/extend/extend_shortcuts_test.cpp.
  if (shortcuts_on() &&
      std::all_of(complexes.begin(), complexes.end(), [](const ComplexSelector& c) { return lone_simple(c); })) {
    for (const ComplexSelector& complex : complexes) add_handle(simples_[*lone_simple(complex)].selectors, handle, fresh);
    return;
  }
  for_each_simple_deep(complexes, [&](const SimpleSelector& simple) { add_handle(simples_[simple].selectors, handle, fresh); });
}

Status ExtensionStore::add_extension(const ExtendedSelector& extender, const SimpleSelector& target_in,
                                     bool is_optional, const std::vector<MediaQuery>* media, SourceSpan span) {
  last_lone_.kind = SimpleSelector::Kind::Universal;
  if (shortcuts_on() && extender.deferred() && mode_ == ExtendMode::Normal && alias_count_ == 0) {
    // The caller's target may live in a deferred list that filing makes whole, which moves it.
    const SimpleSelector target = target_in;
    // What the general steps file first, filed before the records are asked about the target.
    file_unfiled_selectors();
    file_deferred([](const ExtendedSelector&) { return false; });
    const SimpleRecord* target_record = simples_.find(target);
    if (extension_path(&extender, nullptr, target_record, target, media) == ExtensionPath::ByTail) {
      record_by_tail(extender, target, is_optional, media, span);
      return budget_status(span);
    }
  }
  // Shortcut beside filing every unfiled rule: the rule of the `@extend`, registered last and
  // one name other than the target, is one that nothing this extension does can rewrite: it is
  // left for the next filing, by when a rule that only extends is known to write nothing and is
  // not filed at all. With shortcuts off nothing is unfiled.
  keep_last_unfiled_ = shortcuts_on() && !unfiled_.empty() && unfiled_.back().handle == extender &&
                       names_other(unfiled_.back(), target_in);
  return add_extension(extender.selector_list(), target_in, is_optional, media, span);
}

ExtensionStore::ExtensionPath ExtensionStore::extension_path(const ExtendedSelector* deferred_extender,
                                                             const SelectorList* extender,
                                                             const SimpleRecord* target_record,
                                                             const SimpleSelector& target,
                                                             const std::vector<MediaQuery>* media) const {
  if (!shortcuts_on() || mode_ != ExtendMode::Normal) return ExtensionPath::General;
  if (deferred_extender) {
    if (!deferred_extender->deferred() || alias_count_ != 0) return ExtensionPath::General;
    const SimpleSelector& simple = *lone_simple(deferred_extender->front_list().components[0]);
    if (same_simple(simple, target)) return ExtensionPath::General;
    const SimpleRecord* record = simples_.find(simple);
    if (record && record->first_as_extender) return ExtensionPath::General;
    if (target_record && (target_record->first_as_extender || target_record->selectors.size ||
                          (target_record->as_target && !target_record->as_target->empty()))) {
      return ExtensionPath::General;
    }
    return ExtensionPath::ByTail;
  }
  if (media) return ExtensionPath::General;
  const bool is_target = target_record && target_record->as_target;
  const bool in_extender = target_record && target_record->first_as_extender;
  if (!is_target && !in_extender && extender->components.size() == 1 && names_elements(target)) {
    const SimpleSelector* lone = lone_simple(extender->components[0]);
    if (lone && names_elements(*lone) && !same_simple(*lone, target)) return ExtensionPath::Lone;
  }
  if (target_record && may_alias(*target_record, target, *extender)) return ExtensionPath::Alias;
  return ExtensionPath::General;
}

[[gnu::always_inline]] inline bool ExtensionStore::names_other(const UnfiledRule& rule, const SimpleSelector& target) {
  switch (rule.kind) {
    case SimpleSelector::Kind::Class:
      return target.kind() != SimpleSelector::Kind::Class || target.as_class().name != rule.name;
    case SimpleSelector::Kind::Id:
      return target.kind() != SimpleSelector::Kind::Id || target.as_id().name != rule.name;
    case SimpleSelector::Kind::Placeholder:
      return target.kind() != SimpleSelector::Kind::Placeholder || target.as_placeholder().name != rule.name;
    default:
      return false;
  }
}

Status ExtensionStore::add_extension(const SelectorList& extender, const SimpleSelector& target_in, bool is_optional,
                                     const std::vector<MediaQuery>* media, SourceSpan span) {
  // The caller's target may live in a list that the rewriting below replaces.
  const SimpleSelector target = target_in;
  last_lone_.kind = SimpleSelector::Kind::Universal;
  file_unfiled_selectors();
  budget_.reset();
  budget_.allow_step();
  budget_.charge(extender.components.size() * ExtendBudget::kRecordCost);
  if (!deferred_.empty() || !tails_.empty()) {
    settle_for(target, simples_[target]);
    TOVIN_TRY(budget_status(span));
  }

  SimpleRecord& target_record = simples_[target];
  switch (extension_path(nullptr, &extender, &target_record, target, media)) {
    case ExtensionPath::Lone:
      return add_lone_extension(target_record, target, extender.components[0], *lone_simple(extender.components[0]),
                                is_optional, span);
    case ExtensionPath::Alias:
      return add_any_extension(target_record, extender, target, is_optional, media, span, /*alias=*/true);
    case ExtensionPath::ByTail:  // only for a deferred handle
    case ExtensionPath::General:
      break;
  }
  return add_any_extension(target_record, extender, target, is_optional, media, span, /*alias=*/false);
}

Status ExtensionStore::add_any_extension(SimpleRecord& target_record, const SelectorList& extender,
                                         const SimpleSelector& target, bool is_optional,
                                         const std::vector<MediaQuery>* media, SourceSpan span, bool alias) {
  // Rewriting files handles under the target and may record extensions for it. The target's
  // handles are taken out of its list while they are rewritten, and put back in front of those
  // filed meanwhile, whichever way this returns; its recorded extensions are copied.
  drop_repeats(target_record.selectors);
  struct TakenHandles {
    ExtensionStore& store;
    HandleList& list;
    const HandleList taken;
    ~TakenHandles() { store.prepend_handles(list, taken); }
  } taken{*this, target_record.selectors, std::exchange(target_record.selectors, HandleList{})};
  const HandleList& registered = taken.taken;
  const bool has_recorded = target_record.first_as_extender != 0;
  std::optional<std::vector<Extension>> recorded;
  auto read_recorded = [&] {
    recorded = recorded_as_extender(target_record);
    if (recorded) budget_.charge(recorded->size() * ExtendBudget::kVisitCost);
  };
  if (!alias) read_recorded();

  Rc<const MediaContext> context;
  if (media) context = Rc<const MediaContext>::make(*media);
  const bool target_is_new = !target_record.as_target;
  ExtensionsByExtender& sources = extensions_of_target(target);
  const bool rewrites = registered.size != 0 || has_recorded;
  // Whether every extension of the target is new, so that the target's own entry can stand for
  // the new extensions (no copy of them is made).
  bool all_new = target_is_new;
  std::optional<ExtensionsByExtender> fresh;
  for (const ComplexSelector& complex : extender.components) {
    Extension state{complex, context, target, span, complex.specificity().max, is_optional, false};
    if (ExtensionsByExtender::Entry* existing = sources.find(complex)) {
      // Everything recorded so far by this call is new: it is the new part.
      if (rewrites && all_new) fresh.emplace(sources);
      all_new = false;
      // Tails may have taken the extension as it is.
      if (!tails_.empty() || !deferred_.empty()) settle_all();
      existing->second = TOVIN_TRY(Extension::merge(existing->second, state));
      continue;
    }
    const SimpleSelector* lone = lone_simple(complex);
    const bool attached = lone && names_elements(*lone);
    for_each_simple(complex, [&](const SimpleSelector& simple) {
      SimpleRecord& record = simples_[simple];
      record_as_extender(record, state);
      if (!record.source_specificity) record.source_specificity = state.specificity;
      if (attached) attach(target_record, record);
    });
    if (rewrites && !all_new) {
      if (!fresh) fresh.emplace(ComplexSelectorHash{seed_});
      fresh->insert({complex, state});
    }
    sources.insert(complex, std::move(state));
  }
  if (!rewrites) return budget_status(span);

  if (shortcuts_on() && all_new && !has_recorded) {
    // Shortcut beside copying the new extensions into the one-target map and rewriting every
    // registered rule by extend_registered_selectors() (the steps below, taken with shortcuts
    // off): rewriting reads neither the store's map nor this entry's place in it, so the entry
    // is lent to the one-target map and put back, and the one-simple rules are rewritten by
    // extend_lone_registered_simple() until one needs the general steps. Compared by
    // tests/selector/extend/extend_shortcuts_test.cpp.
    if (sources.empty()) return budget_status(span);
    // One-simple rules are rewritten from the entry itself; the map is made for the first rule
    // that needs the general steps.
    uint32_t at = registered.first;
    LonePass pass;
    while (at && budget_.charge(1)) {
      // Nodes never move, though rewriting adds others.
      const HandleNode& node = handle_nodes_[at - 1];
      if (!extend_lone_registered_simple(node.handle, target, sources, pass)) break;
      at = node.next;
    }
    if (!at || budget_.exhausted()) return budget_status(span);
    ExtensionMap new_by_target(1, SimpleSelectorHash{seed_});
    auto lent = new_by_target.emplace(target, std::move(sources)).first;
    extend_registered_selectors(at, target, new_by_target);
    sources = std::move(lent->second);
    return budget_status(span);
  }
  if (all_new && !sources.empty()) fresh.emplace(sources);
  if (!fresh) return budget_status(span);

  ExtensionMap new_by_target(1, SimpleSelectorHash{seed_});
  new_by_target.emplace(target, std::move(*fresh));
  if (has_recorded) {
    if (!alias || !record_alias(target_record, *lone_simple(extender.components[0]), new_by_target)) {
      if (alias) read_recorded();
      TOVIN_TRY(extend_recorded_extensions(*recorded, new_by_target));
    }
    TOVIN_TRY(budget_status(span));
  }
  if (registered.first) extend_registered_selectors(registered.first, target, new_by_target);
  return budget_status(span);
}

// Shortcut beside add_any_extension() for the commonest `@extend`, one name by another:
// extension_path() chooses it (see its preconditions); with shortcuts off add_any_extension()
// records it. Compared by tests/selector/extend/extend_shortcuts_test.cpp.
Status ExtensionStore::add_lone_extension(SimpleRecord& target_record, const SimpleSelector& target,
                                          const ComplexSelector& complex, const SimpleSelector& simple,
                                          bool is_optional, SourceSpan span) {
  drop_repeats(target_record.selectors);
  // The handles are put back in front of those that rewriting them files meanwhile.
  const HandleList registered = std::exchange(target_record.selectors, HandleList{});
  target_record.as_target = &targets_.emplace_back(ComplexSelectorHash{seed_});
  take_aliases(target_record);
  ExtensionsByExtender& sources = *target_record.as_target;
  // The specificity of a complex selector that is one simple selector is that selector's.
  Extension state{complex, nullptr, target, span, simple.max_specificity(), is_optional, false};
  SimpleRecord& record = simples_[simple];
  record_as_extender(record, state);
  if (!record.source_specificity) record.source_specificity = state.specificity;
  attach(target_record, record);
  sources.insert(complex, std::move(state));
  // As add_extension rewrites the rules for a target's first extensions. A rule that is the
  // target alone cannot cover an extender that is another name alone.
  uint32_t at = registered.first;
  LonePass pass;
  pass.covers = false;
  // The extender lone_simple_extender finds for an original rule of the target, and the one
  // list it adds the handle to, known already.
  pass.extender = &sources.begin()->second.extender;
  pass.lists[0] = &record.selectors;
  pass.list_count = 1;
  pass.lists_kept = true;
  while (at && budget_.charge(1)) {
    const HandleNode& node = handle_nodes_[at - 1];
    if (!extend_lone_registered_simple(node.handle, target, sources, pass)) break;
    at = node.next;
  }
  if (at && !budget_.exhausted()) {
    ExtensionMap new_by_target(1, SimpleSelectorHash{seed_});
    auto lent = new_by_target.emplace(target, std::move(sources)).first;
    extend_registered_selectors(at, target, new_by_target);
    sources = std::move(lent->second);
  }
  prepend_handles(target_record.selectors, registered);
  return budget_status(span);
}

Status ExtensionStore::budget_status(SourceSpan span) const {
  if (!budget_.exhausted()) return ok_status();
  return SassError::from_text(ExtendBudget::too_many_message(), span);
}

// Extenders that hold the new target are extended too: with `.b {@extend .a}` recorded, a new
// `.c {@extend .b}` gives `.c` as another extender of `.a`. The derived extension is recorded
// for `.a` so that rules registered later get it as well.
Status ExtensionStore::extend_recorded_extensions(const std::vector<Extension>& recorded, ExtensionMap& new_by_target) {
  std::optional<ExtensionMap> additional;
  // Recorded extensions often share their extender (a chain records one for every target its
  // extender reaches), and what an extender becomes depends only on its components, its line
  // break and whether it is an original: equal ones in a row are extended once.
  // That last-answer cache is a shortcut beside extending each one: with shortcuts off every one
  // is extended. Compared by tests/selector/extend/extend_shortcuts_test.cpp (chains).
  const Extension* last = nullptr;
  bool last_is_original = false;
  std::optional<std::vector<ComplexSelector>> results;
  for (const Extension& extension : recorded) {
    // Every recorded extension was recorded for a target.
    if (!extension.target) continue;
    const SimpleSelector& target = *extension.target;
    const bool is_original = originals_.contains(extension.extender.unique_id());
    if (!budget_.charge(ExtendBudget::kVisitCost)) return ok_status();
    if (!shortcuts_on() || !last || is_original != last_is_original ||
        extension.extender.line_break != last->extender.line_break || !extension.extender.equals(last->extender)) {
      results = extend_complex(extension.extender, new_by_target);
      if (budget_.exhausted()) return ok_status();
      last = &extension;
      last_is_original = is_original;
    }
    if (!results) continue;
    SimpleRecord& target_record = simples_[target];
    ExtensionsByExtender& of_target = extensions_of_target(target);
    for (const ComplexSelector& result : *results) {
      Extension derived = extension;
      derived.extender = result;
      if (ExtensionsByExtender::Entry* existing = of_target.find(derived.extender)) {
        if (!budget_.charge(ExtendBudget::kVisitCost)) return ok_status();
        TOVIN_TRY(Extension::merge(existing->second, derived));
        continue;
      }
      if (!budget_.charge(ExtendBudget::kRecordCost)) return ok_status();
      const SimpleSelector* lone = lone_simple(derived.extender);
      const bool attached = lone && names_elements(*lone);
      for_each_simple(derived.extender, [&](const SimpleSelector& simple) {
        SimpleRecord& record = simples_[simple];
        record_as_extender(record, derived);
        if (attached) attach(target_record, record);
      });
      if (new_by_target.contains(target)) {
        if (!additional) additional.emplace(1, SimpleSelectorHash{seed_});
        additional->try_emplace(target, ComplexSelectorHash{seed_})
            .first->second.insert_or_assign(derived.extender, derived);
      }
      ComplexSelector key = derived.extender;
      of_target.insert({std::move(key), std::move(derived)});
    }
  }
  if (additional) {
    for (auto& [target, entries] : *additional) {
      ExtensionsByExtender& into = new_by_target.at(target);
      for (const auto& [extender, extension] : entries) into.insert_or_assign(extender, extension);
    }
  }
  return ok_status();
}

ExtensionsByExtender& ExtensionStore::extensions_of_target(const SimpleSelector& target) {
  SimpleRecord& record = simples_[target];
  if (!record.as_target) record.as_target = &targets_.emplace_back(ComplexSelectorHash{seed_});
  take_aliases(record);
  return *record.as_target;
}

// Inlined: it runs for every extension recorded. The attachments feed the aliases alone, which
// are made only with shortcuts on.
[[gnu::always_inline]] inline void ExtensionStore::attach(SimpleRecord& target, const SimpleRecord& via) {
  if (!shortcuts_on()) return;
  target.attachments.push_back(Attachment{&via, via.last_as_extender, via.last_as_extender});
}

// Part of the alias shortcut (see AliasStep and extension_path()): nothing to take unless an alias
// was made, which needs shortcuts on.
void ExtensionStore::take_new_aliases(const SimpleRecord& record) const {
  record.aliases_seen = alias_count_;
  const uint32_t since = record.updated_at;
  record.updated_at = recorded_.size();
  // Each extension the target was given through an aliased extender gives it the alias, and
  // that extension is reached by the aliases of the alias in turn.
  struct Derived {
    uint32_t node;
    uint32_t source;
  };
  std::vector<Derived> derived;
  for (size_t i = 0; i < record.attachments.size(); ++i) {
    const Attachment attachment = record.attachments[i];
    const uint32_t after = std::max(attachment.position, since);
    const std::vector<AliasStep>& aliases = attachment.via->aliases;
    for (auto step = aliases.rbegin(); step != aliases.rend() && step->node > after; ++step) {
      budget_.charge(ExtendBudget::kRecordCost);
      derived.push_back(Derived{step->node, attachment.source});
      record.attachments.push_back(Attachment{step->extender, step->node, attachment.source});
    }
  }
  if (derived.empty()) return;
  // Recorded one by one, they would have come in the order the aliases were made.
  std::sort(derived.begin(), derived.end(), [](const Derived& a, const Derived& b) { return a.node < b.node; });
  for (const Derived& one : derived) {
    Extension extension = recorded_[one.source - 1].extension;
    extension.extender = recorded_[one.node - 1].extension.extender;
    ComplexSelector key = extension.extender;
    record.as_target->insert({std::move(key), std::move(extension)});
  }
}

// Part of the alias shortcut: asked by extension_path() with shortcuts on only.
bool ExtensionStore::may_alias(const SimpleRecord& target_record, const SimpleSelector& target,
                               const SelectorList& extender) const {
  if (!target_record.first_as_extender || extender.components.size() != 1 || mode_ != ExtendMode::Normal ||
      !names_elements(target)) {
    return false;
  }
  const SimpleSelector* alias = lone_simple(extender.components[0]);
  if (!alias || !names_elements(*alias) || same_simple(*alias, target)) return false;
  if (const SimpleRecord* record = simples_.find(*alias); record && (record->first_as_extender || record->as_target)) {
    return false;
  }
  // The extensions the target is extender of are extended alike when they share their line
  // break. Aliases recorded for the target stand for its extender alone, and never reach it or
  // the new extender as a target: those were in no extension when the alias was made.
  std::optional<bool> line_break;
  for (uint32_t at = target_record.first_as_extender; at; at = recorded_[at - 1].next) {
    budget_.charge(1);
    const RecordedExtension& node = recorded_[at - 1];
    const Extension& extension = node.extension;
    if (line_break && *line_break != extension.extender.line_break) return false;
    line_break = extension.extender.line_break;
    if (node.alias_last) continue;
    const SimpleSelector* lone = lone_simple(extension.extender);
    if (!lone || !same_simple(*lone, target) || extension.media_context || !extension.target ||
        same_simple(*extension.target, target)) {
      return false;
    }
  }
  return true;
}

// Shortcut beside extend_recorded_extensions(), which records what extending each extension of
// the target's chain derives: extension_path() chose Alias, and this records the one node that
// stands for them all, or gives up (false) having recorded nothing, for the general steps.
// Compared by tests/selector/extend/extend_shortcuts_test.cpp (forward chains).
bool ExtensionStore::record_alias(SimpleRecord& target_record, const SimpleSelector& extender,
                                  const ExtensionMap& new_by_target) {
  const ComplexSelector& own = recorded_[target_record.first_as_extender - 1].extension.extender;
  std::optional<std::vector<ComplexSelector>> results = extend_complex(own, new_by_target);
  // A spent budget fails the operation whatever is recorded.
  if (budget_.exhausted()) return true;
  if (!results || results->size() != 2 || !(*results)[0].equals(own)) return false;
  const SimpleSelector* lone = lone_simple((*results)[1]);
  if (!lone || !same_simple(*lone, extender)) return false;
  budget_.charge(ExtendBudget::kRecordCost);
  SimpleRecord& alias = simples_[extender];
  append_chained(recorded_, alias.first_as_extender, alias.last_as_extender,
                 RecordedExtension{Extension{std::move((*results)[1]), nullptr, std::nullopt, span_, 0, false, false}, 0,
                                   target_record.first_as_extender, target_record.last_as_extender});
  target_record.aliases.push_back(AliasStep{alias.last_as_extender, &alias});
  ++alias_count_;
  return true;
}

[[gnu::always_inline]] inline void ExtensionStore::record_as_extender(SimpleRecord& record, const Extension& extension) {
  append_chained(recorded_, record.first_as_extender, record.last_as_extender, extension);
}

std::optional<std::vector<Extension>> ExtensionStore::recorded_as_extender(const SimpleRecord& record) const {
  if (!record.first_as_extender) return std::nullopt;
  std::vector<Extension> extensions;
  // An alias node is replaced by the nodes it stands for, with the outermost alias's extender;
  // aliases nest as deep as a chain is long, so the walk keeps its own stack.
  struct Walk {
    uint32_t at;
    uint32_t last;  // 0: to the end of the chain
    const ComplexSelector* extender;
  };
  std::vector<Walk> walks{Walk{record.first_as_extender, 0, nullptr}};
  while (!walks.empty()) {
    Walk& walk = walks.back();
    if (!walk.at) {
      walks.pop_back();
      continue;
    }
    const RecordedExtension& node = recorded_[walk.at - 1];
    const ComplexSelector* extender = walk.extender;
    walk.at = walk.at == walk.last ? 0 : node.next;
    if (node.alias_last) {
      walks.push_back(Walk{node.alias_first, node.alias_last, extender ? extender : &node.extension.extender});
      continue;
    }
    Extension& extension = extensions.emplace_back(node.extension);
    if (extender) extension.extender = *extender;
  }
  return extensions;
}

const ExtensionsByExtender* ExtensionStore::Lookup::find(const SimpleSelector& simple) const {
  if (store_) {
    const SimpleRecord* record = store_->simples_.find(simple);
    if (!record || !record->as_target) return nullptr;
    store_->take_aliases(*record);
    return record->as_target;
  }
  auto found = map_->find(simple);
  return found == map_->end() ? nullptr : &found->second;
}

size_t ExtensionStore::Lookup::size() const { return store_ ? store_->targets_.size() : map_->size(); }

void ExtensionStore::extend_registered_selectors(uint32_t first, const SimpleSelector& target,
                                                 const ExtensionMap& new_by_target) {
  const ExtensionsByExtender& extensions = new_by_target.begin()->second;
  LonePass pass;
  for_each_handle(first, [&](const ExtendedSelector& handle) {
    // Once the budget is spent the operation fails: the handles left are not worth rewriting.
    if (!budget_.charge(1) || handle.unwritten()) return;
    // Two shortcuts beside the general steps after them, which rewrite every rule with
    // shortcuts off: the linked lists past trimming and the one-simple rules.
    if (shortcuts_on()) {
      if (LinkedSelectorList* linked = handle.linked()) {
        if (extend_linked_registered(handle, *linked, target, new_by_target)) return;
      } else if (extend_lone_registered_simple(handle, target, extensions, pass)) {
        return;
      }
    }
    std::optional<SelectorList> extended = extended_list(handle.selector_list(), new_by_target);
    if (!extended || budget_.exhausted()) return;
    bool changed = !extended->equals(handle.selector_list());
    const bool untrimmed = extended->components.size() > kMaxTrimmedSize;
    handle.replace_selector_list(std::move(*extended));
    if (changed) register_selector(handle.selector_list(), handle);
    // Past trimming, extending the list again only splices in what its members become.
    if (untrimmed && shortcuts_on()) handle.link(seed_);
  });
}

// Shortcut beside extended_list() of the whole list, for a list kept linked past trimming:
// extend_registered_selectors() takes it with shortcuts on; off, no list is linked. Compared by
// tests/selector/extend/extension_store_test.cpp (ListPastTrimmingIsRewrittenAsTheWholeListWouldBe)
// and extend_shortcuts_test.cpp.
bool ExtensionStore::extend_linked_registered(const ExtendedSelector& handle, LinkedSelectorList& linked,
                                              const SimpleSelector& target, const ExtensionMap& new_by_target) {
  // What extended_list gives, member by member: the members that do not hold the target stay
  // as they are, and a list that stays past trimming is the members' results in order.
  std::vector<std::pair<uint32_t, std::vector<ComplexSelector>>> results;
  size_t size = linked.size();
  uint64_t filings = 0;
  const std::vector<uint32_t> holding = linked.members_holding(target, &filings);
  budget_.charge(filings);
  for (uint32_t m : holding) {
    std::optional<std::vector<ComplexSelector>> result = extend_complex_with(linked.member(m), new_by_target);
    if (budget_.exhausted()) return true;
    if (!result) continue;
    size = size - 1 + result->size();
    results.emplace_back(m, std::move(*result));
  }
  if (results.empty()) return true;
  // Short enough to be trimmed again: the general steps rewrite it.
  if (size <= kMaxTrimmedSize) return false;
  for (auto& [m, result] : results) {
    register_selectors(result, handle);
    linked.replace(m, std::move(result));
  }
  handle.mark_stale();
  return true;
}

// Shortcut beside extended_list() and register_selector() of a registered rule of one simple
// selector: its callers (extend_registered_selectors, and add_any_extension's and
// add_lone_extension's passes, all shortcuts) take it with shortcuts on; false sends the rule to
// the general steps. Compared by tests/selector/extend/extension_store_test.cpp
// (RewrittenOneSimpleRuleIsReachedAsOneRegisteredExtended) and extend_shortcuts_test.cpp.
bool ExtensionStore::extend_lone_registered_simple(const ExtendedSelector& handle, const SimpleSelector& target,
                                                   const ExtensionsByExtender& extensions,
                                                   LonePass& pass) {
  bool unwritten = false;
  SelectorList* rewritten = handle.unlinked_list_for_rewrite(unwritten);
  if (!rewritten) return unwritten;
  SelectorList& list = *rewritten;
  if (list.components.size() != 1 || mode_ != ExtendMode::Normal) return false;
  ComplexSelector& rule = list.components[0];
  const SimpleSelector* simple = lone_simple(rule);
  if (!simple) return false;
  if (!same_simple(*simple, target)) return true;  // nothing extends it
  // Once a rule of the pass got its extender, the next one does too if it is an original:
  // whether it covers the extender was settled for all of them.
  const ComplexSelector* placed = pass.extender;
  if (!placed || !originals_.contains(rule.unique_id())) {
    const LoneSimple lone = lone_simple_extender(rule, &extensions, &pass.covers);
    if (!lone.extender) return lone.settled;
    placed = lone.extender;
  }
  // The rule's simple selector already files the handle; the list gains the extender's. The
  // handle is neither linked nor deferred, so its list is rewritten where it is.
  const ComplexSelector& extender = *placed;
  put_extender_beside(list, extender);
  if (pass.extender != &extender) {
    // The pass has one set of extensions, so one extender.
    pass.extender = &extender;
    pass.list_count = 0;
    pass.lists_kept = true;
    for_each_simple(extender, [&](const SimpleSelector& simple) {
      if (const Pseudo* pseudo = simple.if_pseudo(); pseudo && pseudo->selector()) pass.lists_kept = false;
      if (pass.list_count == LonePass::kMaxLists) {
        pass.lists_kept = false;
      } else {
        pass.lists[pass.list_count++] = &simples_[simple].selectors;
      }
    });
  }
  if (pass.lists_kept) {
    for (size_t i = 0; i < pass.list_count; ++i) add_handle(*pass.lists[i], handle);
    return true;
  }
  for_each_simple(extender, [&](const SimpleSelector& simple) {
    add_handle(simples_[simple].selectors, handle);
    if (const Pseudo* pseudo = simple.if_pseudo(); pseudo && pseudo->selector()) {
      register_selector(*pseudo->selector(), handle);
    }
  });
  return true;
}

Result<SelectorList> ExtensionStore::extend_or_replace(SelectorList selector, const SelectorList& source,
                                                       const SelectorList& targets, ExtendMode mode, SourceSpan span) {
  for (const ComplexSelector& target : targets.components) {
    if (target.components.size() == 1 && target.components[0].is_compound()) continue;
    std::string message = "Can't extend complex selector ";
    TOVIN_TRY(target.write(message, span));
    message += '.';
    return SassError::from_message(std::move(message), span);
  }

  ExtensionStore store(span);
  store.mode_ = mode;
  ExtensionsByExtender extenders(ComplexSelectorHash{store.seed_});
  for (const ComplexSelector& complex : source.components) {
    extenders.insert_or_assign(complex, Extension{complex, nullptr, std::nullopt, span, complex.specificity().max,
                                                  true, false});
  }
  ExtensionMap extensions(0, SimpleSelectorHash{store.seed_});
  for (const ComplexSelector& target : targets.components) {
    for (const SimpleSelector& simple : target.components[0].compound().components()) {
      extensions.try_emplace(simple, extenders);
    }
  }

  if (!TOVIN_TRY(selector.is_invisible())) {
    for (const ComplexSelector& complex : selector.components) store.originals_.insert(complex.unique_id());
  }
  SelectorList extended = store.extend_list(std::move(selector), extensions);
  TOVIN_TRY(store.budget_status(span));
  return extended;
}

}  // namespace tovin
