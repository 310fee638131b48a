#pragma once
#include <array>
#include <string_view>

namespace tovin {
struct CompileOptions;
}

namespace corvane {

// The asset functions that the host serves, in the order they are registered.
inline constexpr std::array<std::string_view, 14> kHostFunctionNames = {
    "asset-path",      "asset-data_url", "asset-url",       "image-path", "video-path",
    "audio-path",      "image-url",      "video-url",       "audio-url",  "javascript-path",
    "stylesheet-path", "font-url",       "javascript-url",  "stylesheet-url",
};

// Registers the fourteen functions as custom functions of one request, each under a fresh id
// of the process-wide function counter. Calling the host needs the call-backs, which are not
// built yet: until then every call fails with "<name> is not implemented yet".
void register_host_functions(tovin::CompileOptions& options);

}  // namespace corvane
