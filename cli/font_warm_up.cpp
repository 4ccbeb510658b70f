/*
 * Runs FcInit on its own thread; Wait joins it once, and later calls do nothing.
 */
#include "cli/font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace kurvana::cli {

FontWarmUp::FontWarmUp() : reader_([] { FcInit(); }) {}

void FontWarmUp::Wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

}  // namespace kurvana::cli
