// The list as a document: which function file it belongs to (the one it was
// opened from or saved to last) and whether it still holds what that file
// holds, for the window's title, the name «Сохранить» offers and the
// question on exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QString>

#include "function_list/function_table.h"

namespace kurvana {

class ListDocument {
public:
    // The list holds what the file at path holds: it was opened into an
    // empty list, replaced the list, or the list was saved there.
    void HoldsFile(const QString& path, const FunctionTable& table);

    // The file the list belongs to; empty when it belongs to none.
    const QString& Path() const { return path_; }
    // The list belongs to a file and holds something else than it.
    bool DiffersFromFile(const FunctionTable& table) const;
    // Functions are listed that no file holds as they stand: a list that
    // differs from its file, or a list of none.
    bool HasChangesNotInFile(const FunctionTable& table) const;

private:
    // What a listed function is, as far as a file shows it.
    struct Entry {
        std::string expr;
        Color color;
        std::int32_t width;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    static std::vector<Entry> Entries(const FunctionTable& table);

    QString path_;
    std::vector<Entry> held_;
};

// The window's title: the caption, then " — " and the file's name when the
// list belongs to a file, with "*" while the list differs from it:
// "Kurvana 3.0.1 — имя.fif*".
QString DocumentTitle(const QString& caption, const ListDocument& document,
                      const FunctionTable& table);

}  // namespace kurvana
