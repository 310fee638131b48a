/*
 * Answers the compiler's file lookups by asking a list of importers in order until one succeeds. A
 * read, canonicalize or base_url call on ImporterFs takes the lock, goes to the method of the same
 * name on the registry, and has its HostResult turned into the library's OsResult on the way back.
 * Both search loops remember the first refusal that carries a host's own words and use it only
 * when the whole list has failed. The order in which importers are added is therefore their
 * priority.
 */
#include "importer_registry.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "byte_stream.h"
#include "import/host_importer.h"
#include "import/remote_importer.h"
#include "logging/log.h"
#include "protocol/inbound.h"
#include "tovin/debug_text.h"

namespace corvane {

namespace {

constexpr std::string_view kRegistryTarget = log_target::kImporterRegistry;

HostError registry_file_not_found() { return HostError::io(IoKind::NotFound, "File not found"); }

// A refusal that carries the host's own reason (a remote importer's error answer), as opposed
// to "not here" or an operating-system error.
bool registry_is_host_reason(const HostError& error) {
  // The kind test keeps a plain "File not found" out: it has text too, but its kind is NotFound,
  // so it cannot take the place of a reason that a later importer gives.
  return !error.is_wire() && error.io_kind() == IoKind::Other && error.os_code() == 0 && !error.text().empty();
}

// What the registry answers when no importer succeeded: the first host's reason, which says
// more than "File not found", or else "File not found".
HostError registry_nothing_found(std::optional<HostError>& reason) {
  // The reason is moved out, so the caller's optional must not be used afterwards. Both callers
  // return straight away.
  return reason ? std::move(*reason) : registry_file_not_found();
}

// The library knows errors by errno and text; ours of our own making get the errno of their kind.
tovin::OsError registry_to_os_error(const HostError& error) {
  // A code from the operating system is passed on unchanged; only a zero code is looked up by
  // kind.
  int code = error.os_code();
  if (code == 0) {
    switch (error.io_kind()) {
      case IoKind::NotFound: code = ENOENT; break;
      case IoKind::PermissionDenied: code = EACCES; break;
      case IoKind::BrokenPipe: code = EPIPE; break;
      case IoKind::InvalidInput: code = EINVAL; break;
      case IoKind::InvalidData: code = EILSEQ; break;
      // These kinds keep code 0, so a host's own reason reaches the library as code 0 with its
      // text.
      case IoKind::UnexpectedEof:
      case IoKind::Interrupted:
      case IoKind::Other: break;
    }
  }
  std::string text;
  error.write_text(text);
  return tovin::OsError{code, std::move(text)};
}

template <class T>
tovin::OsResult<T> registry_to_os_result(HostResult<T> result) {
  if (!result.ok()) return registry_to_os_error(result.error());
  return std::move(result).take_value();
}

}  // namespace

HostStatus ImporterRegistry::add(protocol::Importer entry) {
  using protocol::Importer;
  switch (entry.importer.index()) {
    case Importer::kPath:
      importers_.push_back(std::make_unique<HostImporter>(std::get<Importer::kPath>(std::move(entry.importer))));
      return {};
    case Importer::kImporterId:
      importers_.push_back(std::make_unique<RemoteImporter>(std::get<Importer::kImporterId>(entry.importer),
                                                            communication_id_, parent_path_));
      return {};
    case Importer::kFileImporterId: return HostError::message("not implemented");
    case Importer::kNone: return {};
  }
  // An index that matches no case above is treated like an entry with no case set.
  return {};
}

HostResult<std::string> ImporterRegistry::read(const std::string& path) {
  CORVANE_LOG(Debug, kRegistryTarget, "Loading path: " + tovin::debug_quoted_text(path));
  std::optional<HostError> reason;
  for (size_t i = 0; i < importers_.size(); ++i) {
    HostResult<std::string> loaded = importers_[i]->load(path);
    CORVANE_LOG(Debug, kRegistryTarget,
                "Importer[" + std::to_string(i) + "] result ok: " + (loaded.ok() ? "true" : "false"));
    if (!loaded.ok()) {
      // Only the first reason is kept. If three importers answer "File not found", reason A and
      // reason B, the result is A; if the third succeeds instead, its text is returned and A is
      // dropped. The error is moved out of the result, which is not used again in this pass.
      if (!reason && registry_is_host_reason(loaded.error())) reason = std::move(loaded).take_error();
      continue;
    }
    CORVANE_LOG(Debug, kRegistryTarget, "Loaded path: " + tovin::debug_quoted_text(path));
    // Only the length is logged, not the stylesheet's text.
    CORVANE_LOG(Debug, kRegistryTarget, "Loaded path data length: " + std::to_string(loaded.value().size()));
    return loaded;
  }
  return registry_nothing_found(reason);
}

HostResult<std::string> ImporterRegistry::canonicalize(const std::string& path) {
  return first_answer(path, &ImporterBackend::canonicalize);
}

HostResult<std::string> ImporterRegistry::base_url(const std::string& path) {
  return first_answer(path, &ImporterBackend::base_url);
}

HostResult<std::string> ImporterRegistry::first_answer(
    const std::string& path, HostResult<std::string> (ImporterBackend::*lookup)(const std::string&)) {
  CORVANE_LOG(Debug, kRegistryTarget, "Canonicalizing path: " + tovin::debug_quoted_text(path));
  std::optional<HostError> reason;
  for (size_t i = 0; i < importers_.size(); ++i) {
    // A call through a pointer to a virtual member dispatches on the object, so one loop serves
    // both lookups with each importer's own override.
    HostResult<std::string> canonical = (importers_[i].get()->*lookup)(path);
    // The lambda is called in place inside the macro's message, so the text is built only when
    // Debug is on. It has to run before the error is moved out below.
    CORVANE_LOG(Debug, kRegistryTarget, [&] {
      std::string line = "Importer[" + std::to_string(i) + "] result: ";
      if (canonical.ok()) {
        line += "Ok(";
        tovin::debug_quoted(line, canonical.value());
      } else {
        line += "Err(";
        canonical.error().write_debug(line);
      }
      line += ')';
      return line;
    }());
    if (!canonical.ok()) {
      if (!reason && registry_is_host_reason(canonical.error())) reason = std::move(canonical).take_error();
      continue;
    }
    CORVANE_LOG(Debug, kRegistryTarget, "Canonicalized path: " + tovin::debug_quoted_text(canonical.value()));
    return canonical;
  }
  return registry_nothing_found(reason);
}

void ImporterRegistry::write_debug(std::string& out) const {
  out += "ImporterRegistry { importers: [";
  for (size_t i = 0; i < importers_.size(); ++i) {
    if (i > 0) out += ", ";
    importers_[i]->write_debug(out);
  }
  out += "], communication_id: ";
  out += std::to_string(communication_id_);
  out += ", parent_path: ";
  tovin::debug_quoted(out, parent_path_);
  out += " }";
}

// The reference binds to the flag inside ImporterFs, so the state outlives this object and the
// destructor clears it for the next lookup.
ImporterFs::RegistryLock::RegistryLock(ImporterFs& fs) : held_(fs.locked_) {
  // A plain bool detects a nested lookup on the same thread; it would not make a second thread
  // wait.
  if (held_) {
    (void)write_all(STDERR_FILENO, "Failed to lock registry\n");
    std::abort();
  }
  held_ = true;
}

void ImporterFs::write_debug(std::string& out) const {
  out += "ImporterFs { registry: Mutex { data: ";
  registry_.write_debug(out);
  out += " } }";
}

// Both answer without asking an importer, so they take no lock and cost no exchange with the host.
// A path that does not exist shows up later, as an error from canonicalize or read.
bool ImporterFs::is_dir(const std::string&) { return true; }
bool ImporterFs::is_file(const std::string&) { return true; }

tovin::OsResult<std::string> ImporterFs::read(const std::string& path) {
  // The lock needs a name: an unnamed temporary would be destroyed, and the flag cleared, before
  // the lookup starts.
  RegistryLock lock(*this);
  return registry_to_os_result(registry_.read(path));
}

tovin::OsResult<std::string> ImporterFs::canonicalize(const std::string& path) {
  RegistryLock lock(*this);
  return registry_to_os_result(registry_.canonicalize(path));
}

tovin::OsResult<std::string> ImporterFs::base_url(const std::string& path) {
  RegistryLock lock(*this);
  return registry_to_os_result(registry_.base_url(path));
}

}  // namespace corvane
