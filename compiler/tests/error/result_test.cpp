/*
 * Checks that a result owns exactly one thing, a value or an error, and destroys it once. A type
 * that counts its live instances is copied, moved and assigned through results, and the count must
 * be back at zero when they are gone. The remaining functions pass a result held in a variable
 * through the try macro.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "error/result.h"
#include "error/sass_error.h"

namespace tovin::result_test {
namespace {

// Counts live instances, so that every construction is matched by one destruction.
struct Counted {
  // Constructors add one and the destructor takes one away. A moved-from object still counts until
  // it is destroyed, and assignment leaves the count alone since it creates no object.
  static inline int live = 0;
  std::string text;
  explicit Counted(std::string t) : text(std::move(t)) { ++live; }
  Counted(const Counted& o) : text(o.text) { ++live; }
  Counted(Counted&& o) noexcept : text(std::move(o.text)) { ++live; }
  Counted& operator=(const Counted&) = default;
  Counted& operator=(Counted&&) = default;
  ~Counted() { --live; }
};

ErrorPtr failure(std::string_view message) { return SassError::from_text(message, SourceSpan(1, 2)); }

TEST(Result, HoldsAValueOrAnErrorAndDestroysWhatItHolds) {
  {
    Counted c("by reference");
    Result<Counted> copied(c);  // const T&
    Result<Counted> moved(Counted("moved"));  // T&&
    Result<Counted> failed(failure("no"));
    // The three are c, the copy and the moved value; the temporary is already gone, and the failed
    // result holds no Counted.
    EXPECT_EQ(Counted::live, 3);
    ASSERT_TRUE(copied.ok());
    EXPECT_EQ(copied.value().text, "by reference");
    EXPECT_EQ(std::move(moved).take_value().text, "moved");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message(), "no");

    // Assignment across the two states destroys the old content first.
    failed = std::move(copied);
    ASSERT_TRUE(failed.ok());
    EXPECT_EQ(failed.value().text, "by reference");
    moved = Result<Counted>(failure("later"));
    ASSERT_FALSE(moved.ok());
    Result<Counted> taken(std::move(moved));
    EXPECT_EQ(std::move(taken).take_error()->message(), "later");
  }
  // A value left undestroyed by an assignment or a take would keep this above zero, and one
  // destroyed twice would bring it below.
  EXPECT_EQ(Counted::live, 0);

  // The argument is a const char array, not a std::string, so the constructor has to convert it.
  Result<std::string> converted("from a literal");
  EXPECT_EQ(converted.value(), "from a literal");
}

Result<int> half(int n) {
  if (n % 2) return failure("odd");
  return n / 2;
}

// With 6, h holds 3 and the error arises only in the second call; with 8 both calls succeed and
// give 2.
Result<int> quarter_of_named(int n) {
  Result<int> h = half(n);
  int v = TOVIN_TRY(std::move(h));  // a named result is passed on explicitly
  return TOVIN_TRY(half(v));
}

TEST(Result, TryPassesTheErrorOn) {
  EXPECT_EQ(quarter_of_named(8).value(), 2);
  Result<int> r = quarter_of_named(6);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "odd");
}

}  // namespace
}  // namespace tovin::result_test
