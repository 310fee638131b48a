#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "ast/stmt.h"

namespace tovin {

// The result of one parse.
struct Stylesheet {
  // The top-level statements in source order.
  std::vector<AstStmt> body;
  // The canonical path the source was loaded from, or the path given when that fails.
  std::filesystem::path url;
  // Indexes into `body` of the @use and @forward rules among the leading statements.
  std::vector<size_t> uses;
  std::vector<size_t> forwards;
  bool is_plain_css = false;

  Stylesheet() = default;
  // Takes the parsed body and finds its leading @use and @forward rules.
  Stylesheet(std::vector<AstStmt> body, std::filesystem::path url, bool is_plain_css);

  void write_debug(std::string& out) const;
};

}  // namespace tovin
