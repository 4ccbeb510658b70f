// The headers under engine/detail/ are the engine's own: the program reaches
// the engine through engine/solver.h alone. The engine compiles with
// KURVANA_ENGINE_INTERNALS, and so does the code that checks its internals
// (the tests, the benchmarks, the fuzzers and the oracles), by linking the
// target engine_internals.
#pragma once

#ifndef KURVANA_ENGINE_INTERNALS
#error "engine/detail/ is internal to the engine: include engine/solver.h instead"
#endif
