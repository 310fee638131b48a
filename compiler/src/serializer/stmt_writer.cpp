#include "ast/css/css_stmt.h"
#include "evaluate/finished_css_tree.h"
#include "selector/list.h"
#include "serializer/comment_text.h"
#include "serializer/serializer.h"
#include "value/sass_value.h"

// Statements are written from an explicit stack of open blocks (`blocks_`), so a tree of any
// depth takes constant native stack. A container is written optimistically and cut back when
// none of its children was written, and a declaration when its value wrote nothing: a statement
// is invisible exactly when nothing it holds is visible, so invisibility is decided in the same
// pass that writes, touching every statement once.
namespace tovin {

namespace {

// Blank, though on its own it has no CSS form: a declaration of it is left out unwritten.
bool stmt_is_empty_unbracketed_list(const SassValue& v) {
  return v.kind() == SassValue::Kind::List && v.list_brackets() == Brackets::None && v.list_elems().empty();
}

}  // namespace

Result<bool> Serializer::write_stmt(CssNode stmt) { return write_stmt_with(stmt, stmt.children()); }

Result<bool> Serializer::write_stmt(const CssStmt& stmt) { return write_stmt_with(stmt.ref(), CssNodeRange()); }

Result<bool> Serializer::write_stmt_with(const CssStmtRef& stmt, const CssNodeRange& children) {
  size_t base = blocks_.size();
  uint32_t outer_indentation = indentation;
  bool written = false;
  bool opened = false;
  Status status = start_stmt(stmt, children, buffer.size(), written, opened);
  if (status.ok() && opened) status = drain_blocks(base, written);
  if (!status.ok()) {
    // The open blocks of the failed statement are abandoned with the partial text.
    blocks_.resize(base);
    indentation = outer_indentation;
    return std::move(status).take_error();
  }
  return written;
}

Status Serializer::write_block(CssNodeRange children) {
  size_t base = blocks_.size();
  uint32_t outer_indentation = indentation;
  open_block(children, buffer.size(), EmptyBlock::Keep, false);
  bool written = false;
  Status status = drain_blocks(base, written);
  if (!status.ok()) {
    blocks_.resize(base);
    indentation = outer_indentation;
  }
  return status;
}

Status Serializer::write_top_level(CssNodeRange stmts, TopLevelState& state) {
  size_t base = blocks_.size();
  uint32_t outer_indentation = indentation;
  size_t mark = buffer.size();
  blocks_.push_back(BlockFrame{stmts.store(), stmts.first(), &state, mark, mark, false, EmptyBlock::Keep, false});
  bool written = false;
  Status status = drain_blocks(base, written);
  if (!status.ok()) {
    blocks_.resize(base);
    indentation = outer_indentation;
  }
  return status;
}

Status Serializer::write_top_level(const CssStmt& stmt, TopLevelState& state) {
  size_t mark = buffer.size();
  write_top_level_separators(state);
  if (!TOVIN_TRY(write_stmt(stmt))) {
    buffer.resize(mark);
    return ok_status();
  }
  state.needs_semicolon = stmt.ends_with_semicolon();
  state.ends_group = stmt.is_group_end();
  return ok_status();
}

// Before a top-level statement: the ";" the one before needs, then a line feed, two after a
// group end (none when compressed).
void Serializer::write_top_level_separators(const TopLevelState& state) {
  if (state.needs_semicolon) write_byte(';');
  if (!buffer.empty() && !compressed()) write_text(state.ends_group ? "\n\n" : "\n");
}

void Serializer::write_media_query(const MediaQuery& query) {
  std::string& text = buffer.scratch();
  query.write(text);
  buffer += text;
}

// Writes a statement without children whole and says whether it was written (`written`). A
// container has its head written and its block opened (`opened`), unless its head alone shows
// it invisible.
Status Serializer::start_stmt(const CssStmtRef& stmt, const CssNodeRange& children, size_t mark, bool& written,
                              bool& opened) {
  written = true;
  switch (stmt.kind()) {
    case CssStmt::Kind::StyleRule: {
      write_indentation();
      TOVIN_TRY(write_visible_selectors(stmt.as_style_rule().selector.selector_list(), written));
      if (!written) {
        buffer.resize(mark);
        return ok_status();
      }
      open_block(children, mark, EmptyBlock::Drop, stmt.is_group_end());
      opened = true;
      return ok_status();
    }
    case CssStmt::Kind::Declaration: {
      const CssDeclaration& decl = stmt.as_declaration();
      if (stmt_is_empty_unbracketed_list(decl.value)) {
        written = false;
        return ok_status();
      }
      write_indentation();
      write_text(decl.name.as_str());
      write_text(decl.is_custom_property || compressed() ? ":" : ": ");
      // A blank value writes nothing and says so; then so does the declaration.
      TOVIN_TRY(write_value(decl.value, decl.value_span));
      if (last_blank_) {
        buffer.resize(mark);
        written = false;
      }
      return ok_status();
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
      open_block(children, mark, EmptyBlock::Drop, stmt.is_group_end());
      opened = true;
      return ok_status();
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
      if (!rule.has_body) return ok_status();
      open_block(children, mark, EmptyBlock::Braces, stmt.is_group_end());
      opened = true;
      return ok_status();
    }
    case CssStmt::Kind::Supports: {
      const CssSupports& supports = stmt.as_supports();
      write_indentation();
      write_text("@supports");
      if (!supports.params.empty()) {
        write_byte(' ');
        write_text(supports.params);
      }
      open_block(children, mark, EmptyBlock::Drop, stmt.is_group_end());
      opened = true;
      return ok_status();
    }
    case CssStmt::Kind::Comment: {
      const CssComment& comment = stmt.as_comment();
      // Compressed output keeps only the comments marked "/*!"; a dropped one still counts as
      // written.
      if (compressed() && !comment.text.starts_with("/*!")) return ok_status();
      write_indentation();
      write_comment(*this, comment);
      return ok_status();
    }
    case CssStmt::Kind::KeyframeBlock: {
      const CssKeyframeBlock& block = stmt.as_keyframe_block();
      write_indentation();
      for (size_t i = 0; i < block.selectors.size(); ++i) {
        if (i > 0) write_text(", ");
        std::string& text = buffer.scratch();
        block.selectors[i].write(text);
        buffer += text;
      }
      open_block(children, mark, EmptyBlock::Drop, stmt.is_group_end());
      opened = true;
      return ok_status();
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
      return ok_status();
    }
  }
  return ok_status();
}

[[gnu::always_inline]] inline void Serializer::open_block(const CssNodeRange& children, size_t mark,
                                                          EmptyBlock empty, bool group_end) {
  size_t head_end = buffer.size();
  if (compressed()) {
    write_byte('{');
  } else {
    write_text(" {\n");
  }
  indentation += indent_step;
  blocks_.push_back(BlockFrame{children.store(), children.first(), nullptr, mark, head_end, false, empty, group_end});
}

// Closes the innermost block and returns whether its statement was written.
[[gnu::always_inline]] inline bool Serializer::close_block() {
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
// expanded) and its line feed. At the top level the next statement writes the separators, so
// the child's flags are kept for it; a child that wrote nothing takes its separators back.
[[gnu::always_inline]] inline void Serializer::child_done(bool written, bool semicolon, bool group_end,
                                                          size_t mark) {
  BlockFrame& frame = blocks_.back();
  if (frame.top) {
    if (!written) {
      buffer.resize(mark);
      return;
    }
    frame.top->needs_semicolon = semicolon;
    frame.top->ends_group = group_end;
    return;
  }
  if (!written) return;
  frame.any_written = true;
  bool is_last = frame.next == CssTreeStore::kNone;
  if (compressed()) {
    if (semicolon && !is_last) write_byte(';');
  } else {
    write_text(semicolon ? std::string_view(";\n") : std::string_view("\n"));
  }
}

// Runs the blocks opened above `base` to their end; says whether the outermost was written.
Status Serializer::drain_blocks(size_t base, bool& outer_written) {
  while (true) {
    BlockFrame& frame = blocks_.back();
    if (frame.next != CssTreeStore::kNone) {
      const CssTreeStore& store = *frame.store;
      uint32_t idx = frame.next;
      const CssTreeNode& node = store.node(idx);
      frame.next = node.next_sibling;
      CssStmtRef child = store.stmt(idx);
      size_t mark = buffer.size();
      if (frame.top) write_top_level_separators(*frame.top);
      bool written = false;
      bool opened = false;
      TOVIN_TRY(start_stmt(child, CssNodeRange(&store, node.first_child), mark, written, opened));
      if (!opened) child_done(written, child.ends_with_semicolon(), child.is_group_end(), mark);
      continue;
    }
    if (frame.top) {
      // The end of the top level: no braces to close.
      blocks_.pop_back();
      outer_written = true;
      return ok_status();
    }
    size_t mark = frame.mark;
    bool group_end = frame.group_end;
    bool written = close_block();
    if (blocks_.size() == base) {
      outer_written = written;
      return ok_status();
    }
    // A statement with a block never ends with ";".
    child_done(written, false, group_end, mark);
  }
}

}  // namespace tovin
