#include "analysis/function_study.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analysis/decimal_ordinals.h"
#include "engine/solver.h"
#include "text/codepage.h"
#include "view/curve_samples.h"

namespace kurvana {

namespace {

using Value = solver::Result<long double>;

int Sign(long double value) {
    return (value > 0) - (value < 0);
}

// Shares of the progress: the samples of f, f' and f'' first, then the
// refinements.
constexpr int kSamplingShare = 150;  // per formula, in thousandths
constexpr int kSamplingEnd = 3 * kSamplingShare;
constexpr int kSamplesPerQuestion = 64;

class Progress {
public:
    explicit Progress(StudyProgress* port) : port_(port) {}

    // false once the port has said stop.
    bool Ask(int permille) {
        if (port_ != nullptr && !stopped_ && !port_->Advance(std::clamp(permille, 0, 1000))) {
            stopped_ = true;
        }
        return !stopped_;
    }
    bool Stopped() const { return stopped_; }

private:
    StudyProgress* port_;
    bool stopped_ = false;
};

// The band's abscissas (OffsetToValue of each sample's offset). A sample
// whose abscissa could not be formed fails as that did.
struct Band {
    std::vector<solver::Result<double>> abscissa;
};

std::vector<Value> Sample(const solver::Formula& formula, const Band& band, Progress& progress,
                          int startPermille) {
    const std::size_t count = band.abscissa.size();
    std::vector<Value> values(count);
    std::vector<long double> xs(kSamplesPerQuestion);
    std::vector<Value> chunk(kSamplesPerQuestion);
    for (std::size_t first = 0; first < count; first += kSamplesPerQuestion) {
        const int permille = startPermille + static_cast<int>(kSamplingShare * first /
                                                              std::max<std::size_t>(count, 1));
        if (!progress.Ask(permille)) {
            return values;
        }
        const std::size_t size = std::min<std::size_t>(kSamplesPerQuestion, count - first);
        // Abscissas that failed are evaluated at 0 and given their own
        // failure afterwards, so that the rest go in one call.
        for (std::size_t k = 0; k < size; ++k) {
            const solver::Result<double>& x = band.abscissa[first + k];
            xs[k] = x.HasValue() ? x.value : 0.0L;
        }
        formula.TryEvaluateMany(std::span<const long double>(xs.data(), size),
                                std::span<Value>(chunk.data(), size));
        for (std::size_t k = 0; k < size; ++k) {
            const solver::Result<double>& x = band.abscissa[first + k];
            values[first + k] = x.HasValue() ? chunk[k] : Value{0, x.status};
        }
    }
    return values;
}

// What the study knows of one of the three formulas.
struct Family {
    const solver::Formula* formula;  // f, f' or f''
    const std::vector<Value>* values;
    PointKind kind;  // Zero, Minimum (extrema), or Inflection
    // The formula whose extremum the sign change marks: f for f', f' for
    // f''; none for f.
    const solver::Formula* antiderivative = nullptr;
};

class Study {
public:
    Study(const ViewState& view, const Band& band, const solver::Formula& f,
          const std::vector<Value>& fValues, Progress& progress)
        : view_(view), band_(band), f_(f), fValues_(fValues), progress_(progress) {}

    // The sign changes of a family and its exact points at samples.
    void Collect(const Family& family, std::vector<std::pair<Family, std::size_t>>& brackets) {
        const std::vector<Value>& g = *family.values;
        const std::size_t count = g.size();
        if (family.kind == PointKind::Zero) {
            for (std::size_t k = 0; k < count; ++k) {
                if (g[k].HasValue() && g[k].value == 0) {
                    Add(PointKind::Zero, band_.abscissa[k].value, 0);
                }
            }
            for (std::size_t k = 0; k + 1 < count; ++k) {
                if (g[k].HasValue() && g[k + 1].HasValue() &&
                    Sign(g[k].value) * Sign(g[k + 1].value) < 0 &&
                    IsJoined(view_, g[k].value, g[k + 1].value)) {
                    brackets.push_back({family, k});
                }
            }
            return;
        }
        std::size_t a = 0;
        while (a < count) {
            if (!Usable(family, a) || g[a].value == 0) {
                ++a;
                continue;
            }
            // Between the two signs: samples where g is 0, or fails while f
            // goes on (a corner, as of |x| at 0).
            std::size_t b = a + 1;
            while (b < count && fValues_[b].HasValue() && Joined(b - 1, b) &&
                   (!g[b].HasValue() || g[b].value == 0)) {
                ++b;
            }
            if (b >= count || !Usable(family, b) || !Joined(b - 1, b) ||
                Sign(g[a].value) == Sign(g[b].value)) {
                a = b;
                continue;
            }
            if (b == a + 1) {
                brackets.push_back({family, a});
            } else {
                const std::size_t middle = a + (b - a) / 2;
                Add(ExtremumKind(family.kind, g[a].value, band_.abscissa[a].value,
                                 band_.abscissa[b].value),
                    band_.abscissa[middle].value, fValues_[middle].value);
            }
            a = b;
        }
    }

