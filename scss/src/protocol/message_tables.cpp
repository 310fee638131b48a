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
  uint32_t number;
  const char* name;

  constexpr auto tags() const { return std::array{tag(number, WireType::LengthDelimited)}; }
  template <size_t>
  WireError read(WireReader& r, ArgumentList& m) const {
    return read_pair(r, m.keywords);
  }
  uint64_t size(const ArgumentList& m) const {
    uint64_t total = 0;
    for (const auto& [key, value] : m.keywords) {
      Wire<Value>::size(value);
      total += bytes_field_size(number, pair_size(key, value));
    }
    return total;
  }
  void write(WireWriter& w, const ArgumentList& m) const {
    for (const auto& [key, value] : m.keywords) {
      w.begin_message_field(number, pair_size(key, value));
      w.write_bytes_field(1, key);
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
    return bytes_field_size(1, key.size()) + bytes_field_size(2, value.special_fields.cached_size);
  }
  static WireError read_pair(WireReader& r, KeywordMap& keywords) {
    WireReader pair("");
    WIRE_TRY(r.enter_message(pair));
    std::string key;
    Value value;
    SpecialFields skipped;
    while (!pair.at_end()) {
      uint32_t t = 0;
      WIRE_TRY(pair.read_tag(t));
      if (t == tag(1, WireType::LengthDelimited)) {
        WIRE_TRY(pair.read_string(key));
      } else if (t == tag(2, WireType::LengthDelimited)) {
        value = Value();
        WIRE_TRY(Wire<Value>::read(pair, value));
      } else {
        WIRE_TRY(pair.read_unknown(t, skipped));
        skipped.unknown_fields.clear();
      }
    }
    keywords.insert_or_assign(std::move(key), std::move(value));
    return WireError::None;
  }
};

// Values.

template <>
constexpr auto kTable<String> = table("String", field(1, "text", &String::text), field(2, "quoted", &String::quoted));
template <>
constexpr auto kTable<Number> = table("Number", field(1, "value", &Number::value), field(2, "numerators", &Number::numerators),
                                      field(3, "denominators", &Number::denominators));
template <>
constexpr auto kTable<RgbColor> = table("RgbColor", field(1, "red", &RgbColor::red), field(2, "green", &RgbColor::green),
                                        field(3, "blue", &RgbColor::blue), field(4, "alpha", &RgbColor::alpha));
template <>
constexpr auto kTable<HslColor> =
    table("HslColor", field(1, "hue", &HslColor::hue), field(2, "saturation", &HslColor::saturation),
          field(3, "lightness", &HslColor::lightness), field(4, "alpha", &HslColor::alpha));
template <>
constexpr auto kTable<HwbColor> =
    table("HwbColor", field(1, "hue", &HwbColor::hue), field(2, "whiteness", &HwbColor::whiteness),
          field(3, "blackness", &HwbColor::blackness), field(4, "alpha", &HwbColor::alpha));
template <>
constexpr auto kTable<List> = table("List", field(1, "separator", &List::separator, EnumKind::ListSeparator),
                                    field(2, "has_brackets", &List::has_brackets), field(3, "contents", &List::contents));
template <>
constexpr auto kTable<Entry> = table("Entry", field(1, "key", &Entry::key), field(2, "value", &Entry::value));
template <>
constexpr auto kTable<Map> = table("Map", field(1, "entries", &Map::entries));
template <>
constexpr auto kTable<CompilerFunction> = table("CompilerFunction", field(1, "id", &CompilerFunction::id));
template <>
constexpr auto kTable<HostFunction> =
    table("HostFunction", field(1, "id", &HostFunction::id), field(2, "signature", &HostFunction::signature));
template <>
constexpr auto kTable<ArgumentList> =
    table("ArgumentList", field(1, "id", &ArgumentList::id),
          field(2, "separator", &ArgumentList::separator, EnumKind::ListSeparator),
          field(3, "contents", &ArgumentList::contents), KeywordsField{4, "keywords"});
template <>
constexpr auto kTable<CalculationValue> =
    table("CalculationValue", oneof("value", &CalculationValue::value,
                                    {{1, "Number"}, {2, "String"}, {3, "Interpolation"}, {4, "Operation"}, {5, "Calculation"}}));
template <>
constexpr auto kTable<CalculationOperation> =
    table("CalculationOperation", field(1, "operator", &CalculationOperation::op, EnumKind::CalculationOperator),
          field(2, "left", &CalculationOperation::left), field(3, "right", &CalculationOperation::right));
