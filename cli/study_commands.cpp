/*
 * Carries out the derive, analyse and table commands: each passes its operands to the engine or
 * the analysis code and prints the result on standard output, while status texts go to standard
 * error. The returned number becomes the exit code, and exceptions not caught here reach main,
 * which reports them as failures.
 */
#include "cli/study_commands.h"

#include <exception>
#include <iostream>
#include <string>

#include "analysis/function_study.h"
#include "analysis/value_table.h"
#include "engine/solver.h"
#include "settings/settings_file.h"
#include "text/codepage.h"
#include "view/grid_settings.h"
#include "view/view_state.h"

namespace kurvana::cli {

namespace {

constexpr int kDone = 0;
constexpr int kFailure = 1;
constexpr int kWrongArguments = 2;

void PrintStatus(const std::string& cp1251) {
    std::cerr << "status: " << Cp1251ToUtf8(cp1251) << '\n';
}

}  // namespace

int Derive(const Arguments& arguments) {
    std::string derivative;
    try {
        derivative = solver::Derivative(arguments.operands.front());
    } catch (const solver::Error& error) {
        std::cout << "error: " << error.what() << '\n';
        return kFailure;
    }
    std::cout << Cp1251ToUtf8(derivative) << '\n';
    return kDone;
}

int Analyse(const Arguments& arguments) {
    ViewState view;
    GridSettings grid;
    // The parser has refused every value the view cannot work with.
    (void)ApplySettings(arguments.settings, view, grid);
    // StudyFunction takes its band from this view, so the settings and both shifts must be in
    // place before the call.
    view.ShiftX = arguments.shiftX;
    view.ShiftY = arguments.shiftY;
    const StudyResult result = StudyFunction(arguments.operands.front(), view);
    for (const StudyPoint& point : result.points) {
        std::cout << KindName(point.kind) << '\t' << solver::WriteNumber(point.x) << '\t'
                  << solver::WriteNumber(point.y) << '\n';
    }
    PrintStatus(result.status);
    return kDone;
}

int Table(const Arguments& arguments) {
    const std::vector<std::string>& operands = arguments.operands;
    // Needs all four operands present, in the order EXPR, FROM, TO, STEP.
    const TableOutcome outcome = MakeValueTable(operands[0], operands[1], operands[2], operands[3]);
    // Without a table the status text is the reason for the refusal, so it is printed as an error
    // with the usage text instead of as a status line.
    if (!outcome.table) {
        std::cerr << "kurvana3-cli: " << Cp1251ToUtf8(outcome.status) << "\n\n" << UsageText();
        return kWrongArguments;
    }
    std::cout << Cp1251ToUtf8(TableTabSeparated(*outcome.table));
    PrintStatus(outcome.status);
    return kDone;
}

}  // namespace kurvana::cli
