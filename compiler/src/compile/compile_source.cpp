#include "compile/compile_source.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ast/stylesheet.h"
#include "builtin/builtin_library.h"
#include "compile/builtin_wiring.h"
#include "compile/large_stack.h"
#include "css/css_tree.h"
#include "error/sass_error.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "interner/request_names.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "selector/extend/extension_store.h"
#include "serializer/stylesheet_writer.h"
#include "source/source_map.h"

namespace tovin {

namespace {

Result<std::string> compile_on_this_stack(std::string source, const CompileOptions& options, SourceMap& source_map) {
  // The built-ins' names stay for the process; every other name this compile interns (those of
  // the source text, and those evaluation makes) dies with it, after every record holding one.
  static const bool builtin_names_interned = (intern_builtin_names(), true);
  (void)builtin_names_interned;
  const RequestNames request_names;

  auto fail = [&](ErrorPtr error) { return SassError::from_raw(source_map, std::move(error), options.unicode_errors); };

  SourceFilePtr file = source_map.add_file("stdin", std::move(source));
  if (!file) return fail(SassError::from_text("Source text too large: 4 GiB or more.", SourceSpan()));
  const SourceSpan start_span = SourceSpan::empty_at(file->begin());

  Result<Lexer> lexer = Lexer::from_file(*file);
  if (!lexer.ok()) return fail(std::move(lexer).take_error());
  StylesheetParser parser(std::move(lexer).take_value(), options.syntax.value_or(InputSyntax::Scss), "stdin",
                          &options, start_span);
  Result<StylesheetPtr> parsed = parser.parse_stylesheet();
  if (!parsed.ok()) return fail(std::move(parsed).take_error());
  const StylesheetPtr stylesheet = std::move(parsed).take_value();

  CssTree tree;
  std::vector<CssStmt> imports;
  {
    // The visitor goes before the output is written: its scopes, closures and caches are
    // released (their cycles broken) as soon as the tree is taken out.
    Visitor visitor(options, source_map, start_span, Environment::make(), builtin_library());
    if (Status run = visitor.visit_stylesheet(*stylesheet); !run.ok()) return fail(std::move(run).take_error());
    tree = std::move(visitor.tree());
    imports = std::move(visitor.top_level_imports());
  }

  Result<std::string> css = serialize_stylesheet(std::move(tree), std::move(imports), options, source_map, start_span);
  if (!css.ok()) return fail(std::move(css).take_error());
  return css;
}

}  // namespace

Result<std::string> compile_source(std::string source, const CompileOptions& options, SourceMap& source_map) {
  // Recursion in the stylesheet is native recursion here: the large stack lets it go deep, and
  // the guards stop it at that stack's floor.
  std::optional<Result<std::string>> result;
  run_on_large_stack([&] { result.emplace(compile_on_this_stack(std::move(source), options, source_map)); });
  return std::move(*result);
}

}  // namespace tovin
