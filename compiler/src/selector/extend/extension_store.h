#pragma once
// ExtensionStore, the @extend state of one module's evaluation.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "error/result.h"
#include "source/source_span.h"
#include "selector/extend/extend_budget.h"
#include "selector/extend/extended_selector.h"
#include "selector/extend/extension.h"
#include "selector/extend/extension_map.h"
#include "selector/extend/simple_index.h"
#include "selector/extend/unique_id_set.h"
#include "selector/list.h"
#include "utils/function_ref.h"
#include "utils/segmented_array.h"
#include "utils/small_block_allocator.h"

namespace tovin {

class LinkedSelectorList;

enum class ExtendMode : uint8_t {
  Normal,      // `@extend`
  Replace,     // selector.replace: the targets give way to the extenders
  AllTargets,  // selector.extend: only compounds holding every target are extended
};

// The `@extend` state of one module's evaluation. Every style rule registers its selector here
// (the evaluator hands over the rules written before the module's first `@extend` only when that
// comes: until then nothing can rewrite them) and gets back the handle its output node keeps;
// every `@extend` records its extensions and at once rewrites the registered selectors holding
// its target, so the handles always hold their final selectors and nothing is left to do at the
// end.
//
// Work is proportional to what an operation touches: a rule is extended by the extensions of
// the simple selectors it holds (map lookups), and an extension rewrites only the rules that
// hold its target.
//
// The general steps register a rule (extend it by extended_list, file it under its simple
// selectors), record an extension (add_any_extension: record each extender, extend the recorded
// extenders that hold the target, rewrite the registered rules that hold it) and trim. Beside
// them stand shortcuts, each gated on shortcuts_on() where it applies, so that with shortcuts
// off the general steps alone run: the unfiled handles, the lone-simple paths of registering,
// recording (add_lone_extension) and rewriting, the last-answer caches (last_lone_,
// last_cover_, the last extended extender), the chain aliases, the deferred lists and borrowed
// tails, the linked lists past trimming, and the hashed and remembered lookups of SimpleIndex,
// ExtensionsByExtender and UniqueIdSet. tests/selector/extend/extend_shortcuts_test.cpp compiles
// stylesheets with them on and off and compares the results.
class ExtensionStore {
 public:
  using IdSet = UniqueIdSet;
  using IsOriginal = FunctionRef<bool(const ComplexSelector&)>;

  // Lists longer than this are not trimmed: trimming compares every pair.
  static constexpr size_t kMaxTrimmedSize = 100;
  // Extending goes down into selector pseudos by recursion; pseudos nested deeper than this
  // keep their arguments unextended rather than exhausting the stack.
  static constexpr uint32_t kMaxPseudoDepth = 256;

  explicit ExtensionStore(SourceSpan span);
  ExtensionStore(ExtensionStore&&) = default;
  ExtensionStore& operator=(ExtensionStore&&) = delete;
  // Makes the lists still held by reference to the store's extensions lists of their own.
  ~ExtensionStore();
  ExtensionStore(const ExtensionStore&) = delete;
  ExtensionStore& operator=(const ExtensionStore&) = delete;

  // Registers the resolved selector of a style rule: records its complex selectors as written
  // (unless the whole list is invisible), extends it by the extensions recorded so far, and
  // returns the handle that later extensions rewrite. The media queries in force have no effect
  // on which extensions apply. Fails, at the list's span, when extending it would generate more
  // selectors than ExtendBudget allows.
  Result<ExtendedSelector> add_selector(SelectorList&& list, const std::vector<MediaQuery>* media = nullptr);
  Result<ExtendedSelector> add_selector(const SelectorList& list, const std::vector<MediaQuery>* media = nullptr) {
    return add_selector(SelectorList(list), media);
  }
  // add_selector() of rules whose handles are made already, in order, while the store has no
  // extension (so that nothing extends their lists), for an extension about to be recorded: they
  // are filed under their simple selectors at once.
  void add_unextended_selectors(std::span<const ExtendedSelector> handles);

