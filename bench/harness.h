// A small paired-measurement harness. The machine is shared and its load
// changes by the second, so a baseline and the kit are measured alternately,
// repetition after repetition, and every figure is the median of the
// per-repetition ratios: load that comes and goes hits both sides of a pair.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start);
// User and system time of the whole process so far. On a loaded machine the
// CPU time an operation costs varies far less than the wall time it takes.
double ProcessCpuSeconds();
double Median(std::vector<double> values);

struct Paired {
    std::vector<double> baseline;
    std::vector<double> kit;
    double MedianBaseline() const { return Median(baseline); }
    double MedianKit() const { return Median(kit); }
    // Median of kit / baseline over the repetitions.
    double MedianRatio() const;
};

// One warm-up pair that is not kept, then `repetitions` pairs. Each function
// measures once and returns its figure (a cost or a rate, the same for both).
Paired RunPaired(int repetitions, const std::function<double()> &baseline, const std::function<double()> &kit);

// What a figure must meet: a ratio at most or at least the limit, or the
// kit's own median below the limit (in the row's unit).
enum class Target { None, RatioAtMost, RatioAtLeast, KitBelow };

// One line of the results table, in the table's markdown form.
struct Row {
    std::string figure;
    std::string unit;
    Paired result;
    Target target = Target::None;
    double limit  = 0;
};
void PrintTableHead();
void PrintRow(const Row &row);

} // namespace bench
