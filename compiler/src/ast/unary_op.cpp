/*
 * Maps a parsed prefix operator to its debug name, with "Plus" as the fallback.
 */
#include "ast/unary_op.h"

namespace tovin {

std::string_view unary_op_name(UnaryOp op) {
  switch (op) {
    case UnaryOp::Plus: return "Plus";
    case UnaryOp::Neg: return "Neg";
    case UnaryOp::Div: return "Div";
    case UnaryOp::Not: return "Not";
  }
  return "Plus";
}

}  // namespace tovin
