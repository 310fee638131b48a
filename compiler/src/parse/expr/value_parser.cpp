#include "parse/expr/value_parser.h"

#include <algorithm>

namespace tovin {
namespace {

// The chunk size of a tree's arena, from the size of the source. A tree takes several times
// the bytes of its text; chunks of about an eighth of the text make a large tree in a few
// dozen steps and leave at most that much unused at its end.
size_t chunk_size_for(size_t source_bytes) {
  return std::clamp(source_bytes / 8, Arena::kDefaultFirstChunk, Arena::kMaxChunk);
}

}  // namespace

ValueParser::ValueParser(Lexer lexer, InputSyntax syntax)
    : ParserBase(std::move(lexer), syntax),
      flags_(ParserFlags::start_for(syntax)),
      sheet_(Rc<Stylesheet>::make(chunk_size_for(lexer_.span().length()), chunk_size_for(lexer_.span().length()))) {
  sheet_->keep_source(lexer_.file());
}

Lexer ValueParser::exchange_lexer(Lexer other) {
  clear_memo();
  failed_calculations_.clear();
  calculation_interpolation_.clear();
  argument_memo_.clear();
  return ParserBase::exchange_lexer(std::move(other));
}

ErrorPtr ValueParser::nesting_too_deep() const { return error_here("Nesting too deep."); }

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
  // Argument lists remembered by the attempt stay, with everything it built.
  if (argument_memo_.grew_since(mark.arguments)) return;
  // Entries made by the attempt hold records of the memory given back.
  const size_t keep = mark.memo_generation == memo_generation_ ? mark.memo_entries : 0;
  while (memo_log_.size() > keep) {
    operand_memo_.erase(memo_log_.back());
    memo_log_.pop_back();
  }
  shared_literals_.forget_since(mark.literals);
  sheet_->arena().roll_back(mark.arena);
}

}  // namespace tovin
