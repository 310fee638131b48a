#include <benchmark/benchmark.h>

#include <string>

#include "lexer/lexer.h"
#include "parse/base.h"

namespace {

// A stylesheet-like text of about 1 MiB: rules, comments, escapes and some non-ASCII.
std::string workload() {
  std::string text;
  for (int i = 0; text.size() < (1 << 20); ++i) {
    text += "// rule " + std::to_string(i) + "\r\n.item-" + std::to_string(i) +
            " {\n  /* caf\u00e9 */ font-family: \\66 oo, sans_serif;\n  margin: 0 auto;\n}\n";
  }
  return text;
}

tovin::SourceSpan span_of(const std::string& text) {
  return {1, static_cast<uint32_t>(1 + text.size())};
}

// Making a lexer and reading every character once.
void BM_ReadAll(benchmark::State& state) {
  std::string text = workload();
  for (auto _ : state) {
    auto lexer = tovin::Lexer::new_from_string(text, span_of(text)).take_value();
    uint32_t sum = 0;
    while (!lexer.at_end()) sum += lexer.next();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReadAll);

// Reading with one character of lookahead and the previous character, as the parsers do.
void BM_PeekAndNext(benchmark::State& state) {
  std::string text = workload();
  auto lexer = tovin::Lexer::new_from_string(text, span_of(text)).take_value();
  for (auto _ : state) {
    lexer.set_cursor(0);
    uint32_t sum = 0;
    while (!lexer.at_end()) {
      sum += lexer.peek() + lexer.peek_n(1);
      lexer.next();
      sum += lexer.peek_previous();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_PeekAndNext);

// Whitespace, comments and identifiers over the whole text; other characters are skipped.
void BM_ScanIdentifiers(benchmark::State& state) {
  std::string text = workload();
  tovin::ParserBase parser(tovin::Lexer::new_from_string(text, span_of(text)).take_value(),
                           tovin::InputSyntax::Scss);
  for (auto _ : state) {
    parser.lexer().set_cursor(0);
    size_t names = 0;
    while (!parser.lexer().at_end()) {
      if (!parser.whitespace().ok()) break;
      if (parser.looking_at_identifier()) {
        auto name = parser.parse_identifier();
        names += name.ok();
      } else {
        parser.lexer().next();
      }
    }
    benchmark::DoNotOptimize(names);
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ScanIdentifiers);

}  // namespace