template <>
constexpr auto kTable<Calculation> =
    table("Calculation", field(1, "name", &Calculation::name), field(2, "arguments", &Calculation::arguments));
template <>
constexpr auto kTable<Value> = table("Value", oneof("value", &Value::value,
                                                    {{1, "String"},
                                                     {2, "Number"},
                                                     {3, "RgbColor"},
                                                     {4, "HslColor"},
                                                     {5, "List"},
                                                     {6, "Map"},
                                                     {7, "Singleton", EnumKind::Singleton},
                                                     {8, "CompilerFunction"},
                                                     {9, "HostFunction"},
                                                     {10, "ArgumentList"},
                                                     {11, "HwbColor"},
                                                     {12, "Calculation"}}));

// What the host sends.

template <>
constexpr auto kTable<Importer> =
    table("Importer", oneof("importer", &Importer::importer, {{1, "Path"}, {2, "ImporterId"}, {3, "FileImporterId"}}));
template <>
constexpr auto kTable<StringInput> =
    table("StringInput", field(1, "source", &StringInput::source), field(2, "url", &StringInput::url),
          field(3, "syntax", &StringInput::syntax, EnumKind::Syntax), field(4, "importer", &StringInput::importer));
template <>
constexpr auto kTable<CompileRequest> = table(
    "CompileRequest", field(4, "style", &CompileRequest::style, EnumKind::OutputStyle),
    field(5, "source_map", &CompileRequest::source_map), field(6, "importers", &CompileRequest::importers),
    field(7, "global_functions", &CompileRequest::global_functions), field(8, "alert_color", &CompileRequest::alert_color),
    field(9, "alert_ascii", &CompileRequest::alert_ascii), field(10, "verbose", &CompileRequest::verbose),
    field(11, "quiet_deps", &CompileRequest::quiet_deps),
    field(12, "source_map_include_sources", &CompileRequest::source_map_include_sources),
    field(13, "charset", &CompileRequest::charset), oneof("input", &CompileRequest::input, {{2, "String"}, {3, "Path"}}));
template <>
constexpr auto kTable<CanonicalizeResponse> =
    table("CanonicalizeResponse", field(1, "id", &CanonicalizeResponse::id),
          oneof("result", &CanonicalizeResponse::result, {{2, "Url"}, {3, "Error"}}));
template <>
constexpr auto kTable<ImportSuccess> =
    table("ImportSuccess", field(1, "contents", &ImportSuccess::contents),
          field(2, "syntax", &ImportSuccess::syntax, EnumKind::Syntax), field(3, "source_map_url", &ImportSuccess::source_map_url));
template <>
constexpr auto kTable<ImportResponse> = table("ImportResponse", field(1, "id", &ImportResponse::id),
                                              oneof("result", &ImportResponse::result, {{2, "Success"}, {3, "Error"}}));
template <>
constexpr auto kTable<FileImportResponse> =
    table("FileImportResponse", field(1, "id", &FileImportResponse::id),
          oneof("result", &FileImportResponse::result, {{2, "FileUrl"}, {3, "Error"}}));
template <>
constexpr auto kTable<FunctionCallResponse> =
    table("FunctionCallResponse", field(1, "id", &FunctionCallResponse::id),
          field(4, "accessed_argument_lists", &FunctionCallResponse::accessed_argument_lists),
          oneof("result", &FunctionCallResponse::result, {{2, "Success"}, {3, "Error"}}));
template <>
constexpr auto kTable<VersionRequest> = table("VersionRequest", field(1, "id", &VersionRequest::id));
template <>
constexpr auto kTable<InboundMessage> =
    table("InboundMessage", oneof("message", &InboundMessage::message,
                                  {{2, "CompileRequest"},
                                   {3, "CanonicalizeResponse"},
                                   {4, "ImportResponse"},
                                   {5, "FileImportResponse"},
                                   {6, "FunctionCallResponse"},
                                   {7, "VersionRequest"}}));

// What the process sends.

template <>
constexpr auto kTable<ProtocolSourceLocation> =
    table("ProtocolSourceLocation", field(1, "offset", &ProtocolSourceLocation::offset),
          field(2, "line", &ProtocolSourceLocation::line), field(3, "column", &ProtocolSourceLocation::column));
