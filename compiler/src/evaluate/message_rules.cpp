// @warn, @debug and @error: messages to the author, on standard error or as the compilation's
// failure.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/visitor_state.h"
#include "evaluate/warning.h"
#include "options/compile_options.h"
#include "serializer/serialize_value.h"
#include "source/source_map.h"

namespace tovin {

Result<StmtOutcome> Visitor::visit_warn(const AstWarn& rule) {
  // A rule reached again (in a loop, a mixin included twice) warns once and is not evaluated.
  const uint64_t key = (static_cast<uint64_t>(rule.span.begin) << 32) | rule.span.end;
  if (!memo_.warned_spans.insert(key).second) return StmtOutcome();
  const SassValue value = TOVIN_TRY(visit_expr(rule.value));
  // Quiet still serializes: a value without CSS form fails either way.
  const std::string text = TOVIN_TRY(serialize_value(value, rule.span, options_.output_style));
  print_warning(options_, source_map_, text, rule.span);
  return StmtOutcome();
}

Result<StmtOutcome> Visitor::visit_debug(const AstDebugRule& rule) {
  if (options_.quiet) return StmtOutcome();
  const SassValue value = TOVIN_TRY(visit_expr(rule.value));
  std::string out;
  if (SourceLocation where; source_map_.locate(rule.span, where)) {
    out += where.file->name();
    out += ':';
    out += std::to_string(where.begin_line + 1);
  }
  out += " DEBUG: ";
  out += TOVIN_TRY(inspect_value(value, rule.span));
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
  return StmtOutcome();
}

Result<StmtOutcome> Visitor::visit_error_rule(const AstErrorRule& rule) {
  const SassValue value = TOVIN_TRY(visit_expr(rule.value));
  return SassError::from_message(TOVIN_TRY(inspect_value(value, rule.span)), rule.span);
}

}  // namespace tovin
