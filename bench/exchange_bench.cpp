// One exchange over a session, against a bare blocking socket sending the
// same request and reading the same reply from the same responder.
#include <cstdio>

#include "bare_client.h"
#include "benches.h"
#include "canned_responder.h"
#include "frame_codec.h"
#include "harness.h"
#include "zalAlarmHost.h"

namespace bench {
namespace {

constexpr int kExchangesPerRepetition = 500;

struct Case {
    const char *figure;
    uint32_t command;    // what the bare client sends
    size_t replyPayload; // bytes after the reply's body head
    int32_t (*exchange)(DeviceHandle);
};

int32_t Command(DeviceHandle h) { return zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0); }

int32_t RecordRead(DeviceHandle h) {
    NetworkPara net;
    return zalAlarmHostGetPara(h, PARA_NETWORK, nullptr, 0, &net, sizeof net);
}

enum class Metric { Wall, Cpu };

// Microseconds per exchange over one repetition: wall time, or the CPU time
// of the whole process (client, responder and their share of the kernel).
template <typename Exchange> double TimeExchanges(Metric metric, Exchange exchange) {
    auto start      = Clock::now();
    double cpuStart = ProcessCpuSeconds();
    for (int i = 0; i < kExchangesPerRepetition; ++i)
        if (!exchange()) Fail("an exchange failed");
    double seconds = metric == Metric::Wall ? SecondsSince(start) : ProcessCpuSeconds() - cpuStart;
    return seconds * 1e6 / kExchangesPerRepetition;
}

} // namespace

void ExchangeBench(int repetitions) {
    const Case cases[] = {
        {"One exchange: command (24 B request, 24 B reply)", zal::frame::CMD_RESET, 0, Command},
        {"One exchange: record read (24 B request, 50 B reply)", zal::frame::CMD_GET_NETWORK, sizeof(NetworkPara),
         RecordRead},
    };
    if (zalSdkInit() != 0) Fail("zalSdkInit");
    for (const Case &c : cases) {
        CannedResponder responder(c.replyPayload);
        if (!responder.Start()) Fail("responder");
        DeviceHandle handle = 0;
        if (qmrCreate("127.0.0.1", responder.Port(), &handle) != 0) Fail("qmrCreate");
        BareClient bare;
        if (!bare.Connect(responder.Port())) Fail("bare connect");
        const std::vector<uint8_t> request = PlainRequest(c.command);

        for (Metric metric : {Metric::Wall, Metric::Cpu}) {
            Paired p = RunPaired(
                repetitions, [&] { return TimeExchanges(metric, [&] { return bare.Exchange(request); }); },
                [&] { return TimeExchanges(metric, [&] { return c.exchange(handle) == 0; }); });
            PrintRow({c.figure, metric == Metric::Wall ? "µs per exchange" : "CPU µs per exchange", p,
                      Target::RatioAtMost, 1.00});
        }
        qmrDestory(handle);
    }
    zalSdkDeInit();
}

} // namespace bench
