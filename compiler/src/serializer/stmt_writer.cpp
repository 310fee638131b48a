#include <cstring>

#include "css/css_declaration_view.h"
#include "css/css_stmt.h"
#include "css/finished_css_tree.h"
#include "error/sass_error.h"
#include "selector/list.h"
#include "serializer/comment_text.h"
#include "serializer/line_feed.h"
#include "serializer/plain_selector_text.h"
#include "serializer/serializer.h"
#include "utils/shortcuts.h"
#include "value/fuzzy_float.h"
#include "value/number.h"
#include "value/sass_value.h"

// Statements are written from an explicit stack of open blocks (`blocks_`), so a tree of any
// depth takes constant native stack. A container is written optimistically and cut back when
// none of its children was written, and a declaration when its value wrote nothing: a statement
// is invisible exactly when nothing it holds is visible, so invisibility is decided in the same
// pass that writes, touching every statement once.
//
// Shortcuts, each beside the general steps and taken only while the switch is on:
// - `write_declaration` writes a plain-text value, an unquoted text or a plain number with the
//   declaration's head through one pointer, and `write_declaration_value` a value of the kinds
//   `write_direct_value` takes, beside the value writer (`write_value`);
// - `drain_blocks` writes a declaration without `start_stmt`, and a style rule, its selectors
//   (`plain_selector_text::write_plain_list` first) and the declarations that open its block
//   without a block frame, beside `start_stmt`, `open_block` and the frame loop.
// - `drain_blocks` leaves a style rule without children unwritten when writing its selectors
//   could not fail (`FailureFreeSelectors`), beside writing them and cutting them back: rules
//   nested n deep, each with its parent's selector and more, would cost n squared to write.
// With the switch off every statement takes `start_stmt` and a block frame, and every value
// the value writer. Compared by compiler/tests/serializer/css_output_test.cpp and the
// differential test (compiler/tests/differential/).
namespace tovin {

namespace {

// Blank, though on its own it has no CSS form: a declaration of it is left out unwritten.
bool stmt_is_empty_unbracketed_list(const SassValue& v) {
  return v.kind() == SassValue::Kind::List && v.list_brackets() == Brackets::None && v.list_elems().empty();
}

// The indentation, the name and the colon (with a space after it unless the name is a custom
// property's or the output compressed), through one pointer, with room for `extra` bytes
// more; returns where the value goes, to be committed by the caller.
[[gnu::always_inline]] inline char* write_declaration_head(Serializer& out, const CssDeclarationView& decl,
                                                           size_t extra) {
  const bool compressed = out.compressed();
  const size_t indent = compressed ? 0 : out.indentation;
  const std::string_view name = decl.name().as_str();
  // Room for 16 spaces at least, so that a usual indentation is two fixed stores.
  char* p = out.buffer.reserve_tail((indent > 16 ? indent : 16) + name.size() + 2 + extra);
  if (indent <= 16) {
    std::memcpy(p, "                ", 16);
  } else {
    std::memset(p, ' ', indent);
  }
  p = OutputBuffer::copy_text(p + indent, name);
  *p++ = ':';
  if (!decl.is_custom_property() && !compressed) *p++ = ' ';
  return p;
}

}  // namespace

Result<bool> Serializer::write_stmt(CssNode stmt) { return write_stmt_with(stmt, stmt.children()); }

Result<bool> Serializer::write_stmt(const CssStmt& stmt) { return write_stmt_with(stmt.ref(), CssNodeRange()); }

Result<bool> Serializer::write_stmt_with(const CssStmtRef& stmt, const CssNodeRange& children) {
  size_t base = blocks_.size();
  uint32_t outer_indentation = indentation;
  bool written = false;
  bool opened = false;
  // A statement that fails before its block opens has opened nothing and left the indentation.
  TOVIN_TRY(start_stmt(stmt, children, buffer.size(), written, opened));
  if (opened) TOVIN_TRY(drain_opened(base, outer_indentation, written));
  return written;
}

Status Serializer::write_block(CssNodeRange children) {
  size_t base = blocks_.size();
  uint32_t outer_indentation = indentation;
  open_block(children, buffer.size(), EmptyBlock::Keep, false);
  bool written = false;
  return drain_opened(base, outer_indentation, written);
}

Status Serializer::write_top_level(CssNodeRange stmts, TopLevelState& state) {
  size_t base = blocks_.size();
  size_t mark = buffer.size();
  blocks_.push_back(BlockFrame{stmts.store(), stmts.first(), &state, mark, mark, false, EmptyBlock::Keep, false});
  bool written = false;
  return drain_opened(base, indentation, written);
}

// Drains the blocks opened above `base`. On failure they are abandoned with the partial text,
// and the indentation is back at `outer_indentation`.
Status Serializer::drain_opened(size_t base, uint32_t outer_indentation, bool& written) {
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
[[gnu::always_inline]] inline void Serializer::write_top_level_separators(const TopLevelState& state) {
  if (state.needs_semicolon) write_byte(';');
  if (!buffer.empty() && !compressed()) {
    // Both line feeds stored, the second kept only after a group end: no branch on it.
    char* p = buffer.reserve_tail(2);
    p[0] = '\n';
    p[1] = '\n';
    buffer.commit(p + 1 + state.ends_group);
  }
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
  // A container's head is written: its block opens.
  auto open = [&](EmptyBlock empty) {
    open_block(children, mark, empty, stmt.is_group_end());
    opened = true;
    return ok_status();
  };
  // An at-rule's parameters, after a space, when there are any.
  auto write_params = [&](std::string_view params) {
    if (params.empty()) return;
    write_byte(' ');
    write_text(params);
  };
  switch (stmt.kind()) {
    case CssStmt::Kind::StyleRule: {
      write_indentation();
      TOVIN_TRY(write_visible_selectors(stmt.as_style_rule().selector.selector_list(), written));
      if (!written) {
        buffer.resize(mark);
        return ok_status();
      }
      return open(EmptyBlock::Drop);
    }
    case CssStmt::Kind::Declaration:
      written = TOVIN_TRY(write_declaration(stmt.as_declaration(), mark));
      return ok_status();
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
      return open(EmptyBlock::Drop);
    }
    case CssStmt::Kind::UnknownAtRule: {
      const CssUnknownAtRule& rule = stmt.as_unknown_at_rule();
      write_indentation();
      write_byte('@');
      write_text(rule.name);
      write_params(rule.params);
      if (!rule.has_body) return ok_status();
      return open(EmptyBlock::Braces);
    }
    case CssStmt::Kind::Supports: {
      const CssSupports& supports = stmt.as_supports();
      write_indentation();
      write_text("@supports");
      write_params(supports.params);
      return open(EmptyBlock::Drop);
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
      return open(EmptyBlock::Drop);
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

// The value kinds of most declarations are written here directly; the rest, and every blank
// value, through the value writer.
[[gnu::always_inline]] inline Result<bool> Serializer::write_declaration(const CssDeclarationView& decl,
                                                                           size_t mark) {
  // An unquoted text without line feeds or a plain number, written with the indentation, the
  // name and the colon through one pointer.
  auto one_line = [](std::string_view text) {
    return !text.empty() && text.size() <= 64 && !contains_line_feed(text);
  };
  std::string_view text;
  const SassNumber* number = nullptr;
  if (decl.is_plain_text()) {
    const SourceSpan span = decl.value_span();
    text = source_text(span);
    if (!text.data()) return SassError::from_text("internal error: a value's source text is gone", span);
    if (!shortcuts_on() || !one_line(text)) return write_declaration_value(decl, decl.sass_value(text), mark);
  } else {
    const SassValue& value = decl.computed_value();
    if (stmt_is_empty_unbracketed_list(value)) return false;
    if (!shortcuts_on()) return write_declaration_value(decl, value, mark);
    switch (value.kind()) {
      case SassValue::Kind::String:
        if (value.string_quote() == QuoteKind::None) {
          text = value.string_text();
          if (!one_line(text)) text = {};
        }
        break;
      case SassValue::Kind::Dimension:
        number = &value.as_number();
        if (number->as_slash || number->unit.tag() == Unit::Tag::Complex) {
          number = nullptr;
        } else {
          text = number->unit.tag() == Unit::Tag::Unknown ? number->unit.unknown_name().as_str()
                                                            : unit_tag_text(number->unit.tag());
        }
        break;
      default:
        break;
    }
  }
  if (!text.empty() || number) {
    char* p = write_declaration_head(*this, decl, text.size() + (number ? FuzzyFloat::kMaxTextSize : 0));
    if (number) p = FuzzyFloat::write_text(p, number->num.value, compressed_);
    buffer.commit(OutputBuffer::copy_text(p, text));
    return true;
  }
  // A plain text has been written by now.
  return write_declaration_value(decl, decl.computed_value(), mark);
}

std::string_view Serializer::find_source_text(SourceSpan span) {
  const SourceFilePtr file = source_map ? source_map->file_at(span.begin) : nullptr;
  if (!file) return {};
  source_begin_ = file->begin();
  source_size_ = static_cast<uint32_t>(file->text().size());
  source_data_ = file->text().data();
  const uint32_t offset = span.begin - source_begin_;
  if (span.end < span.begin || span.length() > source_size_ - offset) return {};
  return {source_data_ + offset, span.length()};
}

Result<bool> Serializer::write_declaration_value(const CssDeclarationView& decl, const SassValue& value,
                                                size_t mark) {
  buffer.commit(write_declaration_head(*this, decl, 0));
  // A list is never written directly: it is not offered.
  if (shortcuts_on() && value.kind() != SassValue::Kind::List && write_direct_value(value)) return true;
  // A blank value writes nothing and says so; then so does the declaration. Errors of the
  // value's parts (a number without a CSS form) point at the value, not at the stylesheet.
  const SourceSpan stylesheet_span = span;
  span = decl.value_span();
  Status written = write_value(value, span);
  span = stylesheet_span;
  TOVIN_TRY(std::move(written));
  if (last_blank_) {
    buffer.resize(mark);
    return false;
  }
  return true;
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
      size_t mark = buffer.size();
      if (frame.top) write_top_level_separators(*frame.top);
      if (node.kind == CssStmtKind::Declaration && shortcuts_on()) {
        // The most common statement, written without the general dispatch.
        bool written = TOVIN_TRY(write_declaration(CssTreeStore::declaration(node), mark));
        child_done(written, true, false, mark);
        continue;
      }
      if (node.kind == CssStmtKind::StyleRule && shortcuts_on()) {
        const CssStyleRule& rule = CssTreeStore::style_rule(node);
        const SelectorList& selectors = rule.selector.selector_list();
        if (node.first_child == CssTreeStore::kNone && failure_free_selectors_.surely_write(selectors)) {
          // Nothing to write, and writing the selectors could not have failed.
          buffer.resize(mark);
          child_done(false, false, false, mark);
          continue;
        }
        write_indentation();
        bool any = false;
        if (!plain_selector_text::write_plain_list(*this, selectors, any)) {
          TOVIN_TRY(write_visible_selectors(selectors, any));
        }
        if (!any) {
          buffer.resize(mark);
          child_done(false, false, false, mark);
          continue;
        }
        // The declarations that open the block, usually all of its children, are written here
        // without a frame of their own; at the first other child the block becomes a frame and
        // the loop takes over.
        size_t head_end = buffer.size();
        if (compressed_) {
          write_byte('{');
        } else {
          write_text(" {\n");
        }
        indentation += indent_step;
        bool any_written = false;
        uint32_t c = node.first_child;
        while (c != CssTreeStore::kNone) {
          const CssTreeNode& child = store.node(c);
          if (child.kind != CssStmtKind::Declaration) break;
          uint32_t next = child.next_sibling;
          if (TOVIN_TRY(write_declaration(CssTreeStore::declaration(child), buffer.size()))) {
            any_written = true;
            // As `child_done` ends a declaration in a block.
            if (!compressed_) {
              write_text(";\n");
            } else if (next != CssTreeStore::kNone) {
              write_byte(';');
            }
          }
          c = next;
        }
        if (c != CssTreeStore::kNone) {
          blocks_.push_back(
              BlockFrame{&store, c, nullptr, mark, head_end, any_written, EmptyBlock::Drop, node.group_end});
          continue;
        }
        // As `close_block` and `child_done` end a style rule.
        indentation -= indent_step;
        if (!any_written) {
          buffer.resize(mark);
          child_done(false, false, false, mark);
          continue;
        }
        write_indentation();
        write_byte('}');
        child_done(true, false, node.group_end, mark);
        continue;
      }
      CssStmtRef child = store.stmt(node);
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
