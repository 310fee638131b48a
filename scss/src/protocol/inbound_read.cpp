/*
 * Decodes the body of a host frame into an InboundMessage. Each merge_from loops over the tags
 * until its reader is at the end, stores the fields it knows and passes the others to read_unknown
 * together with the message's special_fields. The InboundMessage overload is the way in: its tag
 * picks the oneof case, and read_nested then runs the matching overload on a reader of its own.
 * Storage is created before its content is read, so a failed read can leave a message partly
 * filled.
 */
#include "protocol/inbound.h"
#include "protocol/wire_reader.h"

namespace corvane::protocol {

namespace {

// The tag joins number and wire type, and being constexpr it can serve as a case label. By the
// protobuf rule, number * 8 + wire type, field 4 is 32 as a varint and 34 as length-delimited. A
// known number with an unexpected wire type therefore falls to the default branch.
constexpr uint32_t kVarint(uint32_t n) { return tag(n, WireType::Varint); }
constexpr uint32_t kDelimited(uint32_t n) { return tag(n, WireType::LengthDelimited); }

// Declared ahead of read_nested because a template's ordinary lookup sees only earlier
// declarations, and argument-dependent lookup does not search an unnamed namespace.
WireError merge_from(WireReader& r, StringInput& m);
WireError merge_from(WireReader& r, CompileRequest& m);
WireError merge_from(WireReader& r, CanonicalizeResponse& m);
WireError merge_from(WireReader& r, ImportSuccess& m);
WireError merge_from(WireReader& r, ImportResponse& m);
WireError merge_from(WireReader& r, FileImportResponse& m);
WireError merge_from(WireReader& r, FunctionCallResponse& m);
WireError merge_from(WireReader& r, VersionRequest& m);

// Reads a length-delimited message field into `m` (already reset by the caller, so that a
// message seen again replaces the earlier one rather than merging into it).
template <class M>
WireError read_nested(WireReader& r, M& m) {
  // Starts empty and is set by enter_message to the body of the field, so the loop in merge_from
  // stops at the end of the nested message and not at that of the outer one.
  WireReader nested("");
  WIRE_TRY(r.enter_message(nested));
  return merge_from(nested, m);
}

WireError merge_from(WireReader& r, StringInput& m) {
  // Fields may come in any order. One that never comes keeps the value it had on entry, which is
  // the default when the caller has just emplaced the message.
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kDelimited(1): WIRE_TRY(r.read_string(m.source)); break;
      case kDelimited(2): WIRE_TRY(r.read_string(m.url)); break;
      case kVarint(3): WIRE_TRY(r.read_enum(m.syntax)); break;
      // emplace builds a new Importer each time, so a second occurrence shares nothing with the
      // first.
      case kDelimited(4): WIRE_TRY(read_nested(r, m.importer.emplace())); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, CompileRequest& m) {
  using C = CompileRequest;
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      // Emplacing a case destroys the one held before: a field 2 followed by a field 3 leaves only
      // the path.
      case kDelimited(2): WIRE_TRY(read_nested(r, m.input.emplace<C::kString>())); break;
      case kDelimited(3): WIRE_TRY(r.read_string(m.input.emplace<C::kPath>())); break;
      case kVarint(4): WIRE_TRY(r.read_enum(m.style)); break;
      case kVarint(5): WIRE_TRY(r.read_bool(m.source_map)); break;
      // Each occurrence appends one importer, so the list keeps the order of the wire.
      case kDelimited(6): WIRE_TRY(read_nested(r, m.importers.emplace_back())); break;
      case kDelimited(7): WIRE_TRY(r.read_string(m.global_functions.emplace_back())); break;
      case kVarint(8): WIRE_TRY(r.read_bool(m.alert_color)); break;
      case kVarint(9): WIRE_TRY(r.read_bool(m.alert_ascii)); break;
      case kVarint(10): WIRE_TRY(r.read_bool(m.verbose)); break;
      case kVarint(11): WIRE_TRY(r.read_bool(m.quiet_deps)); break;
      case kVarint(12): WIRE_TRY(r.read_bool(m.source_map_include_sources)); break;
      case kVarint(13): WIRE_TRY(r.read_bool(m.charset)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

// CanonicalizeResponse and FileImportResponse: an id and a oneof of two texts.
template <class M>
WireError merge_id_and_texts(WireReader& r, M& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kVarint(1): WIRE_TRY(r.read_uint32(m.id)); break;
      // Emplaced by index because both cases are std::string; 1 is kUrl and 2 is kError in either
      // message.
      case kDelimited(2): WIRE_TRY(r.read_string(m.result.template emplace<1>())); break;
      case kDelimited(3): WIRE_TRY(r.read_string(m.result.template emplace<2>())); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

// The two answers are distinct types through their tag, so each needs its own overload, though
// both share one loop.
WireError merge_from(WireReader& r, CanonicalizeResponse& m) { return merge_id_and_texts(r, m); }

WireError merge_from(WireReader& r, FileImportResponse& m) { return merge_id_and_texts(r, m); }

WireError merge_from(WireReader& r, ImportSuccess& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kDelimited(1): WIRE_TRY(r.read_string(m.contents)); break;
      case kVarint(2): WIRE_TRY(r.read_enum(m.syntax)); break;
      // The optional is set before the text is read, so an empty URL on the wire still counts as
      // present.
      case kDelimited(3): WIRE_TRY(r.read_string(m.source_map_url.emplace())); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, ImportResponse& m) {
  using I = ImportResponse;
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kVarint(1): WIRE_TRY(r.read_uint32(m.id)); break;
      case kDelimited(2): WIRE_TRY(read_nested(r, m.result.emplace<I::kSuccess>())); break;
      case kDelimited(3): WIRE_TRY(r.read_string(m.result.emplace<I::kError>())); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

// Packed form: one length-delimited field holding the varints one after another.
WireError read_packed_uint32(WireReader& r, std::vector<uint32_t>& into) {
  std::string_view bytes;
  WIRE_TRY(r.read_bytes(bytes));
  // The packed bytes are not a nested message, so the reader keeps the depth of `r`. Numbers are
  // appended to what the list holds: after a single 7, the bytes 01 AC 02 make it 7, 1, 300.
  WireReader packed(bytes, r.depth());
  while (!packed.at_end()) WIRE_TRY(packed.read_uint32(into.emplace_back()));
  return WireError::None;
}

WireError merge_from(WireReader& r, FunctionCallResponse& m) {
  using F = FunctionCallResponse;
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kVarint(1): WIRE_TRY(r.read_uint32(m.id)); break;
      case kDelimited(2): WIRE_TRY(read_value(r, m.result.emplace<F::kSuccess>())); break;
      case kDelimited(3): WIRE_TRY(r.read_string(m.result.emplace<F::kError>())); break;
      // Field 4 has two labels because a repeated number may come one per tag or packed, and one
      // message may mix both forms.
      case kVarint(4): WIRE_TRY(r.read_uint32(m.accessed_argument_lists.emplace_back())); break;
      case kDelimited(4): WIRE_TRY(read_packed_uint32(r, m.accessed_argument_lists)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, VersionRequest& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kVarint(1): WIRE_TRY(r.read_uint32(m.id)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

}  // namespace

WireError merge_from(WireReader& r, Importer& m) {
  using I = Importer;
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kDelimited(1): WIRE_TRY(r.read_string(m.importer.emplace<I::kPath>())); break;
      // Both id cases hold a uint32_t, so the index alone records which kind of importer was
      // meant.
      case kVarint(2): WIRE_TRY(r.read_uint32(m.importer.emplace<I::kImporterId>())); break;
      case kVarint(3): WIRE_TRY(r.read_uint32(m.importer.emplace<I::kFileImporterId>())); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, InboundMessage& m) {
  using I = InboundMessage;
  // An empty body is no error: the loop does not run and the message stays at kNone.
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      // If a frame holds several of these fields, the last one wins, as each emplace discards the
      // message read before it.
      case kDelimited(2): WIRE_TRY(read_nested(r, m.message.emplace<I::kCompileRequest>())); break;
      case kDelimited(3): WIRE_TRY(read_nested(r, m.message.emplace<I::kCanonicalizeResponse>())); break;
      case kDelimited(4): WIRE_TRY(read_nested(r, m.message.emplace<I::kImportResponse>())); break;
      case kDelimited(5): WIRE_TRY(read_nested(r, m.message.emplace<I::kFileImportResponse>())); break;
      case kDelimited(6): WIRE_TRY(read_nested(r, m.message.emplace<I::kFunctionCallResponse>())); break;
      case kDelimited(7): WIRE_TRY(read_nested(r, m.message.emplace<I::kVersionRequest>())); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

}  // namespace corvane::protocol
