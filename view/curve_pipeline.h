// The redraw pipeline: the curves of one drawing are evaluated on worker
// threads, in chunks of samples, while the calling thread draws them curve
// after curve in the given order, each sample as soon as it is ready. The
// calling thread alone touches the canvas and the status line; when the next
// chunk it needs is not ready it evaluates an unclaimed one itself. It tells
// the progress port where the drawing is at each curve and each chunk it
// reaches, and at most every 25 ms while it waits or evaluates. Because a
// sample's outcome depends on nothing but its formula and abscissa, drawing
// them in this order gives exactly what evaluating each step in turn gives.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "view/curve_samples.h"
#include "view/drawing_progress.h"
#include "view/view_state.h"

class QThreadPool;

namespace kurvana {

class CurvePipeline;

// The drawing thread's access to one curve of a running pipeline.
class CurveFeed {
public:
    const SampleGrid& Grid() const { return grid_; }
    const CurveTrace& Trace() const { return trace_; }

    // Compiles the curve's formula if no worker has yet; raises what its
    // compilation raised.
    void Begin();
    // Returns once samples 0 .. sample are in the trace, or raises what
    // stopped the evaluation of the first sample missing (an exception of the
    // formula) or DrawingCancelled when the progress port stopped the
    // drawing. Samples are awaited in increasing order.
    void Await(int sample) {
        if (sample >= ready_) {
            AwaitSlow(sample);
        }
    }

private:
    friend class CurvePipeline;
    CurveFeed(CurvePipeline& pipeline, int curve, const SampleGrid& grid, CurveTrace& trace)
        : pipeline_(pipeline), curve_(curve), grid_(grid), trace_(trace) {}
    void AwaitSlow(int sample);

    CurvePipeline& pipeline_;
    int curve_;
    const SampleGrid& grid_;
    CurveTrace& trace_;
    int ready_ = 0;  // samples 0 .. ready_ - 1 are in the trace
};

class CurvePipeline {
public:
    // Samples per chunk, the unit of work a thread claims.
    static constexpr int kChunkSamples = 256;
    static constexpr int kChunksPerCurve = (kSampleCount + kChunkSamples - 1) / kChunkSamples;

    // Threads that evaluate, the drawing thread included: as many as the
    // CPUs this process may run on.
    CurvePipeline();
    ~CurvePipeline();

    // Sets the number of evaluating threads (at least 1: the drawing thread
    // alone).
    void SetThreads(int threads);
    int Threads() const { return threads_; }

    // For each formula text, in order, calls draw(curve, feed) on this
    // thread. A curve whose draw raises does not stop the others: the first
    // such failure is raised again after the last curve. DrawingCancelled
    // stops everything at once and passes through. Every worker has stopped
    // when Run returns.
    void Run(const ViewState& view, std::span<const std::string> formulas,
             DrawingProgress* progress, const std::function<void(int, CurveFeed&)>& draw);

private:
    friend class CurveFeed;
    struct Curve;
    struct Chunk;
    class Poller;

    void Work();
    void Evaluate(int item, Poller* poller);
    void Compile(Curve& curve);
    int SamplesEvaluated(int curve) const;

    int threads_ = 1;
    std::unique_ptr<QThreadPool> pool_;
    std::vector<CurveTrace> traces_;  // kept between runs: they are large
    // The abscissas and columns of the last run, and the scale they were
    // made at: they depend on Edin, Zena, CenterX and ShiftX alone.
    std::unique_ptr<SampleGrid> lastGrid_;
    ViewState lastGridView_;

    // The running drawing.
    const ViewState* view_ = nullptr;
    const SampleGrid* grid_ = nullptr;
    std::span<const std::string> formulas_;
    DrawingProgress* progress_ = nullptr;
    Poller* poller_ = nullptr;
    std::unique_ptr<Curve[]> curves_;
    std::unique_ptr<Chunk[]> chunks_;
    int items_ = 0;
    std::atomic<int> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable chunkDone_;
    int workers_ = 0;  // tasks given to the pool and not yet ended (mutex_)
    std::condition_variable workersDone_;
};

}  // namespace kurvana
