// unique-id: "id-" and 12 characters drawn evenly from 62.
#include <cstdint>
#include <string>

#include "builtin/string/string_functions.h"
#include "utils/random_generator.h"
#include "value/argument_result.h"

namespace tovin {

Result<SassValue> string_unique_id(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(0));
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Words with the top 5 bits all set would give indices 62 and 63.
  constexpr uint32_t kLimit = 4160749568u;
  std::string id = "id-";
  for (int i = 0; i < 12; ++i) {
    uint32_t word;
    do {
      word = random_next_u32();
    } while (word >= kLimit);
    id += kAlphabet[word >> 26];
  }
  return SassValue::unquoted(std::move(id));
}

}  // namespace tovin
