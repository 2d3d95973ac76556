// The gateway: alarms per second end to end (datagram in, row in the log,
// delivered by the broker to a subscriber) against the SDK's receiver alone
// with the compact take, with a bounded number in flight and as a burst
// offered at a fixed pace (how many arrive, in the log too, and how fast);
// the latency from datagram to subscriber at 100 alarms per second, against
// the same receiver. A real Mosquitto on loopback, the log on the temporary
// folder's disk.
#include <mosquitto.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "alarm_log.h"
#include "alarm_message.h"
#include "bare_mqtt_publisher.h"
#include "benches.h"
#include "gateway.h"
#include "harness.h"
#include "m360sim/datagram.h"
#include "mosquitto_broker.h"
#include "progress.h"
#include "temp_dir.h"
#include "udp.h"
#include "zalAlarmHost.h"

namespace bench {
namespace {

constexpr std::uint64_t kDatagrams = 5000;
constexpr std::uint64_t kInFlight  = 64;
constexpr int kLatencyAlarms       = 500; // 5 s at 100 per second
// One second of a site whose modules all report at once.
constexpr std::uint64_t kBurst      = 50000;
constexpr std::uint64_t kBurstPerMs = 50;

// Every alarm of the benchmark: its code and time.
constexpr std::uint32_t kAlarmCode = 0x2113;
constexpr std::uint32_t kAlarmTime = 1765706400;

// A kind-13 alarm from 127.0.0.1 whose `extra` is its number.
std::vector<std::uint8_t> Numbered(std::uint32_t n) {
    m360sim::StandardDatagram d;
    d.code  = kAlarmCode;
    d.kind  = ALARM_KIND_DATA13;
    d.extra = n;
    d.time  = kAlarmTime;
    return m360sim::BuildDatagram(d);
}

// Receipt times of alarm numbers, kept by whoever consumes them.
class Arrivals {
public:
    // Counted once: an alarm delivered twice (QoS 1 allows it) hides no loss.
    void Arrived(std::uint32_t n) {
        {
            std::lock_guard g(m_);
            last_ = Clock::now();
            if (!at_.emplace(n, last_).second) return;
        }
        progress.Add();
    }
    Clock::time_point Last() {
        std::lock_guard g(m_);
        return last_;
    }
    Clock::time_point At(std::uint32_t n) {
        std::lock_guard g(m_);
        return at_.at(n);
    }
    Progress progress;

private:
    std::mutex m_;
    std::map<std::uint32_t, Clock::time_point> at_;
    Clock::time_point last_;
};

// A subscriber to the alarm topic on its own libmosquitto thread.
class Subscriber {
public:
    Subscriber(int port, Arrivals &arrivals) : arrivals_(arrivals) {
        mosquitto_lib_init();
        m_ = mosquitto_new("bench-subscriber", true, this);
        mosquitto_connect_callback_set(
            m_, [](mosquitto *m, void *, int) { mosquitto_subscribe(m, nullptr, "bench/+/alarm", 1); });
        mosquitto_subscribe_callback_set(m_, [](mosquitto *, void *self, int, int, const int *) {
            static_cast<Subscriber *>(self)->subscribed_.Add();
        });
        mosquitto_message_callback_set(m_, [](mosquitto *, void *self, const mosquitto_message *msg) {
            // "extra": N inside the alarm's JSON.
            const std::string payload(static_cast<const char *>(msg->payload), std::size_t(msg->payloadlen));
            const auto at = payload.find("\"extra\":");
            if (at != std::string::npos) {
                static_cast<Subscriber *>(self)->arrivals_.Arrived(
                    std::uint32_t(std::strtoul(payload.c_str() + at + 8, nullptr, 10)));
            }
        });
        if (mosquitto_connect(m_, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS || mosquitto_loop_start(m_) != 0) {
            Fail("subscriber cannot connect");
        }
        if (subscribed_.WaitAtLeast(1) < 1) Fail("subscriber not subscribed");
    }
    ~Subscriber() {
        mosquitto_disconnect(m_);
        mosquitto_loop_stop(m_, false);
        mosquitto_destroy(m_);
    }

private:
    Arrivals &arrivals_;
    Progress subscribed_;
    mosquitto *m_;
};

zalgate::Settings GatewaySettings(int brokerPort, std::uint16_t alarmPort, const std::string &database) {
    zalgate::Settings s;
    zalgate::ModuleSettings m;
    m.id                 = "m1";
    m.address            = "127.0.0.1";
    m.ip                 = {127, 0, 0, 1};
    m.port               = 9; // nobody answers: the module is offline, its alarms still count
    s.modules            = {m};
    s.alarmPort          = alarmPort;
    s.database           = database;
    s.broker.port        = brokerPort;
    s.broker.clientId    = "bench-gate";
    s.broker.topicPrefix = "bench";
    s.disarmCode         = "1234";
    s.logLevel           = zalgate::LogLevel::Error;
    return s;
}

// The SDK's receiver alone, taken compactly on a thread of its own.
class ReceiverAlone {
public:
    ReceiverAlone(std::uint16_t port, Arrivals &arrivals) : arrivals_(arrivals) {
        // A gateway that ran before ended the kit with its stop.
        if (zalSdkInit() != 0) Fail("zalSdkInit");
        if (zalAlarmRcvEnable(port, &target_, 1225) != 0) Fail("zalAlarmRcvEnable");
        thread_ = std::thread([this] { Loop(); });
    }
    ~ReceiverAlone() {
        {
            std::lock_guard g(m_);
            stop_ = true;
        }
        cv_.notify_one();
        thread_.join();
        zalAlarmRcvDisable();
    }

private:
    static void Post(void *self, std::uint32_t, std::uintptr_t, std::intptr_t) {
        auto *r = static_cast<ReceiverAlone *>(self);
        std::lock_guard g(r->m_);
        ++r->posted_;
        r->cv_.notify_one();
    }
    void Loop() {
        auto record           = std::make_unique<AlarmRcvInfo>();
        std::uint64_t handled = 0;
        for (;;) {
            {
                std::unique_lock g(m_);
                cv_.wait(g, [&] { return stop_ || posted_ > handled; });
                if (stop_) return;
            }
            ++handled;
            if (zalAlarmRcvInfoGetEx(record.get(), ALARM_HEAD_SIZE + ALARM_CARRIED_DATA_SIZE) == 0)
                arrivals_.Arrived(record->extra);
        }
    }
    Arrivals &arrivals_;
    zalNotifyTarget target_{&ReceiverAlone::Post, this};
    std::mutex m_;
    std::condition_variable cv_;
    std::uint64_t posted_ = 0;
    bool stop_            = false;
    std::thread thread_;
};

// One alarm sent and awaited: the path is up (the gateway connects to the
// broker after its start), so what is measured next is the steady state.
void AwaitFirst(int sender, std::uint16_t port, Arrivals &arrivals, std::uint32_t &next) {
    const std::uint64_t base = arrivals.progress.Count();
    SendDatagramTo(sender, port, Numbered(next++));
    if (arrivals.progress.WaitAtLeast(base + 1) < base + 1) Fail("the first alarm was lost");
}

// Alarms per second through `arrivals`, never more than kInFlight ahead.
double Rate(int sender, std::uint16_t port, Arrivals &arrivals, std::uint32_t &next) {
    AwaitFirst(sender, port, arrivals, next);
    const std::uint64_t base = arrivals.progress.Count();
    const auto start         = Clock::now();
    for (std::uint64_t sent = 0; sent < kDatagrams; ++sent) {
        if (sent >= kInFlight &&
            arrivals.progress.WaitAtLeast(base + sent - kInFlight / 2) < base + sent - kInFlight / 2)
            Fail("alarms were lost");
        SendDatagramTo(sender, port, Numbered(next++));
    }
    if (arrivals.progress.WaitAtLeast(base + kDatagrams) < base + kDatagrams) Fail("alarms were lost");
    return double(kDatagrams) / SecondsSince(start);
}

struct Burst {
    double rate         = 0; // alarms per s from the first sent to the last arrived
    double arrived      = 0; // at the subscriber
    std::uint32_t first = 0; // the burst's numbers
};

// The burst numbered from `first`, offered from `start`: waits until it
// arrived whole or none arrived for five seconds.
Burst AwaitBurst(Arrivals &arrivals, std::uint64_t base, Clock::time_point start, std::uint32_t first) {
    for (std::uint64_t seen = 0;;) {
        const std::uint64_t now = arrivals.progress.WaitAtLeast(base + kBurst);
        if (now >= base + kBurst || now == seen) break;
        seen = now;
    }
    Burst b;
    b.first   = first;
    b.arrived = double(arrivals.progress.Count() - base);
    b.rate    = b.arrived / std::chrono::duration<double>(arrivals.Last() - start).count();
    return b;
}

// kBurst alarms, kBurstPerMs each millisecond; waits until none arrived for
// five seconds.
Burst OfferBurst(int sender, std::uint16_t port, Arrivals &arrivals, std::uint32_t &next) {
    AwaitFirst(sender, port, arrivals, next);
    const std::uint32_t first = next;
    const std::uint64_t base  = arrivals.progress.Count();
    const auto start          = Clock::now();
    for (std::uint64_t sent = 0; sent < kBurst;) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(sent / kBurstPerMs));
        for (std::uint64_t i = 0; i < kBurstPerMs && sent < kBurst; ++i, ++sent)
            SendDatagramTo(sender, port, Numbered(next++));
    }
    return AwaitBurst(arrivals, base, start, first);
}

// The broker's ceiling: the burst's messages, as the gateway would publish
// them, offered kBurstPerMs each millisecond by a bare QoS 1 publisher that
// keeps at most as many unacknowledged as the gateway does.
Burst OfferBurstToBroker(int brokerPort, Arrivals &arrivals, std::uint32_t &next) {
    // Written before the clock starts: the gateway writes them as it commits.
    std::vector<std::string> payloads;
    {
        auto record         = std::make_unique<AlarmRcvInfo>();
        record->kind        = ALARM_KIND_DATA13;
        record->code        = kAlarmCode;
        record->time        = kAlarmTime;
        record->deviceIp[0] = 127;
        record->deviceIp[3] = 1;
        for (std::uint64_t i = 0; i < kBurst; ++i) {
            record->extra              = next + std::uint32_t(i);
            zalgate::StoredAlarm alarm = zalgate::MakeStoredAlarm(*record, "m1", std::int64_t(kAlarmTime) * 1000);
            alarm.id                   = std::int64_t(i + 1);
            payloads.push_back(zalgate::AlarmPayload(alarm));
        }
    }
    BareMqttPublisher publisher(brokerPort, "bench-bare-publisher");
    const std::uint32_t first = next;
    const std::uint64_t base  = arrivals.progress.Count();
    const auto start          = Clock::now();
    for (std::uint64_t sent = 0; sent < kBurst;) {
        const auto due = start + std::chrono::milliseconds(sent / kBurstPerMs);
        std::this_thread::sleep_until(due);
        const std::uint64_t offered =
            std::min<std::uint64_t>(kBurst, kBurstPerMs * (1 + std::uint64_t(SecondsSince(start) * 1000)));
        for (; sent < offered && publisher.Unacknowledged() < zalgate::BrokerSession::kWindow; ++sent) {
            publisher.Publish("bench/m1/alarm", payloads[sent]);
        }
        publisher.Flush();
        if (sent < offered) std::this_thread::sleep_for(std::chrono::microseconds(100)); // the window is full
    }
    next += std::uint32_t(kBurst);
    return AwaitBurst(arrivals, base, start, first);
}

// Rows of the burst in the log.
double RowsOf(const Burst &b, const std::string &database) {
    double rows = 0;
    for (const zalgate::StoredAlarm &a : zalgate::AlarmLog(database, zalgate::AlarmLog::Access::ReadOnly).Query({}))
        if (a.extra >= b.first && a.extra < b.first + kBurst) ++rows;
    return rows;
}

// Latencies in milliseconds of kLatencyAlarms sent 10 ms apart: p50 and p99.
std::pair<double, double> Latency(int sender, std::uint16_t port, Arrivals &arrivals, std::uint32_t &next) {
    AwaitFirst(sender, port, arrivals, next);
    const std::uint64_t base = arrivals.progress.Count();
    std::vector<std::pair<std::uint32_t, Clock::time_point>> sent;
    auto due = Clock::now();
    for (int i = 0; i < kLatencyAlarms; ++i) {
        std::this_thread::sleep_until(due);
        sent.push_back({next, Clock::now()});
        SendDatagramTo(sender, port, Numbered(next++));
        due += std::chrono::milliseconds(10);
    }
    if (arrivals.progress.WaitAtLeast(base + kLatencyAlarms) < base + kLatencyAlarms) Fail("alarms were lost");
    std::vector<double> ms;
    for (const auto &[n, at] : sent)
        ms.push_back(std::chrono::duration<double, std::milli>(arrivals.At(n) - at).count());
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 99 / 100]};
}

} // namespace

