#include "import/remote_importer.h"

#include <string_view>
#include <variant>

#include "compiler.h"
#include "end_process.h"
#include "import/await_host_answer.h"
#include "import/remote_url_text.h"
#include "logging/log.h"
#include "protocol/outbound.h"
#include "tovin/debug_text.h"

namespace corvane {

namespace {

constexpr std::string_view kRemoteTarget = log_target::kRemoteImporter;

}  // namespace

void RemoteImporter::write_debug(std::string& out) const {
  out += "RemoteImporter { id: ";
  out += std::to_string(id_);
  out += ", cache: {";
  bool first = true;
  // The map has no fixed order, so with several entries the text may list them differently from
  // one run to another.
  for (const auto& [url, parent] : cache_) {
    if (!first) out += ", ";
    first = false;
    tovin::debug_quoted(out, url);
    out += ": ";
    tovin::debug_quoted(out, parent);
  }
  out += "}, communication_id: ";
  out += std::to_string(communication_id_);
  out += ", parent_path: ";
  tovin::debug_quoted(out, parent_path_);
  out += " }";
}

// `request_id` must equal the id inside `request`: the message is moved into the write, and the
// wait matches on the parameter alone.
InboundEvent RemoteImporter::ask(protocol::OutboundMessage request, uint32_t request_id, AwaitingCall call,
                                 const char* failure) {
  if (HostStatus sent = channel_.write(std::move(request), communication_id_); !sent.ok()) {
    end_process_on_host_error(failure, sent.error());
  }
  HostResult<InboundEvent> answer = await_host_answer(channel_, {communication_id_, request_id, call});
  if (!answer.ok()) end_process_on_host_error(failure, answer.error());
  return std::move(answer.value());
}

HostResult<std::string> RemoteImporter::canonicalize(const std::string& path) { return resolve(path, false); }

HostResult<std::string> RemoteImporter::base_url(const std::string& path) { return resolve(path, true); }

HostResult<std::string> RemoteImporter::resolve(const std::string& path, bool recorded_base) {
  CORVANE_LOG(Info, kRemoteTarget, "canonicalize: " + tovin::debug_quoted_text(path));
  // Handled before remote_url_text, which has no form for this name.
  if (path == "stdin") {
    CORVANE_LOG(Info, kRemoteTarget, "\"stdin\" encountered returning: " + tovin::debug_quoted_text(parent_path_));
    return parent_path_;
  }
  // A path that is neither a URL nor absolute fails here, before an id is drawn or the host is
  // asked.
  std::string url = CORVANE_TRY(remote_url_text(path));
  // Without `recorded_base` the iterator is the end, so the map is not searched and the host is
  // asked. A hit needs the URL text to be exactly the one the host answered with.
  if (auto cached = recorded_base ? cache_.find(url) : cache_.end(); cached != cache_.end()) {
    CORVANE_LOG(Info, kRemoteTarget, "Using cache: " + tovin::debug_quoted_text(url) + ", " + tovin::debug_quoted_text(cached->second));
    return cached->second;
  }

  const uint32_t request_id = channel_.next_id();
  CORVANE_LOG(Info, kRemoteTarget, "id: " + std::to_string(request_id));
  protocol::OutboundMessage out;
  protocol::CanonicalizeRequest& request = out.message.emplace<protocol::OutboundMessage::kCanonicalizeRequest>();
  request.id = request_id;
  request.importer_id = id_;
  request.url = std::move(url);
  request.from_import = true;
  InboundEvent answer = ask(std::move(out), request_id, AwaitingCall::kCanonicalize, "Could not send canonicalize request");
  auto& response = std::get<InboundEvent::kCanonicalizeResponse>(answer.message);
  using protocol::CanonicalizeResponse;
  if (response.result.index() == CanonicalizeResponse::kError) {
    std::string& message = std::get<CanonicalizeResponse::kError>(response.result);
    // The host's reason is worth more than a made-up one.
    if (!message.empty()) return HostError::io(IoKind::Other, std::move(message));
  }
  // An error with an empty message ends up here too, since its index is not kUrl. The index is
  // tested first because std::get would throw on another alternative.
  if (response.result.index() != CanonicalizeResponse::kUrl ||
      std::get<CanonicalizeResponse::kUrl>(response.result).empty()) {
    return HostError::io(IoKind::InvalidData, "No url returned");
  }
  std::string canonical = std::get<CanonicalizeResponse::kUrl>(std::move(response.result));
  if (canonical.rfind("file://", 0) == 0) {
    CORVANE_LOG(Info, kRemoteTarget, "\"file\" encountered caching: " + tovin::debug_quoted_text(canonical));
    // A URL without a parent path is recorded with an empty folder, and base_url then returns that
    // empty text. The key is a copy, as `canonical` is still to be returned.
    cache_.insert_or_assign(canonical, input_parent_path(canonical).value_or(std::string()));
  }
  return canonical;
}

HostResult<std::string> RemoteImporter::load(const std::string& path) {
  CORVANE_LOG(Info, kRemoteTarget, "read: " + tovin::debug_quoted_text(path));
  const uint32_t request_id = channel_.next_id();
  CORVANE_LOG(Trace, kRemoteTarget, "id: " + std::to_string(request_id));
  protocol::OutboundMessage out;
  protocol::ImportRequest& request = out.message.emplace<protocol::OutboundMessage::kImportRequest>();
  request.id = request_id;
  request.importer_id = id_;
  // Sent unchanged, without the rewriting that resolve does: the path is expected to be canonical
  // already.
  request.url = path;
  InboundEvent answer = ask(std::move(out), request_id, AwaitingCall::kImport, "Could not send load request");
  auto& response = std::get<InboundEvent::kImportResponse>(answer.message);
  using protocol::ImportResponse;
  switch (response.result.index()) {
    // Empty contents count as a success, so an empty file loads as an empty stylesheet and does
    // not become NotFound.
    case ImportResponse::kSuccess: return std::get<ImportResponse::kSuccess>(std::move(response.result)).contents;
    case ImportResponse::kError: {
      std::string& message = std::get<ImportResponse::kError>(response.result);
      if (!message.empty()) return HostError::io(IoKind::Other, std::move(message));
      break;
    }
    default: break;
  }
  // Not an empty stylesheet: the host has nothing under this URL.
  return HostError::io(IoKind::NotFound, "File not found");
}

}  // namespace corvane
