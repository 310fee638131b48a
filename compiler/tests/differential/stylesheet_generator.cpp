/*
 * Writes random SCSS from a seed, in five kinds: webs of @extend, loops that update a list or map,
 * nested scopes, maps with awkward keys, and odd token forms. generate_stylesheet turns kind and
 * seed into one Draw, and the generator for the kind appends text while pulling its choices from
 * it. A reported seed can therefore be generated again, but adding, removing or reordering a draw
 * changes the text for existing seeds. Some stylesheets end in an error, which is a usable outcome
 * because the comparison covers error texts too. Only the scopes generator adds files beside the
 * source.
 */
#include "differential/stylesheet_generator.h"

#include <array>
#include <initializer_list>

namespace tovin::differential {
namespace {

// splitmix64: small, fast, and the same sequence on every platform.
class Draw {
 public:
  explicit Draw(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A number in [0, n).
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
  // A number in [lo, hi].
  uint32_t between(uint32_t lo, uint32_t hi) { return lo + below(hi - lo + 1); }
  // below(100) runs from 0 to 99, so 0 percent never holds and 100 always does.
  bool chance(uint32_t percent) { return below(100) < percent; }
  template <class T, size_t N>
  const T& pick(const std::array<T, N>& items) {
    // N must be at least 1, as below(0) would divide by zero. The same goes for the list version
    // below.
    return items[below(N)];
  }
  std::string_view pick(std::initializer_list<std::string_view> items) { return items.begin()[below(items.size())]; }

 private:
  // The generators pass Draw by reference so that they all advance this one state; a copy would
  // hand out the same numbers twice.
  uint64_t state_;
};

std::string num(uint32_t n) { return std::to_string(n); }

// ---- @extend ----------------------------------------------------------------------------

// A simple selector from a small pool, so that rules and extends meet often.
std::string extend_simple(Draw& d, uint32_t pool) {
  // One number serves all forms, folded to keep the rarer ones few. With pool 10 and n = 7 the
  // choices are %p3, e1, #i1, [data-1], :hover and .c7, the class having three chances in eight.
  const uint32_t n = d.below(pool);
  switch (d.below(8)) {
    case 0: return "%p" + num(n % 4);
    case 1: return "e" + num(n % 3);
    case 2: return "#i" + num(n % 3);
    case 3: return "[data-" + num(n % 3) + "]";
    case 4: return ":hover";
    default: return ".c" + num(n);
  }
}

// One class follows in 32% of cases and two in 8%. The pseudo-element goes last because CSS allows
// no class after it.
std::string extend_compound(Draw& d, uint32_t pool) {
  std::string out = extend_simple(d, pool);
  // A type or placeholder selector first, then classes: compounds that unify.
  const uint32_t more = d.chance(60) ? 0 : d.chance(80) ? 1 : 2;
  for (uint32_t i = 0; i < more; ++i) out += ".c" + num(d.below(pool));
  if (d.chance(4)) out += "::before";
  return out;
}

std::string extend_complex(Draw& d, uint32_t pool) {
  std::string out = extend_compound(d, pool);
  // Complex selectors of many compounds weave into products that grow fast: mostly one or two.
  const uint32_t more = d.chance(60) ? 0 : d.chance(85) ? 1 : 2;
  for (uint32_t i = 0; i < more; ++i) {
    out += d.pick({" ", " > ", " + ", " ~ "});
    out += extend_compound(d, pool);
  }
  return out;
}

std::string extend_selector_list(Draw& d, uint32_t pool) {
  // Mostly compounds: extenders and targets that are complex selectors of several compounds
  // weave into products that soon meet the budget.
  auto one = [&] { return d.chance(70) ? extend_compound(d, pool) : extend_complex(d, pool); };
  std::string out = one();
  while (d.chance(25)) out += ", " + one();
  return out;
}

std::string extend_target(Draw& d, uint32_t pool) {
  // Each of the two forms that are errors has one chance in 60, because an error ends the whole
  // compile. Placeholders get 6 in 60, types 4, lists 3, and the other 45 are plain classes, the
  // form most rules contain.
  switch (d.below(60)) {
    case 0: return ".c" + num(d.below(pool)) + ".c" + num(d.below(pool));  // compound: an error
    case 1: return ".c" + num(d.below(pool)) + " .c" + num(d.below(pool));  // complex: an error
    case 2: case 3: case 4: case 5: case 6: case 7: return "%p" + num(d.below(4));
    case 8: case 9: case 10: case 11: return "e" + num(d.below(3));
    case 12: case 13: case 14: return ".c" + num(d.below(pool)) + ", %p" + num(d.below(4));
    default: return ".c" + num(d.below(pool));
  }
}

// A rule, and rules and @media nested in it. Only rules whose selectors are compounds (and
// whose parents' are) extend: an extender of several compounds meeting a target inside
// selectors of several compounds weaves into products that grow with every cycle of extends
// and soon meet the budget, which is not what these stylesheets are for.
void extend_rule_body(Draw& d, uint32_t pool, uint32_t depth, bool may_extend, std::string& out);

void extend_rule(Draw& d, uint32_t pool, uint32_t depth, bool may_extend, std::string& out) {
  // Depth is above 0 only inside another rule, which is where & has a parent to stand for.
  if (depth > 0 && d.chance(30)) {
    const std::string_view nested = d.pick({"&:hover", "&.c2", "&", "& > .c1", ".c3 &", "&-x"});
    out += nested;
    // These three keep a compound parent a compound. The others add a combinator or a suffix and
    // switch extending off, for this rule and for everything nested in it.
    may_extend = may_extend && (nested == "&:hover" || nested == "&.c2" || nested == "&");
  } else if (may_extend && depth == 0 && d.chance(60)) {
    // Only compounds go in this list, which is what lets the rule keep may_extend. A nested rule
    // without & never comes here: it takes the branch below, since its full selector has its
    // parent's compounds in front.
    out += extend_compound(d, pool);
    while (d.chance(25)) out += ", " + extend_compound(d, pool);
  } else {
    out += extend_selector_list(d, pool);
    may_extend = false;
  }
  out += " {";
  extend_rule_body(d, pool, depth, may_extend, out);
  out += "}\n";
}

void extend_rule_body(Draw& d, uint32_t pool, uint32_t depth, bool may_extend, std::string& out) {
  const uint32_t items = d.between(0, 4);
  for (uint32_t i = 0; i < items; ++i) {
    const uint32_t what = d.below(10);
    // With may_extend, 4 in 10 items extend and 3 are declarations; without it, all 7 become
    // declarations. Of the rest, 2 nest a rule and 1 an @media. At depth 3 those write nothing,
    // which is what ends the recursion.
    if (what < 4 && may_extend) {
      out += " @extend " + extend_target(d, pool);
      // An @extend whose target is found nowhere is an error in Sass unless it is !optional.
      if (d.chance(30)) out += " !optional";
      out += ";";
    } else if (what < 7) {
      out += " x" + num(d.below(4)) + ": " + num(d.below(100)) + ";";
    } else if (what < 9 && depth < 3) {
      out += " ";
      extend_rule(d, pool, depth + 1, may_extend, out);
    } else if (depth < 3) {
      out += " @media (min-width: " + num(d.below(3)) + "px) {";
      // @media leaves the selector as it is, so may_extend passes through unchanged, but it counts
      // as a level.
      extend_rule_body(d, pool, depth + 1, may_extend, out);
      out += "}";
    }
  }
}

// A chain of rules, each extending the one before (forwards), after (backwards) or either.
void extend_chain(Draw& d, std::string& out) {
  const uint32_t links = d.between(2, 40);
  const uint32_t direction = d.below(3);
  const bool writes = d.chance(60);
  for (uint32_t k = 0; k < links; ++k) {
    out += ".k" + num(k) + " {";
    // Without writes, only the two ends have a declaration, and the rules between them hold
    // nothing but @extend.
    if (writes || k == 0 || k + 1 == links) out += " y: " + num(k) + ";";
    // Direction 2 decides anew for each link, so cycles can arise: if .k1 goes backwards and .k2
    // forwards, each extends the other. The first rule has none before it and the last none after,
    // so those may extend nothing.
    const bool forwards = direction == 0 || (direction == 2 && d.chance(50));
    if (forwards && k > 0) out += " @extend .k" + num(k - 1) + ";";
    if (!forwards && k + 1 < links) out += " @extend .k" + num(k + 1) + ";";
    out += " }\n";
  }
}

// Many extenders, simple or compound, of one target that stands in several contexts.
void extend_fan_out(Draw& d, std::string& out) {
  // The target stands alone, after an ancestor, in a compound and before a pseudo-class, so one
  // extender has several places to go.
  out += ".t { a: b; }\n.u .t, .t.v, e > .t:hover { c: d; }\n%t { e: f; }\n";
  const uint32_t extenders = d.between(2, 30);
  for (uint32_t k = 0; k < extenders; ++k) {
    out += d.chance(50) ? ".f" + num(k) : ".f" + num(k) + ".g" + num(d.below(4));
    if (d.chance(20)) out += " .h" + num(k);
    out += " { @extend " + std::string(d.chance(70) ? ".t" : "%t") + ";";
    if (d.chance(30)) out += " z: " + num(k) + ";";
    out += " }\n";
  }
}

void extend_functions(Draw& d, std::string& out) {
  out += "r {";
  const uint32_t calls = d.between(1, 4);
  for (uint32_t i = 0; i < calls; ++i) {
    const uint32_t pool = 4;
    // All three selectors are drawn before the function is chosen, although the last two functions
    // leave tgt unused. None of the generated forms contains a double quote, so they fit in the
    // quoted arguments without escaping.
    const std::string sel = extend_selector_list(d, pool);
    const std::string ext = extend_complex(d, pool);
    const std::string tgt = ".c" + num(d.below(pool));
    switch (d.below(4)) {
      case 0: out += " a" + num(i) + ": selector.extend(\"" + sel + "\", \"" + tgt + "\", \"" + ext + "\");"; break;
      case 1: out += " a" + num(i) + ": selector.replace(\"" + sel + "\", \"" + tgt + "\", \"" + ext + "\");"; break;
      case 2: out += " a" + num(i) + ": selector.unify(\"" + sel + "\", \"" + ext + "\");"; break;
      default: out += " a" + num(i) + ": selector.is-superselector(\"" + sel + "\", \"" + ext + "\");"; break;
    }
  }
  out += " }\n";
}

GeneratedStylesheet generate_extend(Draw& d) {
  GeneratedStylesheet sheet;
  std::string& out = sheet.source;
  out += "@use \"sass:selector\";\n";
  const uint32_t pool = d.between(3, 10);
  const uint32_t parts = d.between(1, 3);
  for (uint32_t p = 0; p < parts; ++p) {
    // Half the parts are ordinary rules. The same part can come up twice, and two chains then
    // share the names .k0, .k1 and so on, which ties them together.
    switch (d.below(6)) {
      case 0: extend_chain(d, out); break;
      case 1: extend_fan_out(d, out); break;
      case 2: extend_functions(d, out); break;
      default: {
        const uint32_t rules = d.between(1, 16);
        for (uint32_t r = 0; r < rules; ++r) {
          // Sass does not let a rule inside @media extend a selector outside it, so some of these
          // end in an error.
          if (d.chance(10)) {
            out += "@media screen {\n";
            extend_rule(d, pool, 0, true, out);
            out += "}\n";
          } else {
            extend_rule(d, pool, 0, true, out);
          }
        }
      }
    }
  }
  return sheet;
}

// ---- Update loops -------------------------------------------------------------------------

std::string_view list_separator(Draw& d) { return d.pick({"comma", "space", "slash", "auto"}); }

GeneratedStylesheet generate_update_loops(Draw& d) {
  GeneratedStylesheet sheet;
  std::string& out = sheet.source;
  out += "@use \"sass:list\";\n@use \"sass:map\";\n";
  const uint32_t n = d.between(1, 12);
  // The loop counts from 1, so 0 means that $kept stays null. Otherwise $kept holds the value from
  // before that round's update, and a later change made in place to the shared value would show in
  // the k: line.
  const uint32_t keep_at = d.between(0, n);
  // Not every start suits every step: map.set on 1 2 is an error, for example. Such pairs stay in,
  // as errors are compared too.
  const std::string start = std::string(d.pick({"()", "[]", "(0,)", "1 2", "[a, b]", "(x: 0)", "null"}));
  const bool in_function = d.chance(40);
  // The loop runs in a function in 40% of cases, in a mixin in 18% and at the top level in the
  // other 42%.
  const bool in_mixin_global = !in_function && d.chance(30);
  std::string step;
  switch (d.below(9)) {
    case 0: step = "list.append($l, $i, " + std::string(list_separator(d)) + ")"; break;
    case 1: step = "append($l, $i)"; break;
    case 2: step = "list.join($l, ($i, $i * 2), " + std::string(list_separator(d)) + ")"; break;
    case 3: step = "map.set($l, k#{$i}, $i)"; break;
    // The keys go round k1, k2, k0, so from the fourth round on the merge replaces an entry
    // instead of adding one.
    case 4: step = "map.merge($l, (k#{$i % 3}: $i))"; break;
    // The append comes first so that position 1 exists even when $l starts as an empty list.
    case 5: step = "list.set-nth(list.append($l, 0), 1, $i)"; break;
    case 6: step = "map.set($l, a, b, $i)"; break;
    case 7: step = "map.remove(map.set($l, k#{$i}, $i), k#{$i - 1})"; break;
    default: step = "join($l, [$i])"; break;
  }
  if (in_function) out += "@function build($n) {\n";
  if (in_mixin_global) out += "$l: " + start + ";\n$kept: null;\n@mixin build($n) {\n";
  // Inside the mixin a plain assignment would make a local variable, and the $l printed at the end
  // would still be the start value. In the function $l is local on purpose and comes back through
  // @return.
  const std::string global = in_mixin_global ? " !global" : "";
  if (!in_mixin_global) out += "$l: " + start + ";\n$kept: null;\n";
  const std::string_view loop = d.pick({"for", "each", "while"});
  const std::string bound = in_function || in_mixin_global ? "$n" : num(n);
  if (loop == "for") {
    out += "@for $i from 1 through " + bound + " {\n";
  } else if (loop == "each") {
    // The list of numbers is built by a loop of its own, because @each needs a list and the bound
    // may be the parameter $n.
    out += "$is: ();\n@for $j from 1 through " + bound + " { $is: append($is, $j); }\n@each $i in $is {\n";
  } else {
    out += "$i: 1;\n@while $i <= " + bound + " {\n";
  }
  out += "  @if $i == " + num(keep_at) + " { $kept: $l" + global + "; }\n";
  out += "  $l: " + step + global + ";\n";
  // $copy must survive the update of $l that follows it. Putting it back cancels the extra step,
  // so a value changed in place would give a different final l:.
  if (d.chance(30)) out += "  $copy: $l; $l: " + step + global + "; $l: $copy" + global + ";\n";
  if (loop == "while") out += "  $i: $i + 1;\n";
  out += "}\n";
  if (in_function) {
    // The function's variables end with the call, so both travel out as a pair and are unpacked
    // under the names the printing rule uses.
    out += "@return ($l, $kept);\n}\n$r: build(" + num(n) + ");\n$l: list.nth($r, 1);\n$kept: list.nth($r, 2);\n";
  }
  if (in_mixin_global) out += "}\n@include build(" + num(n) + ");\n";
  out += "a {\n  l: inspect($l);\n  k: inspect($kept);\n  n: length($l);\n}\n";
  if (d.chance(30)) {
    // The same update once more on the final value, outside the loop.
    std::string again = step;
    // $i is out of reach here, so 99 stands in for it: k#{$i - 1} becomes k#{99 - 1}. The search
    // can resume at the same place because 99 never contains $i.
    for (size_t at = again.find("$i"); at != std::string::npos; at = again.find("$i", at)) again.replace(at, 2, "99");
    out += "b { again: inspect(" + again + "); }\n";
  }
  return sheet;
}

// ---- Scopes -------------------------------------------------------------------------------

GeneratedStylesheet generate_scopes(Draw& d) {
  GeneratedStylesheet sheet;
  std::string& out = sheet.source;
  const bool with_module = d.chance(40);
  const bool with_import = d.chance(40);
  if (with_module) {
    sheet.files.emplace_back("m.scss",
                             "$v: 1 !default;\n$w: 2;\n@function get() { @return $v + $w; }\n"
                             "@mixin put { m: $v $w; }\n");
    // $v is declared !default, so the module can be configured: get() gives 12 with $v: 10 and 3
    // without.
    out += d.chance(50) ? "@use \"m.scss\" with ($v: 10);\n" : "@use \"m.scss\";\n";
  }
  if (with_import) {
    // Imported inside a rule that has set $x, the !default leaves that value alone, so pm writes
    // inner scoped.
    sheet.files.emplace_back("part.scss", "$p: inner;\n$x: from-import !default;\n@mixin pm { pm: $p $x; }\n.pi { q: $x; }\n");
  }
  out += "$x: top;\n$y: 1;\n";
  const uint32_t items = d.between(2, 7);
  for (uint32_t i = 0; i < items; ++i) {
    switch (d.below(9)) {
      case 0:
        // As the first item, f0(1) returns 1 1 inner 2: $b takes $y before the body raises it, and
        // the @if changes the function's own $x. The line after it then reads top 2, as only $y
        // was set with !global.
        out += "@function f" + num(i) + "($a, $b: $y) {\n  $x: local;\n  @if $a > 0 { $y: $y + 1 !global; $x: inner; }\n"
               "  @return $a $b $x $y;\n}\n.r" + num(i) + " { v: f" + num(i) + "(" + num(d.below(2)) + "); w: $x $y; }\n";
        break;
      case 1:
        // The content block sees the scope of the caller. With 3 passed, c: is outer 3 while v:
        // inside the mixin is in-mixin, and after: shows the new global $y.
        out += "@mixin m" + num(i) + "($n) {\n  $x: in-mixin;\n  .in { @content($n); v: $x; }\n}\n"
               ".s" + num(i) + " { $x: outer; @include m" + num(i) + "(" + num(d.below(5)) +
               ") using ($k) { $y: $k !global; c: $x $k; } after: $x $y; }\n";
        break;
      case 2:
        out += "@function fact" + num(i) + "($n) { @if $n <= 1 { @return 1; } @return $n * fact" + num(i) + "($n - 1); }\n"
               ".t" + num(i) + " { v: fact" + num(i) + "(" + num(d.between(1, 8)) + "); }\n";
        break;
      case 3:
        // $z belongs to the rule, so the loop extends it to a 1 2 3. $x exists only globally, so
        // each round makes a local one that is gone after the loop, and z: ends with the global
        // $x.
        out += ".u" + num(i) + " {\n  $z: a;\n  @each $e in (1, 2, 3) { $z: $z $e; $x: each-#{$e}; }\n"
               "  @for $j from 1 through 2 { $w: $j; .n#{$j} { v: $z $w $x; } }\n  z: $z $x;\n}\n";
        break;
      case 4:
        out += "$x: reset !default;\n$q" + num(i) + ": new !default;\n.v" + num(i) + " { x: $x; q: $q" + num(i) + "; }\n";
        break;
      case 5:
        // Three variables named $o are alive at once: deepest: is 3, inner: is 2 and o: is 1, each
        // from the place where the text was written.
        out += "@mixin outer" + num(i) + " { $o: 1; @content; .o { o: $o; } }\n"
               "@mixin inner" + num(i) + " { $o: 2; @include outer" + num(i) + " { inner: $o; @content; } }\n"
               ".w" + num(i) + " { $o: 3; @include inner" + num(i) + " { deepest: $o; } }\n";
        break;
      case 6:
        if (with_import) {
          out += ".imp" + num(i) + " { $x: scoped; @import \"part.scss\"; @include pm; r: $x; }\n";
        } else {
          out += ".g" + num(i) + " { $x: local !global; x: $x; }\n";
        }
        break;
      case 7:
        if (with_module) {
          // Setting m.$w from outside must reach the function inside the module: with $v at 10 and
          // i = 4, get() changes to 14.
          out += ".mod" + num(i) + " { a: m.$v m.$w m.get(); @include m.put; }\n";
          if (d.chance(50)) out += "m.$w: " + num(i) + ";\n.mod" + num(i) + "b { a: m.get(); }\n";
        } else {
          // The function sees the global $x and not the shadow of the rule that calls it.
          out += "@function g" + num(i) + "() { @return $x; }\n.h" + num(i) + " { $x: shadow; v: g" + num(i) + "(); }\n";
        }
        break;
      default:
        // Each level has its own $y, which must be intact after the recursive call: rec with 2
        // writes v: 1 in the inner rule and v: 2 in the outer one.
        out += "@mixin rec" + num(i) + "($n) { @if $n > 0 { .d#{$n} { $y: $n; @include rec" + num(i) +
               "($n - 1); v: $y; } } @else { @content; } }\n"
               ".x" + num(i) + " { @include rec" + num(i) + "(" + num(d.between(1, 4)) + ") { c: $y $x; } }\n";
        break;
    }
  }
  // Shows what the items left in the globals, so that a stray or lost !global assignment is seen
  // even if no later item reads it.
  out += ".end { x: $x; y: $y; }\n";
  return sheet;
}

// ---- Map keys -----------------------------------------------------------------------------

constexpr auto kMapKeys = std::to_array<std::string_view>({
    "1", "1.0", "1.00000000001", "1.0000000001", "0.99999999999", "1px", "1in", "96px", "2.54cm",
    "1q", "1e301in", "2e301in", "1e-12", "-0", "0", "\"a\"", "a", "'a'", "\"\\61\"", "red", "#f00",
    "#ff0000", "rgb(255, 0, 0)", "hsl(0, 100%, 50%)", "(1 2)", "(1, 2)", "[1 2]", "[1, 2]",
    "(1 (2 3))", "((((1))))", "[[[[[1]]]]]", "(a: 1)", "(a: 1, b: 2)", "(b: 2, a: 1)", "null", "true",
    "false", "calc(1px + 10%)", "calc(10% + 1px)", "(1px 4px 7px 10px 13px)", "1/2", "math.div(1, 2)",
    "()", "(1px, 2px)",
    // Calculations, equal across units and not.
    "calc(1in + 10%)", "calc(96px + 10%)", "calc(1px + #{1 + 1}%)", "min(1px, 5%)", "max(2.54cm, 1%)",
    "max(1in, 1%)", "clamp(1px, 5%, 1in)", "min(1px, max(2px, 3%))",
    // Maps as keys: other orders, keys of other kinds, two keys that one key equals.
    "(1: a, 2px: b)", "(2px: b, 1: a)", "(0.02083333333333in: b, 1: a)", "(96px: a, 1.000000000003in: a)",
    "(1in: a, s: a)", "((1in: x): y)", "((96px: x): y)", "(1e301in: a, math.div(1px, 0): a)",
    "(1e301in: a, null: a)",
    // Lists nested five to eight deep.
    "[[[[[[1]]]]]]", "[[[[[[[[1px]]]]]]]]", "[[[[[[[[0.0104166666667in]]]]]]]]", "[[[[[[[(1, 2)]]]]]]]",
    // Five numbers or more with units.
    "(1in 2in 3in 4in 5in)", "(96px 192px 288px 384px 480px)", "(1px, 2mm, 3cm, 4q, 5pt, 6pc)",
    "(1deg 2grad 3rad 4turn 5deg)", "(0.0104166666667in 4px 7px 10px 13px)",
    // Past 2^1000: the same length in other units, near-equal ones, infinities.
    "9.6e302px", "2.54e301cm", "1.0000000000000002e301in", "1e308in", "1.7e308in", "-1e301in",
    "math.div(1px, 0)", "math.div(-1px, 0)", "(1e300px * 1e300)", "1e301s", "1e304ms",
    // Mixtures.
    "(1px calc(1px + 10%) (a: 1) [[[[[1]]]]])", "(96px calc(1in + 10%) (a: 1) [[[[[1]]]]])",
    "((1: a, 2px: b) 1e301in)", "[(2px: b, 1: a), 9.6e302px]",
});

std::string map_key(Draw& d) { return std::string(kMapKeys[d.below(kMapKeys.size())]); }

GeneratedStylesheet generate_map_keys(Draw& d) {
  GeneratedStylesheet sheet;
  std::string& out = sheet.source;
  out += "@use \"sass:map\";\n@use \"sass:math\";\n@use \"sass:list\";\n";
  if (d.chance(40)) {
    // A literal: duplicate keys are an error.
    out += "$m: (";
    const uint32_t n = d.between(1, 8);
    for (uint32_t i = 0; i < n; ++i) out += (i ? ", " : "") + map_key(d) + ": " + num(i);
    out += ");\n";
  } else {
    out += "$m: ();\n";
    const uint32_t n = d.between(1, 12);
    // map.set replaces an equal key: 1in and then 96px leave one entry, where the literal above
    // would be an error.
    for (uint32_t i = 0; i < n; ++i) out += "$m: map.set($m, " + map_key(d) + ", " + num(i) + ");\n";
  }
  if (d.chance(30)) {
    // Many keys of one kind, so that the index holds more than a few entries.
    out += "@for $i from 1 through " + num(d.between(10, 80)) + " {\n  $m: map.set($m, " +
           std::string(d.pick({"$i", "$i * 1px", "($i + 2) * 1e301in", "calc(1px + #{$i}%)", "(1: $i)", "[[[[[$i]]]]]",
                               "(1px 4px 7px 10px ($i * 3 + 1) * 1px)", "\"k#{$i}\"", "$i / 3", "rgb($i, 0, 0)",
                               "min($i * 1px, 1in)", "calc($i * 1px + 10%)", "($i: 1, 2px: b)", "(a: $i * 1px, $i: a)",
                               "[[[[[[[[$i * 1px]]]]]]]]", "($i * 1px, 2mm, 3cm, 4q, 5pt, 6pc)",
                               "($i + 2) * 1e301 * 1cm", "($i + 2) * 9.6e302px", "($i * 1px (a: $i) calc(1px + #{$i}%))"})) +
           ", $i);\n}\n";
  }
  out += "a {\n  m: inspect($m);\n  keys: inspect(map.keys($m));\n";
  const uint32_t queries = d.between(1, 8);
  for (uint32_t i = 0; i < queries; ++i) {
    const std::string key = map_key(d);
    switch (d.below(5)) {
      case 0: out += "  g" + num(i) + ": inspect(map.get($m, " + key + "));\n"; break;
      case 1: out += "  h" + num(i) + ": map.has-key($m, " + key + ");\n"; break;
      case 2: out += "  r" + num(i) + ": inspect(map.remove($m, " + key + "));\n"; break;
      case 3: out += "  e" + num(i) + ": inspect(map.merge($m, (" + key + ": merged)));\n"; break;
      // Compares two keys directly, so that equality is tested apart from any lookup in the map.
      default: out += "  q" + num(i) + ": " + key + " == " + map_key(d) + ";\n"; break;
    }
  }
  out += "}\n";
  return sheet;
}

// ---- Lexical corner forms -------------------------------------------------------------------

constexpr std::array<std::string_view, 40> kLexicalSnippets = {
    "a { b: c /* inside */ d; }",
    "a{b:c!important}",
    "a { b: c ! important; }",
    "a { b: c!IMPORTANT ; }",
    ".a\\:b { c: d; }",
    ".\\31 0 { a: b; }",
    ".\\@x\\ y { a: b; }",
    "a { unicode-range: U+0-7F, u+0025-00FF, U+4??; }",
    "a { b: url(foo.png); c: url( \"x y\" ); d: url(#{$v}.png); e: url(data:x/y;base64,AAA=); }",
    "a { font: 12px/30px sans-serif; b: 1/2; c: (1/2); d: $n/2; e: #{$n}/2; }",
    ".p-#{$v} { a: b; }",
    "#{$v}-q { a: b; }",
    ".x#{$v}y#{$v} { a: b; }",
    "a { b: -#{$v}; c: - $n; d: -$n; e: 1-$n; f: 1 -$n; g: 1 - $n; h: 1- $n; }",
    "@media (min-width: 1px) and (max-width: #{$n}px) { a { b: c; } }",
    "a:not(.b, .c) > d ~ e + f { g: h; }",
    "a { --x: { a: b }; --y: #{$v} 1 2; --z:  spaced  ; }",
    "a { b: \"\\\"a\\\\\"; c: '\\61'; d: \"\\1F600\"; e: '\\\n'; }",
    "a /* c */ , b // line\n { c: d; }",
    "$q:1!default;\n$r : 2 !global ;\na { q: $q $r; }",
    "@if not $flag { a { b: c; } } @else if $flag==null { d { e: f; } }",
    "a { b: c\\;d; e: f\\}g; }",
    "a { b: .5 -.5 +.5e-3 1e3 1E3 10% 1.0px 0.0 -0.0; }",
    "a { b: #fff #ffffffff #FfF0 #abcdef; c: #{#fff}; }",
    "a { b: calc(1px*2) calc(1px + 2px) calc( (1px) * 2 ) min(1px, 2em) max(1px,2px) clamp(1px, 2vw, 3px); }",
    "a { b: progid:DXImageTransform.Microsoft.gradient(x=1); c: expression(1 + 2); }",
    "a { b: element(#x); c: -moz-calc(1px + 2px); d: var(--x, #{$v}); }",
    "@supports (display: grid) and (not (display: inline-grid)) { a { b: c; } }",
    "a { &-suffix { b: c; } & &#{$v} { d: e; } }",
    "a { b: 'single' \"double\" unquoted; c: a+b; d: a + b; e: a -b; }",
    "a { b: 1px+2px 1px +2px 1px+ 2px; c: 3%4 3 % 4; }",
    "a { b: (1 2) [3 4] (5,) [6,] (); }",
    "a{b:c;;d:e;}",
    "@charset \"UTF-8\";\na { b: \"\xc3\xa9\"; }",
    "a { b: 1 and 2 or not 3; c: $n>1 $n >= 1 $n==1 $n!=1; }",
    "a { b: if(true, 1, 2); c: if($flag, a, b); }",
    "@function z() { @return 1; }\na { b: z(); c: z( ); }",
    "a { filter: alpha(opacity=50); b: c(d=e); }",
    "a { b: #{1 + 2}#{a}b #{\"q\"} #{'q'}; }",
    "@each $k, $w in (a: 1, b: 2) { .e-#{$k} { w: $w; } }",
};

std::string_view line_break(Draw& d) { return d.pick({"\n", "\r\n", "\n\n", "\f\n", " \n", "\t\n"}); }

GeneratedStylesheet generate_lexical(Draw& d) {
  GeneratedStylesheet sheet;
  std::string& out = sheet.source;
  // The snippets refer to $v, $n and $flag, so these come first. A value such as null or -2
  // changes what a snippet means, and some mixtures are errors.
  out += "$v: " + std::string(d.pick({"x", "1", "'q'", "a b", "null"})) + ";";
  out += line_break(d);
  out += "$n: " + std::string(d.pick({"3", "3px", "0.5", "-2"})) + ";$flag: " + std::string(d.pick({"true", "false", "null"})) + ";";
  out += line_break(d);
  const uint32_t count = d.between(1, 10);
  for (uint32_t i = 0; i < count; ++i) {
    std::string snippet(kLexicalSnippets[d.below(kLexicalSnippets.size())]);
    // Spaces sometimes become tabs or line breaks, or go.
    if (d.chance(30)) {
      // One replacement is drawn for the whole snippet, and each space then has a 40% chance of
      // taking it. Spaces inside strings and comments are included, so a quoted string may gain a
      // line break, which is an error, and removed spaces may join two tokens.
      const std::string_view into = d.pick({"\t", "\n", "\r\n", "  ", ""});
      std::string changed;
      for (char c : snippet) {
        if (c == ' ' && d.chance(40)) {
          changed += into;
        } else {
          changed += c;
        }
      }
      snippet = std::move(changed);
    }
    out += snippet;
    out += line_break(d);
  }
  return sheet;
}

}  // namespace

std::string_view kind_name(GeneratedKind kind) {
  switch (kind) {
    case GeneratedKind::Extend: return "extend";
    case GeneratedKind::UpdateLoops: return "update loops";
    case GeneratedKind::Scopes: return "scopes";
    case GeneratedKind::MapKeys: return "map keys";
    case GeneratedKind::Lexical: return "lexical";
  }
  // Reached only for a value outside the enumeration.
  return "?";
}

GeneratedStylesheet generate_stylesheet(GeneratedKind kind, uint64_t seed) {
  // The kind goes into the top byte, so that seed 1 of one kind does not start from the same state
  // as seed 1 of another. This holds for seeds below 2^56; larger ones reach into the same bits.
  Draw d(seed ^ (static_cast<uint64_t>(kind) << 56));
  switch (kind) {
    case GeneratedKind::Extend: return generate_extend(d);
    case GeneratedKind::UpdateLoops: return generate_update_loops(d);
    case GeneratedKind::Scopes: return generate_scopes(d);
    case GeneratedKind::MapKeys: return generate_map_keys(d);
    case GeneratedKind::Lexical: return generate_lexical(d);
  }
  return {};
}

}  // namespace tovin::differential
