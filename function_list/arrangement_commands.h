// The commands that rearrange the function list in place: «Изменить график»
// (an entry edited where it stands), the check box of a line (an entry shown
// or hidden) and a line moved to another place. Each changes the table and
// the list through list_arrangement.h and redraws the picture from the table.
// Errors they do not handle pass to the caller, as the list commands' do.
#pragma once

#include <cstdint>
#include <string>

#include "function_list/function_commands.h"
#include "function_list/list_arrangement.h"
#include "raster/colors.h"

namespace kurvana {

// «Изменить график»: the typed text, width text and colour go through the
// build command's own checks and plot (PlotTypedFunction), refusals and
// messages included; when that would list them, entry index takes them in
// its place and the picture is redrawn with every shown entry. A refused or
// failing text leaves every entry as it was. Returns whether the entry was
// replaced. An index outside the list throws std::out_of_range before
// anything is drawn.
bool EditFunction(const FunctionCommandPorts& ports, ListArrangement& arrangement, int index,
                  const std::string& inputText, const std::string& widthText, Color color);

// A line's check box: shows or hides entry index and redraws the picture.
// Nothing happens when the entry already is so.
void ShowFunction(const FunctionCommandPorts& ports, ListArrangement& arrangement, int index,
                  bool shown);

// Moves entry from to index to, in the table and the list, and redraws the
// picture in the new order. Nothing happens when from is to.
void ReorderFunction(const FunctionCommandPorts& ports, ListArrangement& arrangement, int from,
                     int to);

}  // namespace kurvana
