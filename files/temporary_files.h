// The temporary files of ReplaceFile: how they are named, and which of them
// are leftovers that a write may remove.
//
// A name carries its writer: the machine's boot, the process's pid
// namespace, its id and its start time, which together name one process for
// all time. A leftover whose writer is known to be gone is removed at once; a
// leftover of a live process is never touched; one whose writer cannot be
// told (another machine, another pid namespace, a name without a writer) is
// removed only once it is older than kStaleTemporaryAge.
#pragma once

#include <string>

namespace kurvana {

// A fresh temporary name for this process: ".kurvana3-<writer>-<random>.tmp",
// or ".kurvana3-<random>.tmp" where the process cannot name itself.
std::string TemporaryFileName();

// Removes this user's leftover temporary files from the folder (a descriptor
// opened on it); failures change nothing and are no reason not to write.
void RemoveLeftoverTemporaries(int folder);

}  // namespace kurvana