  // Records that every complex selector of `extender` extends `target`, and rewrites the
  // registered selectors and the recorded extenders that hold the target. Fails when the same
  // extension was recorded under different media queries, and when the rewriting would generate
  // more selectors than ExtendBudget allows; what was changed before stays.
  // `extender` may be a registered list (the enclosing rule's): it is read only before anything
  // is rewritten.
  Status add_extension(const SelectorList& extender, const SimpleSelector& target, bool is_optional,
                       const std::vector<MediaQuery>* media, SourceSpan span);
  // The same with the list of a registered rule, which the store may use without reading it.
  Status add_extension(const ExtendedSelector& extender, const SimpleSelector& target, bool is_optional,
                       const std::vector<MediaQuery>* media, SourceSpan span);

  // The rule of `handle` writes nothing, so its list is never read again but to be written and
  // dropped: later extensions leave it as it is.
  void forget_unwritten(const ExtendedSelector& handle);

  // Files `handle` under every simple selector of `list`, also inside pseudo arguments. `fresh`:
  // no list holds the handle yet.
  void register_selector(const SelectorList& list, const ExtendedSelector& handle, bool fresh = false);
  void register_selectors(std::span<const ComplexSelector> complexes, const ExtendedSelector& handle,
                          bool fresh = false);

  // selector.extend (AllTargets) and selector.replace (Replace): `selector` extended by one
  // extension per complex selector of `source` for every simple selector of `targets`. Fails when
  // a target is not a single compound, and on a parent selector in `selector`.
  static Result<SelectorList> extend_or_replace(SelectorList selector, const SelectorList& source,
                                                const SelectorList& targets, ExtendMode mode, SourceSpan span);

  // The list extended by the store's own extensions or by `map`; the list itself when nothing
  // applies, else a new list trimmed of redundant selectors, with the store's span. One
  // operation for the budget: past its limit the list is partial (add_selector and
  // extend_or_replace fail then).
  SelectorList extend_list(SelectorList list);
  SelectorList extend_list(SelectorList list, const ExtensionMap& map);
  // The selectors `complex` stands for once extended (possibly none), or nothing when no
  // extension applies.
  std::optional<std::vector<ComplexSelector>> extend_complex(const ComplexSelector& complex);
  std::optional<std::vector<ComplexSelector>> extend_complex(const ComplexSelector& complex, const ExtensionMap& map);

  // Drops the selectors that another one (at least as specific as their source) covers, and
  // keeps one of each set of equal originals, at the first one's place. Lists longer than
  // kMaxTrimmedSize come back as they are.
  std::vector<ComplexSelector> trim(std::vector<ComplexSelector> selectors, IsOriginal is_original) const;
  // The largest specificity of an extender in which one of `simples` first appeared; 0 if none.
  int64_t source_specificity_for(std::span<const SimpleSelector> simples) const;

  // The name of the rule registered before the last one, when that is one class, id or
  // placeholder selector not filed yet; else none. An `@extend` most often targets the rule
  // written just before its own.
  InternedString name_before_last_rule() const {
    return unfiled_.size() >= 2 ? unfiled_[unfiled_.size() - 2].name : InternedString();
  }

  // Whether any `@extend` has been recorded.
  bool has_extensions() const { return !targets_.empty(); }
  // Ids of the complex selectors as the author wrote them.
  IdSet& originals() { return originals_; }
  const IdSet& originals() const { return originals_; }
  SourceSpan span() const { return span_; }
  ExtendMode mode() const { return mode_; }
  // The work charged to the store's budget so far.
  uint64_t work_done() const { return budget_.work(); }

