#pragma once
// The host's side of the protocol, for the protocol client and the whole-process tests:
// compile requests encoded the way a host sends them, frames split, responses decoded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::client {

// One importer entry of a request.
struct ClientImporter {
  enum Kind { kPath, kImporterId, kFileImporterId, kNoCase };
  Kind kind = kPath;
  std::string path;  // kPath
  uint32_t id = 0;   // kImporterId, kFileImporterId

  static ClientImporter at_path(std::string path) { return {kPath, std::move(path), 0}; }
  static ClientImporter remote(uint32_t id) { return {kImporterId, {}, id}; }
  static ClientImporter file(uint32_t id) { return {kFileImporterId, {}, id}; }
  static ClientImporter empty() { return {kNoCase, {}, 0}; }
};

struct ClientCompileRequest {
  enum Input { kString, kPath, kNoInput };
  Input input = kString;
  std::string source;  // kString
  std::string url;     // kString
  std::optional<ClientImporter> importer;  // the string input's own importer
  std::string path;    // kPath
  std::vector<ClientImporter> importers;
  std::vector<std::string> global_functions;
  int32_t style = 0;   // OutputStyle of the request
  int32_t syntax = 0;  // Syntax of the string input
};

// InboundMessage bodies.
std::string encode_compile_request(const ClientCompileRequest& request);
std::string encode_version_request(uint32_t id);

// Length, compilation id, body.
std::string encode_client_frame(uint64_t compilation_id, std::string_view body);

struct ClientFrame {
  uint64_t compilation_id = 0;
  std::string body;
};

// Splits a whole output stream into frames; false when it ends inside one or is malformed
// (the frames before that are kept).
bool split_client_frames(std::string_view stream, std::vector<ClientFrame>& frames);

struct ClientCompileResponse {
  enum Result { kNoResult, kSuccess, kFailure };
  Result result = kNoResult;
  std::string css;      // kSuccess
  std::string message;  // kFailure
  std::vector<std::string> loaded_urls;
};

// A function-call request as the host reads it.
struct ClientFunctionCall {
  struct Argument {
    bool is_string = false;  // a `Value` of the String case
    std::string text;
    bool quoted = false;
    bool operator==(const Argument&) const = default;
  };
  uint32_t id = 0;
  std::string name;          // empty when the request names no function
  std::vector<Argument> arguments;
};

// A canonicalize or import request as the host reads it (an import request has no
// `from_import`).
struct ClientImportCall {
  uint32_t id = 0;
  uint32_t importer_id = 0;
  std::string url;
  bool from_import = false;
};

// An OutboundMessage body: the case's field number, and the compile response, the
// function-call request or the canonicalize or import request when it is one.
struct ClientOutbound {
  static constexpr uint32_t kCompileResponse = 2, kCanonicalizeRequest = 4, kImportRequest = 5,
                            kFunctionCallRequest = 7;
  uint32_t case_number = 0;
  ClientCompileResponse compile_response;
  ClientFunctionCall function_call;
  ClientImportCall import_call;  // kCanonicalizeRequest, kImportRequest
};

// `Value` bodies for function-call answers.
std::string encode_string_value(std::string_view text, bool quoted);
std::string encode_number_value(double number);

// InboundMessage bodies holding a function-call response: its result a `Value` (a body from
// the encoders above), an error message, or none.
std::string encode_function_call_success(uint32_t id, std::string_view value);
std::string encode_function_call_error(uint32_t id, std::string_view message);
std::string encode_function_call_without_result(uint32_t id);

// InboundMessage bodies holding a canonicalize response: a URL, an error message, or none.
std::string encode_canonicalize_url(uint32_t id, std::string_view url);
std::string encode_canonicalize_error(uint32_t id, std::string_view message);
std::string encode_canonicalize_without_result(uint32_t id);

// InboundMessage bodies holding an import response: contents with their Syntax, an error
// message, or none.
std::string encode_import_success(uint32_t id, std::string_view contents, int32_t syntax = 0);
std::string encode_import_error(uint32_t id, std::string_view message);
std::string encode_import_without_result(uint32_t id);

// Nothing for a body that is not a valid OutboundMessage.
std::optional<ClientOutbound> decode_outbound(std::string_view body);

}  // namespace corvane::client
