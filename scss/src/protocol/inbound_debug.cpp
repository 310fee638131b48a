/*
 * Prints host messages as debug text by walking each struct in a fixed order, with its
 * special_fields last. Each function opens a struct, names a field just before showing its value,
 * and closes the struct. Overload resolution on the held type carries control from InboundMessage
 * down into the nested messages. Only the writer gathers state; the messages are read and never
 * changed. Every begin call needs its matching end call, and field or item must come before the
 * value it introduces.
 */
#include "protocol/debug_writer.h"
#include "protocol/enums.h"
#include "protocol/inbound.h"

namespace corvane::protocol {

namespace {

void special(DebugWriter& d, const SpecialFields& sf) {
  d.field("special_fields");
  write_debug(d, sf);
}

// A oneof whose cases are all texts, named by `names` in case order.
template <class Variant, size_t N>
void text_oneof(DebugWriter& d, const Variant& v, const char* const (&names)[N]) {
  // The unset case returns first because `names` has no entry for it: alternative 1 maps to
  // names[0], alternative 2 to names[1].
  if (v.index() == 0) {
    d.raw("None");
    return;
  }
  std::visit(
      [&](const auto& alt) {
        // std::visit instantiates the lambda for std::monostate as well, which has no text to
        // show, so that branch is compiled away. Several alternatives are std::string, so the name
        // comes from the index and not from the type.
        if constexpr (std::is_same_v<std::decay_t<decltype(alt)>, std::string>) {
          debug_some_case(d, names[v.index() - 1], [&] { d.text(alt); });
        }
      },
      v);
}

void write_debug(DebugWriter& d, const StringInput& m) {
  d.begin_struct("StringInput");
  d.field("source");
  d.text(m.source);
  d.field("url");
  d.text(m.url);
  d.field("syntax");
  write_debug_enum(d, EnumKind::Syntax, m.syntax);
  d.field("importer");
  // The message is wrapped in MessageField whether or not it is set, so the tuple is opened
  // outside the optional. The optional is passed as a pointer, null when there is no importer.
  d.begin_tuple("MessageField");
  d.item();
  debug_optional(d, m.importer ? &*m.importer : nullptr, [&](const Importer& i) { write_debug(d, i); });
  d.end_tuple();
  special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const ImportSuccess& m) {
  d.begin_struct("ImportSuccess");
  d.field("contents");
  d.text(m.contents);
  d.field("syntax");
  write_debug_enum(d, EnumKind::Syntax, m.syntax);
  d.field("source_map_url");
  // A plain optional text gets no MessageField wrapper, unlike the importer of StringInput.
  debug_optional(d, m.source_map_url ? &*m.source_map_url : nullptr,
                 [&](const std::string& s) { d.text(s); });
  special(d, m.special_fields);
  d.end_struct();
}

}  // namespace

void write_debug(DebugWriter& d, const Importer& m) {
  using I = Importer;
  d.begin_struct("Importer");
  d.field("importer");
  // Selected by index: kImporterId and kFileImporterId both hold a uint32_t, so std::get by type
  // would not compile and the type could not tell them apart.
  switch (m.importer.index()) {
    case I::kNone: d.raw("None"); break;
    case I::kPath: debug_some_case(d, "Path", [&] { d.text(std::get<I::kPath>(m.importer)); }); break;
    case I::kImporterId:
      debug_some_case(d, "ImporterId", [&] { d.uint(std::get<I::kImporterId>(m.importer)); });
      break;
    case I::kFileImporterId:
      debug_some_case(d, "FileImporterId", [&] { d.uint(std::get<I::kFileImporterId>(m.importer)); });
      break;
  }
  special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const CompileRequest& m) {
  using C = CompileRequest;
  d.begin_struct("CompileRequest");
  d.field("style");
  // The style is stored as a bare int32_t, so the EnumKind has to say whose value names apply.
  write_debug_enum(d, EnumKind::OutputStyle, m.style);
  d.field("source_map");
  d.boolean(m.source_map);
  d.field("importers");
  d.begin_list();
  for (const Importer& i : m.importers) {
    d.item();
    write_debug(d, i);
  }
  d.end_list();
  d.field("global_functions");
  debug_texts(d, m.global_functions);
  d.field("alert_color");
  d.boolean(m.alert_color);
  d.field("alert_ascii");
  d.boolean(m.alert_ascii);
  d.field("verbose");
  d.boolean(m.verbose);
  d.field("quiet_deps");
  d.boolean(m.quiet_deps);
  d.field("source_map_include_sources");
  d.boolean(m.source_map_include_sources);
  d.field("charset");
  d.boolean(m.charset);
  // The input is shown last, following the struct, although its field numbers 2 and 3 are the
  // lowest of the message.
  d.field("input");
  switch (m.input.index()) {
    case C::kNoInput: d.raw("None"); break;
    case C::kString: debug_some_case(d, "String", [&] { write_debug(d, std::get<C::kString>(m.input)); }); break;
    case C::kPath: debug_some_case(d, "Path", [&] { d.text(std::get<C::kPath>(m.input)); }); break;
  }
  special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const CanonicalizeResponse& m) {
  static const char* const kCases[] = {"Url", "Error"};
  d.begin_struct("CanonicalizeResponse");
  d.field("id");
  d.uint(m.id);
  d.field("result");
  text_oneof(d, m.result, kCases);
  special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const ImportResponse& m) {
  using I = ImportResponse;
  d.begin_struct("ImportResponse");
  d.field("id");
  d.uint(m.id);
  d.field("result");
  switch (m.result.index()) {
    case I::kNoResult: d.raw("None"); break;
    case I::kSuccess: debug_some_case(d, "Success", [&] { write_debug(d, std::get<I::kSuccess>(m.result)); }); break;
    case I::kError: debug_some_case(d, "Error", [&] { d.text(std::get<I::kError>(m.result)); }); break;
  }
  special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const FileImportResponse& m) {
  // These follow the alternatives of UrlAnswer, so kUrl is shown as FileUrl here and as Url in a
  // CanonicalizeResponse.
  static const char* const kCases[] = {"FileUrl", "Error"};
  d.begin_struct("FileImportResponse");
  d.field("id");
  d.uint(m.id);
  d.field("result");
  text_oneof(d, m.result, kCases);
  special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const FunctionCallResponse& m) {
  using F = FunctionCallResponse;
  d.begin_struct("FunctionCallResponse");
  d.field("id");
  d.uint(m.id);
  d.field("accessed_argument_lists");
  d.begin_list();
  // Ids appear in the order they were stored, repeated ones included.
  for (uint32_t id : m.accessed_argument_lists) {
    d.item();
    d.uint(id);
  }
  d.end_list();
  d.field("result");
  switch (m.result.index()) {
    case F::kNoResult: d.raw("None"); break;
    case F::kSuccess: debug_some_case(d, "Success", [&] { write_debug(d, std::get<F::kSuccess>(m.result)); }); break;
    case F::kError: debug_some_case(d, "Error", [&] { d.text(std::get<F::kError>(m.result)); }); break;
  }
  special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const VersionRequest& m) {
  d.begin_struct("VersionRequest");
  d.field("id");
  d.uint(m.id);
  special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const InboundMessage& m) {
  // The order must match the alternatives after std::monostate. A FunctionCallResponse has index 5
  // and takes kCases[4]; a new alternative needs its name at the same position, or later cases are
  // mislabelled.
  static const char* const kCases[] = {"CompileRequest",     "CanonicalizeResponse", "ImportResponse",
                                       "FileImportResponse", "FunctionCallResponse", "VersionRequest"};
  d.begin_struct("InboundMessage");
  d.field("message");
  // Tested before the visit because index 0 minus one would wrap around as a size_t and read
  // outside kCases.
  if (m.message.index() == InboundMessage::kNone) {
    d.raw("None");
  } else {
    std::visit(
        [&](const auto& held) {
          // There is no overload for std::monostate, so this branch must be discarded at compile
          // time, even though the index test already keeps it from running.
          if constexpr (!std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
            debug_some_case(d, kCases[m.message.index() - 1], [&] { write_debug(d, held); });
          }
        },
        m.message);
  }
  special(d, m.special_fields);
  d.end_struct();
}

}  // namespace corvane::protocol
