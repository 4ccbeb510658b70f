// The table of values of a function: x from «от» to «до» in steps of «шаг»,
// each with f(x) from the engine, at most kTableLineLimit lines. The same
// table is shown as list lines, copied as tab-separated text, written as CSV
// and printed by the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/study_progress.h"
#include "engine/solver.h"

namespace kurvana {

inline constexpr std::size_t kTableLineLimit = 100'000;

struct TableRow {
    long double x = 0;
    solver::Result<long double> y;
};

struct ValueTable {
    std::vector<TableRow> rows;
    // More lines were asked for than the limit: only the first are here.
    bool cut = false;
};

// A limit as typed: a number or an expression without x, in either decimal
// separator («-pi», «2,5», «10^3»), evaluated by the engine.
solver::Result<long double> ReadTableLimit(const std::string& text);

struct TableOutcome {
    std::optional<ValueTable> table;  // nullopt: refused, or stopped
    std::string status;               // Windows-1251
};

// x_k = from + k * step for every k with x_k at most to (a rounding below
// 10^-9 of a step counts as reaching it), f evaluated at each as the engine
// sees it. Refused with a status naming the field: a limit that is no
// number, a step that is not above 0, «от» above «до». The progress port,
// when given, may stop the evaluation.
TableOutcome MakeValueTable(const std::string& expression, const std::string& fromText,
                            const std::string& toText, const std::string& stepText,
                            StudyProgress* progress = nullptr);

// «x ; f(x)», a failing point as «x ; Error!» or the failure's message
// (Windows-1251, the number writer's separator).
std::string TableLine(const TableRow& row);
// The rows as «x<tab>f(x)» lines, each ended by a line break.
std::string TableTabSeparated(const ValueTable& table);
// The rows as CSV in UTF-8: the number writer's decimal separator, and as
// the column separator the other one («;» beside «,», «,» beside «.»).
std::string TableCsv(const ValueTable& table);

}  // namespace kurvana
