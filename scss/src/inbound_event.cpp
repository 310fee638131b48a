/*
 * Turns frame bodies into InboundEvents and prints events as debug text. Every successful decode
 * goes through decode_inbound_event; the two functions after it keep a compile request's source
 * text out of that decode and put it into the finished request. decode_inbound_parts joins its
 * pieces and hands them to decode_inbound_body when the source cannot be treated apart, and
 * decode_inbound_body decodes the body as it is when there is no source to cut.
 */
#include "inbound_event.h"

#include <cstring>

#include "protocol/debug_writer.h"
#include "protocol/wire_reader.h"
#include "source_in_body.h"
#include "tovin/utf8.h"

namespace corvane {

namespace {

// Indexed by the variant's index, so the order must match both InboundEvent::Kind and the
// variant's alternatives.
const char* const kKindNames[] = {"CompileRequest",       "CanonicalizeResponse", "FileImportResponse",
                                  "FunctionCallResponse", "ImportResponse",       "VersionRequest"};

}  // namespace

void InboundEvent::write_debug(std::string& out, bool pretty) const {
  protocol::DebugWriter d(out, pretty);
  d.begin_tuple(kKindNames[message.index()]);
  d.item();
  std::visit([&](const auto& m) { protocol::write_debug(d, m); }, message);
  d.end_tuple();
}

HostResult<InboundEvent> decode_inbound_event(std::string_view body) {
  using protocol::InboundMessage;
  protocol::WireReader reader(body);
  InboundMessage decoded;
  if (protocol::WireError e = merge_from(reader, decoded); e != protocol::WireError::None) {
    return HostError::wire(e);
  }
  InboundEvent event;
  // The wire message has a case for nothing set and the event has none, so an index cannot be
  // carried over. Each case is matched by name and its message moved across.
  switch (decoded.message.index()) {
    case InboundMessage::kNone: return HostError::message("Unknown message type");
    case InboundMessage::kCompileRequest:
      event.message.emplace<InboundEvent::kCompileRequest>(
          std::move(std::get<InboundMessage::kCompileRequest>(decoded.message)));
      break;
    case InboundMessage::kCanonicalizeResponse:
      event.message.emplace<InboundEvent::kCanonicalizeResponse>(
          std::move(std::get<InboundMessage::kCanonicalizeResponse>(decoded.message)));
      break;
    case InboundMessage::kImportResponse:
      event.message.emplace<InboundEvent::kImportResponse>(
          std::move(std::get<InboundMessage::kImportResponse>(decoded.message)));
      break;
    case InboundMessage::kFileImportResponse:
      event.message.emplace<InboundEvent::kFileImportResponse>(
          std::move(std::get<InboundMessage::kFileImportResponse>(decoded.message)));
      break;
    case InboundMessage::kFunctionCallResponse:
      event.message.emplace<InboundEvent::kFunctionCallResponse>(
          std::move(std::get<InboundMessage::kFunctionCallResponse>(decoded.message)));
      break;
    case InboundMessage::kVersionRequest:
      event.message.emplace<InboundEvent::kVersionRequest>(
          std::move(std::get<InboundMessage::kVersionRequest>(decoded.message)));
      break;
  }
  return event;
}

HostResult<InboundEvent> decode_inbound_body(std::string body) {
  // The cut source points into body's own bytes, so body must stay unchanged until the text has
  // been moved to its front.
  std::optional<SourceCutFromBody> cut = cut_source_from_body(body);
  if (!cut) return decode_inbound_event(body);
  HostResult<InboundEvent> event = decode_inbound_event(cut->rest);
  if (!event.ok() || event.value().kind() != InboundEvent::kCompileRequest) return event;
  protocol::CompileRequest& request = std::get<InboundEvent::kCompileRequest>(event.value().message);
  if (request.input.index() != protocol::CompileRequest::kString) return event;
  // Only the input that was cut can have been decoded: the request and the input were the only
  // fields of their kinds.
  std::memmove(body.data(), cut->source.data(), cut->source.size());
  // Shrinking keeps the buffer, so the text just moved stays in place for the hand-over below. The
  // length comes from the view itself, which the move has not changed.
  body.resize(cut->source.size());
  std::get<protocol::CompileRequest::kString>(request.input).source = std::move(body);
  return event;
}

}  // namespace corvane

namespace corvane {

HostResult<InboundEvent> decode_inbound_parts(const LeadingSource& place, std::string_view before,
                                              std::string source, std::string_view after) {
  std::string rest = place.head_without_source;
  rest.append(after);
  // The body without its source is cut as the whole would be when its source is the one
  // field of the one input of the one request; otherwise the whole is put together again.
  const std::optional<SourceCutFromBody> cut = cut_source_from_body(rest);
  // A non-empty source found here comes from bytes other than the ones read apart. The separate
  // source never passes through the decoder on the short path, so its UTF-8 is checked here, and
  // invalid text is left to the decode of the whole body.
  if (!cut || !cut->source.empty() || tovin::find_invalid_utf8(source) != std::string_view::npos) {
    std::string body(before);
    body += source;
    body.append(after);
    return decode_inbound_body(std::move(body));
  }
  HostResult<InboundEvent> event = decode_inbound_event(rest);
  if (!event.ok() || event.value().kind() != InboundEvent::kCompileRequest) return event;
  protocol::CompileRequest& request = std::get<InboundEvent::kCompileRequest>(event.value().message);
  if (request.input.index() != protocol::CompileRequest::kString) return event;
  std::get<protocol::CompileRequest::kString>(request.input).source = std::move(source);
  return event;
}

}  // namespace corvane
