#pragma once
// The serializer: the CSS text of values, selectors and statements in an output style.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "error/result.h"
#include "source/source_map.h"
#include "source/source_span.h"
#include "options/compile_options.h"
#include "serializer/failure_free_selectors.h"
#include "serializer/output_buffer.h"
#include "value/binary_op.h"
#include "value/value_enums.h"

namespace tovin {

class SassValue;
class SassMap;
struct SassNumber;
struct Color;
struct SassFunction;
struct SassCalculation;
class CalculationArg;
class CssStmt;
class CssStmtRef;
class CssDeclarationView;
class CssNode;
class CssNodeRange;
class CssTreeStore;
struct MediaQuery;
struct SelectorList;

// The text writer of values, statements and selectors. One per output job: it appends to
// `buffer` and is dropped (or its buffer taken) when the job ends.
//
// In CSS mode (`inspect` off) values without a CSS form are errors and blank list elements are
// left out; in inspect mode every value has a text. Nested values are written with an explicit
// work stack, so a value nested to any depth is written in constant native stack and in time
// linear in its size.
class Serializer {
 public:
  static constexpr uint32_t kIndentStep = 2;

  // `source_map` may be null for jobs that write no comments.
  Serializer(const CompileOptions& options, const SourceMap* source_map, SourceSpan span,
             bool inspect = false)
      : options(options), source_map(source_map), span(span), inspect(inspect),
        compressed_(options.output_style == StyleMode::Compressed) {}

  Serializer(const Serializer&) = delete;
  Serializer& operator=(const Serializer&) = delete;

  // The output written so far (UTF-8).
  OutputBuffer buffer;
  const CompileOptions& options;
  const SourceMap* source_map;
  // Current indentation in spaces.
  uint32_t indentation = 0;
  uint32_t indent_step = kIndentStep;
  // Where errors raised by the writer itself (a number without CSS form) are reported.
  SourceSpan span;
  bool inspect;

  bool compressed() const { return compressed_; }
  std::string take_buffer() { return buffer.take(); }

  // --- Writer primitives ---------------------------------------------------------------------
  void write_byte(char c) { buffer += c; }
  void write_text(std::string_view text) { buffer += text; }
  // A space unless compressed.
  void write_optional_space() {
    if (!compressed()) buffer += ' ';
  }
  // Text produced by a formatting callback that writes into a std::string, then appended. One
  // that returns bool reports a failure with false, which becomes `formatter_error()`. Writing
  // to memory cannot fail, so a void callback always succeeds.
  template <class F>
  Status write_formatted(F&& format);
  // The error of a failed formatting callback: an I/O error whose text is "formatter error".
  static ErrorPtr formatter_error();

  // The text in quotes: double quotes unless it holds a double quote and no single quote;
  // with both kinds (or `force_double`) double quotes with its double quotes escaped.
  // Backslashes are doubled and control bytes other than tab written as hex escapes.
  void write_quoted_string(std::string_view text, bool force_double = false);
  // An unquoted string's text: each line feed as a space, the spaces right after it dropped.
  void write_unquoted_string(std::string_view text);

  // --- Numbers -------------------------------------------------------------------------------
  // The digits of `x` (`FuzzyFloat::write_text`), without the leading zero when compressed.
  void write_number_text(double x);
  // The number with its unit, or its slash form numerator/denominator. A complex unit
  // outside inspect mode is "<number> isn't a valid CSS value." at `span`.
  Status write_number(const SassNumber& number);

