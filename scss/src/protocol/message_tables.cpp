// The table of every protocol message, and the codec functions of the messages that the rest
// of the process reads, writes and prints.
#include "protocol/field_table.h"
#include "protocol/inbound.h"
#include "protocol/outbound.h"
#include "protocol/value.h"

namespace corvane::protocol {

// ArgumentList.keywords: each pair a message of its own, key (1) and value (2) both always
// written. Read, a missing key is the empty text and a missing value a value with no case,
// anything else inside the pair is skipped, and a repeated key replaces the value in place.
struct KeywordsField {
  // The number of the whole map in ArgumentList; the 1 and 2 used below are numbers inside a pair.
  uint32_t number;
  const char* name;

  // An array even for one tag, since kTagSlots takes the maximum of it and loops over it as for
  // the other kinds of field.
  constexpr auto tags() const { return std::array{tag(number, WireType::LengthDelimited)}; }
  // The tag is ignored because only one leads here. Each call reads a single pair; the loop in
  // read_message brings the next.
  WireError read(WireReader& r, ArgumentList& m, uint32_t) const { return read_pair(r, m.keywords); }
  uint64_t size(const ArgumentList& m) const {
    uint64_t total = 0;
    for (const auto& [key, value] : m.keywords) {
      // Called for its side effect: it records cached_size in the value and in the messages inside
      // it. pair_size reads that record on the next line, so swapping the two would use an old
      // size.
      Wire<Value>::size(value);
      total += bytes_field_size(number, pair_size(key, value));
    }
    return total;
  }
  void write(WireWriter& w, const ArgumentList& m) const {
    for (const auto& [key, value] : m.keywords) {
      // The length goes out before the content, so pair_size must equal exactly what the next
      // three calls write. That holds only if the map has not changed since the size pass.
      w.begin_message_field(number, pair_size(key, value));
      w.write_bytes_field(1, key);
      // write_message writes fields without a length, so the recorded size is written here first.
      w.begin_message_field(2, value.special_fields.cached_size);
      write_message(w, value);
    }
  }
  void debug(DebugWriter& d, const ArgumentList& m) const {
    d.begin_map();
    for (const auto& [key, value] : m.keywords) {
      d.item();
      d.text(key);
      d.raw(": ");
      debug_message(d, value);
    }
    d.end_map();
  }

