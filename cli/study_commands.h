// The command line's study of one function, over the same logic as the page
// «Исследование»: the derivative's text, the points of the study and the
// table of values, each printed in a fixed format on standard output, with
// the status on standard error.
#pragma once

#include "cli/cli_arguments.h"

namespace kurvana::cli {

// derive EXPR: the derivative's text; a refused formula is a failure
// ("error: " and the evaluator's message, exit code 1).
int Derive(const Arguments& arguments);

// analyse EXPR: one line per point of the study over the band of the view
// the common options give: the kind (zero, min, max, inflection), a tab, the
// x text, a tab, the y text. Standard error: "status: " and the study's
// status.
int Analyse(const Arguments& arguments);

// table EXPR FROM TO STEP: one line per row, the x text, a tab, the value's
// text or the failure's message. A limit or step refused is a wrong
// argument (exit code 2); standard error: "status: " and the table's status.
int Table(const Arguments& arguments);

}  // namespace kurvana::cli
