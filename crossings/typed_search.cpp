/*
 * Starts the page's search only when both selector texts pass the check, stopping at the first
 * refusal.
 */
#include "crossings/typed_search.h"

#include <optional>
#include <string>

#include "function_list/typed_text.h"

namespace kurvana {

void SearchCheckedTexts(CrossingsPage& page, const CrossingsPagePort& port, DialogPort& dialogs) {
    for (const CrossingSelector selector :
         {CrossingSelector::FirstFunc, CrossingSelector::SecondFunc}) {
        if (const std::optional<std::string> refusal = MissingMultiplication(port.Text(selector))) {
            dialogs.ShowInformation(*refusal);
            // Returning before SearchTypedTexts keeps the earlier results, which it clears first.
            return;
        }
    }
    page.SearchTypedTexts();
}

}  // namespace kurvana
