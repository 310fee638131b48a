#include "evaluate/module/module_loader.h"

#include <optional>
#include <string>
#include <utility>

#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/module.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "source/source_map.h"
#include "utils/utf8.h"

namespace tovin {
namespace {

// "file:...", "https:...": a URL of its own, not a path below the base.
bool load_has_scheme(std::string_view url) {
  auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (url.empty() || !is_alpha(url[0])) return false;
  for (size_t i = 1; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') return true;
    if (!is_alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// The URL against the url of the stylesheet being run (not its directory: the file system
// decides what the joined path names).
std::string load_joined_path(const std::string& current_url, std::string_view url) {
  if (url.starts_with('/') || load_has_scheme(url)) return std::string(url);
  std::string joined = current_url;
  if (!joined.empty() && !joined.ends_with('/')) joined += '/';
  joined += url;
  return joined;
}

// A file name for the source map: each byte that starts no well-formed sequence becomes U+FFFD.
std::string load_lossy_utf8(std::string text) {
  size_t bad = find_invalid_utf8(text);
  if (bad == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 8);
  std::string_view rest = text;
  while (bad != std::string_view::npos) {
    out.append(rest.substr(0, bad));
    out += "\xEF\xBF\xBD";
    rest.remove_prefix(bad + 1);
    bad = find_invalid_utf8(rest);
  }
  out.append(rest);
  return out;
}

// A stylesheet that cannot be found or read fails at the rule that asked for it, like any
// other error; the reason the file system or the host gave stays the message.
ErrorPtr load_failure_at(OsError reason, SourceSpan span) {
  return SassError::from_message(std::move(reason.text), span);
}

}  // namespace

ModuleLoader::ModuleLoader(Visitor& visitor) : visitor_(visitor), configuration_(Configuration::empty()) {}
ModuleLoader::~ModuleLoader() = default;

Status ModuleLoader::load(std::string_view url, SourceSpan span,
                          FunctionRef<Status(const StylesheetPtr& stylesheet, const std::string& key)> run) {
  TOVIN_TRY(DepthGuard::check(span, DepthGuard::Kind::Load));
  // The module is the file the URL canonicalized to; siblings share a url (their directory)
  // but are two modules.
  std::string key;
  StylesheetPtr stylesheet = TOVIN_TRY(load_stylesheet(url, span, key));
  // A stylesheet that is running already would load itself without end.
  if (!mark_active(key)) return SassError::from_text("Module loop: this module is already being loaded.", span);
  Status run_status = run(stylesheet, key);
  unmark_active(key);
  return run_status;
}

Rc<Module> ModuleLoader::cached_module(const std::string& key) const {
  auto cached = module_cache_.find(key);
  return cached == module_cache_.end() ? Rc<Module>() : cached->second;
}

void ModuleLoader::cache_module(const std::string& key, Rc<Module> module) {
  module_cache_.emplace(key, std::move(module));
}

Result<StylesheetPtr> ModuleLoader::load_stylesheet(std::string_view url, SourceSpan span, std::string& canonical_out) {
  Fs& fs = *visitor_.options_.fs;
  std::string name;
  if (OsResult<std::string> canonical = fs.canonicalize(load_joined_path(visitor_.run_.url, url)); canonical.ok()) {
    name = std::move(canonical).take_value();
  } else if (const OsError& refused = canonical.error(); refused.code == 0 && !refused.text.empty()) {
    // Not "not found" but a refusal with a reason (an importer's host answered with an error):
    // reading the URL as written would hide that reason behind "File not found".
    return load_failure_at(std::move(canonical).take_error(), span);
  } else {
    name = std::string(url);
  }
  canonical_out = name;

  if (auto cached = import_cache_.find(name); cached != import_cache_.end()) return cached->second;

  OsResult<std::string> bytes = fs.read(name);
  if (!bytes.ok()) return load_failure_at(std::move(bytes).take_error(), span);
  std::string text = std::move(bytes).take_value();
  TOVIN_TRY(Lexer::check_text(text, span));

  SourceFilePtr file = visitor_.source_map_.add_file(load_lossy_utf8(name), std::move(text));
  if (!file) return SassError::from_text("Source text too large: 4 GiB or more.", span);
  Lexer lexer = TOVIN_TRY(Lexer::from_file(*file));
  StylesheetParser parser(std::move(lexer), input_syntax_for_path(name), name, &visitor_.options_,
                          SourceSpan::empty_at(file->begin()));
  StylesheetPtr stylesheet = TOVIN_TRY(parser.parse_stylesheet());

  // The first load remembers the path; the second caches its parse for every later one.
  if (loaded_paths_.contains(name)) {
    import_cache_[name] = stylesheet;
  } else {
    loaded_paths_.insert(std::move(name));
  }
  return stylesheet;
}

Status ModuleLoader::check_unused_configuration(const Configuration& config) {
  if (!config.is_explicit() || config.values()->is_empty()) return ok_status();
  // The value written first is reported: the view lists names in the process-wide interning
  // order, which earlier compilations decide. Names a limited view lists after their entries
  // went are not unused values.
  std::optional<ConfiguredValue> first;
  for (auto& [name, value] : config.values()->iter()) {
    const SourceSpan at = value.configuration_span.value_or(*config.span());
    if (!first || at.begin < first->configuration_span.value_or(*config.span()).begin) first = std::move(value);
  }
  if (!first) return ok_status();
  return SassError::from_text("This variable was not declared with !default in the @used module.",
                              first->configuration_span.value_or(*config.span()));
}

Status Visitor::load_css(std::string_view url, SourceSpan span) {
  return loader_.load(url, span, [&](const StylesheetPtr& stylesheet, const std::string&) -> Status {
    if (stylesheet->uses.empty() && stylesheet->forwards.empty()) return visit_stylesheet(*stylesheet);
    // Its namespaces and forwards stay its own: a module that the includer uses as well is no
    // clash, and nothing it forwards becomes a member of the includer.
    NestedRun run(*this);
    run.environment(run_.environment->new_import_environment(/*share_forwards=*/false));
    return visit_stylesheet(*stylesheet);
  });
}

}  // namespace tovin