void GatewayBench(int repetitions) {
    zalgate::test::TempDir dir;
    zalgate::test::MosquittoBroker broker(dir.Path());
    broker.Start();
    if (zalSdkInit() != 0) Fail("zalSdkInit");
    const int sender   = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::uint32_t next = 1;

    // The receiver is one per process: the two sides take turns enabling it.
    Arrivals aloneArrivals;
    Arrivals gatewayArrivals;
    Subscriber subscriber(broker.Port(), gatewayArrivals);
    std::ostringstream quiet;
    zalgate::Logger logger(quiet, zalgate::LogLevel::Error);
    // CPU µs per alarm of this process: the sender, the subscriber and the
    // receiver or the gateway (the broker's not counted).
    Paired cpu;
    const auto alone = [&] {
        const std::uint16_t port = FreeUdpPort();
        ReceiverAlone r(port, aloneArrivals);
        const double before = ProcessCpuSeconds();
        const double rate   = Rate(sender, port, aloneArrivals, next);
        cpu.baseline.push_back((ProcessCpuSeconds() - before) * 1e6 / double(kDatagrams));
        return rate;
    };
    const auto gateway = [&] {
        const std::uint16_t port = FreeUdpPort();
        zalgate::Gateway g(GatewaySettings(broker.Port(), port, dir.File("rate.db")), logger);
        g.Start();
        const double before = ProcessCpuSeconds();
        const double rate   = Rate(sender, port, gatewayArrivals, next);
        cpu.kit.push_back((ProcessCpuSeconds() - before) * 1e6 / double(kDatagrams));
        return rate;
    };
    const Paired rate = RunPaired(repetitions, alone, gateway);
    // The target is the gateway's own rate, not a ratio.
    PrintRow({"Gateway end to end (datagram → log row → subscriber), 64 in flight, vs the receiver alone",
              "alarms per s", rate, Target::None, 0});
    // RunPaired keeps no warm-up pair: neither do these.
    cpu.baseline.erase(cpu.baseline.begin());
    cpu.kit.erase(cpu.kit.begin());
    PrintRow({"Gateway end to end, 64 in flight: CPU of sender, subscriber and gateway (receiver)", "µs per alarm", cpu,
              Target::None, 0});

    // A burst of 50 000 at 50 000 per second, a pair at a time.
    Paired burstRate, burstArrived, burstLogged, brokerRate;
    for (int i = 0; i < std::max(1, std::min(repetitions, 3)); ++i) {
        const std::uint16_t port = FreeUdpPort();
        {
            ReceiverAlone r(port, aloneArrivals);
            const Burst b = OfferBurst(sender, port, aloneArrivals, next);
            burstRate.baseline.push_back(b.rate);
            burstArrived.baseline.push_back(b.arrived);
        }
        const std::string database = dir.File("burst.db");
        zalgate::Gateway g(GatewaySettings(broker.Port(), port, database), logger);
        g.Start();
        const Burst b = OfferBurst(sender, port, gatewayArrivals, next);
        g.Stop();
        burstRate.kit.push_back(b.rate);
        burstArrived.kit.push_back(b.arrived);
        burstLogged.kit.push_back(RowsOf(b, database));
        const Burst alone = OfferBurstToBroker(broker.Port(), gatewayArrivals, next);
        brokerRate.baseline.push_back(alone.rate);
        brokerRate.kit.push_back(b.rate);
        std::fprintf(stderr,
                     "burst %d: receiver %.0f arrived, %.0f per s; gateway %.0f arrived, %.0f rows, %.0f per s; "
                     "Mosquitto alone %.0f arrived, %.0f per s\n",
                     i, burstArrived.baseline.back(), burstRate.baseline.back(), b.arrived, burstLogged.kit.back(),
                     b.rate, alone.arrived, alone.rate);
    }
    PrintRow({"Burst of 50 000 offered at 50 000/s: alarms per s end to end (first sent → last arrived)",
              "alarms per s", burstRate, Target::None, 0});
    PrintRow({"Burst of 50 000 offered at 50 000/s: alarms per s end to end against Mosquitto alone (a bare QoS 1 "
              "publisher offering the gateway's messages at the same pace)",
              "alarms per s", brokerRate, Target::None, 0});
    PrintRow(
        {"Burst of 50 000 offered at 50 000/s: arrived at the subscriber", "alarms", burstArrived, Target::None, 0});
    std::printf(
        "| Burst of 50 000 offered at 50 000/s: rows in the gateway's log | rows | — | %.0f | — | kit = 50000 | "
        "%s |\n",
        burstLogged.MedianKit(),
        *std::min_element(burstLogged.kit.begin(), burstLogged.kit.end()) == double(kBurst) ? "yes" : "NO");

    {
        const std::uint16_t port = FreeUdpPort();
        std::pair<double, double> a, g;
        {
            ReceiverAlone r(port, aloneArrivals);
            a = Latency(sender, port, aloneArrivals, next);
        }
        {
            zalgate::Gateway gw(GatewaySettings(broker.Port(), port, dir.File("latency.db")), logger);
            gw.Start();
            g = Latency(sender, port, gatewayArrivals, next);
        }
        PrintRow({"Gateway latency at 100 alarms/s, datagram → subscriber, p50", "ms", Paired{{a.first}, {g.first}},
                  Target::None, 0});
        PrintRow({"Gateway latency at 100 alarms/s, datagram → subscriber, p99", "ms", Paired{{a.second}, {g.second}},
                  Target::KitBelow, 5});
    }
    ::close(sender);
    zalSdkDeInit();
}

} // namespace bench