  // --- Values --------------------------------------------------------------------------------
  // Appends the value. `value_span` locates list, map and function-reference errors.
  Status write_value(const SassValue& value, SourceSpan value_span);
  // CSS mode: writes a value of the kinds most values are (a quoted text, an unquoted text
  // without line feeds, a number without a slash form or a complex unit, a colour), none of them
  // blank, and says true; false, having written nothing, for the rest.
  bool write_direct_value(const SassValue& value);
  Status write_list(const std::vector<SassValue>& elems, ListSeparator sep, Brackets brackets,
                    SourceSpan value_span);
  Status write_map(const SassMap& map, SourceSpan value_span);
  // The colour in the form its format and the style choose (name, hex, rgb(), hsl(), literal).
  void write_color(const Color& color);
  // rgb(r, g, b) or rgba(r, g, b, a) with the channels rounded.
  void write_rgb_color(const Color& color);
  Status write_function_ref(const SassFunction& function, SourceSpan value_span);
  Status write_calculation(const SassCalculation& calc);
  Status write_calculation_arg(const CalculationArg& arg);

  // --- Statements ---------------------------------------------------------------------------
  // Writes a statement of a finished output tree with its subtree at the current indentation;
  // false when it is invisible and so wrote nothing. Trees of any depth are written from a work
  // stack, and whether a statement is visible is found out while it is written.
  Result<bool> write_stmt(CssNode stmt);
  // The same for a statement outside a tree, which has no children.
  Result<bool> write_stmt(const CssStmt& stmt);
  // The statements in braces, one indentation step deeper.
  Status write_block(CssNodeRange children);

  // What the separators between top-level statements depend on: the statement written before
  // needs a ";" after it, or ends a group (a blank line follows in the expanded style).
  struct TopLevelState {
    bool needs_semicolon = false;
    bool ends_group = false;
  };
  // Writes statements as the top level of a stylesheet, each after the separators the one
  // written before calls for; an invisible statement leaves no trace, separators included.
  Status write_top_level(CssNodeRange stmts, TopLevelState& state);
  Status write_top_level(const CssStmt& stmt, TopLevelState& state);
  // `indentation` spaces unless compressed.
  void write_indentation() {
    if (indentation != 0 && !compressed()) buffer.append(indentation, ' ');
  }
  // A line feed unless compressed.
  void write_optional_newline() {
    if (!compressed()) buffer += '\n';
  }
  // The "," before a list's next complex selector, then a line feed where the source broke the
  // line there, else a space (neither when compressed).
  void write_selector_separator(bool line_break) {
    write_byte(',');
    if (line_break) {
      write_optional_newline();
    } else {
      write_optional_space();
    }
  }
  // One media query, as in "only screen and (color)" or "not (color)".
  void write_media_query(const MediaQuery& query);

  // --- Selectors -----------------------------------------------------------------------------
  // The visible complex selectors of the list, in the compressed form when compressed. A parent
  // selector cannot be written (it is resolved before output) and fails at the list's span.
  Status write_selector_list(const SelectorList& list);

 private:
  // --- Statement writer state ----------------------------------------------------------------
  // What a block whose children all proved invisible turns into.
  enum class EmptyBlock : uint8_t {
    Drop,    // the statement is invisible: cut back to where it began
    Braces,  // an unknown at-rule keeps its head and writes " {}"
    Keep,    // a bare block: the braces stay
  };
  // One open block of the statement writer: the rest of its children are `next` and its
  // later siblings in `store`. The top level of a stylesheet is a block without braces whose
  // separators follow `top`.
  struct BlockFrame {
    const CssTreeStore* store;
    uint32_t next;
    TopLevelState* top;
    // Where the statement began (before its separators at the top level), and where its head
    // ends (before the opening brace).
    size_t mark;
    size_t head_end;
    bool any_written;
    EmptyBlock empty;
    bool group_end;
  };

