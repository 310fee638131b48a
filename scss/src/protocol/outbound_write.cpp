/*
 * Serializes the outbound messages in two passes over the same tree. Each message type has a
 * compute_size and a write_fields that must cover the same fields under the same numbers, because
 * length prefixes are fixed before the first byte is written. The size pass works from the leaves
 * up: finish adds a message's unknown fields and stores the total, and nested_size passes that
 * total on to the parent. The write pass goes from the top down, with write_nested reading the
 * stored totals back. The two OutboundMessage functions at the end are the way in; the rest is
 * local to this unit.
 */
#include "protocol/field_codec.h"
#include "protocol/outbound.h"
#include "protocol/wire_writer.h"

namespace corvane::protocol {

namespace {

// These overloads must be declared before the templates below. The templates call them by
// unqualified name, and argument-dependent lookup in corvane::protocol does not look into the
// unnamed namespace, so only overloads visible where a template is defined are found. A new
// message type needs its compute_size here and its write_fields in the next group.
uint64_t compute_size(const ProtocolSourceLocation& m);
uint64_t compute_size(const ProtocolSourceSpan& m);
uint64_t compute_size(const CompileSuccess& m);
uint64_t compute_size(const CompileFailure& m);
uint64_t compute_size(const CompileResponse& m);
uint64_t compute_size(const CanonicalizeRequest& m);
uint64_t compute_size(const ImportRequest& m);
uint64_t compute_size(const FunctionCallRequest& m);
uint64_t compute_size(const ProtocolError& m);
uint64_t compute_size(const LogEvent& m);
uint64_t compute_size(const VersionResponse& m);

void write_fields(WireWriter& w, const ProtocolSourceLocation& m);
void write_fields(WireWriter& w, const ProtocolSourceSpan& m);
void write_fields(WireWriter& w, const CompileSuccess& m);
void write_fields(WireWriter& w, const CompileFailure& m);
void write_fields(WireWriter& w, const CompileResponse& m);
void write_fields(WireWriter& w, const CanonicalizeRequest& m);
void write_fields(WireWriter& w, const ImportRequest& m);
void write_fields(WireWriter& w, const FunctionCallRequest& m);
void write_fields(WireWriter& w, const ProtocolError& m);
void write_fields(WireWriter& w, const LogEvent& m);
void write_fields(WireWriter& w, const VersionResponse& m);

// Ends every size pass, as write_unknown_fields ends every write pass. The message is const, yet
// its size can be stored because cached_size is mutable. The stored total covers the contents
// only; the tag and length prefix are added by the parent.
uint64_t finish(const SpecialFields& sf, uint64_t size) {
  size += unknown_fields_size(sf);
  sf.cached_size = size;
  return size;
}

// Takes the contents' size from the recursive call, which also stores it in m, then adds the
// framing. For example, a 4-byte location as field 2 costs 6 bytes: one of tag, one of length and
// the 4 themselves.
template <class M>
uint64_t nested_size(uint32_t number, const M& m) {
  return bytes_field_size(number, compute_size(m));
}

// Trusts cached_size instead of measuring again, which spares a fresh walk of the subtree at every
// level of nesting. If m or anything below it changes after the size pass, the prefix no longer
// matches the bytes that follow, so the passes must run back to back on an unchanged message.
template <class M>
void write_nested(WireWriter& w, uint32_t number, const M& m) {
  w.begin_message_field(number, m.special_fields.cached_size);
  write_fields(w, m);
}

// Presence decides, not content: an absent message adds nothing, while a present one goes through
// nested_size even if all its fields have default values. write_optional tests the same condition.
template <class M>
uint64_t optional_size(uint32_t number, const std::optional<M>& m) {
  return m ? nested_size(number, *m) : 0;
}

template <class M>
void write_optional(WireWriter& w, uint32_t number, const std::optional<M>& m) {
  if (m) write_nested(w, number, *m);
}

uint64_t compute_size(const ProtocolSourceLocation& m) {
  return finish(m.special_fields, uint32_size(1, m.offset) + uint32_size(2, m.line) + uint32_size(3, m.column));
}
void write_fields(WireWriter& w, const ProtocolSourceLocation& m) {
  write_uint32(w, 1, m.offset);
  write_uint32(w, 2, m.line);
  write_uint32(w, 3, m.column);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const ProtocolSourceSpan& m) {
  // optional_size is needed here for its side effect as well as its result, since it stores the
  // sizes of start and end for the write pass. The order in which the operands are evaluated does
  // not matter, because each call stores into its own message.
  return finish(m.special_fields, text_size(1, m.text) + optional_size(2, m.start) +
                                      optional_size(3, m.end) + text_size(4, m.url) +
                                      text_size(5, m.context));
}
void write_fields(WireWriter& w, const ProtocolSourceSpan& m) {
  write_text(w, 1, m.text);
  write_optional(w, 2, m.start);
  write_optional(w, 3, m.end);
  write_text(w, 4, m.url);
  write_text(w, 5, m.context);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const CompileSuccess& m) {
  return finish(m.special_fields, text_size(1, m.css) + text_size(2, m.source_map));
}
void write_fields(WireWriter& w, const CompileSuccess& m) {
  write_text(w, 1, m.css);
  write_text(w, 2, m.source_map);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const CompileFailure& m) {
  return finish(m.special_fields, text_size(1, m.message) + optional_size(2, m.span) +
                                      text_size(3, m.stack_trace) + text_size(4, m.formatted));
}
void write_fields(WireWriter& w, const CompileFailure& m) {
  write_text(w, 1, m.message);
  write_optional(w, 2, m.span);
  write_text(w, 3, m.stack_trace);
  write_text(w, 4, m.formatted);
  write_unknown_fields(w, m.special_fields);
}

// The result's field number is its case index plus one: kSuccess is index 1 and field 2, kFailure
// is index 2 and field 3. With no result, only the URLs and unknown fields count.
uint64_t compute_size(const CompileResponse& m) {
  using C = CompileResponse;
  uint64_t size = texts_size(4, m.loaded_urls);
  switch (m.result.index()) {
    case C::kNoResult: break;
    case C::kSuccess: size += nested_size(2, std::get<C::kSuccess>(m.result)); break;
    case C::kFailure: size += nested_size(3, std::get<C::kFailure>(m.result)); break;
  }
  return finish(m.special_fields, size);
}
void write_fields(WireWriter& w, const CompileResponse& m) {
  using C = CompileResponse;
  // Field 4 goes out ahead of the result's field 2 or 3. Readers accept either order, but the
  // sequence of bytes would change if these were swapped.
  write_texts(w, 4, m.loaded_urls);
  switch (m.result.index()) {
    case C::kNoResult: break;
    case C::kSuccess: write_nested(w, 2, std::get<C::kSuccess>(m.result)); break;
    case C::kFailure: write_nested(w, 3, std::get<C::kFailure>(m.result)); break;
  }
  write_unknown_fields(w, m.special_fields);
}

// Serves FileImportRequest too, which is an alias of this type; only the outer field number, 4 or
// 6, tells the two apart on the wire. Number 2 is not used.
uint64_t compute_size(const CanonicalizeRequest& m) {
  return finish(m.special_fields, uint32_size(1, m.id) + uint32_size(3, m.importer_id) +
                                      text_size(4, m.url) + bool_size(5, m.from_import));
}
void write_fields(WireWriter& w, const CanonicalizeRequest& m) {
  write_uint32(w, 1, m.id);
  write_uint32(w, 3, m.importer_id);
  write_text(w, 4, m.url);
  write_bool(w, 5, m.from_import);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const ImportRequest& m) {
  return finish(m.special_fields, uint32_size(1, m.id) + uint32_size(3, m.importer_id) + text_size(4, m.url));
}
void write_fields(WireWriter& w, const ImportRequest& m) {
  write_uint32(w, 1, m.id);
  write_uint32(w, 3, m.importer_id);
  write_text(w, 4, m.url);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const FunctionCallRequest& m) {
  using F = FunctionCallRequest;
  uint64_t size = uint32_size(1, m.id);
  // The qualified name selects the Value overload from value.h, as the overloads of the unnamed
  // namespace hide it from ordinary lookup. The call also records the sizes inside each argument,
  // so it must run even for the sake of the write alone.
  for (const Value& v : m.arguments) size += bytes_field_size(5, protocol::compute_size(v));
  switch (m.identifier.index()) {
    case F::kNoIdentifier: break;
    // The variant's case shows that the identifier is present, so these two cases use the
    // field-level helpers rather than text_size and uint32_size. The write pass makes the same
    // choice, and the two must change together.
    case F::kName: size += bytes_field_size(3, std::get<F::kName>(m.identifier).size()); break;
    case F::kFunctionId: size += uint32_field_size(4, std::get<F::kFunctionId>(m.identifier)); break;
  }
  return finish(m.special_fields, size);
}
void write_fields(WireWriter& w, const FunctionCallRequest& m) {
  using F = FunctionCallRequest;
  write_uint32(w, 1, m.id);
  for (const Value& v : m.arguments) protocol::write_field(w, 5, v);
  switch (m.identifier.index()) {
    case F::kNoIdentifier: break;
    case F::kName: w.write_bytes_field(3, std::get<F::kName>(m.identifier)); break;
    case F::kFunctionId: w.write_uint32_field(4, std::get<F::kFunctionId>(m.identifier)); break;
  }
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const ProtocolError& m) {
  return finish(m.special_fields, enum_size(1, m.type) + uint32_size(2, m.id) + text_size(3, m.message));
}
void write_fields(WireWriter& w, const ProtocolError& m) {
  write_enum(w, 1, m.type);
  write_uint32(w, 2, m.id);
  write_text(w, 3, m.message);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const LogEvent& m) {
  return finish(m.special_fields, enum_size(2, m.type) + text_size(3, m.message) + optional_size(4, m.span) +
                                      text_size(5, m.stack_trace) + text_size(6, m.formatted));
}
void write_fields(WireWriter& w, const LogEvent& m) {
  write_enum(w, 2, m.type);
  write_text(w, 3, m.message);
  write_optional(w, 4, m.span);
  write_text(w, 5, m.stack_trace);
  write_text(w, 6, m.formatted);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const VersionResponse& m) {
  return finish(m.special_fields, uint32_size(5, m.id) + text_size(1, m.protocol_version) +
                                      text_size(2, m.compiler_version) +
                                      text_size(3, m.implementation_version) +
                                      text_size(4, m.implementation_name));
}
void write_fields(WireWriter& w, const VersionResponse& m) {
  // The id has the highest number, 5, but is written first; the texts follow as 1 to 4.
  write_uint32(w, 5, m.id);
  write_text(w, 1, m.protocol_version);
  write_text(w, 2, m.compiler_version);
  write_text(w, 3, m.implementation_version);
  write_text(w, 4, m.implementation_name);
  write_unknown_fields(w, m.special_fields);
}

}  // namespace

// Here each case index equals its field number, 1 to 8. An empty message amounts to its unknown
// fields alone. The total returned has no outer prefix, and write_fields adds none for the top
// level.
uint64_t compute_size(const OutboundMessage& m) {
  using O = OutboundMessage;
  const auto& c = m.message;
  uint64_t size = 0;
  switch (c.index()) {
    case O::kNone: break;
    case O::kError: size = nested_size(1, std::get<O::kError>(c)); break;
    case O::kCompileResponse: size = nested_size(2, std::get<O::kCompileResponse>(c)); break;
    case O::kLogEvent: size = nested_size(3, std::get<O::kLogEvent>(c)); break;
    case O::kCanonicalizeRequest: size = nested_size(4, std::get<O::kCanonicalizeRequest>(c)); break;
    case O::kImportRequest: size = nested_size(5, std::get<O::kImportRequest>(c)); break;
    // std::get must select by index here: CanonicalizeRequest and FileImportRequest are one type,
    // so it occurs twice in the variant and selecting by type would not compile.
    case O::kFileImportRequest: size = nested_size(6, std::get<O::kFileImportRequest>(c)); break;
    case O::kFunctionCallRequest: size = nested_size(7, std::get<O::kFunctionCallRequest>(c)); break;
    case O::kVersionResponse: size = nested_size(8, std::get<O::kVersionResponse>(c)); break;
  }
  return finish(m.special_fields, size);
}

void write_fields(WireWriter& w, const OutboundMessage& m) {
  using O = OutboundMessage;
  const auto& c = m.message;
  switch (c.index()) {
    case O::kNone: break;
    case O::kError: write_nested(w, 1, std::get<O::kError>(c)); break;
    case O::kCompileResponse: write_nested(w, 2, std::get<O::kCompileResponse>(c)); break;
    case O::kLogEvent: write_nested(w, 3, std::get<O::kLogEvent>(c)); break;
    case O::kCanonicalizeRequest: write_nested(w, 4, std::get<O::kCanonicalizeRequest>(c)); break;
    case O::kImportRequest: write_nested(w, 5, std::get<O::kImportRequest>(c)); break;
    case O::kFileImportRequest: write_nested(w, 6, std::get<O::kFileImportRequest>(c)); break;
    case O::kFunctionCallRequest: write_nested(w, 7, std::get<O::kFunctionCallRequest>(c)); break;
    case O::kVersionResponse: write_nested(w, 8, std::get<O::kVersionResponse>(c)); break;
  }
  write_unknown_fields(w, m.special_fields);
}

}  // namespace corvane::protocol
