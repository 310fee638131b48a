#pragma once
// The messages that the host sends, with their readers and debug text.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/unknown_fields.h"
#include "protocol/value.h"
#include "protocol/wire_error.h"

namespace corvane::protocol {

class DebugWriter;
class WireReader;

// Oneofs are variants whose first alternative means "not set"; the `k...` constants name the
// alternatives. The fields' numbers are in message_tables.cpp.

struct Importer {
  enum Case : size_t { kNone, kPath, kImporterId, kFileImporterId };
  std::variant<std::monostate, std::string, uint32_t, uint32_t> importer;
  SpecialFields special_fields;
  bool operator==(const Importer&) const = default;
};

struct StringInput {
  std::string source, url;
  int32_t syntax = 0;  // Syntax
  std::optional<Importer> importer;
  SpecialFields special_fields;
  bool operator==(const StringInput&) const = default;
};

struct CompileRequest {
  enum InputCase : size_t { kNoInput, kString, kPath };
  int32_t style = 0;  // OutputStyle
  bool source_map = false;
  std::vector<Importer> importers;
  std::vector<std::string> global_functions;
  bool alert_color = false, alert_ascii = false, verbose = false, quiet_deps = false;
  bool source_map_include_sources = false, charset = false;
  std::variant<std::monostate, StringInput, std::string> input;
  SpecialFields special_fields;
  bool operator==(const CompileRequest&) const = default;
};

// The host's answer to a canonicalize or a file-import request: a URL or an error. The two
// messages share their fields; the tag keeps them apart as types.
template <class Tag>
struct UrlAnswer {
  enum ResultCase : size_t { kNoResult, kUrl, kError };
  uint32_t id = 0;
  std::variant<std::monostate, std::string, std::string> result;
  SpecialFields special_fields;
  bool operator==(const UrlAnswer&) const = default;
};
using CanonicalizeResponse = UrlAnswer<struct CanonicalizeTag>;
using FileImportResponse = UrlAnswer<struct FileImportTag>;

struct ImportSuccess {
  std::string contents;
  int32_t syntax = 0;  // Syntax
  std::optional<std::string> source_map_url;
  SpecialFields special_fields;
  bool operator==(const ImportSuccess&) const = default;
};

struct ImportResponse {
  enum ResultCase : size_t { kNoResult, kSuccess, kError };
  uint32_t id = 0;
  std::variant<std::monostate, ImportSuccess, std::string> result;
  SpecialFields special_fields;
  bool operator==(const ImportResponse&) const = default;
};

struct FunctionCallResponse {
  enum ResultCase : size_t { kNoResult, kSuccess, kError };
  uint32_t id = 0;
  std::vector<uint32_t> accessed_argument_lists;
  std::variant<std::monostate, Value, std::string> result;
  SpecialFields special_fields;
  bool operator==(const FunctionCallResponse&) const = default;
};

using VersionRequest = IdMessage<struct VersionRequestTag>;

struct InboundMessage {
  enum Case : size_t {
    kNone, kCompileRequest, kCanonicalizeResponse, kImportResponse, kFileImportResponse, kFunctionCallResponse,
    kVersionRequest,
  };
  std::variant<std::monostate, CompileRequest, CanonicalizeResponse, ImportResponse, FileImportResponse,
               FunctionCallResponse, VersionRequest>
      message;
  SpecialFields special_fields;
  bool operator==(const InboundMessage&) const = default;
};

// Reads the fields of the message up to the end of the reader (the whole frame body). Any
// malformed input fails the whole message.
[[nodiscard]] WireError merge_from(WireReader& r, InboundMessage& m);

void write_debug(DebugWriter& d, const CompileRequest& m);
void write_debug(DebugWriter& d, const CanonicalizeResponse& m);
void write_debug(DebugWriter& d, const ImportResponse& m);
void write_debug(DebugWriter& d, const FileImportResponse& m);
void write_debug(DebugWriter& d, const FunctionCallResponse& m);
void write_debug(DebugWriter& d, const VersionRequest& m);
void write_debug(DebugWriter& d, const InboundMessage& m);

}  // namespace corvane::protocol