 private:
  // Extensions that can stand in for one part of a compound.
  using Option = std::vector<Extension>;
  struct UsedTargets;
  // The handles registered under one simple selector, in registration order: a chain of nodes
  // in handle_nodes_, by position plus one (0 ends it), so that filing a rule allocates nothing
  // of its own. Registering appends (skipping a repeat of the last handle), which needs no
  // hashing; the repeats left behind are dropped when a target's handles are read, and whenever
  // the list has grown fourfold since they last were (a list of distinct handles filed one by
  // one is so walked a third more than its length in all, not twice).
  struct HandleList {
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t size = 0;
    uint32_t distinct = 0;  // the first `distinct` handles are known to hold no repeat
  };
  struct HandleNode {
    explicit HandleNode(const ExtendedSelector& h) : handle(h) {}
    ExtendedSelector handle;
    uint32_t next = 0;
  };
  // `fresh`: the handle is in no list yet, so the list gains no repeat.
  void add_handle(HandleList& list, const ExtendedSelector& handle, bool fresh = false);
  // add_handle() without charging the budget.
  void file_handle(HandleList& list, const ExtendedSelector& handle, bool fresh);
  // Leaves each handle once, in first-registration order.
  void drop_repeats(HandleList& list);
  // Puts `taken` (a list of distinct handles) in front of `list`.
  void prepend_handles(HandleList& list, const HandleList& taken);
  // The handles of the chain from node `at` on.
  template <class F>
  void for_each_handle(uint32_t at, F&& f) {
    for (; at; at = handle_nodes_[at - 1].next) f(handle_nodes_[at - 1].handle);
  }

  struct SimpleRecord;
  // A chain of one-simple extends (`.b {@extend .a}`, then `.c {@extend .b}` ...) makes every
  // link an extender of every target before it. Where a new one-simple extender, in no extension
  // yet, extends a one-simple selector that is the extender of every extension recorded for it,
  // what it derives is the same for each of them: it extends each of their targets too, with that
  // extension's other fields. It is recorded once, as an alias: a node of its recorded chain that
  // stands for the other's chain as it is now, under its own name, and a step here that the
  // targets read when their extensions are next looked at. So a chain costs the same per link
  // however long it is, and the extensions a target is given are those and in the order that
  // recording each of them would give.
  struct AliasStep {
    // The alias node, by position plus one in recorded_: also the time the step was made.
    uint32_t node = 0;
    SimpleRecord* extender = nullptr;
  };
  // One extension of a target whose extender is one simple selector: the record of that
  // selector, the position (plus one) in recorded_ of the node that recorded the extension
  // there, and of the recorded extension whose fields it has.
  struct Attachment {
    const SimpleRecord* via = nullptr;
    uint32_t position = 0;
    uint32_t source = 0;
  };

  // What the store keeps about one simple selector, in one entry so that one lookup finds it all.
  struct SimpleRecord {
    // Every registered selector holding it, also inside a pseudo argument.
    HandleList selectors;
    // The recorded extensions whose extender holds it, in recording order: a chain through
    // recorded_, by position plus one (0 ends it).
    uint32_t first_as_extender = 0;
    uint32_t last_as_extender = 0;
    // The specificity of the first extender it appeared in, once it has appeared in one.
    std::optional<int64_t> source_specificity;
    // Its extensions as a target (in targets_), from the first `@extend` of it on; else null.
    ExtensionsByExtender* as_target = nullptr;
    // As a one-simple extender: the later one-simple extenders that took over its recorded
    // extensions, in order (see AliasStep).
    std::vector<AliasStep> aliases;
    // As a target: its one-simple extenders, through which the aliases of them reach its
    // extensions; where its extensions were last brought up to date with the aliases (a
    // position in recorded_), and how many aliases the store had made then.
    mutable std::vector<Attachment, SmallBlockAllocator<Attachment>> attachments;
    mutable uint32_t updated_at = 0;
    mutable uint32_t aliases_seen = 0;
  };

  // Where extending finds the extensions of a simple selector: the store's own, or a map's.
  class Lookup {
   public:
    Lookup(const ExtensionMap& map) : map_(&map) {}  // NOLINT: a map is a lookup
    explicit Lookup(const ExtensionStore& store) : store_(&store) {}
    // The extensions of `simple` as a target, or null when it is none.
    const ExtensionsByExtender* find(const SimpleSelector& simple) const;
    // How many targets there are.
    size_t size() const;
    // Whether these are the store's own extensions, which stay where they are.
    bool is_store() const { return store_ != nullptr; }

   private:
    const ExtensionMap* map_ = nullptr;
    const ExtensionStore* store_ = nullptr;
  };

