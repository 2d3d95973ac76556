// zal_bench [exchange] [parallel] [ingest] [memory] [gateway] [scale] [sessions] [--repetitions N]
// Runs the named groups (all when none is named) and prints the results table.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "benches.h"
#include "harness.h"

namespace bench {

// Prints the message to stderr and exits with status 1, so any failed check ends the whole run
// instead of leaving one figure out.
void Fail(const char *what) {
    std::fprintf(stderr, "zal_bench: %s\n", what);
    std::exit(1);
}

// Only the soft limit is set; the hard limit must already allow `wanted`, since an unprivileged
// process cannot raise it.
void RaiseFileLimit(unsigned long wanted) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_max < wanted) Fail("too few file descriptors allowed (ulimit -Hn)");
    files.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &files);
}

} // namespace bench

namespace {

// Reads the 1, 5 and 15 minute load averages, the first three fields of /proc/loadavg; an
// unreadable file yields just the two joining spaces.
std::string LoadAverage() {
    std::ifstream f("/proc/loadavg");
    std::string one, five, fifteen;
    f >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

int main(int argc, char **argv) {
    struct Group {
        const char *name;
        void (*run)(int);
        bool chosen;
    } groups[] = {
        {"exchange", bench::ExchangeBench, false}, {"parallel", bench::ParallelBench, false},
        {"ingest", bench::IngestBench, false},     {"memory", bench::QueueMemoryBench, false},
        {"gateway", bench::GatewayBench, false},   {"scale", bench::GatewayScaleBench, false},
        {"sessions", bench::SessionsBench, false},
    };
    // Overridden by --repetitions N; std::atoi turns a non-number into 0.
    int repetitions = 31;
    bool any        = false;
    for (int i = 1; i < argc; ++i) {
        // A trailing --repetitions with no value falls through to the name check and is rejected
        // as unknown.
        if (std::strcmp(argv[i], "--repetitions") == 0 && i + 1 < argc) {
            repetitions = std::atoi(argv[++i]);
            continue;
        }
        bool known = false;
        for (Group &g : groups)
            if (std::strcmp(argv[i], g.name) == 0) known = g.chosen = any = true;
        if (!known) {
            std::fprintf(stderr,
                         "usage: %s [exchange] [parallel] [ingest] [memory] [gateway] [sessions] [--repetitions N]\n",
                         argv[0]);
            return 2;
        }
    }
    // The load averages before and after frame the table, so a reader can judge how busy the
    // shared machine was.
    std::printf("%u hardware threads; load average before: %s; %d repetitions per figure\n\n",
                std::thread::hardware_concurrency(), LoadAverage().c_str(), repetitions);
    bench::PrintTableHead();
    // Groups run in the table's order, not the order they were named.
    for (Group &g : groups)
        if (!any || g.chosen) g.run(repetitions);
    std::printf("\nload average after: %s\n", LoadAverage().c_str());
    return 0;
}
