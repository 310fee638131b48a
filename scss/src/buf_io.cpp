#include "buf_io.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "frame_reader.h"
#include "frame_writer.h"
#include "logging/log.h"
#include "protocol/outbound.h"
#include "protocol/wire_writer.h"
#include "source_in_body.h"

namespace corvane {

namespace {

// Standard input's reader lives for the whole process: bytes of the next frame that arrived
// with the previous one wait in its buffer.
FrameReader& stdin_frames() {
  static FdSource source(STDIN_FILENO);
  static FrameReader reader(source);
  return reader;
}

[[noreturn]] void exit_on_stdin_failure(const HostError& error) {
  std::string text = "Error reading from stdin: ";
  error.write_text(text);
  text += '\n';
  (void)write_all(STDERR_FILENO, text);
  std::_Exit(1);
}

// Reads a body of the size and decodes it. When the body begins with a compile request's source,
// the source is read into a text of its own, which becomes the request's source as it is: the
// text is never moved within the body or copied out of it.
HostResult<InboundEvent> read_event(FrameReader& frames, uint64_t body_size) {
  if (std::optional<LeadingSource> place = find_leading_source(frames.buffered(), body_size)) {
    std::string before, source, after;
    CORVANE_TRY(frames.read_body(place->offset, before));
    CORVANE_TRY(frames.read_body(place->size, source));
    CORVANE_TRY(frames.read_body(body_size - place->offset - place->size, after));
    return decode_inbound_parts(*place, before, std::move(source), after);
  }
  std::string body;
  CORVANE_TRY(frames.read_body(body_size, body));
  return decode_inbound_body(std::move(body));
}

}  // namespace

HostResult<std::pair<InboundEvent, uint64_t>> read_message() {
  FrameReader& frames = stdin_frames();
  HostResult<FrameHeader> header = frames.read_header();
  HostResult<InboundEvent> read = header.ok() ? read_event(frames, header.value().body_size) : std::move(header).take_error();
  if (!read.ok() && read.error().fatal_body_read()) exit_on_stdin_failure(read.error());
  InboundEvent event = CORVANE_TRY(std::move(read));
  CORVANE_LOG(Trace, log_target::kBufIo, "Message read from stdin");
  CORVANE_LOG(Debug, log_target::kBufIo, [&] {
    std::string text = "Message Type: ";
    event.write_debug(text, /*pretty=*/true);
    return text;
  }());
  return std::pair<InboundEvent, uint64_t>(std::move(event), header.value().compilation_id);
}

HostStatus write_message(protocol::OutboundMessage message, uint64_t compilation_id) {
  // A long text (a large stylesheet's CSS) is written from the message, not copied into the
  // frame first: the copy would touch as many fresh pages as the text fills.
  std::vector<protocol::WireSplice> splices;
  std::string frame = CORVANE_TRY(encode_frame(message, compilation_id, splices));
  std::string_view rest = frame;
  size_t written = 0;
  for (const protocol::WireSplice& splice : splices) {
    if (int error = write_all(STDOUT_FILENO, rest.substr(0, splice.at - written))) return HostError::os(error);
    if (int error = write_all(STDOUT_FILENO, splice.bytes)) return HostError::os(error);
    rest.remove_prefix(splice.at - written);
    written = splice.at;
  }
  if (int error = write_all(STDOUT_FILENO, rest)) return HostError::os(error);
  CORVANE_LOG(Trace, log_target::kBufIo, "Message written to stdout");
  return {};
}

}  // namespace corvane