  Result<bool> write_declaration(const CssDeclarationView& decl, size_t mark);
  // The source text at `span`, from the file of `source_map` that holds it; data() is null when
  // no file does. The file found last is tried first: a stylesheet's plain values mostly lie in
  // one file, so each costs a range check.
  std::string_view source_text(SourceSpan span) {
    const uint32_t offset = span.begin - source_begin_;
    if (source_data_ && offset <= source_size_ && span.length() <= source_size_ - offset) {
      return {source_data_ + offset, span.length()};
    }
    return find_source_text(span);
  }
  std::string_view find_source_text(SourceSpan span);
  // The declaration's name and `value` through the value writer.
  Result<bool> write_declaration_value(const CssDeclarationView& decl, const SassValue& value, size_t mark);
  Result<bool> write_stmt_with(const CssStmtRef& stmt, const CssNodeRange& children);
  Status start_stmt(const CssStmtRef& stmt, const CssNodeRange& children, size_t mark, bool& written,
                    bool& opened);
  void open_block(const CssNodeRange& children, size_t mark, EmptyBlock empty, bool group_end);
  bool close_block();
  void write_top_level_separators(const TopLevelState& state);
  void child_done(bool written, bool semicolon, bool group_end, size_t mark);
  Status drain_blocks(size_t base, bool& outer_written);
  Status drain_opened(size_t base, uint32_t outer_indentation, bool& written);
  // The visible complex selectors of the list; `any` tells whether there was one.
  Status write_visible_selectors(const SelectorList& list, bool& any);

  // The output style, read on every separator.
  bool compressed_;
  // The file source_text() found last: its first position, its size and its text.
  uint32_t source_begin_ = 0;
  uint32_t source_size_ = 0;
  const char* source_data_ = nullptr;
  std::vector<BlockFrame> blocks_;
  // Which empty style rules may go unwritten (a shortcut of drain_blocks).
  FailureFreeSelectors failure_free_selectors_;

  // One pending step of the work stack. Pointers refer into the value being written, which
  // the caller keeps alive for the whole call.
  struct Task {
    enum class Op : uint8_t { Value, ListNext, MapNext, Number, CalcNext, CalcArg, Operator, Text };
    explicit Task(Op o) : op(o) {}
    Op op;
    ListSeparator sep = ListSeparator::Space;
    BinaryOp bin_op = BinaryOp::Plus;
    bool bracketed = false;
    bool singleton = false;
    // ListNext, CSS mode: an element was written, and the previous element's blankness is
    // waiting to be read from `last_blank_`.
    bool any_written = false;
    bool pending = false;
    size_t index = 0;   // element index, or the length of a Text
    size_t mark = 0;    // buffer size before the previous element's separator
    const void* ptr = nullptr;
    SourceSpan span;
  };

  Status drain(size_t base, Status first);
  // The budget's error, for the outermost list or map; the budget ends with it.
  ErrorPtr text_budget_exceeded();
  Status step(Task& task);
  Status start_value(const SassValue& value, SourceSpan value_span);
  Status start_number(const SassNumber& number);
  Status start_list(const std::vector<SassValue>& elems, ListSeparator sep, Brackets brackets,
                    SourceSpan value_span);
  void start_map(const SassMap& map, SourceSpan value_span);
  void start_calculation(const SassCalculation& calc);
  Status start_calculation_arg(const CalculationArg& arg);
  Status list_next(Task& task);
  void map_next(Task& task);
  void calculation_next(Task& task);
  void push_text(std::string_view text);
  void push_value(const SassValue& value, SourceSpan value_span);
  void write_hsl_color(const Color& color);

  std::vector<Task> tasks_;
  // Where the text of the outermost list or map being written passes the value budget, and its
  // span; SIZE_MAX when none is being written.
  size_t text_end_ = SIZE_MAX;
  SourceSpan text_span_;
  // Set by every finished value in CSS mode: whether it was blank (and so wrote nothing).
  bool last_blank_ = false;
};

template <class F>
Status Serializer::write_formatted(F&& format) {
  std::string& text = buffer.scratch();
  if constexpr (std::is_void_v<std::invoke_result_t<F&, std::string&>>) {
    format(text);
  } else {
    if (!format(text)) return formatter_error();
  }
  buffer += text;
  return ok_status();
}

}  // namespace tovin
