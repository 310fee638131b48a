#pragma once
// InboundEvent: a decoded message from the host, one case per message kind, and its decoder.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "host_error.h"
#include "protocol/inbound.h"

namespace corvane {

// A decoded inbound message as the request loop and the waiting call backs see it.
struct InboundEvent {
  enum Kind : size_t {
    kCompileRequest,
    kCanonicalizeResponse,
    kFileImportResponse,
    kFunctionCallResponse,
    kImportResponse,
    kVersionRequest,
  };
  std::variant<protocol::CompileRequest, protocol::CanonicalizeResponse,
               protocol::FileImportResponse, protocol::FunctionCallResponse,
               protocol::ImportResponse, protocol::VersionRequest>
      message;

  Kind kind() const { return static_cast<Kind>(message.index()); }

  // The kind's name, then the held message's debug text in parentheses.
  void write_debug(std::string& out, bool pretty = false) const;
};

// Decodes one frame body. A body with no message case set is "Unknown message type".
HostResult<InboundEvent> decode_inbound_event(std::string_view body);

// Decodes a frame body that it takes over, as decode_inbound_event does. A compile request's
// source text is moved to the front of the body's own buffer, which becomes the request's
// source: the process then holds the text once, not once in the frame and once decoded.
HostResult<InboundEvent> decode_inbound_body(std::string body);

struct LeadingSource;

// Decodes a body read in three parts, as decode_inbound_body decodes the whole: the bytes before
// the source, whose place `find_leading_source` found in them, the source, and the bytes after
// it. The source read apart becomes the request's source as it is.
HostResult<InboundEvent> decode_inbound_parts(const LeadingSource& place, std::string_view before,
                                              std::string source, std::string_view after);

}  // namespace corvane
