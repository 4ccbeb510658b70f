// The expressions the command line refuses as the window does, each refusal
// said on standard error: one to plot (render -f) as «Построить график»
// refuses it (longer than its record, digits glued to x), one to search
// (crossings) as the crossing search does (digits glued to x). Each returns
// true when the expression was refused.
#pragma once

#include <string>

namespace kurvana::cli {

bool RefuseForBuild(const std::string& expression);
bool RefuseForSearch(const std::string& expression);

}  // namespace kurvana::cli
