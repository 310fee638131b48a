/*
 * Collects the rows that have a global name from every module table and turns them into one map
 * from name to built-in. The constructor does all the work, get() runs it once per process, and
 * lookups only read the finished map.
 */
#include "builtin/global_function_table.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "builtin/module_tables.h"

namespace tovin {

struct GlobalFunctionTable::Entries {
  std::unordered_map<Identifier, Builtin> by_name;
};

GlobalFunctionTable::GlobalFunctionTable() : entries_(new Entries) {
  std::vector<const BuiltinRow*> rows;
  for (const BuiltinModuleTable* table : builtin_tables()) {
    for (const BuiltinRow& row : table->functions) {
      if (!row.global.empty()) rows.push_back(&row);
    }
  }
  // Filled in the rows' global order, which decides the ids and the order the names are interned.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const BuiltinRow* a, const BuiltinRow* b) { return a->global_rank < b->global_rank; });
  entries_->by_name.reserve(rows.size());
  for (const BuiltinRow* row : rows) {
    // Made once per row, not per function, so fade-in and opacify get separate entries though both
    // run color_opacify.
    Builtin builtin = Builtin::make(row->fn);
    builtin.updates_first_argument = row->updates_first_argument;
    // emplace keeps the entry already there, so if a name came twice the row with the lower rank
    // would win.
    entries_->by_name.emplace(Identifier::from_text(row->global), std::move(builtin));
  }
}

GlobalFunctionTable::~GlobalFunctionTable() { delete entries_; }

const GlobalFunctionTable& GlobalFunctionTable::get() {
  // Built under the language's once-only guard for local statics.
  static const GlobalFunctionTable table;
  return table;
}

const Builtin* GlobalFunctionTable::find(Identifier name) const {
  auto it = entries_->by_name.find(name);
  return it == entries_->by_name.end() ? nullptr : &it->second;
}

size_t GlobalFunctionTable::size() const { return entries_->by_name.size(); }

}  // namespace tovin
