#pragma once

// Syntax-tree records that values refer to.
namespace tovin {

struct AstFunctionDecl;  // a user-defined function, held shared by its function references

}  // namespace tovin
