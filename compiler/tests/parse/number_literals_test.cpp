// Equal number literals share one record; a record the arena gave back is never handed out.
#include <gtest/gtest.h>

#include <cmath>

#include "ast/ast.h"
#include "parse/expr/number_literals.h"
#include "unit/unit.h"

namespace tovin {
namespace {

const void* record_of(AstExpr expr) { return &expr.get<NumberExpr>(); }

TEST(NumberLiterals, EqualLiteralsShareTheirRecord) {
  Arena arena;
  NumberLiterals numbers;
  const LiteralUnit px{Unit(Unit::Tag::Px)};
  const LiteralUnit none;
  const void* one_px = record_of(numbers.get(arena, 1, px));
  EXPECT_EQ(record_of(numbers.get(arena, 1, px)), one_px);
  // Another value, unit or sign of zero is another literal.
  EXPECT_NE(record_of(numbers.get(arena, 1, none)), one_px);
  EXPECT_NE(record_of(numbers.get(arena, 2, px)), one_px);
  const void* zero = record_of(numbers.get(arena, 0.0, none));
  EXPECT_NE(record_of(numbers.get(arena, -0.0, none)), zero);
  const AstExpr minus_zero = numbers.get(arena, -0.0, none);
  EXPECT_TRUE(std::signbit(minus_zero.get<NumberExpr>().n.value));
  // Unknown units apart by name.
  const LiteralUnit foo{Unit::from_name("foo")};
  const LiteralUnit bar{Unit::from_name("bar")};
  EXPECT_NE(record_of(numbers.get(arena, 3, foo)), record_of(numbers.get(arena, 3, bar)));
  EXPECT_EQ(numbers.get(arena, 3, bar).get<NumberExpr>().unit, bar);
}

TEST(NumberLiterals, RecordsGivenBackAreForgotten) {
  Arena arena;
  NumberLiterals numbers;
  const LiteralUnit none;
  const void* kept = record_of(numbers.get(arena, 1, none));
  const Arena::Mark arena_mark = arena.mark();
  const NumberLiterals::Mark mark = numbers.mark();
  numbers.get(arena, 2, none);
  numbers.forget_since(mark);
  arena.roll_back(arena_mark);
  // A literal made before the mark is still shared; one after it is made again (in the
  // memory given back, which the sanitizers would report if the old record were read).
  EXPECT_EQ(record_of(numbers.get(arena, 1, none)), kept);
  EXPECT_EQ(numbers.get(arena, 2, none).get<NumberExpr>().n.value, 2);
  numbers.forget_all();
  EXPECT_NE(record_of(numbers.get(arena, 1, none)), kept);
}

}  // namespace
}  // namespace tovin
