/*
 * Fills in a stylesheet after parsing: it retains the source file and indexes the leading module
 * rules.
 */
#include "ast/stylesheet.h"

#include "source/source_map.h"

namespace tovin {

void Stylesheet::keep_source(Rc<const SourceFile> file) {
  source_ = std::move(file);
  // Cached for source_or_copy(); with no file the null pointer makes it copy every text.
  source_data_ = source_ ? source_->text().data() : nullptr;
  source_size_ = source_ ? source_->text().size() : 0;
}

void Stylesheet::set_body(AstBody body_in, std::string url_in, bool plain_css) {
  body = body_in;
  url = std::move(url_in);
  is_plain_css = plain_css;
  uses.clear();
  forwards.clear();
  // Module rules may be preceded only by variable declarations and comments.
  for (size_t i = 0; i < body.size(); ++i) {
    AstStmt::Kind kind = body[i].kind();
    if (kind == AstStmt::Kind::Use) {
      uses.push_back(i);
    } else if (kind == AstStmt::Kind::Forward) {
      forwards.push_back(i);
    } else if (kind != AstStmt::Kind::VariableDecl && kind != AstStmt::Kind::LoudComment &&
               kind != AstStmt::Kind::SilentComment) {
      // Later module rules are not indexed: for a variable, @use, a style rule and @use, uses
      // holds just 1.
      break;
    }
  }
}

}  // namespace tovin
