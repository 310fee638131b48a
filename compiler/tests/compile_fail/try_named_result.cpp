// Must not compile: TOVIN_TRY would move from the named result behind the caller's back.
// Checked by the ResultTry.RefusesANamedResult test, which expects the refusal message.
#include "error/result.h"

namespace tovin {

Result<int> produce();

Result<int> passes_a_named_result() {
  Result<int> named = produce();
  int moved = TOVIN_TRY(std::move(named));  // explicit: accepted
  Result<int> again = produce();
  return moved + TOVIN_TRY(again);  // refused at compile time
}

}  // namespace tovin
