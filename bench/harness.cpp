/*
 * Gives benches their timing, CPU and median helpers, runs a baseline and the kit as alternating
 * pairs, and prints each figure as a markdown table row that may check a target. PrintTableHead's
 * columns match the cells PrintRow writes.
 */
#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace bench {

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// Sorts its own copy; empty gives 0, and an even count averages the middle two, so {1,4,2,3} gives
// (2+3)/2 = 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Pairs only up to the shorter vector and skips pairs whose baseline is not positive; with none
// left the result is 0.
double Paired::MedianRatio() const {
    std::vector<double> ratios;
    for (size_t i = 0; i < baseline.size() && i < kit.size(); ++i)
        if (baseline[i] > 0) ratios.push_back(kit[i] / baseline[i]);
    return Median(ratios);
}

Paired RunPaired(int repetitions, const std::function<double()> &baseline, const std::function<double()> &kit) {
    // One discarded call of each warms up before the measured pairs, which alternate baseline then
    // kit.
    baseline();
    kit();
    Paired p;
    for (int i = 0; i < repetitions; ++i) {
        p.baseline.push_back(baseline());
        p.kit.push_back(kit());
    }
    return p;
}

void PrintTableHead() {
    std::printf(
        "| Figure | Unit | Baseline (median) | Kit (median) | Kit / baseline (median of pairs) | Target | Met |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
}

void PrintRow(const Row &row) {
    double ratio    = row.result.MedianRatio();
    const char *met = "—";
    char target[32] = "—";
    // Ratio targets test the median of per-pair ratios; KitBelow tests the kit's median alone.
    switch (row.target) {
    case Target::None:
        break;
    case Target::RatioAtMost:
        std::snprintf(target, sizeof target, "ratio ≤ %.2f", row.limit);
        met = ratio <= row.limit ? "yes" : "NO";
        break;
    case Target::RatioAtLeast:
        std::snprintf(target, sizeof target, "ratio ≥ %.2f", row.limit);
        met = ratio >= row.limit ? "yes" : "NO";
        break;
    case Target::KitBelow:
        std::snprintf(target, sizeof target, "kit < %.4g", row.limit);
        met = row.result.MedianKit() < row.limit ? "yes" : "NO";
        break;
    }
    std::printf("| %s | %s | %.4g | %.4g | %.3f | %s | %s |\n", row.figure.c_str(), row.unit.c_str(),
                row.result.MedianBaseline(), row.result.MedianKit(), ratio, target, met);
    // Flushes so each row reaches a pipe or file before the next measurement starts.
    std::fflush(stdout);
}

} // namespace bench
