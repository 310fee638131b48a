#pragma once
// Ending the process on a host error that no call-back can recover from.
#include <string_view>

namespace corvane {

class HostError;

// Ends the process at once with "<what>: <debug text of the error>" on standard error. For a
// call-back whose request or answer is lost: without the host's answer neither the compile in
// progress nor any later one can go on.
[[noreturn]] void end_process_on_host_error(std::string_view what, const HostError& error);

}  // namespace corvane