    // Refines the sign change between samples a and a + 1 of the family.
    void Refine(const Family& family, std::size_t a) {
        const std::vector<Value>& g = *family.values;
        const bool sameFormula = family.kind == PointKind::Zero;
        DecimalOrdinal lo = OrdinalOf(band_.abscissa[a].value);
        DecimalOrdinal hi = OrdinalOf(band_.abscissa[a + 1].value);
        long double gLo = g[a].value;
        long double gHi = g[a + 1].value;
        long double fLo = fValues_[a].value;
        long double fHi = fValues_[a + 1].value;
        if (lo > hi) {
            std::swap(lo, hi);
            std::swap(gLo, gHi);
            std::swap(fLo, fHi);
        }
        const PointKind kind = family.kind == PointKind::Minimum
                                   ? (gLo < 0 ? PointKind::Minimum : PointKind::Maximum)
                                   : family.kind;
        // The probe at ordinal o: its abscissa, g and f there; false when
        // any of them failed, gFailed telling whether g did while f did not.
        long double x = 0;
        long double gAt = 0;
        long double fAt = 0;
        bool gFailed = false;
        const auto probe = [&](DecimalOrdinal o) {
            gFailed = false;
            const std::optional<long double> abscissa = ValueOfOrdinal(o);
            if (!abscissa) {
                return false;
            }
            x = *abscissa;
            const Value gx = family.formula->TryEvaluate(x);
            if (sameFormula) {
                gAt = fAt = gx.value;
                return gx.HasValue();
            }
            const Value fx = f_.TryEvaluate(x);
            gAt = gx.value;
            fAt = fx.value;
            gFailed = !gx.HasValue() && fx.HasValue();
            return gx.HasValue() && fx.HasValue();
        };
        // A bracket across 0 is first split at 0: halving the count of
        // numbers between the two would otherwise probe tiny abscissas.
        bool first = lo < 0 && hi > 0;
        while (hi - lo > 1) {
            if (!progress_.Ask(refinedPermille_)) {
                return;
            }
            const DecimalOrdinal middle = first ? 0 : OrdinalBetween(lo, hi);
            first = false;
            if (!probe(middle)) {
                if (gFailed && IsJoined(view_, fLo, fHi)) {
                    SeekCorner(family, kind, gLo > 0, lo, hi);
                }
                return;
            }
            if (gAt == 0) {
                if (IsJoined(view_, fLo, fHi)) {
                    Add(kind, x, fAt);
                }
                return;
            }
            if (Sign(gAt) == Sign(gLo)) {
                lo = middle;
                gLo = gAt;
                fLo = fAt;
            } else {
                hi = middle;
                gHi = gAt;
                fHi = fAt;
            }
        }
        if (!IsJoined(view_, fLo, fHi)) {
            return;
        }
        const long double magnitudeLo = std::fabs(gLo);
        const long double magnitudeHi = std::fabs(gHi);
        const bool takeLo =
            magnitudeLo != magnitudeHi ? magnitudeLo < magnitudeHi : GreaterInMagnitude(lo, hi);
        Add(kind, *ValueOfOrdinal(takeLo ? lo : hi), takeLo ? fLo : fHi);
    }

    void SetRefinedPermille(int permille) { refinedPermille_ = permille; }

    std::vector<StudyPoint> TakePoints() { return std::move(points_); }

private:
    // Of two equal values, the abscissa of greater magnitude, as the number
    // writer rounds their middle.
    static bool GreaterInMagnitude(DecimalOrdinal a, DecimalOrdinal b) {
        return std::fabs(*ValueOfOrdinal(a)) > std::fabs(*ValueOfOrdinal(b));
    }

