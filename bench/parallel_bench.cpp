// Throughput of sessions exchanging in parallel against the simulator, each
// on its own thread, against as many bare clients on as many threads.
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bare_client.h"
#include "benches.h"
#include "frame_codec.h"
#include "harness.h"
#include "m360sim/simulator.h"
#include "zalAlarmHost.h"

namespace bench {
namespace {

constexpr int kParallelExchanges = 4096; // shared out over the threads

// Exchanges per second when `threads` threads each run `work(thread index)`
// `perThread` times; thread start-up is outside the timed part.
template <typename Work> double Rate(int threads, int perThread, Work work) {
    std::latch ready(threads + 1), go(1);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            ready.count_down();
            go.wait();
            for (int i = 0; i < perThread; ++i)
                if (!work(t)) Fail("an exchange failed");
        });
    ready.arrive_and_wait();
    auto start = Clock::now();
    go.count_down();
    for (auto &w : workers) w.join();
    return threads * perThread / SecondsSince(start);
}

} // namespace

void ParallelBench(int repetitions) {
    if (zalSdkInit() != 0) Fail("zalSdkInit");
    m360sim::Simulator sim;
    if (!sim.Start(0)) Fail("simulator");
    const std::vector<uint8_t> request = PlainRequest(zal::frame::CMD_GET_NETWORK);
    for (int sessions : {1, 8, 64}) {
        std::vector<DeviceHandle> handles(size_t(sessions), 0);
        std::vector<std::unique_ptr<BareClient>> bare;
        for (auto &h : handles)
            if (qmrCreate("127.0.0.1", sim.Port(), &h) != 0) Fail("qmrCreate");
        for (int i = 0; i < sessions; ++i) {
            bare.push_back(std::make_unique<BareClient>());
            if (!bare.back()->Connect(sim.Port())) Fail("bare connect");
        }
        const int perThread = kParallelExchanges / sessions;
        Paired p            = RunPaired(
                       repetitions,
                       [&] {
                double rate = Rate(sessions, perThread, [&](int t) { return bare[size_t(t)]->Exchange(request); });
                sim.ClearRequests();
                return rate;
            },
                       [&] {
                double rate = Rate(sessions, perThread, [&](int t) {
                    NetworkPara net;
                    return zalAlarmHostGetPara(handles[size_t(t)], PARA_NETWORK, nullptr, 0, &net, sizeof net) == 0;
                });
                sim.ClearRequests();
                return rate;
            });
        // An exchange at most the bare client's cost with 1 and with 64 threads.
        const Target target = sessions == 8 ? Target::None : Target::RatioAtLeast;
        PrintRow({"Throughput, " + std::to_string(sessions) + " session(s) in parallel, record read", "exchanges per s",
                  p, target, 1.00});
        for (DeviceHandle h : handles) qmrDestory(h);
    }
    sim.Stop();
    zalSdkDeInit();
}

} // namespace bench
