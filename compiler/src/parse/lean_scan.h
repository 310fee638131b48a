#pragma once
// Byte scans behind the parsers' lean paths: they find where a common, plain construct ends
// in the source bytes, so that its text can be taken as it is, or report that the construct
// needs the full reader. A plain construct's text equals its bytes: no escape, interpolation,
// comment, quote or CR/FF newline (which reads as LF) in it.
#include <cstdint>
#include <string_view>

namespace tovin {

// The end of the identifier at `at` when it is a run of ASCII name characters ("-" and "--"
// starts included), or `at` when there is none or it holds an escape, "#{" or a non-ASCII
// character.
uint32_t plain_identifier_end(std::string_view text, uint32_t at);

// The position of the "{" that ends the raw selector text at `at`, or `at` when the text up
// to the next "!", ";", "{" or "}" is not plain (it may be a url() too) or there is no "{".
uint32_t plain_selector_end(std::string_view text, uint32_t at);

// The end of the spaces, tabs and LFs at `at`.
uint32_t plain_whitespace_end(std::string_view text, uint32_t at);

}  // namespace tovin
