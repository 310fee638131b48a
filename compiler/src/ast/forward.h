#pragma once
// Names of the syntax-tree types, for headers that only refer to them.
namespace tovin {

template <class T>
class Rc;
template <class T>
class ArenaList;
class Arena;

template <class T>
struct Located;

// Expressions.
class AstExpr;
struct BinaryOpExpr;
struct CalculationExpr;
struct ColorLiteral;
struct FunctionCallExpr;
struct Ternary;
struct InterpolatedFunction;
struct ListExpr;
struct AstSassMap;
struct NumberExpr;
struct ParenExpr;
struct StringExpr;
struct StringLiteral;
struct UnaryOpExpr;
struct VariableExpr;
class AstSupportsCondition;

// Records shared by expressions and statements.
class InterpolationPart;
struct Interpolation;
class InterpolationBuffer;
struct ArgumentInvocation;
struct Argument;
struct ArgumentDeclaration;

// Statements.
class AstStmt;
class AstBody;
struct AstIf;
struct AstIfClause;
struct AstFor;
struct AstReturn;
class AstRuleSet;
class AstStyle;
struct AstEach;
struct AstMedia;
struct AstContentBlock;
struct AstInclude;
struct AstWhile;
struct AstVariableDecl;
struct AstLoudComment;
struct AstSilentComment;
struct AstFunctionDecl;  // a user-defined function, kept by its function references
struct AstMixin;
struct AstContentRule;
struct AstWarn;
struct AstUnknownAtRule;
struct AstErrorRule;
struct AstExtendRule;
struct AstAtRootRule;
struct AstDebugRule;
struct AstSassImport;
struct AstPlainCssImport;
class AstImport;
struct AstImportRule;
struct ConfiguredVariable;
struct AstUseRule;
struct AstForwardRule;
struct AstSupportsRule;

// A parsed source: it owns the arena that holds its whole tree.
class Stylesheet;
using StylesheetPtr = Rc<const Stylesheet>;

}  // namespace tovin
