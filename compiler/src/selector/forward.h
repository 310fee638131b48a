#pragma once
// Selector types, for headers that only name them.
#include <cstdint>

namespace tovin {

struct SelectorList;
class ComplexSelector;
class ComplexSelectorComponent;
enum class Combinator : uint8_t;
class CompoundSelector;
class SimpleSelector;
class Pseudo;
struct Attribute;
enum class AttributeOp : uint8_t;
struct QualifiedName;
struct Namespace;
struct Specificity;
class SelectorHasher;
class ExtendedSelector;

}  // namespace tovin