  SelectorList extend_list_with(SelectorList list, const Lookup& map);
  // extend_list_with() on the list where it is. `deferred`, when given, gets the deferred list
  // of a rule that has one (see deferred_rule), and the list is then of no use.
  void extend_in_place(SelectorList& list, const Lookup& map, std::optional<ExtendedSelector>* deferred = nullptr);
  // Where lone_simple_extender keeps, across the rules registered one after another, whether a
  // rule that is the target of the store's `extensions` alone covers their one extender: that
  // depends on the two selectors alone. Null when there is not one extender.
  std::optional<bool>* known_cover(const ExtensionsByExtender* extensions);
  // The extender of `extensions` when they are one and it is a class, id or placeholder selector
  // alone, and `simple` is another of those; else null. Such a rule never covers its extender.
  static const ComplexSelector* other_name_extender(const SimpleSelector& simple,
                                                    const ExtensionsByExtender& extensions) {
    if (extensions.size() != 1 || !simple.is_name()) return nullptr;
    const ComplexSelector& extender = extensions.begin()->second.extender;
    const SimpleSelector* other = lone_simple(extender);
    if (!other || !other->is_name() || same_simple(*other, simple)) return nullptr;
    return &extender;
  }
  struct LastCover {
    const ExtensionsByExtender* extensions = nullptr;
    ComplexComponents extender;
    std::optional<bool> covers;
  };
  LastCover last_cover_;
  // What extend_in_place settled for the last rule it registered that is one class or id
  // selector: the rule beside `extender`, or (null) the rule as it is. The next rule of the same
  // selector, an original too, is settled alike until the next extension is recorded.
  // The selector is kept as its kind and name (Universal: none), which are set and compared in
  // place for every rule.
  struct LastLone {
    SimpleSelector::Kind kind = SimpleSelector::Kind::Universal;
    InternedString name;
    const ComplexSelector* extender = nullptr;
  };
  LastLone last_lone_;
  // Settles a registered `list`, the rule that is `simple` alone, as last_lone_ says; false when
  // it does not apply.
  bool extend_like_last_lone(SelectorList& list, const SimpleSelector& simple);
  std::optional<std::vector<ComplexSelector>> extend_complex_with(const ComplexSelector& complex, const Lookup& map);
  // The store's extensions of `target`, made empty if it has none.
  ExtensionsByExtender& extensions_of_target(const SimpleSelector& target);
  // A copy of an extension as it was recorded, and the next one recorded for the same simple
  // selector as extender.
  // An alias node instead stands for the nodes of another chain from alias_first through
  // alias_last, each with the extender of `extension` in place of its own.
  // `time`: where the node stands in its chain, the position it was recorded at or, for one
  // recorded late for a tail (see DeferredTail), that of the node it follows.
  struct RecordedExtension {
    Extension extension;
    uint32_t next = 0;
    uint32_t alias_first = 0;
    uint32_t alias_last = 0;
    uint32_t time = 0;
  };
  void record_as_extender(SimpleRecord& record, const Extension& extension);
  // Notes that `target` was given an extension with the one-simple extender of `via`, recorded
  // there last.
  static void attach(SimpleRecord& target, const SimpleRecord& via);
  // Gives the extensions of `record` as a target what the aliases made since they were last
  // brought up to date derive for them, in the order they were made.
  // Inline: nearly always there is nothing new to take.
  void take_aliases(const SimpleRecord& record) const {
    if (record.aliases_seen != alias_count_) take_new_aliases(record);
  }
  void take_new_aliases(const SimpleRecord& record) const;
  // Whether an `@extend` of `target` by the lone `extender` may be recorded as an alias: the
  // extender is in no extension yet, and every extension recorded for the target as extender is
  // by the target alone, outside media queries, for another target.
  bool may_alias(const SimpleRecord& target_record, const SimpleSelector& target, const SelectorList& extender) const;
  // Records the alias of `extender` when extending the target's own extender gives it and the
  // new one; false, changing nothing, when it gives anything else.
  bool record_alias(SimpleRecord& target_record, const SimpleSelector& extender, const ExtensionMap& new_by_target);
  // The extensions recorded with `record` as extender, in order; nothing when there are none.
  std::optional<std::vector<Extension>> recorded_as_extender(const SimpleRecord& record) const;

