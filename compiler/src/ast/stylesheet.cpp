#include "ast/stylesheet.h"

#include "ast/debug_fields.h"

namespace tovin {

Stylesheet::Stylesheet(std::vector<AstStmt> body_in, std::filesystem::path url_in, bool plain_css)
    : body(std::move(body_in)), url(std::move(url_in)), is_plain_css(plain_css) {
  // Module rules may be preceded only by variable declarations and comments.
  for (size_t i = 0; i < body.size(); ++i) {
    AstStmt::Kind kind = body[i].kind();
    if (kind == AstStmt::Kind::Use) {
      uses.push_back(i);
    } else if (kind == AstStmt::Kind::Forward) {
      forwards.push_back(i);
    } else if (kind != AstStmt::Kind::VariableDecl && kind != AstStmt::Kind::LoudComment &&
               kind != AstStmt::Kind::SilentComment) {
      break;
    }
  }
}

void Stylesheet::write_debug(std::string& out) const {
  debug::Record(out, "Stylesheet")
      .field("body", body)
      .field("url", url)
      .field("uses", uses)
      .field("forwards", forwards)
      .field("is_plain_css", is_plain_css)
      .finish();
}

}  // namespace tovin
