#pragma once
// The host's asset functions (asset-url, image-path, ...): their names and their registration.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovin {
struct CompileOptions;
}

namespace corvane {

struct HostChannel;

// The asset functions that the host serves, in the order they are registered.
inline constexpr std::array<std::string_view, 14> kHostFunctionNames = {
    "asset-path",      "asset-data_url", "asset-url",       "image-path", "video-path",
    "audio-path",      "image-url",      "video-url",       "audio-url",  "javascript-path",
    "stylesheet-path", "font-url",       "javascript-url",  "stylesheet-url",
};

// The name the host knows a function by: every "-" as "_".
std::string host_function_wire_name(std::string_view name);
// The key the function is registered under. The evaluator looks custom functions up by the
// called name with every "_" read as "-", so `asset-data_url` is found under "asset-data-url".
std::string host_function_lookup_name(std::string_view name);

// Registers the fourteen functions as custom functions of one compile request, each under a
// fresh id of the process-wide function counter. A call sends the host a function-call
// request under the request's compilation id and waits for the answer with the same request
// id; the answer's string is the result.
void register_host_functions(tovin::CompileOptions& options, uint64_t compilation_id, const HostChannel& channel);
// The same over the process's standard streams.
void register_host_functions(tovin::CompileOptions& options, uint64_t compilation_id);

}  // namespace corvane
