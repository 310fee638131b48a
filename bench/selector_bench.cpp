/*
 * Times three selector operations on generated text: parsing, resolving "&" against a parent list,
 * and superselector tests with unification. Each benchmark builds its inputs before its timed
 * loop. The first two share one set of texts, while the third makes its own lists and compares
 * neighbours.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "selector/extend/weave.h"
#include "selector/selector_parser.h"

namespace {

// Selector texts as a framework's style rules hold them: classes, pseudos, attributes,
// combinators and nested "&".
std::vector<std::string> selector_texts() {
  // Order matters: even indexes hold lists without "&" and odd ones lists with it, which
  // BM_ResolveParentSelectors relies on to pair neighbours.
  std::vector<std::string> texts;
  for (int i = 0; i < 2000; ++i) {
    std::string n = std::to_string(i);
    texts.push_back(".btn-" + n + ", .btn-" + n + ":hover:not(.disabled),\n.nav > li.item-" + n +
                    " a[href^='http'] ~ span::before");
    texts.push_back("&:is(.active, :focus-visible) > .icon-" + n + ", & + &--" + n +
                    ", :nth-child(2n + 1 of .row-" + n + ")");
  }
  return texts;
}

// Offsets start at 1, so a text of 10 bytes gets {1, 11}.
tovin::SourceSpan span_of(const std::string& text) { return {1, static_cast<uint32_t>(1 + text.size())}; }

void BM_ParseSelectors(benchmark::State& state) {
  std::vector<std::string> texts = selector_texts();
  size_t bytes = 0;
  for (const std::string& t : texts) bytes += t.size();
  for (auto _ : state) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(tovin::parse_selector_from_string(t, true, true, span_of(t)));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseSelectors);

void BM_ResolveParentSelectors(benchmark::State& state) {
  std::vector<std::string> texts = selector_texts();
  std::vector<tovin::SelectorList> parents, children;
  size_t bytes = 0;
  // Text i is the parent and i + 1 the child, so 4000 texts give 2000 pairs.
  for (size_t i = 0; i + 1 < texts.size(); i += 2) {
    parents.push_back(tovin::parse_selector_from_string(texts[i], true, true, span_of(texts[i])).take_value());
    children.push_back(tovin::parse_selector_from_string(texts[i + 1], true, true, span_of(texts[i + 1])).take_value());
    // Only child bytes count towards throughput, although parsing is already done when timing
    // starts.
    bytes += texts[i + 1].size();
  }
  for (auto _ : state) {
    for (size_t i = 0; i < parents.size(); ++i) {
      benchmark::DoNotOptimize(children[i].resolve_parent_selectors_copy(parents[i], true));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ResolveParentSelectors);

void BM_SuperselectorAndUnify(benchmark::State& state) {
  std::vector<tovin::SelectorList> lists;
  for (int i = 0; i < 200; ++i) {
    // Numbers repeat every 20 lists, yet neighbours always differ: list 19 gets 19 and list 20
    // gets 0.
    std::string n = std::to_string(i % 20);
    std::string text = ".a-" + n + " .b:is(.c, .d-" + n + ") > .e, #id-" + n + " ~ .f:not(.g)";
    lists.push_back(tovin::parse_selector_from_string(text, false, true, span_of(text)).take_value());
  }
  for (auto _ : state) {
    for (size_t i = 0; i + 1 < lists.size(); ++i) {
      benchmark::DoNotOptimize(lists[i].is_superselector(lists[i + 1]));
      benchmark::DoNotOptimize(tovin::SelectorList::unify(lists[i], lists[i + 1]));
    }
  }
  // 200 lists make 199 neighbouring pairs, and one item covers both calls on a pair.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (lists.size() - 1)));
}
BENCHMARK(BM_SuperselectorAndUnify);

}  // namespace
