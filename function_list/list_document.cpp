/*
 * Detects changes by comparing the listed text, colour and width with a copy taken when HoldsFile
 * was last called, so that call belongs at a moment when table and file agree. Each question
 * builds a fresh copy from the table. Hidden is not part of it, so hiding an entry is no
 * difference.
 */
#include "function_list/list_document.h"

#include <algorithm>

#include <QFileInfo>

namespace kurvana {

std::vector<ListDocument::Entry> ListDocument::Entries(const FunctionTable& table) {
    std::vector<Entry> entries;
    const int count = std::clamp(table.FuncCount, 0, kFunctionCapacity);
    entries.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const TFuncRec& record = table.Functions[static_cast<std::size_t>(k)];
        entries.push_back({GetRecordText(record.Expr), record.Color, record.Width});
    }
    return entries;
}

void ListDocument::HoldsFile(const QString& path, const FunctionTable& table) {
    path_ = path;
    held_ = Entries(table);
}

bool ListDocument::DiffersFromFile(const FunctionTable& table) const {
    return !path_.isEmpty() && Entries(table) != held_;
}

bool ListDocument::HasChangesNotInFile(const FunctionTable& table) const {
    // An emptied list counts as nothing to save, even where DiffersFromFile is true and the title
    // carries its star.
    if (table.FuncCount == 0) {
        return false;
    }
    return path_.isEmpty() || DiffersFromFile(table);
}

QString DocumentTitle(const QString& caption, const ListDocument& document,
                      const FunctionTable& table) {
    if (document.Path().isEmpty()) {
        return caption;
    }
    return caption + QStringLiteral(" — ") + QFileInfo(document.Path()).fileName() +
           (document.DiffersFromFile(table) ? QStringLiteral("*") : QString());
}

}  // namespace kurvana
