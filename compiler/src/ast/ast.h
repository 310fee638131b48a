#pragma once
// Everything needed to build or read a syntax tree.
#include "ast/arguments.h"
#include "ast/expr.h"
#include "ast/expr_records.h"
#include "source/input_syntax.h"
#include "ast/interpolation.h"
#include "ast/interpolation_buffer.h"
#include "ast/located.h"
#include "ast/stmt.h"
#include "ast/stmt_records.h"
#include "ast/stylesheet.h"
#include "ast/supports_condition.h"
#include "ast/unary_op.h"
