/*
 * Builds error records on the heap, gives them a source position and renders them for the user or
 * for debugging. An error with a message and span is swapped by from_raw for a located one, which
 * write_text then draws as a source excerpt with carets. Both writers test the variant's
 * alternatives in turn, and their last branch takes the one that remains.
 */
#include "error/sass_error.h"

#include "utils/debug_text.h"

namespace tovin {

// Defined here because delete needs the complete SassError to run its destructor.
void ErrorPtr::destroy(SassError* error) noexcept { delete error; }

ErrorPtr SassError::from_message(std::string message, SourceSpan span) {
  return ErrorPtr(new SassError(Raw{std::move(message), span}));
}

ErrorPtr SassError::from_text(std::string_view message, SourceSpan span) {
  return ErrorPtr(new SassError(Raw{std::string(message), span}));
}

ErrorPtr SassError::from_io_error(OsError error) {
  return ErrorPtr(new SassError(IoError{Rc<const SharedOsError>::make(std::move(error))}));
}

ErrorPtr SassError::from_utf8_error(std::string text) {
  return ErrorPtr(new SassError(FromUtf8Error{std::move(text)}));
}

// The message is moved out only after locate succeeds, so an error returned unresolved still has
// its text. The emptied record is freed with the parameter on return.
ErrorPtr SassError::from_raw(const SourceMap& map, ErrorPtr error, bool unicode) {
  auto* raw = std::get_if<Raw>(&error->kind);
  if (!raw) return error;
  SourceLocation loc;
  if (!map.locate(raw->span, loc)) return error;
  return ErrorPtr(new SassError(ParseError{std::move(raw->message), std::move(loc), unicode}));
}

namespace {

size_t decimal_digits(uint64_t n) {
  size_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

void write_parse_error(std::string& out, const SassError::ParseError& e) {
  const char* top = e.unicode ? "\u2577" : ",";
  const char* bar = e.unicode ? "\u2502" : "|";
  const char* bottom = e.unicode ? "\u2575" : "'";
  uint64_t line = uint64_t{e.loc.begin_line} + 1;
  uint64_t column = uint64_t{e.loc.begin_column} + 1;
  std::string line_no = std::to_string(line);
  std::string indent(decimal_digits(line) + 1, ' ');

  out += "Error: ";
  out += e.message;
  out += '\n';

  out += indent;
  out += top;
  out += '\n';

  // Without a file the excerpt is still drawn, with an empty source line and an empty name.
  std::string_view source = e.loc.file ? e.loc.file->line_text(e.loc.begin_line) : std::string_view();
  // The line break: LF, CR LF, CR or FF.
  while (!source.empty() && (source.back() == '\n' || source.back() == '\r' || source.back() == '\f')) {
    source.remove_suffix(1);
  }
  out += line_no;
  out += ' ';
  out += bar;
  out += ' ';
  out += source;
  out += '\n';

  out += indent;
  out += bar;
  out += ' ';
  out.append(e.loc.begin_column, ' ');
  uint32_t a = e.loc.begin_column, b = e.loc.end_column;
  // Subtracting the smaller column from the larger keeps the unsigned count from wrapping: columns
  // 10 and 4 give six carets, equal columns none.
  out.append(a > b ? a - b : b - a, '^');
  out += '\n';

  out += indent;
  out += bottom;
  out += '\n';

  const std::string& name = e.loc.file ? e.loc.file->name() : std::string();
  if (e.unicode) {
    out += "./";
    out += name;
    out += ':';
    out += line_no;
    out += ':';
    out += std::to_string(column);
  } else {
    out += "  ";
    out += name;
    out += ' ';
    out += line_no;
    out += ':';
    out += std::to_string(column);
    out += "  root stylesheet";
  }
  out += '\n';
}

}  // namespace

void SassError::write_text(std::string& out) const {
  if (auto* e = std::get_if<ParseError>(&kind)) {
    write_parse_error(out, *e);
  } else if (auto* e = std::get_if<IoError>(&kind)) {
    out += "Error: ";
    out += e->error->text;
    out += '\n';
  } else if (std::holds_alternative<FromUtf8Error>(kind)) {
    out += "Error: Invalid UTF-8.\n";
  } else {
    out += "Error: ";
    out += std::get<Raw>(kind).message;
    out += '\n';
  }
}

// The view points into this error's own string, so it must not outlive the error.
std::string_view SassError::message() const {
  if (auto* e = std::get_if<Raw>(&kind)) return e->message;
  if (auto* e = std::get_if<ParseError>(&kind)) return e->message;
  return {};
}

const SourceSpan* SassError::span() const {
  auto* e = std::get_if<Raw>(&kind);
  return e ? &e->span : nullptr;
}

void SassError::write_debug(std::string& out) const {
  out += "SassError { kind: ";
  if (auto* e = std::get_if<Raw>(&kind)) {
    out += "Raw(";
    debug_quoted(out, e->message);
    out += ", ";
    e->span.write_debug(out);
    out += ')';
  } else if (auto* e = std::get_if<ParseError>(&kind)) {
    out += "ParseError { message: ";
    debug_quoted(out, e->message);
    out += ", loc: ";
    e->loc.write_debug(out);
    out += ", unicode: ";
    out += e->unicode ? "true" : "false";
    out += " }";
  } else if (auto* e = std::get_if<IoError>(&kind)) {
    out += "IoError(";
    e->error->write_debug(out);
    out += ')';
  } else {
    out += "FromUtf8Error(";
    debug_quoted(out, std::get<FromUtf8Error>(kind).text);
    out += ')';
  }
  out += " }";
}

}  // namespace tovin