  // `list` extended, or nothing when no complex selector of it was.
  std::optional<SelectorList> extended_list(const SelectorList& list, const Lookup& map);
  // A rule of one simple selector: settled when `map` has no extension of it (nothing changes),
  // or when its one extender is left beside it by trimming (then the extended list is
  // rule_and_extender). Anything else takes the general steps.
  struct LoneSimple {
    bool settled = false;
    const ComplexSelector* extender = nullptr;
  };
  LoneSimple lone_simple_extender(const ComplexSelector& complex, const Lookup& map) const;
  // The same where `extensions` are those of the rule's simple selector (null when it has none).
  // Whether the rule covers the one extender depends on their structure alone: `covers`, when
  // given, keeps the answer for the next rule of the same simple selector and extensions.
  LoneSimple lone_simple_extender(const ComplexSelector& complex, const ExtensionsByExtender* extensions,
                                  std::optional<bool>* covers = nullptr) const;
  // The simple selector of a complex selector that is one simple selector other than a selector
  // pseudo, or null. Asked of every rule registered and rewritten.
  static const SimpleSelector* lone_simple(const ComplexSelector& complex) {
    const ComplexComponents& components = complex.components;
    if (components.size() != 1 || !components[0].is_compound()) return nullptr;
    const SimpleSelectorSpan simples = components[0].compound().components();
    if (simples.size() != 1) return nullptr;
    if (const Pseudo* pseudo = simples[0].if_pseudo(); pseudo && pseudo->has_selector()) return nullptr;
    return &simples[0];
  }
  // The simple selector of a list that is one lone_simple() complex selector, or null.
  static const SimpleSelector* lone_rule(const SelectorList& list) {
    return list.components.size() == 1 ? lone_simple(list.components[0]) : nullptr;
  }
  // False when the rule that is `simple` alone cannot be a superselector of `complex`; true
  // when only the general test can tell.
  static bool may_cover(const SimpleSelector& simple, const ComplexSelector& complex);
  SelectorList rule_and_extender(ComplexSelector rule, const ComplexSelector& extender);
  // The same in place: `rule` is the list of one such rule, which gains the extender. The rule
  // keeps its id: it is an original already (lone_simple_extender asks that).
  void put_extender_beside(SelectorList& rule, const ComplexSelector& extender) {
    const bool line_break = rule.components[0].line_break;
    rule.components.emplace_back(extender.components, line_break || extender.line_break);
    rule.span = span_;
  }
  std::optional<std::vector<ComplexSelector>> extend_one_compound(const CompoundSelector& compound,
                                                                  const Lookup& map, bool in_original);
  std::optional<std::vector<Option>> extend_one_simple(const SimpleSelector& simple, const Lookup& map,
                                                       UsedTargets& used);
  std::optional<Option> extensions_for_simple(const SimpleSelector& simple, const Lookup& map,
                                              UsedTargets& used) const;
  std::optional<std::vector<Pseudo>> extend_pseudo(const Pseudo& pseudo, const Lookup& map);
  Extension prefix_extension(std::span<const SimpleSelector> simples) const;

