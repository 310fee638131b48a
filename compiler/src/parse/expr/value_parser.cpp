#include "parse/expr/value_parser.h"

#include <algorithm>

namespace tovin {
namespace {

// The first chunk of a tree's arena, from the size of the source: a tree takes several times
// the bytes of its text, and a first chunk of about that size saves the doubling steps.
size_t first_chunk_for(size_t source_bytes) {
  constexpr size_t kBytesPerSourceByte = 8;
  return std::clamp(source_bytes * kBytesPerSourceByte, Arena::kDefaultFirstChunk, Arena::kMaxChunk);
}

}  // namespace

ValueParser::ValueParser(Lexer lexer, InputSyntax syntax)
    : ParserBase(std::move(lexer), syntax),
      flags_(ParserFlags::start_for(syntax)),
      sheet_(Rc<Stylesheet>::make(first_chunk_for(lexer_.span().length()))) {}

Lexer ValueParser::exchange_lexer(Lexer other) {
  clear_memo();
  failed_calculations_.clear();
  calculation_interpolation_.clear();
  return ParserBase::exchange_lexer(std::move(other));
}

Result<ValueParser::NestingGuard> ValueParser::enter_nesting() {
  if (depth_ >= kMaxNestingDepth) return error_here("Nesting too deep.");
  ++depth_;
  peak_depth_ = std::max(peak_depth_, depth_);
  return NestingGuard(&depth_);
}

ValueParser::MemoScope::~MemoScope() {
  if (--parser_.memo_scopes_ == 0) parser_.clear_memo();
}

void ValueParser::clear_memo() {
  if (memo_log_.empty()) return;
  operand_memo_.clear();
  memo_log_.clear();
  ++memo_generation_;
}

bool ValueParser::memo_grew_since(const AttemptMark& mark) const {
  return mark.memo_generation == memo_generation_ ? memo_log_.size() > mark.memo_entries : !memo_log_.empty();
}

void ValueParser::drop_attempt(const AttemptMark& mark) {
  // Entries made by the attempt hold records of the memory given back.
  const size_t keep = mark.memo_generation == memo_generation_ ? mark.memo_entries : 0;
  while (memo_log_.size() > keep) {
    operand_memo_.erase(memo_log_.back());
    memo_log_.pop_back();
  }
  sheet_->arena().roll_back(mark.arena);
}

}  // namespace tovin