    // Where g fails between its two signs while f goes on, the point is a
    // corner of g's antiderivative (|x| at 0): its extremum in lo ... hi,
    // the greatest where g falls from + to -, else the least, sought by
    // ternary search over the abscissas the engine tells apart until at
    // most three are left, and the best of those taken. Any failure of f or
    // of the antiderivative on the way rules the point out.
    void SeekCorner(const Family& family, PointKind kind, bool greatest, DecimalOrdinal lo,
                    DecimalOrdinal hi) {
        const solver::Formula& lower = *family.antiderivative;
        const auto valueAt = [&](DecimalOrdinal o) -> std::optional<long double> {
            const std::optional<long double> x = ValueOfOrdinal(o);
            if (!x || !f_.TryEvaluate(*x).HasValue()) {
                return std::nullopt;
            }
            const Value v = lower.TryEvaluate(*x);
            return v.HasValue() ? std::optional<long double>(v.value) : std::nullopt;
        };
        const auto better = [greatest](long double a, long double b) {
            return greatest ? a > b : a < b;
        };
        while (hi - lo > 2) {
            if (!progress_.Ask(refinedPermille_)) {
                return;
            }
            const auto third = static_cast<DecimalOrdinal>(
                (static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo)) / 3);
            const DecimalOrdinal left = lo + third;
            const DecimalOrdinal right = hi - third;
            const std::optional<long double> atLeft = valueAt(left);
            const std::optional<long double> atRight = valueAt(right);
            if (!atLeft || !atRight) {
                return;
            }
            if (better(*atLeft, *atRight)) {
                hi = right;
            } else {
                lo = left;
            }
        }
        std::optional<DecimalOrdinal> best;
        long double bestValue = 0;
        for (DecimalOrdinal o = lo; o <= hi; ++o) {
            const std::optional<long double> v = valueAt(o);
            if (!v) {
                return;
            }
            if (!best || better(*v, bestValue) ||
                (*v == bestValue && GreaterInMagnitude(o, *best))) {
                best = o;
                bestValue = *v;
            }
        }
        const long double x = *ValueOfOrdinal(*best);
        Add(kind, x, f_.TryEvaluate(x).value);
    }

    bool Usable(const Family& family, std::size_t k) const {
        return (*family.values)[k].HasValue() && fValues_[k].HasValue();
    }
    bool Joined(std::size_t a, std::size_t b) const {
        return IsJoined(view_, fValues_[a].value, fValues_[b].value);
    }
    // The kind of an extremum from the sign of f' at the sample of smaller
    // abscissa (a mirrored view runs its samples downward).
    static PointKind ExtremumKind(PointKind family, long double gAtA, double xA, double xB) {
        if (family != PointKind::Minimum) {
            return family;
        }
        const int signBefore = xA < xB ? Sign(gAtA) : -Sign(gAtA);
        return signBefore < 0 ? PointKind::Minimum : PointKind::Maximum;
    }
    // x as the number the engine sees for it, so that a sample's abscissa
    // and a refined one of the same text are the same point.
    void Add(PointKind kind, long double x, long double y) {
        points_.push_back({kind, ValueOfOrdinal(OrdinalOf(x)).value_or(x), y});
    }

    const ViewState& view_;
    const Band& band_;
    const solver::Formula& f_;
    const std::vector<Value>& fValues_;
    Progress& progress_;
    int refinedPermille_ = kSamplingEnd;
    std::vector<StudyPoint> points_;
};

// The derivative of a formula as typed, compiled; nullopt when it cannot be
// formed.
std::optional<std::pair<std::string, solver::Formula>> CompiledDerivative(const std::string& text) {
    try {
        std::string derivative = solver::Derivative(text);
        solver::Formula formula = solver::CompileFormula(derivative);
        return std::pair{std::move(derivative), std::move(formula)};
    } catch (const solver::Error&) {
        return std::nullopt;
    }
}

// Whether g has a value at some sample where f has one.
bool EvaluatesSomewhere(const std::vector<Value>& g, const std::vector<Value>& f) {
    for (std::size_t k = 0; k < g.size(); ++k) {
        if (g[k].HasValue() && f[k].HasValue()) {
            return true;
        }
    }
    return false;
}

bool ComesFirst(const StudyPoint& a, const StudyPoint& b) {
    if (a.x != b.x) {
        return a.x < b.x;
    }
    return static_cast<int>(a.kind) < static_cast<int>(b.kind);
}

bool SamePoint(const StudyPoint& a, const StudyPoint& b) {
    return a.kind == b.kind && a.x == b.x;
}

std::string Count(const char* word, std::size_t count) {
    return ToCp1251(word) + std::to_string(count);
}

}  // namespace

const std::string& StudyCancelledText() {
    static const std::string text = ToCp1251("Исследование прервано");
    return text;
}

