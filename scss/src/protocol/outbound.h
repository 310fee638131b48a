#pragma once
// The messages that the process sends, with their size pass and writer.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/unknown_fields.h"
#include "protocol/value.h"

namespace corvane::protocol {

class WireWriter;

// The fields' numbers and the order in which they are written, part of the protocol's
// observable behaviour, are in message_tables.cpp.

struct ProtocolSourceLocation {
  uint32_t offset = 0, line = 0, column = 0;
  SpecialFields special_fields;
};

struct ProtocolSourceSpan {
  std::string text;
  std::optional<ProtocolSourceLocation> start, end;
  std::string url, context;
  SpecialFields special_fields;
};

struct CompileSuccess {
  std::string css, source_map;
  SpecialFields special_fields;
};

struct CompileFailure {
  std::string message;
  std::optional<ProtocolSourceSpan> span;
  std::string stack_trace, formatted;
  SpecialFields special_fields;
};

struct CompileResponse {
  enum ResultCase : size_t { kNoResult, kSuccess, kFailure };
  std::vector<std::string> loaded_urls;
  std::variant<std::monostate, CompileSuccess, CompileFailure> result;
  SpecialFields special_fields;
};

// Also the layout of FileImportRequest.
struct CanonicalizeRequest {
  uint32_t id = 0, importer_id = 0;
  std::string url;
  bool from_import = false;
  SpecialFields special_fields;
};
using FileImportRequest = CanonicalizeRequest;

struct ImportRequest {
  uint32_t id = 0, importer_id = 0;
  std::string url;
  SpecialFields special_fields;
};

struct FunctionCallRequest {
  enum IdentifierCase : size_t { kNoIdentifier, kName, kFunctionId };
  uint32_t id = 0;
  std::vector<Value> arguments;
  std::variant<std::monostate, std::string, uint32_t> identifier;
  SpecialFields special_fields;
};

struct ProtocolError {
  int32_t type = 0;
  uint32_t id = 0;
  std::string message;
  SpecialFields special_fields;
};

struct LogEvent {
  int32_t type = 0;
  std::string message;
  std::optional<ProtocolSourceSpan> span;
  std::string stack_trace, formatted;
  SpecialFields special_fields;
};

struct VersionResponse {
  uint32_t id = 0;
  std::string protocol_version, compiler_version, implementation_version, implementation_name;
  SpecialFields special_fields;
};

struct OutboundMessage {
  enum Case : size_t {
    kNone, kError, kCompileResponse, kLogEvent, kCanonicalizeRequest, kImportRequest, kFileImportRequest,
    kFunctionCallRequest, kVersionResponse,
  };
  std::variant<std::monostate, ProtocolError, CompileResponse, LogEvent, CanonicalizeRequest, ImportRequest,
               FileImportRequest, FunctionCallRequest, VersionResponse>
      message;
  SpecialFields special_fields;

  // Make the message a function-call request, releasing the case it held.
  void set_function_call_request(FunctionCallRequest request) {
    message.emplace<kFunctionCallRequest>(std::move(request));
  }
};

// The encoded size of the message's fields; records the size of every nested message, which
// write_fields then uses as their length prefixes. Run it over the whole message first.
uint64_t compute_size(const OutboundMessage& m);
void write_fields(WireWriter& w, const OutboundMessage& m);

}  // namespace corvane::protocol
