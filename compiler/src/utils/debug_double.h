#pragma once
// Debug text of plain doubles and booleans.
#include <string>

namespace tovin {

// Appends a plain double in its shortest round-trip form, with ".0" on integral values so it
// reads as a float ("255.0", "0.5", "1e-07", "inf", "NaN").
void debug_double(std::string& out, double value);
// Appends "true" or "false".
inline void debug_bool(std::string& out, bool value) { out += value ? "true" : "false"; }

}  // namespace tovin