  // The ways add_extension may record an `@extend`: the general steps, or one of the shortcuts
  // beside them (each compared with the general steps by
  // tests/selector/extend/extend_shortcuts_test.cpp). extension_path() alone chooses.
  enum class ExtensionPath : uint8_t {
    General,  // add_any_extension: record every extender, extend what holds the target
    ByTail,   // record_by_tail: a deferred extender's list becomes the target's tail, unread
    Lone,     // add_lone_extension: the commonest `@extend`, one name by another
    Alias,    // add_any_extension, recording the extender as an alias where record_alias can
  };
  // Which path records an `@extend` of `target` (with `target_record`, null when it has none).
  // Asked once for a handle holding a deferred list, before that list is read (`extender`
  // null): ByTail or General; and once with the extender's list read: Lone, Alias or General.
  // Every path but General needs shortcuts_on() and the Normal mode, and:
  // - ByTail: the handle still defers its list and no alias was made (the tails and the aliases
  //   keep their chains apart); the rule's simple selector is not the target and is in no
  //   extender; nothing holds the target (the rules registered since the last extension and the
  //   deferred lists read meanwhile are filed first), it is in no extender and has no extension.
  //   Recording it then rewrites nothing, and the tail stands for what copying the extender's
  //   list would record.
  // - Lone: outside media queries; the target, a class, id or placeholder, has no extension and
  //   is in no extender; the extender is one complex selector that is another of those alone.
  //   Nothing can be derived from it, and the rules holding the target need only lone steps.
  // - Alias: outside media queries, and may_alias() (which charges its walk of the target's
  //   chain to the budget) holds.
  ExtensionPath extension_path(const ExtendedSelector* deferred_extender, const SelectorList* extender,
                               const SimpleRecord* target_record, const SimpleSelector& target,
                               const std::vector<MediaQuery>* media) const;
  // add_extension where the target has no extension and is in no extender, and `complex`, the
  // whole extender, is `simple` alone, another name, outside media queries: the commonest
  // `@extend`, with none of the steps that cannot apply to it.
  Status add_lone_extension(SimpleRecord& target_record, const SimpleSelector& target, const ComplexSelector& complex,
                            const SimpleSelector& simple, bool is_optional, SourceSpan span);
  // add_extension past its checks, for any other `@extend` (out of line, so that the commonest
  // one is not set up for the steps it never takes). `alias`: extension_path() chose Alias.
  [[gnu::noinline]] Status add_any_extension(SimpleRecord& target_record, const SelectorList& extender,
                                             const SimpleSelector& target, bool is_optional,
                                             const std::vector<MediaQuery>* media, SourceSpan span, bool alias);
  // The steps of add_extension after the new extensions are recorded.
  Status extend_recorded_extensions(const std::vector<Extension>& recorded, ExtensionMap& new_by_target);
  // `new_by_target` holds only the new extensions of `target`.
  // The registered selectors are those of the handle chain from node `first` on.
  void extend_registered_selectors(uint32_t first, const SimpleSelector& target, const ExtensionMap& new_by_target);
  // What the rules that one set of extensions rewrites share: whether a rule covers the one
  // extender (see lone_simple_extender), and the handle lists of the extender's simple selectors,
  // looked up for the first rule placed beside it (not kept when the extender holds a selector
  // pseudo, or more simple selectors than there is room for).
  struct LonePass {
    static constexpr size_t kMaxLists = 4;
    std::optional<bool> covers;
    const ComplexSelector* extender = nullptr;
    HandleList* lists[kMaxLists] = {};
    size_t list_count = 0;
    bool lists_kept = false;
  };
  // Rewrites a registered one-simple rule that lone_simple_extender settles (to the rule beside
  // its one extender, or to itself) by the new `extensions` of `target`, filing the handle only
  // under what the extender adds. True, changing nothing, for a rule that writes nothing; false
  // when the general steps must rewrite it.
  bool extend_lone_registered_simple(const ExtendedSelector& handle, const SimpleSelector& target,
                                     const ExtensionsByExtender& extensions, LonePass& pass);

  // Rewrites a registered list kept linked by the new extensions of `target`, touching only the
  // members that hold it. False when the rewritten list is short enough to be trimmed, which the
  // general steps do.
  bool extend_linked_registered(const ExtendedSelector& handle, LinkedSelectorList& linked,
                                const SimpleSelector& target, const ExtensionMap& new_by_target);

  // What registering a rule notes of its list as written: its originals (`lone` is
  // lone_rule(list)). Its budget step is left to the caller.
  void note_originals(const SelectorList& list, const SimpleSelector* lone);
  // A class, id or placeholder selector as its kind and name; any other is Universal.
  struct NamedSimple {
    SimpleSelector::Kind kind = SimpleSelector::Kind::Universal;
    InternedString name;
  };
  static NamedSimple named_simple(const SimpleSelector& simple);
  // Whether an extension of `simple` was recorded.
  bool is_target(const SimpleSelector& simple) const;
  // Files the handles registered since the last extension was recorded, in registration order.
  void file_unfiled_selectors();
  // Files an unfiled handle under every simple selector of its list.
  void file_by_list(const ExtendedSelector& handle);

