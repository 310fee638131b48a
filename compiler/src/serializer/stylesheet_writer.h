#pragma once
#include <string>
#include <vector>

#include "error/result.h"
#include "error/source_span.h"

namespace tovin {

class CssStmt;
class CssTree;
class SourceMap;
struct CompileOptions;

// The CSS text of a compilation: `imports` (the plain-CSS imports the evaluator kept apart at
// the top level) and then the top-level statements of the finished tree, in the style of
// `options`. Invisible statements are left out; expanded output puts a blank line after each
// group end; with `emit_charset` a non-ASCII text gets a @charset line (expanded) or a
// byte-order mark (compressed). `span` is where the writer's own errors are reported.
Result<std::string> serialize_stylesheet(CssTree tree, std::vector<CssStmt> imports,
                                         const CompileOptions& options, const SourceMap& source_map,
                                         SourceSpan span);
// The same from the statements of a finished tree.
Result<std::string> write_stylesheet(std::vector<CssStmt> statements, std::vector<CssStmt> imports,
                                     const CompileOptions& options, const SourceMap& source_map,
                                     SourceSpan span);

}  // namespace tovin
