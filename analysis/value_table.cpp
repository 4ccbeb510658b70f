/*
 * Turns three typed limits and an expression into rows of x and f(x), and writes those rows as
 * text. The limits are evaluated and checked first, then the number of rows is fixed, and only
 * then is the formula compiled and evaluated row by row. A failure at one x stays in its row and
 * does not end the table. The text functions share one way of writing a value, so a failing row
 * shows its message in each of them.
 */
#include "analysis/value_table.h"

#include <algorithm>
#include <cmath>

#include "text/codepage.h"

namespace kurvana {

namespace {

std::string ValueText(const solver::Result<long double>& y) {
    return y.HasValue() ? solver::WriteNumber(y.value)
                        : std::string(solver::StatusMessage(y.status));
}

std::string Joined(const ValueTable& table, const std::string& between, const std::string& end) {
    std::string text;
    for (const TableRow& row : table.rows) {
        text += solver::WriteNumber(row.x);
        text += between;
        text += ValueText(row.y);
        text += end;
    }
    return text;
}

// How often the progress port is asked.
constexpr std::size_t kRowsPerQuestion = 256;

}  // namespace

solver::Result<long double> ReadTableLimit(const std::string& text) {
    // Prepared without x in the marking set: a letter x stays outside every
    // number and fails the evaluation.
    std::string prepared = text;
    solver::PrepareExpression(prepared, solver::CharSet{});
    return solver::TryEvaluateExpression(prepared);
}

TableOutcome MakeValueTable(const std::string& expression, const std::string& fromText,
                            const std::string& toText, const std::string& stepText,
                            StudyProgress* progress) {
    TableOutcome outcome;
    // The order here fixes the meaning of limits[0], limits[1] and limits[2] below. The first bad
    // field ends the check and is the one named.
    const std::pair<const char*, const std::string*> fields[] = {
        {"от", &fromText}, {"до", &toText}, {"шаг", &stepText}};
    long double limits[3] = {};
    for (int k = 0; k < 3; ++k) {
        const solver::Result<long double> value = ReadTableLimit(*fields[k].second);
        if (!value.HasValue()) {
            outcome.status =
                ToCp1251(std::string("Неверное значение поля «") + fields[k].first + "»: ") +
                solver::StatusMessage(value.status);
            return outcome;
        }
        limits[k] = value.value;
    }
    const long double from = limits[0];
    const long double to = limits[1];
    const long double step = limits[2];
    // Written as a negation so that a NaN step is refused along with zero and negative ones; the
    // division below relies on it.
    if (!(step > 0)) {
        outcome.status = ToCp1251("Шаг таблицы должен быть больше нуля");
        return outcome;
    }
    if (from > to) {
        outcome.status = ToCp1251("Значение «от» больше значения «до»");
        return outcome;
    }

    ValueTable table;
    std::size_t count = kTableLineLimit;
    const long double steps = (to - from) / step;
    // The quotient is compared before the cast, since converting a value too large for size_t is
    // undefined. From 0 to 1 by 0.1, a quotient of 9.9999999999 still floors to 10 and gives 11
    // rows.
    if (steps < static_cast<long double>(kTableLineLimit)) {
        count = static_cast<std::size_t>(std::floor(steps + 1e-9L)) + 1;
    }
    if (count > kTableLineLimit || !(steps < static_cast<long double>(kTableLineLimit))) {
        count = kTableLineLimit;
        table.cut = true;
    }

    // Opened only after the limits have passed, so a refused table never reaches the port.
    const StudyProgressScope scope(progress);
    const solver::Formula formula = solver::CompileFormula(expression);
    table.rows.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        // Asked at rows 0, 256, 512 and so on; with 1000 rows, row 256 reports 256 thousandths. A
        // stop drops the rows made so far.
        if (progress != nullptr && k % kRowsPerQuestion == 0 &&
            !progress->Advance(static_cast<int>(1000 * k / count))) {
            outcome.status = ToCp1251("Вычисление таблицы прервано");
            return outcome;
        }
        // Multiplied out from the start, not summed, so rounding errors do not pile up over many
        // rows.
        const long double x = from + static_cast<long double>(k) * step;
        table.rows.push_back({x, formula.TryEvaluate(x)});
    }
    outcome.status = table.cut ? ToCp1251("Таблица ограничена первыми ") +
                                     std::to_string(kTableLineLimit) + ToCp1251(" строками")
                               : ToCp1251("Строк в таблице: ") + std::to_string(count);
    outcome.table = std::move(table);
    return outcome;
}

std::string TableLine(const TableRow& row) {
    return solver::WriteNumber(row.x) + " ; " + ValueText(row.y);
}

std::string TableTabSeparated(const ValueTable& table) {
    return Joined(table, "\t", "\n");
}

std::string TableCsv(const ValueTable& table) {
    // Numbers with a decimal comma would split at a comma column: 0,5 and 2 become 0,5;2.
    const std::string columns = solver::DecimalSeparator() == ',' ? ";" : ",";
    return Cp1251ToUtf8(Joined(table, columns, "\n"));
}

}  // namespace kurvana
