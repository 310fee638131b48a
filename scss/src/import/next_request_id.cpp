#include "import/next_request_id.h"

#include <random>

namespace corvane {

uint32_t next_request_id() {
  static std::mt19937 generator{std::random_device{}()};
  return static_cast<uint32_t>(generator());
}

}  // namespace corvane
