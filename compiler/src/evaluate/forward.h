#pragma once
// Evaluator types that values and options refer to before the evaluator itself is built.
namespace tovin {

class Environment;     // lexical environment; a user-defined function holds it shared
class Visitor;         // evaluator state, handed to built-in functions
class ArgumentResult;  // evaluated arguments of a call
class ArgumentFrames;  // the argument records of the calls running, one per depth
class MixinCallable;   // built-in or user-defined mixin

}  // namespace tovin
