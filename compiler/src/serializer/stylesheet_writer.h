#pragma once
// The CSS text of a whole compilation from its output tree.
#include <string>
#include <vector>

#include "error/result.h"
#include "source/source_span.h"

namespace tovin {

class CssStmt;
class CssTree;
class FinishedCssTree;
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
// The same for a tree already finished, which is left as it is.
Result<std::string> write_stylesheet(const FinishedCssTree& tree, const std::vector<CssStmt>& imports,
                                     const CompileOptions& options, const SourceMap& source_map,
                                     SourceSpan span);

}  // namespace tovin