template <>
constexpr auto kTable<ProtocolSourceSpan> =
    table("ProtocolSourceSpan", field(1, "text", &ProtocolSourceSpan::text), field(2, "start", &ProtocolSourceSpan::start),
          field(3, "end", &ProtocolSourceSpan::end), field(4, "url", &ProtocolSourceSpan::url),
          field(5, "context", &ProtocolSourceSpan::context));
template <>
constexpr auto kTable<CompileSuccess> =
    table("CompileSuccess", field(1, "css", &CompileSuccess::css), field(2, "source_map", &CompileSuccess::source_map));
template <>
constexpr auto kTable<CompileFailure> =
    table("CompileFailure", field(1, "message", &CompileFailure::message), field(2, "span", &CompileFailure::span),
          field(3, "stack_trace", &CompileFailure::stack_trace), field(4, "formatted", &CompileFailure::formatted));
template <>
constexpr auto kTable<CompileResponse> =
    table("CompileResponse", field(4, "loaded_urls", &CompileResponse::loaded_urls),
          oneof("result", &CompileResponse::result, {{2, "Success"}, {3, "Failure"}}));
template <>
constexpr auto kTable<CanonicalizeRequest> =
    table("CanonicalizeRequest", field(1, "id", &CanonicalizeRequest::id),
          field(3, "importer_id", &CanonicalizeRequest::importer_id), field(4, "url", &CanonicalizeRequest::url),
          field(5, "from_import", &CanonicalizeRequest::from_import));
template <>
constexpr auto kTable<ImportRequest> =
    table("ImportRequest", field(1, "id", &ImportRequest::id), field(3, "importer_id", &ImportRequest::importer_id),
          field(4, "url", &ImportRequest::url));
template <>
constexpr auto kTable<FunctionCallRequest> =
    table("FunctionCallRequest", field(1, "id", &FunctionCallRequest::id),
          field(5, "arguments", &FunctionCallRequest::arguments),
          oneof("identifier", &FunctionCallRequest::identifier, {{3, "Name"}, {4, "FunctionId"}}));
template <>
constexpr auto kTable<ProtocolError> = table("ProtocolError", field(1, "type", &ProtocolError::type),
                                             field(2, "id", &ProtocolError::id), field(3, "message", &ProtocolError::message));
template <>
constexpr auto kTable<LogEvent> =
    table("LogEvent", field(2, "type", &LogEvent::type), field(3, "message", &LogEvent::message),
          field(4, "span", &LogEvent::span), field(5, "stack_trace", &LogEvent::stack_trace),
          field(6, "formatted", &LogEvent::formatted));
template <>
constexpr auto kTable<VersionResponse> =
    table("VersionResponse", field(5, "id", &VersionResponse::id),
          field(1, "protocol_version", &VersionResponse::protocol_version),
          field(2, "compiler_version", &VersionResponse::compiler_version),
          field(3, "implementation_version", &VersionResponse::implementation_version),
          field(4, "implementation_name", &VersionResponse::implementation_name));
template <>
constexpr auto kTable<OutboundMessage> = table(
    "OutboundMessage", oneof("message", &OutboundMessage::message,
                             {{1, "Error"},
                              {2, "CompileResponse"},
                              {3, "LogEvent"},
                              {4, "CanonicalizeRequest"},
                              {5, "ImportRequest"},
                              {6, "FileImportRequest"},
                              {7, "FunctionCallRequest"},
                              {8, "VersionResponse"}}));

WireError merge_from(WireReader& r, Value& v) { return read_message(r, v); }
uint64_t compute_size(const Value& v) { return message_size(v); }
void write_fields(WireWriter& w, const Value& v) { write_message(w, v); }
void write_debug(DebugWriter& d, const Value& v) { debug_message(d, v); }

WireError merge_from(WireReader& r, InboundMessage& m) { return read_message(r, m); }
void write_debug(DebugWriter& d, const Importer& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const CompileRequest& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const CanonicalizeResponse& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const ImportResponse& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const FileImportResponse& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const FunctionCallResponse& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const VersionRequest& m) { debug_message(d, m); }
void write_debug(DebugWriter& d, const InboundMessage& m) { debug_message(d, m); }

uint64_t compute_size(const OutboundMessage& m) { return message_size(m); }
void write_fields(WireWriter& w, const OutboundMessage& m) { write_message(w, m); }

}  // namespace corvane::protocol
