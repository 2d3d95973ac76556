// Alarm ingest: datagrams received, decoded, queued and taken by the kit,
// against a bare recvfrom loop on the same kind of socket. The sender keeps a
// bounded number of datagrams in flight (well below the queue limit and the
// socket buffer), so the figure is the consumer's pace and nothing may be lost.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "benches.h"
#include "harness.h"
#include "m360sim/datagram.h"
#include "progress.h"
#include "udp.h"
#include "zalAlarmHost.h"

namespace bench {
namespace {

constexpr uint64_t kDatagrams = 5000;
constexpr uint64_t kInFlight  = 64;

enum class IngestMetric { Rate, Cpu };

// Sends kDatagrams to `port`, never more than kInFlight ahead of the consumer,
// until the consumer has finished with all of them. Datagrams per second, or
// the CPU time of the whole process (sender, consumer and their share of the
// kernel) per datagram in microseconds.
double Pump(IngestMetric metric, int sender, uint16_t port, const std::vector<uint8_t> &datagram, Progress &consumed) {
    const uint64_t base = consumed.Count();
    auto start          = Clock::now();
    double cpuStart     = ProcessCpuSeconds();
    for (uint64_t sent = 0; sent < kDatagrams; ++sent) {
        if (sent - (consumed.Count() - base) >= kInFlight &&
            consumed.WaitAtLeast(base + sent - kInFlight / 2) < base + sent - kInFlight / 2)
            Fail("datagrams were lost while the consumer kept up");
        SendDatagramTo(sender, port, datagram);
    }
    if (consumed.WaitAtLeast(base + kDatagrams) < base + kDatagrams)
        Fail("datagrams were lost while the consumer kept up");
    return metric == IngestMetric::Rate ? double(kDatagrams) / SecondsSince(start)
                                        : (ProcessCpuSeconds() - cpuStart) * 1e6 / double(kDatagrams);
}

// The baseline consumer: a thread in a blocking recvfrom loop; an empty
// datagram ends it.
class BareReceiver {
public:
    BareReceiver() : fd_(BoundUdpSocket(0, port_)), thread_([this] { Loop(); }) {}
    ~BareReceiver() {
        int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        SendDatagramTo(s, port_, {});
        ::close(s);
        thread_.join();
        ::close(fd_);
    }
    uint16_t Port() const { return port_; }
    Progress progress;

private:
    void Loop() {
        uint8_t buffer[m360sim::kMaxDatagramSize];
        while (::recvfrom(fd_, buffer, sizeof buffer, 0, nullptr, nullptr) > 0) progress.Add();
    }
    uint16_t port_ = 0;
    int fd_;
    std::thread thread_;
};

// How the kit's consumer takes a record: the whole record, or the extension
// take that writes only the head and the data bytes.
enum class Take { Full, Compact };

// The kit's consumer, as an application runs it: one take per notification,
// on a thread of its own.
class KitTaker {
public:
    KitTaker(uint16_t port, Take take) : take_(take), record_(std::make_unique<AlarmRcvInfo>()) {
        if (zalAlarmRcvEnable(port, &target_, 1225) != 0) Fail("zalAlarmRcvEnable");
        thread_ = std::thread([this] { Loop(); });
    }
    ~KitTaker() {
        zalAlarmRcvDisable();
        {
            std::lock_guard<std::mutex> g(m_);
            stop_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    Progress progress;

private:
    static void Post(void *self, uint32_t, uintptr_t, intptr_t) {
        auto *t = static_cast<KitTaker *>(self);
        std::lock_guard<std::mutex> g(t->m_);
        ++t->posted_;
        t->cv_.notify_one();
    }
    void Loop() {
        uint64_t handled = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> g(m_);
                cv_.wait(g, [&] { return stop_ || posted_ > handled; });
                if (stop_) return;
            }
            ++handled;
            int32_t result = take_ == Take::Full ? zalAlarmRcvInfoGet(record_.get())
                                                 : zalAlarmRcvInfoGetEx(record_.get(), sizeof *record_);
            if (result == 0) progress.Add();
        }
    }
    zalNotifyTarget target_{&KitTaker::Post, this};
    Take take_;
    std::unique_ptr<AlarmRcvInfo> record_;
    std::mutex m_;
    std::condition_variable cv_;
    uint64_t posted_ = 0;
    bool stop_       = false;
    std::thread thread_;
};

} // namespace

void IngestBench(int repetitions) {
    m360sim::StandardDatagram mask;
    mask.code    = 0x2113; // alarm input
    mask.kind    = ALARM_KIND_MASK1;
    mask.channel = 0x0004;
    m360sim::StandardDatagram report;
    report.code  = 0x2126; // smart event
    report.kind  = ALARM_KIND_DATA13;
    report.flags = ALARM_FLAG_LEN32;
    report.data.assign(472, 0x33);
    const struct {
        const char *figure;
        std::vector<uint8_t> datagram;
    } cases[] = {
        {"Alarm ingest: 40 B mask alarm (kind 1)", m360sim::BuildDatagram(mask)},
        {"Alarm ingest: 512 B data alarm (kind 13, 472 data bytes)", m360sim::BuildDatagram(report)},
    };

    // The whole record is the interface's promise and costs a 262 KB write per
    // take; the compact take is held to the bare loop's pace.
    const struct {
        Take take;
        const char *name;
        double rateLimit;
    } takes[] = {
        {Take::Full, "zalAlarmRcvInfoGet", 0.3},
        {Take::Compact, "zalAlarmRcvInfoGetEx", 1.0},
    };

    if (zalSdkInit() != 0) Fail("zalSdkInit");
    int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    for (const auto &c : cases) {
        BareReceiver bare;
        for (const auto &t : takes) {
            uint16_t kitPort = FreeUdpPort();
            KitTaker kit(kitPort, t.take);
            std::string figure = std::string(c.figure) + ", " + t.name;
            Paired rate        = RunPaired(
                       repetitions, [&] { return Pump(IngestMetric::Rate, sender, bare.Port(), c.datagram, bare.progress); },
                       [&] { return Pump(IngestMetric::Rate, sender, kitPort, c.datagram, kit.progress); });
            PrintRow({figure, "datagrams per s", rate, Target::RatioAtLeast, t.rateLimit});
            // The same as a cost: a rate target r read as CPU time is at most 1 / r.
            Paired cpu = RunPaired(
                repetitions, [&] { return Pump(IngestMetric::Cpu, sender, bare.Port(), c.datagram, bare.progress); },
                [&] { return Pump(IngestMetric::Cpu, sender, kitPort, c.datagram, kit.progress); });
            PrintRow({figure, "CPU µs per datagram", cpu, Target::RatioAtMost, 1 / t.rateLimit});
        }
    }
    ::close(sender);
    zalSdkDeInit();
}

} // namespace bench
