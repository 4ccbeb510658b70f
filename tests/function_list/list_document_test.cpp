// The list as a document: the file it belongs to, whether it still holds
// what that file holds, and the title made of both.
#include <gtest/gtest.h>

#include <memory>

#include "fakes.h"
#include "function_list/list_document.h"

namespace kurvana::testing {
namespace {

const QString kCaption = QStringLiteral("Kurvana 3.0.1");

// Follows a list that was never given to HoldsFile: the title stays the bare caption, without a
// star, even after HasChangesNotInFile turns true.
TEST(ListDocument, AListOfNoFileHasChangesOnceAFunctionIsListed) {
    auto window = std::make_unique<Window>();
    ListDocument document;
    EXPECT_FALSE(document.HasChangesNotInFile(window->table));
    EXPECT_EQ(DocumentTitle(kCaption, document, window->table), kCaption);
    window->Add("x");
    EXPECT_TRUE(document.HasChangesNotInFile(window->table));
    // The two queries part here: the listed function exists in no file, so it could be lost, but
    // with no file there is nothing to differ from.
    EXPECT_FALSE(document.DiffersFromFile(window->table));
    EXPECT_EQ(DocumentTitle(kCaption, document, window->table), kCaption) << "no file, no name";
}

TEST(ListDocument, TheTitleNamesTheFileAndMarksEveryDifferenceFromIt) {
    auto window = std::make_unique<Window>();
    window->Add("x", clRed, 2);
    window->Add("sin(x)", clBlue, 1);
    ListDocument document;
    document.HoldsFile(QStringLiteral("/home/u/графики/list.fif"), window->table);
    const QString clean = QStringLiteral("Kurvana 3.0.1 — list.fif");
    const QString changed = clean + QStringLiteral("*");
    EXPECT_EQ(document.Path(), QStringLiteral("/home/u/графики/list.fif"));
    EXPECT_EQ(DocumentTitle(kCaption, document, window->table), clean);
    EXPECT_FALSE(document.HasChangesNotInFile(window->table));

    window->Add("x^2");
    EXPECT_EQ(DocumentTitle(kCaption, document, window->table), changed);
    EXPECT_TRUE(document.HasChangesNotInFile(window->table));
    // Index 2 is the x^2 just added. A delete leaves old colour and width in the freed slot, so
    // the comparison has to stop at FuncCount for the title to be clean again.
    DeleteFunction(window->table, window->list, window->status, 2);
    EXPECT_EQ(DocumentTitle(kCaption, document, window->table), clean) << "the same list again";

    // The unary plus turns the lambdas into plain function pointers; without it the braced list
    // would have three unrelated types and the loop would not compile.
    for (const auto& change :
         {+[](TFuncRec& r) { r.Color = clMoneyGreen; }, +[](TFuncRec& r) { r.Width = 5; },
          +[](TFuncRec& r) { SetRecordText(r.Expr, "cos(x)"); }}) {
        // The record is put back after the check, so the next change is tested alone against an
        // otherwise unchanged list.
        const TFuncRec kept = window->table.Functions[1];
        change(window->table.Functions[1]);
        EXPECT_EQ(DocumentTitle(kCaption, document, window->table), changed);
        window->table.Functions[1] = kept;
    }
    // The meaningless bytes are no difference a file would show.
    window->table.Functions[0].Reserved[3] ^= 0xFF;
    EXPECT_EQ(DocumentTitle(kCaption, document, window->table), clean);

    // The higher index goes first, because deleting 0 would move the other function down to 0.
    DeleteFunction(window->table, window->list, window->status, 1);
    DeleteFunction(window->table, window->list, window->status, 0);
    EXPECT_TRUE(document.DiffersFromFile(window->table));
    EXPECT_FALSE(document.HasChangesNotInFile(window->table)) << "nothing is listed to lose";

    window->Add("x");
    // HoldsFile replaces both the name and the contents compared against, so the one function now
    // listed counts as saved and the title has no star.
    document.HoldsFile(QStringLiteral("other.fif"), window->table);
    EXPECT_EQ(DocumentTitle(kCaption, document, window->table),
              QStringLiteral("Kurvana 3.0.1 — other.fif"));
}

}  // namespace
}  // namespace kurvana::testing
