#pragma once
// MediaQueryMemo: by @media rule, the query list its text was last read as.
//
// Shortcut beside parse_media_query_list_text: Visitor::visit_media asks and fills it only
// while shortcuts_on(), and reads the text when it has no list or the switch is off. It only
// saves work: a text it keeps is at most kMaxText bytes, whose reading costs no more than its
// length. Compared with the reading by compiler/tests/evaluate/evaluator_shortcuts_test.cpp and
// compiler/tests/differential/.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ast/media_query.h"
#include "source/source_span.h"

namespace tovin {

// The query lists that @media rules' texts were read as, by the rule's query span: a media rule
// in a mixin or a loop runs again and again with the same text, and copying its list costs far
// less than reading it anew. What is read depends on the text alone, so a list handed out is
// the one a new reading would build; texts that fail to read are never kept.
// Direct-mapped and bounded: a span takes the slot of its hash, a later one replaces it.
class MediaQueryMemo {
 public:
  static constexpr size_t kSlots = 32;
  static constexpr size_t kMaxText = 256;

  // The list remembered for `text` read at `span`, or null.
  const std::vector<MediaQuery>* find(std::string_view text, SourceSpan span) const;
  // Remembers the list read from `text` at `span`.
  void remember(std::string_view text, SourceSpan span, const std::vector<MediaQuery>& queries);

 private:
  struct Slot {
    SourceSpan span;
    std::string text;
    bool used = false;
    std::vector<MediaQuery> queries;
  };
  static size_t slot_of(SourceSpan span);

  std::vector<Slot> slots_;
};

}  // namespace tovin
