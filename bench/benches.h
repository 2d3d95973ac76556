// The benchmark groups; each prints its rows of the results table.
#pragma once

namespace bench {

void ExchangeBench(int repetitions);
void ParallelBench(int repetitions);
void IngestBench(int repetitions);
void QueueMemoryBench(int repetitions);
void GatewayBench(int repetitions);
void GatewayScaleBench(int repetitions);
void SessionsBench(int repetitions);

// Stops the run with a message: a benchmark that failed measures nothing.
[[noreturn]] void Fail(const char *what);

// Lets the process hold `wanted` file descriptors (sockets of many sessions),
// or stops the run when the hard limit is lower.
void RaiseFileLimit(unsigned long wanted);

} // namespace bench