StudyResult StudyFunction(const std::string& text, const ViewState& view,
                          StudyProgress* progressPort) {
    const StudyProgressScope scope(progressPort);
    Progress progress(progressPort);
    StudyResult result;
    const auto cancelled = [&result] {
        result.points.clear();
        result.cancelled = true;
        result.status = StudyCancelledText();
        return result;
    };

    const SampleGrid grid(view);
    Band band;
    band.abscissa.assign(grid.abscissa.begin(), grid.abscissa.end());

    const solver::Formula f = solver::CompileFormula(text);
    const std::vector<Value> fValues = Sample(f, band, progress, 0);
    if (progress.Stopped()) {
        return cancelled();
    }
    const auto firstValue =
        std::find_if(fValues.begin(), fValues.end(), [](const Value& v) { return v.HasValue(); });
    if (firstValue == fValues.end()) {
        result.status = fValues.empty() ? std::string(solver::StatusMessage(solver::Status::Error))
                                        : std::string(solver::StatusMessage(fValues[0].status));
        return result;
    }

    std::string leftOut;
    std::optional<std::pair<std::string, solver::Formula>> first = CompiledDerivative(text);
    std::optional<std::pair<std::string, solver::Formula>> second;
    std::vector<Value> firstValues;
    std::vector<Value> secondValues;
    if (first) {
        firstValues = Sample(first->second, band, progress, kSamplingShare);
        if (progress.Stopped()) {
            return cancelled();
        }
        if (!EvaluatesSomewhere(firstValues, fValues)) {
            first.reset();
        }
    }
    if (!first) {
        leftOut = ToCp1251("экстремумы и перегибы не найдены: производная не вычисляется");
    } else {
        second = CompiledDerivative(first->first);
        if (second) {
            secondValues = Sample(second->second, band, progress, 2 * kSamplingShare);
            if (progress.Stopped()) {
                return cancelled();
            }
            if (!EvaluatesSomewhere(secondValues, fValues)) {
                second.reset();
            }
        }
        if (!second) {
            leftOut = ToCp1251("перегибы не найдены: вторая производная не вычисляется");
        }
    }

    Study study(view, band, f, fValues, progress);
    std::vector<std::pair<Family, std::size_t>> brackets;
    study.Collect({&f, &fValues, PointKind::Zero}, brackets);
    if (first) {
        study.Collect({&first->second, &firstValues, PointKind::Minimum, &f}, brackets);
    }
    if (second) {
        study.Collect({&second->second, &secondValues, PointKind::Inflection, &first->second},
                      brackets);
    }
    for (std::size_t k = 0; k < brackets.size(); ++k) {
        study.SetRefinedPermille(kSamplingEnd +
                                 static_cast<int>((1000 - kSamplingEnd) * k / brackets.size()));
        study.Refine(brackets[k].first, brackets[k].second);
        if (progress.Stopped()) {
            return cancelled();
        }
    }

    std::vector<StudyPoint> points = study.TakePoints();
    // A minimum or maximum of value 0 touches the axis: a zero too.
    const std::size_t found = points.size();
    for (std::size_t k = 0; k < found; ++k) {
        const StudyPoint point = points[k];
        if ((point.kind == PointKind::Minimum || point.kind == PointKind::Maximum) &&
            point.y == 0) {
            points.push_back({PointKind::Zero, point.x, point.y});
        }
    }
    std::sort(points.begin(), points.end(), ComesFirst);
    points.erase(std::unique(points.begin(), points.end(), SamePoint), points.end());

    std::size_t zeros = 0;
    std::size_t extrema = 0;
    std::size_t inflections = 0;
    for (const StudyPoint& point : points) {
        switch (point.kind) {
            case PointKind::Zero:
                ++zeros;
                break;
            case PointKind::Minimum:
            case PointKind::Maximum:
                ++extrema;
                break;
            case PointKind::Inflection:
                ++inflections;
                break;
        }
    }
    result.status = Count("Нулей: ", zeros);
    if (first) {
        result.status += ", " + Count("экстремумов: ", extrema);
    }
    if (second) {
        result.status += ", " + Count("перегибов: ", inflections);
    }
    if (!leftOut.empty()) {
        result.status += "; " + leftOut;
    }
    result.points = std::move(points);
    return result;
}

std::string StudyLine(const StudyPoint& point) {
    const std::string x = solver::WriteNumber(point.x);
    const std::string y = solver::WriteNumber(point.y);
    switch (point.kind) {
        case PointKind::Zero:
            return ToCp1251("Нуль: x = ") + x;
        case PointKind::Minimum:
            return ToCp1251("Минимум: x = ") + x + "; y = " + y;
        case PointKind::Maximum:
            return ToCp1251("Максимум: x = ") + x + "; y = " + y;
        case PointKind::Inflection:
            return ToCp1251("Перегиб: x = ") + x + "; y = " + y;
    }
    return {};
}

const char* KindName(PointKind kind) {
    switch (kind) {
        case PointKind::Zero:
            return "zero";
        case PointKind::Minimum:
            return "min";
        case PointKind::Maximum:
            return "max";
        case PointKind::Inflection:
            return "inflection";
    }
    return "";
}

}  // namespace kurvana
