#pragma once
// RemoteImporter: the importer that asks the host to canonicalize and load.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "import/await_host_answer.h"
#include "import/host_channel.h"
#include "importer_backend.h"
#include "inbound_event.h"
#include "protocol/outbound.h"

namespace corvane {

// The importer that asks the host, made for an importer given by id. It lives for one compile
// request; each lookup blocks until the host answers under the request's compilation id.
class RemoteImporter final : public ImporterBackend {
 public:
  RemoteImporter(uint32_t id, uint64_t communication_id, std::string parent_path,
                 HostChannel channel = HostChannel::standard_streams())
      : id_(id),
        communication_id_(communication_id),
        parent_path_(std::move(parent_path)),
        channel_(std::move(channel)) {}

  void write_debug(std::string& out) const override;
  // "stdin" is the parent path; anything else is the host's answer, which a later load of the
  // same URL asks for again. A `file:` answer is recorded with its folder.
  HostResult<std::string> canonicalize(const std::string& path) override;
  // The folder recorded for a `file:` URL the host answered with, without asking; else as
  // canonicalize.
  HostResult<std::string> base_url(const std::string& path) override;
  // No answer, or an error without a message, is NotFound: the next importer is asked.
  HostResult<std::string> load(const std::string& path) override;

 private:
  // canonicalize, answered from the folders recorded when `recorded_base` is set.
  HostResult<std::string> resolve(const std::string& path, bool recorded_base);
  // Sends a request and waits for the host's answer to it; a host that cannot be written to or
  // read from ends the process with `failure`.
  InboundEvent ask(protocol::OutboundMessage request, uint32_t request_id, AwaitingCall call, const char* failure);

  uint32_t id_;
  // Canonical `file:` URLs from the host, each to its folder. Only base_url reads it: a URL
  // that names a file must load the file, however often it is asked for.
  std::unordered_map<std::string, std::string> cache_;
  uint64_t communication_id_;
  std::string parent_path_;
  HostChannel channel_;
};

}  // namespace corvane