  // A reversed chain of one-simple extends (`.a2 {@extend .a1}`, then `.a1 {@extend .a0}` ...)
  // gives every link the extensions of the one after it, and its rule the list of all of them.
  // Copied, they grow with the square of the chain. Instead, a rule of one simple selector whose
  // extensions are past trimming gets a deferred list (its own selector, then those extensions),
  // and when such a rule extends a target that nothing holds and nothing was extended by, the
  // target's extensions are the rule's selector, then a tail taken from the rule's simple
  // selector (ExtensionsByExtender::set_tail). The deferred lists are filed under the rule's
  // simple selector only: until a list is read, only an extension of that selector or of one
  // that is in an extender can reach it. The chains of recorded extensions do not hold a tail's
  // extenders until a target that is in an extender is extended, or an alias is made.
  struct DeferredTail {
    SimpleRecord* target = nullptr;
    // The first tail entry, how many there are, the time of the node they follow, and where
    // in the target's attachments theirs go.
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t time = 0;
    uint32_t attachment = 0;
  };
  // The deferred list of a rule that is `simple` alone with `extensions` (its own, or null) past
  // trimming, or nothing.
  std::optional<ExtendedSelector> deferred_rule(const ComplexSelector& complex, const SimpleSelector& simple,
                                                const ExtensionsByExtender* extensions);
  // add_extension for a deferred `extender` by a tail, once extension_path() chose ByTail.
  void record_by_tail(const ExtendedSelector& extender, const SimpleSelector& target, bool is_optional,
                      const std::vector<MediaQuery>* media, SourceSpan span);
  // Before an extension of `target` rewrites what holds it: reads and files the deferred lists
  // it may be in (all of them once it is in an extender), and records the tails' extenders in
  // their chains when those are about to be read.
  void settle_for(const SimpleSelector& target, const SimpleRecord& record);
  // Files the deferred lists read since they were registered, and those `reached` says may hold
  // the target; drops those of rules that write nothing.
  template <class Reached>
  void file_deferred(Reached&& reached);
  void record_deferred_tails();
  // Makes every tail and deferred list entries of their own; before a taken extension changes.
  void settle_all();
  // Deferred lists of rules that may still be written, at most kMaxDeferred of them.
  static constexpr size_t kMaxDeferred = 64;
  std::vector<ExtendedSelector> deferred_;
  std::vector<DeferredTail> tails_;
  // The error of an operation that spent the budget, at `span`; else success.
  Status budget_status(SourceSpan span) const;

  SimpleIndex<SimpleRecord> simples_;
  // The nodes of every record's handle list.
  SegmentedArray<HandleNode> handle_nodes_;
  // The extensions of every target, each where its record points.
  SegmentedArray<ExtensionsByExtender> targets_;
  // Every extension as recorded for the simple selectors of its extender, chained per selector.
  SegmentedArray<RecordedExtension> recorded_;
  // Handles registered since the last extension was recorded. Nothing can rewrite them before the
  // next one comes, so they are filed under their simple selectors only then: a stylesheet
  // without `@extend` files none, and the rules after its last `@extend` are never filed.
  //
  // A rule that is one class, id or placeholder selector keeps that name beside its handle, so
  // that filing it does not go back to its list.
  struct UnfiledRule {
    ExtendedSelector handle;
    InternedString name;
    SimpleSelector::Kind kind = SimpleSelector::Kind::Universal;  // Universal: file from the list
  };
  std::vector<UnfiledRule> unfiled_;
  // Whether `rule` is filed by a name, and that is not `target`.
  static bool names_other(const UnfiledRule& rule, const SimpleSelector& target);
  // Set for the next file_unfiled_selectors(): the last rule stays unfiled.
  bool keep_last_unfiled_ = false;
  IdSet originals_;
  // What the operation under way has generated. Once it is spent, the steps stop early and the
  // operation fails, so what they leave behind is never read.
  // Mutable: the const steps (trimming, the options of a simple selector) charge their work too.
  mutable ExtendBudget budget_;
  SourceSpan span_;
  ExtendMode mode_ = ExtendMode::Normal;
  // How many aliases the store has made.
  uint32_t alias_count_ = 0;
  uint64_t seed_;
  uint32_t pseudo_depth_ = 0;
};

}  // namespace tovin
