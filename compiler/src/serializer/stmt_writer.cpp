#include <vector>

#include "ast/css/css_records.h"
#include "selector/list.h"
#include "serializer/comment_text.h"
#include "serializer/serializer.h"

// Statements are written from an explicit stack of open blocks (`blocks_`), so a tree of any
// depth takes constant native stack. A container is written optimistically and cut back when
// none of its children was written: a statement is invisible exactly when nothing it holds is
// visible, so invisibility is decided in the same pass that writes, touching every statement
// once.
namespace tovin {

Result<bool> Serializer::write_stmt(CssStmt stmt) {
  size_t base = blocks_.size();
  uint32_t outer_indentation = indentation;
  bool opened = false;
  Result<bool> written = start_stmt(stmt, opened);
  if (written.ok() && opened) written = drain_blocks(base);
  if (!written.ok()) {
    // The open blocks of the failed statement are abandoned with the partial text.
    blocks_.resize(base);
    indentation = outer_indentation;
  }
  return written;
}

Status Serializer::write_block(std::vector<CssStmt> children) {
  size_t base = blocks_.size();
  uint32_t outer_indentation = indentation;
  open_block(children, buffer.size(), EmptyBlock::Keep);
  Result<bool> written = drain_blocks(base);
  if (!written.ok()) {
    blocks_.resize(base);
    indentation = outer_indentation;
    return std::move(written).take_error();
  }
  return ok_status();
}

void Serializer::write_media_query(const MediaQuery& query) { query.write(buffer); }

// Writes a statement without children whole and returns whether it was written. A container
// has its head written and its block opened (`opened`), unless its head alone shows it
// invisible.
Result<bool> Serializer::start_stmt(const CssStmt& stmt, bool& opened) {
  size_t mark = buffer.size();
  switch (stmt.kind()) {
    case CssStmt::Kind::StyleRule: {
      const CssStyleRule& rule = stmt.as_style_rule();
      const SelectorList& list = rule.selector.selector_list();
      if (TOVIN_TRY(list.is_invisible())) return false;
      write_indentation();
      TOVIN_TRY(write_selector_list(list));
      open_block(rule.children, mark, EmptyBlock::Drop);
      opened = true;
      return true;
    }
    case CssStmt::Kind::Declaration: {
      const CssDeclaration& decl = stmt.as_declaration();
      if (decl.value.is_blank()) return false;
      write_indentation();
      write_text(decl.name.as_str());
      write_byte(':');
      if (!decl.is_custom_property) write_optional_space();
      TOVIN_TRY(write_value(decl.value, decl.value_span));
      return true;
    }
    case CssStmt::Kind::Media: {
      const CssMedia& media = stmt.as_media();
      write_indentation();
      write_text("@media ");
      for (size_t i = 0; i < media.queries.size(); ++i) {
        if (i > 0) {
          write_byte(',');
          write_optional_space();
        }
        write_media_query(media.queries[i]);
      }
      open_block(media.children, mark, EmptyBlock::Drop);
      opened = true;
      return true;
    }
    case CssStmt::Kind::UnknownAtRule: {
      const CssUnknownAtRule& rule = stmt.as_unknown_at_rule();
      write_indentation();
      write_byte('@');
      write_text(rule.name);
      if (!rule.params.empty()) {
        write_byte(' ');
        write_text(rule.params);
      }
      if (!rule.has_body) return true;
      open_block(rule.children, mark, EmptyBlock::Braces);
      opened = true;
      return true;
    }
    case CssStmt::Kind::Supports: {
      const CssSupports& supports = stmt.as_supports();
      write_indentation();
      write_text("@supports");
      if (!supports.params.empty()) {
        write_byte(' ');
        write_text(supports.params);
      }
      open_block(supports.children, mark, EmptyBlock::Drop);
      opened = true;
      return true;
    }
    case CssStmt::Kind::Comment: {
      const CssComment& comment = stmt.as_comment();
      // Compressed output keeps only the comments marked "/*!"; a dropped one still counts as
      // written.
      if (compressed() && !comment.text.starts_with("/*!")) return true;
      write_indentation();
      write_comment(*this, comment);
      return true;
    }
    case CssStmt::Kind::KeyframeBlock: {
      const CssKeyframeBlock& block = stmt.as_keyframe_block();
      write_indentation();
      for (size_t i = 0; i < block.selectors.size(); ++i) {
        if (i > 0) write_text(", ");
        block.selectors[i].write(buffer);
      }
      open_block(block.children, mark, EmptyBlock::Drop);
      opened = true;
      return true;
    }
    case CssStmt::Kind::Import: {
      const CssImport& import = stmt.as_import();
      write_indentation();
      write_text("@import ");
      write_text(import.url);
      if (import.modifiers) {
        write_byte(' ');
        write_text(*import.modifiers);
      }
      return true;
    }
  }
  return false;
}

void Serializer::open_block(const std::vector<CssStmt>& children, size_t mark, EmptyBlock empty) {
  size_t head_end = buffer.size();
  if (compressed()) {
    write_byte('{');
  } else {
    write_text(" {\n");
  }
  indentation += indent_step;
  blocks_.push_back(BlockFrame{&children, 0, mark, head_end, empty, false});
}

// Closes the innermost block and returns whether its statement was written.
bool Serializer::close_block() {
  BlockFrame frame = blocks_.back();
  blocks_.pop_back();
  indentation -= indent_step;
  if (!frame.any_written) {
    switch (frame.empty) {
      case EmptyBlock::Drop:
        buffer.resize(frame.mark);
        return false;
      case EmptyBlock::Braces:
        buffer.resize(frame.head_end);
        write_text(" {}");
        return true;
      case EmptyBlock::Keep:
        break;
    }
  }
  write_indentation();
  write_byte('}');
  return true;
}

// After a child of the innermost block: its ";" (kept after the last child only when
// expanded) and its line feed.
void Serializer::child_done(bool written, bool semicolon) {
  if (!written) return;
  BlockFrame& frame = blocks_.back();
  frame.any_written = true;
  bool is_last = frame.next == frame.children->size();
  if (semicolon && (!is_last || !compressed())) write_byte(';');
  write_optional_newline();
}

// Runs the blocks opened above `base` to their end; returns whether the outermost was written.
Result<bool> Serializer::drain_blocks(size_t base) {
  while (true) {
    BlockFrame& frame = blocks_.back();
    if (frame.next < frame.children->size()) {
      const CssStmt& child = (*frame.children)[frame.next++];
      bool opened = false;
      bool written = TOVIN_TRY(start_stmt(child, opened));
      if (!opened) child_done(written, child.ends_with_semicolon());
      continue;
    }
    bool written = close_block();
    if (blocks_.size() == base) return written;
    // A statement with a block never ends with ";".
    child_done(written, false);
  }
}

}  // namespace tovin
