#include "view/curve_pipeline.h"

#include <time.h>

#include <algorithm>
#include <chrono>

#include <QThread>
#include <QThreadPool>

namespace kurvana {

namespace {

// How often, at most, a waiting or evaluating drawing thread asks the
// progress port; the window repaints at this pace.
constexpr std::int64_t kPollNanoseconds = 25'000'000;

// A clock read cheap enough for every sample (the kernel's tick, a few
// milliseconds coarse, without a system call).
std::int64_t CoarseNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

struct CurvePipeline::Curve {
    std::once_flag compiled;
    std::optional<solver::Formula> formula;
    std::exception_ptr failure;  // of the compilation
};

// Written by the thread that evaluates the chunk, read by the drawing
// thread once `done` is set.
struct CurvePipeline::Chunk {
    std::atomic<bool> done{false};
    std::atomic<int> evaluated{0};  // samples done so far, for the progress
    // The sample at which an exception ended the evaluation, possibly the
    // one after the chunk that its last join needed; beyond every sample
    // while there is none.
    int failureAt = kSampleCount + 1;
    std::exception_ptr failure;
};

// The drawing thread's questions to the progress port.
class CurvePipeline::Poller {
public:
    Poller(CurvePipeline& pipeline, DrawingProgress* progress)
        : pipeline_(pipeline), progress_(progress) {}

    bool Cancelled() const { return cancelled_; }

