// Where the crossing search and the study report in a benchmark: the status
// line keeps its last text, the result list every line, as the window's do.
#pragma once

#include <string>
#include <vector>

#include "crossings/crossing_search.h"
#include "ports/status_sink.h"

namespace kurvana::bench {

class LastStatus : public StatusSink {
public:
    void ShowStatus(const std::string& text) override { last = text; }
    std::string last;
};

class KeptLines : public CrossingLines {
public:
    void AppendCrossingLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

}  // namespace kurvana::bench
