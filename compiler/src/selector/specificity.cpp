/*
 * Appends both bounds as debug text, such as "Specificity { max: 1000, min: 1000 }".
 */
#include "selector/specificity.h"

namespace tovin {

void Specificity::write_debug(std::string& out) const {
  out += "Specificity { max: ";
  out += std::to_string(max);
  out += ", min: ";
  out += std::to_string(min);
  out += " }";
}

}  // namespace tovin
