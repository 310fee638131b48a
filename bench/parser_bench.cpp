// Parsing and freeing whole stylesheets. Each workload reports bytes per second and three
// counters: heap allocations per statement (amortised over the whole parse), the peak heap
// growth during one parse as a multiple of the input size (the source text, registered
// before, not counted; measured on the first parse, before arena chunks are kept for reuse),
// and the memory of the tree's arena alone as such a multiple.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "ast/ast.h"
#include "error/sass_error.h"
#include "source/source_map.h"
#include "lexer/lexer.h"
#include "utils/arena.h"
#include "parse/stylesheet_parser.h"
#include "parse_scss.h"
#include "parse_workloads.h"
#include "selector/selector_parser.h"

// ---- Heap accounting -------------------------------------------------------------------------
// Every operator new of the program goes through here; a header in front of each block keeps
// its size so that frees can be subtracted from the running total.
namespace {

struct HeapCounter {
  size_t allocations = 0;
  size_t current = 0;
  size_t peak = 0;
};
HeapCounter heap;

constexpr size_t kHeader = alignof(std::max_align_t);

void* counted_alloc(size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  ++heap.allocations;
  heap.current += size;
  if (heap.current > heap.peak) heap.peak = heap.current;
  return static_cast<char*>(block) + kHeader;
}

void counted_free(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  heap.current -= *static_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return counted_alloc(size); }
void* operator new[](size_t size) { return counted_alloc(size); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, size_t) noexcept { counted_free(p); }
void operator delete[](void* p, size_t) noexcept { counted_free(p); }

namespace {

using tovin::bench::flat_workload;
using tovin::bench::framework_workload;
using tovin::bench::nested_workload;

// ---- Measuring -------------------------------------------------------------------------------

size_t count_statements(const tovin::AstBody& body);

size_t count_statements(const tovin::AstStmt& stmt) {
  using namespace tovin;
  switch (stmt.kind()) {
    case AstStmt::Kind::RuleSet: return count_statements(stmt.get<AstRuleSet>().body());
    case AstStmt::Kind::Style: return count_statements(stmt.get<AstStyle>().body());
    case AstStmt::Kind::Media: return count_statements(stmt.get<AstMedia>().body);
    case AstStmt::Kind::Each: return count_statements(stmt.get<AstEach>().body);
    case AstStmt::Kind::FunctionDecl: return count_statements(stmt.get<AstFunctionDecl>().body);
    case AstStmt::Kind::Mixin: return count_statements(stmt.get<AstMixin>().body);
    case AstStmt::Kind::Include: {
      const auto& include = stmt.get<AstInclude>();
      return include.content ? count_statements(include.content->body) : 0;
    }
    case AstStmt::Kind::If: {
      const auto& rule = stmt.get<AstIf>();
      size_t n = rule.else_clause ? count_statements(*rule.else_clause) : 0;
      for (const auto& clause : rule.if_clauses) n += count_statements(clause.body);
      return n;
    }
    default: return 0;
  }
}

size_t count_statements(const tovin::AstBody& body) {
  size_t n = body.size();
  for (const auto& stmt : body) n += count_statements(stmt);
  return n;
}

void parse_workload(benchmark::State& state, const std::string& text) {
  tovin::SourceMap map;
  tovin::SourceFilePtr file = map.add_file("bench.scss", text);
  size_t statements = 0;
  size_t allocations = 0;
  double peak_multiple = 0;
  double tree_multiple = 0;
  // The peak is that of a parse that finds no arena chunks kept from an earlier one: the first.
  tovin::Arena::free_kept_chunks();
  bool first = true;
  for (auto _ : state) {
    const size_t allocations_before = heap.allocations;
    const size_t heap_before = heap.current;
    heap.peak = heap.current;
    {
      auto sheet = tovin::bench::parse_scss(*file);
      if (!sheet.ok()) {
        state.SkipWithError(std::string(sheet.error().message()).c_str());
        break;
      }
      if (statements == 0) {
        state.PauseTiming();
        statements = count_statements(sheet.value()->body);
        tree_multiple = double(sheet.value()->bytes_reserved()) / double(text.size());
        state.ResumeTiming();
      }
      benchmark::DoNotOptimize(sheet.value()->body.size());
    }
    allocations += heap.allocations - allocations_before;
    if (first) peak_multiple = double(heap.peak - heap_before) / double(text.size());
    first = false;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  if (statements > 0 && state.iterations() > 0) {
    state.counters["allocs_per_stmt"] = double(allocations) / double(state.iterations()) / double(statements);
  }
  state.counters["peak_x_input"] = peak_multiple;
  state.counters["tree_x_input"] = tree_multiple;
  state.counters["statements"] = double(statements);
}

void BM_ParseFramework(benchmark::State& state) {
  static const std::string text = framework_workload();
  parse_workload(state, text);
}
BENCHMARK(BM_ParseFramework)->Unit(benchmark::kMillisecond);

void BM_ParseFlat(benchmark::State& state) {
  static const std::string text = flat_workload();
  parse_workload(state, text);
}
BENCHMARK(BM_ParseFlat)->Unit(benchmark::kMillisecond);

void BM_ParseNested(benchmark::State& state) {
  static const std::string text = nested_workload();
  parse_workload(state, text);
}
BENCHMARK(BM_ParseNested)->Unit(benchmark::kMillisecond);

// The evaluator parses every style rule's selector text again; this is the cost of one call
// on a short selector, as `.foo` is parsed 2^17 times in the flat workload.
void BM_ParseShortSelector(benchmark::State& state) {
  static const std::string texts[] = {".foo ", "a:hover ", ".block-1 .element-1 ", "&:hover ", "> .icon "};
  const tovin::SourceSpan span(0, 0);
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(tovin::parse_selector_from_string(text, true, true, span));
      bytes += text.size();
    }
  }
  state.SetBytesProcessed(int64_t(bytes));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::size(texts)));
}
BENCHMARK(BM_ParseShortSelector);

}  // namespace