 private:
  // The pair's size from the value's recorded one, so that the write pass need not size again.
  static uint64_t pair_size(const std::string& key, const Value& value) {
    // With the key "a" and a value whose body is empty, the key field takes 1 + 1 + 1 bytes and
    // the value field 1 + 1 + 0, giving a pair of 5 bytes.
    return bytes_field_size(1, key.size()) + bytes_field_size(2, value.special_fields.cached_size);
  }
  static WireError read_pair(WireReader& r, KeywordMap& keywords) {
    WireReader pair("");
    WIRE_TRY(r.enter_message(pair));
    // Key and value are gathered in locals and stored only once the pair has been read to its end,
    // so a malformed pair leaves `keywords` untouched.
    std::string key;
    Value value;
    SpecialFields skipped;
    while (!pair.at_end()) {
      uint32_t t = 0;
      WIRE_TRY(pair.read_tag(t));
      if (t == tag(1, WireType::LengthDelimited)) {
        WIRE_TRY(pair.read_string(key));
      } else if (t == tag(2, WireType::LengthDelimited)) {
        // Reading a Value does not clear it, so without this reset a second value in the same pair
        // would keep unknown fields of the first.
        value = Value();
        WIRE_TRY(Wire<Value>::read(pair, value));
      } else {
        WIRE_TRY(pair.read_unknown(t, skipped));
        // Emptied after each field so that skipped data does not pile up while a long pair is
        // read.
        skipped.unknown_fields.clear();
      }
    }
    keywords.insert_or_assign(std::move(key), std::move(value));
    return WireError::None;
  }
};

// A message's table, its fields in write order. FIELD and ONEOF name a member of the message
// (`Self`), which the debug text shows under the member's own name.
#define MESSAGE_TABLE(M, ...)                  \
  template <>                                  \
  constexpr auto kTable<M> = [] {              \
    using Self = M;                            \
    return Table{#M, std::tuple{__VA_ARGS__}}; \
  }()
// __VA_OPT__ adds the comma only when an EnumKind follows, so a plain field leaves no stray one.
#define FIELD(number, member, ...) field(number, #member, &Self::member __VA_OPT__(, ) __VA_ARGS__)
// The inner braces form the array of cases, from which `oneof` deduces N; its static_assert then
// checks N against the variant.
#define ONEOF(member, ...) oneof(#member, &Self::member, {__VA_ARGS__})

// Values.
MESSAGE_TABLE(String, FIELD(1, text), FIELD(2, quoted));
MESSAGE_TABLE(Number, FIELD(1, value), FIELD(2, numerators), FIELD(3, denominators));
MESSAGE_TABLE(RgbColor, FIELD(1, red), FIELD(2, green), FIELD(3, blue), FIELD(4, alpha));
MESSAGE_TABLE(HslColor, FIELD(1, hue), FIELD(2, saturation), FIELD(3, lightness), FIELD(4, alpha));
MESSAGE_TABLE(HwbColor, FIELD(1, hue), FIELD(2, whiteness), FIELD(3, blackness), FIELD(4, alpha));
MESSAGE_TABLE(List, FIELD(1, separator, EnumKind::ListSeparator), FIELD(2, has_brackets), FIELD(3, contents));
MESSAGE_TABLE(Entry, FIELD(1, key), FIELD(2, value));
MESSAGE_TABLE(Map, FIELD(1, entries));
MESSAGE_TABLE(CompilerFunction, FIELD(1, id));
MESSAGE_TABLE(HostFunction, FIELD(1, id), FIELD(2, signature));
// The keywords are given as a KeywordsField, which offers the same five operations as the other
// fields and so can stand in the same tuple.
MESSAGE_TABLE(ArgumentList, FIELD(1, id), FIELD(2, separator, EnumKind::ListSeparator), FIELD(3, contents),
              KeywordsField{4, "keywords"});
MESSAGE_TABLE(CalculationValue,
              ONEOF(value, {1, "Number"}, {2, "String"}, {3, "Interpolation"}, {4, "Operation"}, {5, "Calculation"}));
// Calls field directly because FIELD would show the member's name, `op`, and `operator` is a
// keyword that no member can be called.
MESSAGE_TABLE(CalculationOperation, field(1, "operator", &Self::op, EnumKind::CalculationOperator), FIELD(2, left),
              FIELD(3, right));
MESSAGE_TABLE(Calculation, FIELD(1, name), FIELD(2, arguments));
// Cases are matched to alternatives by position, not by number: the seventh entry describes the
// alternative at index 7. Singleton alone carries an EnumKind, which its debug text uses to name
// the value.
MESSAGE_TABLE(Value, ONEOF(value, {1, "String"}, {2, "Number"}, {3, "RgbColor"}, {4, "HslColor"}, {5, "List"},
                           {6, "Map"}, {7, "Singleton", EnumKind::Singleton}, {8, "CompilerFunction"},
                           {9, "HostFunction"}, {10, "ArgumentList"}, {11, "HwbColor"}, {12, "Calculation"}));

// What the host sends.
MESSAGE_TABLE(Importer, ONEOF(importer, {1, "Path"}, {2, "ImporterId"}, {3, "FileImporterId"}));
MESSAGE_TABLE(StringInput, FIELD(1, source), FIELD(2, url), FIELD(3, syntax, EnumKind::Syntax), FIELD(4, importer));
// Written as fields 4 to 13 and then the input, 2 or 3. Reading goes by tag, so this order binds
// only the output.
MESSAGE_TABLE(CompileRequest, FIELD(4, style, EnumKind::OutputStyle), FIELD(5, source_map), FIELD(6, importers),
              FIELD(7, global_functions), FIELD(8, alert_color), FIELD(9, alert_ascii), FIELD(10, verbose),
              FIELD(11, quiet_deps), FIELD(12, source_map_include_sources), FIELD(13, charset),
              ONEOF(input, {2, "String"}, {3, "Path"}));
// An id of 0 is left out when written and comes back as the default, whereas a set result is
// written even if its text is empty.
MESSAGE_TABLE(CanonicalizeResponse, FIELD(1, id), ONEOF(result, {2, "Url"}, {3, "Error"}));
MESSAGE_TABLE(ImportSuccess, FIELD(1, contents), FIELD(2, syntax, EnumKind::Syntax), FIELD(3, source_map_url));
MESSAGE_TABLE(ImportResponse, FIELD(1, id), ONEOF(result, {2, "Success"}, {3, "Error"}));
MESSAGE_TABLE(FileImportResponse, FIELD(1, id), ONEOF(result, {2, "FileUrl"}, {3, "Error"}));
// A vector of uint32_t registers two tags for field 4, single and packed, but is written one tag
// per number.
MESSAGE_TABLE(FunctionCallResponse, FIELD(1, id), FIELD(4, accessed_argument_lists),
              ONEOF(result, {2, "Success"}, {3, "Error"}));
MESSAGE_TABLE(VersionRequest, FIELD(1, id));
// The oneof is the table's only field, so all six tags lead to slot 1 and Oneof::read then finds
// the case. Field 7 gives the largest tag, 7 * 8 + 2 = 58; anything above it is kept as unknown.
MESSAGE_TABLE(InboundMessage, ONEOF(message, {2, "CompileRequest"}, {3, "CanonicalizeResponse"}, {4, "ImportResponse"},
                                    {5, "FileImportResponse"}, {6, "FunctionCallResponse"}, {7, "VersionRequest"}));

// What the process sends.
MESSAGE_TABLE(ProtocolSourceLocation, FIELD(1, offset), FIELD(2, line), FIELD(3, column));
MESSAGE_TABLE(ProtocolSourceSpan, FIELD(1, text), FIELD(2, start), FIELD(3, end), FIELD(4, url), FIELD(5, context));
MESSAGE_TABLE(CompileSuccess, FIELD(1, css), FIELD(2, source_map));
MESSAGE_TABLE(CompileFailure, FIELD(1, message), FIELD(2, span), FIELD(3, stack_trace), FIELD(4, formatted));
MESSAGE_TABLE(CompileResponse, FIELD(4, loaded_urls), ONEOF(result, {2, "Success"}, {3, "Failure"}));
MESSAGE_TABLE(CanonicalizeRequest, FIELD(1, id), FIELD(3, importer_id), FIELD(4, url), FIELD(5, from_import));
MESSAGE_TABLE(ImportRequest, FIELD(1, id), FIELD(3, importer_id), FIELD(4, url));
MESSAGE_TABLE(FunctionCallRequest, FIELD(1, id), FIELD(5, arguments),
              ONEOF(identifier, {3, "Name"}, {4, "FunctionId"}));
MESSAGE_TABLE(ProtocolError, FIELD(1, type), FIELD(2, id), FIELD(3, message));
MESSAGE_TABLE(LogEvent, FIELD(2, type), FIELD(3, message), FIELD(4, span), FIELD(5, stack_trace), FIELD(6, formatted));
// The id comes first in the bytes and in the debug text although its number is 5, because position
// in the tuple sets the order.
MESSAGE_TABLE(VersionResponse, FIELD(5, id), FIELD(1, protocol_version), FIELD(2, compiler_version),
              FIELD(3, implementation_version), FIELD(4, implementation_name));
MESSAGE_TABLE(OutboundMessage, ONEOF(message, {1, "Error"}, {2, "CompileResponse"}, {3, "LogEvent"},
                                     {4, "CanonicalizeRequest"}, {5, "ImportRequest"}, {6, "FileImportRequest"},
                                     {7, "FunctionCallRequest"}, {8, "VersionResponse"}));

#undef MESSAGE_TABLE
#undef FIELD
#undef ONEOF

// These definitions must follow the tables: they instantiate the templates, and a kTable
// specialisation has to be declared before its first use. A top-level message is not reset, so
// what `v` already holds stays unless a field read replaces it.
WireError merge_from(WireReader& r, Value& v) { return read_message(r, v); }
// Must run before write_fields on the same unchanged value, since the write pass takes nested
// lengths from the cached sizes recorded here.
uint64_t compute_size(const Value& v) { return message_size(v); }
void write_fields(WireWriter& w, const Value& v) { write_message(w, v); }
void write_debug(DebugWriter& d, const Value& v) { debug_message(d, v); }

WireError merge_from(WireReader& r, InboundMessage& m) { return read_message(r, m); }
void write_debug(DebugWriter& d, const CompileRequest& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const CanonicalizeResponse& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const ImportResponse& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const FileImportResponse& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const FunctionCallResponse& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const VersionRequest& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const InboundMessage& m) { debug_message(d, m); }

// The same order holds for outgoing messages: the result is the body size without a length prefix,
// and write_fields then writes that many bytes.
uint64_t compute_size(const OutboundMessage& m) { return message_size(m); }
void write_fields(WireWriter& w, const OutboundMessage& m) { write_message(w, m); }

}  // namespace corvane::protocol