    // Asks the port now; false once it said stop.
    bool Ask(int curve) {
        if (progress_ != nullptr && !cancelled_) {
            next_ = CoarseNow() + kPollNanoseconds;
            if (!progress_->Advance(curve, pipeline_.SamplesEvaluated(curve))) {
                cancelled_ = true;
                pipeline_.stop_.store(true, std::memory_order_relaxed);
            }
        }
        return !cancelled_;
    }
    // Asks the port when it was last asked long enough ago.
    bool KeepGoing(int curve) {
        if (progress_ == nullptr) {
            return true;
        }
        if (cancelled_) {
            return false;
        }
        return CoarseNow() < next_ || Ask(curve);
    }
    bool Timed() const { return progress_ != nullptr; }

private:
    CurvePipeline& pipeline_;
    DrawingProgress* progress_;
    bool cancelled_ = false;
    std::int64_t next_ = 0;
};

CurvePipeline::CurvePipeline() : pool_(std::make_unique<QThreadPool>()) {
    // Qt counts the CPUs this process may run on (its affinity), not all
    // the machine's.
    SetThreads(QThread::idealThreadCount());
}

CurvePipeline::~CurvePipeline() {
    // The pool's threads end before the state their last task touched.
    pool_.reset();
}

void CurvePipeline::SetThreads(int threads) {
    threads_ = std::max(threads, 1);
    pool_->setMaxThreadCount(std::max(threads_ - 1, 1));
}

int CurvePipeline::SamplesEvaluated(int curve) const {
    int samples = 0;
    for (int c = 0; c < kChunksPerCurve; ++c) {
        samples += chunks_[curve * kChunksPerCurve + c].evaluated.load(std::memory_order_relaxed);
    }
    return std::min(samples, kSampleCount);
}

void CurvePipeline::Compile(Curve& curve) {
    const int index = static_cast<int>(&curve - curves_.get());
    std::call_once(curve.compiled, [&] {
        try {
            curve.formula.emplace(solver::CompileFormula(formulas_[index]));
        } catch (...) {
            curve.failure = std::current_exception();
        }
    });
}

void CurvePipeline::Work() {
    while (!stop_.load(std::memory_order_relaxed)) {
        const int item = next_.fetch_add(1);
        if (item >= items_) {
            return;
        }
        Evaluate(item, nullptr);
    }
}

// Evaluates one chunk; with a poller (on the drawing thread) the progress
// port is asked between its samples.
void CurvePipeline::Evaluate(int item, Poller* poller) {
    const int curveIndex = item / kChunksPerCurve;
    const int first = item % kChunksPerCurve * kChunkSamples;
    const int last = std::min(first + kChunkSamples, kSampleCount);
    Chunk& chunk = chunks_[item];
    Curve& curve = curves_[curveIndex];
    try {
        Compile(curve);
        if (curve.failure) {
            // The drawing raises it when the curve begins.
            chunk.failureAt = first;
            chunk.failure = curve.failure;
        } else {
            const int stored =
                EvaluateSamples(*curve.formula, *view_, *grid_, traces_[curveIndex], first, last,
                                chunk.evaluated, [&] {
                                    return !stop_.load(std::memory_order_relaxed) &&
                                           (poller == nullptr || poller->KeepGoing(curveIndex));
                                });
            if (first + stored < last) {
                // Stopped: the drawing ends before it reads these samples.
                chunk.failureAt = first + stored;
                chunk.failure = std::make_exception_ptr(DrawingCancelled());
            }
        }
    } catch (...) {
        chunk.failureAt = first + chunk.evaluated.load(std::memory_order_relaxed);
        chunk.failure = std::current_exception();
    }
    chunk.done.store(true, std::memory_order_release);
    { const std::lock_guard lock(mutex_); }
    chunkDone_.notify_all();
}

void CurveFeed::Begin() {
    CurvePipeline::Curve& curve = pipeline_.curves_[curve_];
    pipeline_.Compile(curve);
    if (curve.failure) {
        std::rethrow_exception(curve.failure);
    }
}

void CurveFeed::AwaitSlow(int sample) {
    CurvePipeline& pipeline = pipeline_;
    CurvePipeline::Poller& poller = *pipeline.poller_;
    const int c = sample / CurvePipeline::kChunkSamples;
    CurvePipeline::Chunk& chunk = pipeline.chunks_[curve_ * CurvePipeline::kChunksPerCurve + c];
    // The port hears of every chunk the drawing reaches.
    if (!poller.Ask(curve_)) {
        throw DrawingCancelled();
    }
    while (!chunk.done.load(std::memory_order_acquire)) {
        if (!poller.KeepGoing(curve_)) {
            throw DrawingCancelled();
        }
        if (pipeline.next_.load(std::memory_order_relaxed) < pipeline.items_) {
            const int item = pipeline.next_.fetch_add(1);
            if (item < pipeline.items_) {
                // Rather than wait, evaluate the next chunk nobody has.
                pipeline.Evaluate(item, &poller);
                if (poller.Cancelled()) {
                    throw DrawingCancelled();
                }
                continue;
            }
        }
        std::unique_lock lock(pipeline.mutex_);
        const auto done = [&] { return chunk.done.load(std::memory_order_acquire); };
        if (poller.Timed()) {
            pipeline.chunkDone_.wait_for(lock, std::chrono::nanoseconds(kPollNanoseconds), done);
        } else {
            pipeline.chunkDone_.wait(lock, done);
        }
    }
    if (c > 0) {
        // The chunk before evaluated this one's first sample for its last
        // join; an exception there came at this sample.
        const CurvePipeline::Chunk& before = (&chunk)[-1];
        if (before.failureAt <= sample) {
            std::rethrow_exception(before.failure);
        }
    }
    if (chunk.failureAt <= sample) {
        std::rethrow_exception(chunk.failure);
    }
    ready_ = std::min({(c + 1) * CurvePipeline::kChunkSamples, kSampleCount, chunk.failureAt});
}

void CurvePipeline::Run(const ViewState& view, std::span<const std::string> formulas,
                        DrawingProgress* progress,
                        const std::function<void(int, CurveFeed&)>& draw) {
    const int count = static_cast<int>(formulas.size());
    if (count == 0) {
        return;
    }
    if (!lastGrid_ || lastGridView_.Edin != view.Edin || lastGridView_.Zena != view.Zena ||
        lastGridView_.CenterX != view.CenterX || lastGridView_.ShiftX != view.ShiftX) {
        lastGrid_.reset();
        lastGrid_ = std::make_unique<SampleGrid>(view);
        lastGridView_ = view;
    }
    const SampleGrid* const grid = lastGrid_.get();
    if (traces_.size() < formulas.size()) {
        traces_.resize(formulas.size());
    }
    view_ = &view;
    grid_ = grid;
    formulas_ = formulas;
    progress_ = progress;
    curves_ = std::make_unique<Curve[]>(static_cast<std::size_t>(count));
    items_ = count * kChunksPerCurve;
    chunks_ = std::make_unique<Chunk[]>(static_cast<std::size_t>(items_));
    next_.store(0);
    stop_.store(false);
    Poller poller(*this, progress);
    poller_ = &poller;

    // Whatever ends the run, every worker has stopped before the state they
    // use goes; the port hears the end.
    struct Finish {
        CurvePipeline& pipeline;
        ~Finish() {
            pipeline.stop_.store(true);
            // (QThreadPool::waitForDone would also end the pool's threads,
            // which the next drawing would have to start again.)
            std::unique_lock lock(pipeline.mutex_);
            pipeline.workersDone_.wait(lock, [&] { return pipeline.workers_ == 0; });
            lock.unlock();
            pipeline.poller_ = nullptr;
            if (pipeline.progress_ != nullptr) {
                pipeline.progress_->End();
            }
        }
    } finish{*this};
    if (progress != nullptr) {
        progress->Begin(count);
        if (count == 1) {
            progress->Formula(formulas.front());
        }
    }
    const int workers = std::max(std::min(threads_ - 1, items_ - 1), 0);
    {
        const std::lock_guard lock(mutex_);
        workers_ = workers;
    }
    for (int w = 0; w < workers; ++w) {
        pool_->start([this] {
            Work();
            const std::lock_guard lock(mutex_);
            if (--workers_ == 0) {
                workersDone_.notify_all();
            }
        });
    }

    std::exception_ptr firstFailure;
    for (int k = 0; k < count; ++k) {
        if (!poller.Ask(k)) {
            throw DrawingCancelled();
        }
        CurveFeed feed(*this, k, *grid, traces_[k]);
        try {
            draw(k, feed);
        } catch (const DrawingCancelled&) {
            throw;
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

}  // namespace kurvana
