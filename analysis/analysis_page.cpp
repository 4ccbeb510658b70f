/*
 * Runs the analysis page through its port: function text read from the port goes to the study or
 * the table maker, and the results return to the port as lines and stay in the shared
 * AnalysisState. Later commands work from that state: a selected line scrolls to the position
 * stored at the same index, and copying or saving uses the table last made without computing it
 * again. A new study or table first drops the one before it, and a reset drops both, so that lists
 * and state stay in step.
 */
#include "analysis/analysis_page.h"

#include <algorithm>
#include <limits>

#include "files/extended_name.h"
#include "files/replace_file.h"
#include "text/codepage.h"

namespace kurvana {

namespace {

// A canvas coordinate as a scroll target: a point far off is taken to the
// nearest end of the 32-bit range, so the view scrolls to the edge on its
// side.
std::int32_t ScrollCoordinate(std::int64_t value) {
    // The clamp must come before the cast: 3,000,000,000 becomes 2,147,483,647, whereas the bare
    // cast would wrap it to -1,294,967,296, on the opposite side.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::pair<std::int64_t, std::int64_t>> PositionOf(const ViewState& view,
                                                                const StudyPoint& point) {
    const solver::Result<std::int64_t> column =
        TryValueToColumn(view, static_cast<double>(point.x));
    const solver::Result<std::int64_t> row = TryValueToRow(view, point.y);
    // A position needs both coordinates, so a failure of either one gives none at all.
    if (!column.HasValue() || !row.HasValue()) {
        return std::nullopt;
    }
    return std::pair{column.value, row.value};
}

// The chosen name with ".csv" unless it ends so already (in any case).
QString TableFileName(const QString& chosen) {
    return chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
               ? chosen
               : chosen + QStringLiteral(".csv");
}

}  // namespace

const std::string& StudyFunctionPrompt() {
    static const std::string text = ToCp1251("Выберите функцию");
    return text;
}

QString TableFileFilter() {
    return QStringLiteral("Таблица значений (*.csv)");
}

void AnalysisPage::FillSelector() {
    // The clamp keeps the loop inside Functions whatever FuncCount holds; a negative count lists
    // nothing.
    const std::int32_t used = std::clamp(table_.FuncCount, 0, kFunctionCapacity);
    for (std::int32_t k = 0; k < used; ++k) {
        port_.AddFunctionItem(GetRecordText(table_.Functions[k].Expr));
    }
}

void AnalysisPage::ResetPage() {
    port_.ClearFunctionItems();
    port_.ClearStudyList();
    port_.ClearTableLines();
    port_.SetFunctionText(StudyFunctionPrompt());
    state_ = AnalysisState{};
}

void AnalysisPage::StudyTypedText() {
    port_.ClearStudyList();
    // Emptied before the study runs, so that if StudyFunction throws, no old position remains
    // behind the emptied list.
    state_.points.clear();
    state_.positions.clear();
    StudyResult result = StudyFunction(port_.FunctionText(), view_, progress_);
    for (const StudyPoint& point : result.points) {
        port_.AppendStudyLine(StudyLine(point));
        state_.positions.push_back(PositionOf(view_, point));
    }
    state_.points = std::move(result.points);
    status_.ShowStatus(result.status);
}

void AnalysisPage::ScrollToSelectedPoint() {
    const std::optional<int> selected = port_.SelectedStudyIndex();
    // The test for a negative index precedes the cast to size_t, which would turn -1 into a huge
    // number.
    if (!selected || *selected < 0 ||
        static_cast<std::size_t>(*selected) >= state_.positions.size()) {
        return;
    }
    const auto& position = state_.positions[static_cast<std::size_t>(*selected)];
    if (!position) {
        return;
    }
    port_.ScrollToPoint(ScrollCoordinate(position->first), ScrollCoordinate(position->second));
}

void AnalysisPage::MakeTable() {
    port_.ClearTableLines();
    // The old table goes first: when no new one is made, CopyTable and SaveTable find no rows and
    // refuse.
    state_.table = ValueTable{};
    TableOutcome outcome = MakeValueTable(port_.FunctionText(), port_.TableFrom(), port_.TableTo(),
                                          port_.TableStep(), progress_);
    if (outcome.table) {
        std::vector<std::string> lines;
        lines.reserve(outcome.table->rows.size());
        for (const TableRow& row : outcome.table->rows) {
            lines.push_back(TableLine(row));
        }
        port_.ShowTableLines(lines);
        state_.table = std::move(*outcome.table);
    }
    status_.ShowStatus(outcome.status);
}

void AnalysisPage::CopyTable() {
    if (state_.table.rows.empty()) {
        status_.ShowStatus(ToCp1251("Таблица пуста: нажмите «Таблица»"));
        return;
    }
    port_.SetClipboardText(TableTabSeparated(state_.table));
    status_.ShowStatus(ToCp1251("Таблица скопирована в буфер обмена"));
}

void AnalysisPage::SaveTable() {
    if (state_.table.rows.empty()) {
        dialogs_.ShowInformation(ToCp1251("Нечего сохранять"));
        return;
    }
    FileDialogRequest request;
    request.filters = QStringList{TableFileFilter()};
    request.confirmOverwrite = true;
    const std::optional<FileChoice> choice = dialogs_.ChooseSaveFile(request);
    if (!choice) {
        return;
    }
    const QString path = TableFileName(choice->path);
    // The dialog asked about overwriting the name as chosen. When "values" has become
    // "values.csv", that is a different file, so its replacement needs a question of its own.
    if (!ConfirmReplacingExtendedName(dialogs_, choice->path, path, [](const std::string& name) {
            return ToCp1251("Файл ") + name + ToCp1251(" уже существует. Заменить его?");
        })) {
        return;
    }
    // Success is reported only after the write, so an exception from ReplaceFile skips the
    // message.
    ReplaceFile(path, TableCsv(state_.table));
    status_.ShowStatus(ToCp1251("Таблица сохранена в файл ") + QStringToCp1251(path));
}

}  // namespace kurvana
