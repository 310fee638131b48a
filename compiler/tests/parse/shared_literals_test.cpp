// Equal number and colour literals share one record; a record the arena gave back is never
// handed out.
#include <gtest/gtest.h>

#include <cmath>

#include "ast/ast.h"
#include "parse/expr/shared_literals.h"
#include "unit/unit.h"

namespace tovin {
namespace {

template <class R>
const void* record_of(AstExpr expr) {
  return &expr.get<R>();
}

TEST(SharedLiterals, EqualNumbersShareTheirRecord) {
  Arena arena;
  SharedLiterals literals;
  const LiteralUnit px{Unit(Unit::Tag::Px)};
  const LiteralUnit none;
  const void* one_px = record_of<NumberExpr>(literals.number(arena, 1, px));
  EXPECT_EQ(record_of<NumberExpr>(literals.number(arena, 1, px)), one_px);
  // Another value, unit or sign of zero is another literal.
  EXPECT_NE(record_of<NumberExpr>(literals.number(arena, 1, none)), one_px);
  EXPECT_NE(record_of<NumberExpr>(literals.number(arena, 2, px)), one_px);
  const void* zero = record_of<NumberExpr>(literals.number(arena, 0.0, none));
  EXPECT_NE(record_of<NumberExpr>(literals.number(arena, -0.0, none)), zero);
  EXPECT_TRUE(std::signbit(literals.number(arena, -0.0, none).get<NumberExpr>().n.value));
  // Unknown units apart by name.
  const LiteralUnit foo{Unit::from_name("foo")};
  const LiteralUnit bar{Unit::from_name("bar")};
  EXPECT_NE(record_of<NumberExpr>(literals.number(arena, 3, foo)), record_of<NumberExpr>(literals.number(arena, 3, bar)));
  EXPECT_EQ(literals.number(arena, 3, bar).get<NumberExpr>().unit, bar);
}

TEST(SharedLiterals, EqualColoursShareTheirRecord) {
  Arena arena;
  SharedLiterals literals;
  const ColorLiteral hex{13, 110, 253, 255, false, "#0d6efd"};
  const void* first = record_of<ColorLiteral>(literals.color(arena, hex));
  EXPECT_EQ(record_of<ColorLiteral>(literals.color(arena, ColorLiteral{13, 110, 253, 255, false, "#0d6efd"})), first);
  // The same colour written otherwise prints otherwise: another record.
  const AstExpr upper = literals.color(arena, ColorLiteral{13, 110, 253, 255, false, "#0D6EFD"});
  EXPECT_NE(record_of<ColorLiteral>(upper), first);
  EXPECT_EQ(upper.get<ColorLiteral>().text, "#0D6EFD");
  EXPECT_NE(record_of<ColorLiteral>(literals.color(arena, ColorLiteral{255, 0, 0, 255, true, "red"})),
            record_of<ColorLiteral>(literals.color(arena, ColorLiteral{255, 0, 0, 255, false, "red"})));
}

TEST(SharedLiterals, RecordsGivenBackAreForgotten) {
  Arena arena;
  SharedLiterals literals;
  const LiteralUnit none;
  const void* kept = record_of<NumberExpr>(literals.number(arena, 1, none));
  const Arena::Mark arena_mark = arena.mark();
  const SharedLiterals::Mark mark = literals.mark();
  literals.number(arena, 2, none);
  literals.color(arena, ColorLiteral{1, 2, 3, 255, false, "#010203"});
  literals.forget_since(mark);
  arena.roll_back(arena_mark);
  // A literal made before the mark is still shared; those after it are made again (in the
  // memory given back, which the sanitizers would report if an old record were read).
  EXPECT_EQ(record_of<NumberExpr>(literals.number(arena, 1, none)), kept);
  EXPECT_EQ(literals.number(arena, 2, none).get<NumberExpr>().n.value, 2);
  EXPECT_EQ(literals.color(arena, ColorLiteral{1, 2, 3, 255, false, "#010203"}).get<ColorLiteral>().blue, 3);
  literals.forget_all();
  EXPECT_NE(record_of<NumberExpr>(literals.number(arena, 1, none)), kept);
}

}  // namespace
}  // namespace tovin
