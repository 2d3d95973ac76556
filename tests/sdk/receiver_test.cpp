// The alarm receiver through its exports, with real datagrams on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "alarm_queue.h"
#include "loopback_port.h"
#include "m360sim/datagram.h"
#include "m360sim/simulator.h"
#include "notifications.h"
#include "zalAlarmHost.h"

namespace {

using namespace std::chrono_literals;
using sdktest::Notifications;

// The port is bound and closed at once, so it is free for the receiver a moment later.
uint16_t FreeUdpPort() { return sdktest::FreePort(SOCK_DGRAM); }

// True when the kernel holds no datagram for the UDP socket bound to `port`:
// its reader has taken everything sent to it so far.
bool SocketDrained(uint16_t port) {
    // Each row gives the local address as hex IP:PORT in its second column, and tx_queue:rx_queue
    // in its fifth.
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line); // column names
    char suffix[8];
    // The port as a colon and four upper-case hex digits, such as port 5000 as ":1388", compared
    // with the end of the local address.
    std::snprintf(suffix, sizeof suffix, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        // The first socket on the port decides. It is drained when the rx_queue after the colon is
        // all zeros.
        if (local.size() > 5 && local.compare(local.size() - 5, 5, suffix) == 0)
            return queues.substr(queues.find(':') + 1) == "00000000";
    }
    // With no socket on the port this returns false, so a waiting caller runs to its limit.
    return false;
}

// Spins, yielding the processor, until done() holds, or returns false after 10 seconds.
template <typename Condition> bool WaitUntil(Condition done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// Kind 1 is the default, and it is the kind these tests see queued. Callers pass other kinds to
// check which ones are ignored.
std::vector<uint8_t> MaskAlarm(uint32_t code, uint32_t deviceNo, uint8_t kind = 1) {
    m360sim::StandardDatagram d;
    d.code          = code;
    d.kind          = kind;
    d.channel       = 1;
    d.device.number = int32_t(deviceNo);
    return m360sim::BuildDatagram(d);
}

class Receiver : public ::testing::Test {
protected:
    // Every test has a started kit, a free UDP port and a simulator that aims its alarm datagrams
    // at that port. TearDown expects 0 from disable even when nothing was enabled.
    void SetUp() override {
        ASSERT_EQ(0, zalSdkInit());
        port = FreeUdpPort();
        sim.SetAlarmTarget(port);
        record = std::make_unique<AlarmRcvInfo>();
    }
    void TearDown() override {
        EXPECT_EQ(0, zalAlarmRcvDisable());
        zalSdkDeInit();
    }
    // Copies the oldest queued record into `record`. It returns 0, -1 when the receiver is enabled
    // but empty, or -2 when it is disabled.
    int32_t Take() { return zalAlarmRcvInfoGet(record.get()); }
    // Kind-1 alarms with device numbers first..last, paced on their
    // notifications so that the socket buffer never overflows.
    void SendNumbered(uint32_t first, uint32_t last) {
        for (uint32_t i = first; i <= last; ++i) {
            ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, i)));
            // Compares against the total posted, so it assumes first is 1 and no earlier notice.
            // For 1..201 it waits at 50, 100, 150 and 200, and then at 201.
            if (i % 50 == 0) {
                ASSERT_TRUE(note.WaitFor(i));
            }
        }
        ASSERT_TRUE(note.WaitFor(last));
    }

    Notifications note;
    m360sim::Simulator sim;
    uint16_t port = 0;
    std::unique_ptr<AlarmRcvInfo> record;
};

TEST_F(Receiver, RefusesANullWindowAndAnEmptyTake) {
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, nullptr, 1225));
    // The null window left the receiver disabled, so the take gives -2 and not -1.
    EXPECT_EQ(-2, Take());
    EXPECT_EQ(-1, zalAlarmRcvInfoGet(nullptr));
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    // Enabled and empty: -1.
    EXPECT_EQ(-1, Take());
    EXPECT_EQ(-1, zalAlarmRcvInfoGet(nullptr));
}

TEST_F(Receiver, NeedsTheSocketsLayer) {
    zalSdkDeInit();
    // With the kit shut down there is no sockets layer, so enable fails, while disable still
    // returns 0.
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, &note.target, 1225));
    EXPECT_EQ(0, zalAlarmRcvDisable());
    ASSERT_EQ(0, zalSdkInit());
    EXPECT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
}

// The receiver holds the sockets layer while it runs, and lets go of it when
// it stops: with the kit shut down meanwhile, the next enable finds none.
TEST_F(Receiver, KeepsRunningThroughSdkDeInit) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    ASSERT_EQ(0, zalSdkDeInit());
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 6)));
    ASSERT_TRUE(note.WaitFor(1));
    ASSERT_EQ(0, Take());
    // Unary plus yields a plain value, so the assertion binds no reference to the record's field.
    EXPECT_EQ(6, +record->deviceNo);
    EXPECT_EQ(0, zalAlarmRcvDisable());
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, &note.target, 1225));
}

TEST_F(Receiver, DeliversRecordsInOrderWithOneMessageEach) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    for (uint32_t i = 1; i <= 3; ++i) ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, i)));
    ASSERT_TRUE(note.WaitFor(3));
    // Each notice carries the message given to enable and zero for both parameters.
    EXPECT_EQ(1225u, note.lastMessage);
    EXPECT_TRUE(note.parametersAllZero);
    for (int32_t i = 1; i <= 3; ++i) {
        ASSERT_EQ(0, Take());
        EXPECT_EQ(i, +record->deviceNo);
        EXPECT_EQ(0x2105u, +record->code);
        EXPECT_EQ(1, +record->kind);
    }
    EXPECT_EQ(-1, Take());
}

TEST_F(Receiver, ASecondEnableKeepsTheFirstPort) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    Notifications other;
    // Returns 0 but changes nothing: the datagram to the first port reaches `note`, and `other`
    // hears nothing.
    EXPECT_EQ(0, zalAlarmRcvEnable(FreeUdpPort(), &other.target, 7));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2106, 5)));
    ASSERT_TRUE(note.WaitFor(1));
    EXPECT_EQ(0u, other.Count());
    EXPECT_EQ(0, Take());
}

TEST_F(Receiver, APortInUseFailsAndTheNextEnableTriesAgain) {
    // Bound to any address on the same port, so the receiver's bind on that port fails.
    int holder = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_port        = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(0, bind(holder, reinterpret_cast<sockaddr *>(&a), sizeof a));
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, &note.target, 1225));
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, &note.target, 1225)); // not a false success
    // Even after a failed enable, disable returns 0, and the next enable tries again.
    EXPECT_EQ(0, zalAlarmRcvDisable());
    close(holder);
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 1)));
    ASSERT_TRUE(note.WaitFor(1));
}

TEST_F(Receiver, AFullQueueDropsTheOldest) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    // The queue holds 200 records, so the 201st pushes out record 1 and leaves 2 to 201.
    SendNumbered(1, 201);
    for (int32_t i = 2; i <= 201; ++i) {
        ASSERT_EQ(0, Take());
        ASSERT_EQ(i, +record->deviceNo);
    }
    EXPECT_EQ(-1, Take()); // the 201st message finds nothing
}

TEST_F(Receiver, IgnoresEmptyAndUndecodableDatagrams) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    // An empty datagram and a kind-5 one queue nothing and post no notice. Only the marker counts,
    // so the total stays 1.
    ASSERT_TRUE(sim.SendDatagram({}));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 1, 5)));
    // The marker: datagrams are handled in order, so when its message comes
    // the two before it have been handled too.
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 2)));
    ASSERT_TRUE(note.WaitFor(1));
    EXPECT_EQ(1u, note.Count());
    ASSERT_EQ(0, Take());
    EXPECT_EQ(2, +record->deviceNo);
    EXPECT_EQ(-1, Take());
}

TEST_F(Receiver, IgnoredKindsLeaveAFullQueueAlone) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    SendNumbered(1, 200);
    // Ignored kinds post no notice, so no notification count can show they were handled. The
    // drained socket below is the signal instead.
    for (uint8_t kind : {2, 5, 12, 28, 255}) ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2107, 900, kind)));
    // Once the receiver has read this last ignored one, it has handled all before it.
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2107, 901, 2)));
    ASSERT_TRUE(WaitUntil([&] { return SocketDrained(port); }));
    EXPECT_EQ(200u, note.Count());
    for (int32_t i = 1; i <= 200; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(0, Take());
        EXPECT_EQ(i, +record->deviceNo);
        EXPECT_EQ(1, record->kind);
        EXPECT_EQ(0x2105u, +record->code);
        EXPECT_EQ(1, +record->channel);
        EXPECT_EQ(127, record->deviceIp[0]);
        EXPECT_EQ(1, record->deviceIp[3]);
    }
    EXPECT_EQ(-1, Take());
}

TEST_F(Receiver, NoStorageForTheQueueGivesMinusTwo) {
    // Swaps the queue allocator for one that returns null, and restores the saved one when it goes
    // out of scope. The block ends before the next enable for that reason.
    struct FailingStorage {
        zal::AlarmStorageAllocator normal = zal::QueueStorageAllocator();
        FailingStorage() {
            zal::QueueStorageAllocator() = [](size_t) -> zal::CompactAlarm * { return nullptr; };
        }
        ~FailingStorage() { zal::QueueStorageAllocator() = normal; }
    };
    {
        FailingStorage failing;
        EXPECT_EQ(-2, zalAlarmRcvEnable(port, &note.target, 1225));
        // Storage failed, so enable returns -2 and the receiver stays disabled.
        EXPECT_EQ(-2, Take()); // still disabled
    }
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 3)));
    ASSERT_TRUE(note.WaitFor(1));
    ASSERT_EQ(0, Take());
    EXPECT_EQ(3, +record->deviceNo);
}

// Enables, disables and both takes from several threads while datagrams
// pour in: every call ends with one of its documented results, and every
// record taken is one that was sent.
TEST_F(Receiver, EveryCallIsSafeFromAnyThreadAtAnyTime) {
    constexpr int kToggles = 150, kDatagrams = 4000;
    std::atomic<bool> togglesDone{false};
    std::atomic<int> undocumented{0}, foreign{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kToggles; ++i) {
                // Enable is expected to return 0 even while the other thread disables.
                if (zalAlarmRcvEnable(port, &note.target, 1225) != 0) ++undocumented;
                if (zalAlarmRcvDisable() != 0) ++undocumented;
            }
        });
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            auto buffer = std::make_unique<AlarmRcvInfo>();
            while (!togglesDone) {
                // Thread 0 uses the plain take, threads 1 and 2 the compact take with the whole
                // record size.
                int32_t r =
                    t == 0 ? zalAlarmRcvInfoGet(buffer.get()) : zalAlarmRcvInfoGetEx(buffer.get(), sizeof *buffer);
                // Only kind-1 alarms with code 0x2105 are sent, so any other content in a taken
                // record counts as foreign.
                if (r == 0 && (buffer->code != 0x2105 || buffer->kind != 1)) ++foreign;
                if (r != 0 && r != -1 && r != -2) ++undocumented;
            }
        });
    std::thread flood([&] {
        // Stops early once the toggling is over, so join does not wait for all 4000 sends.
        for (uint32_t i = 1; i <= kDatagrams && !togglesDone; ++i) sim.SendDatagram(MaskAlarm(0x2105, i));
    });
    threads[0].join();
    threads[1].join();
    togglesDone = true;
    for (size_t i = 2; i < threads.size(); ++i) threads[i].join();
    flood.join();
    EXPECT_EQ(0, undocumented.load());
    EXPECT_EQ(0, foreign.load());
    // Each toggle thread ends with a disable, so once both have joined the receiver is disabled.
    EXPECT_EQ(-2, Take());
}

TEST_F(Receiver, EachDatagramIsDecodedFromItsOwnBytes) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    m360sim::StandardDatagram big;
    big.kind = 11;
    big.data.assign(472, 0xAB);
    m360sim::StandardDatagram small = big;
    small.data.assign(4, 0xCD);
    // Declares 472 data bytes but carries only 4.
    small.declaredLength = 472;
    ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(big)));
    ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(small)));
    ASSERT_TRUE(note.WaitFor(2));
    ASSERT_EQ(0, Take());
    ASSERT_EQ(0, Take());
    // dataLen reports the declared 472, and only the 4 carried bytes are copied. The rest is zero,
    // not left over from the big datagram.
    EXPECT_EQ(472u, +record->dataLen);
    EXPECT_EQ(0xCD, record->data[3]);
    for (size_t i = 4; i < ALARM_DATA_SIZE; ++i) ASSERT_EQ(0, record->data[i]) << i;
}

// The extension take writes the head and dataLen data bytes, never past
// `size`: every byte after what it may write keeps its guard value.
TEST_F(Receiver, TheCompactTakeWritesHeadAndDataLenBytesOnly) {
    struct Case {
        const char *name;
        uint32_t declared; // dataLen the datagram declares
        size_t carried;    // data bytes it carries, each 0x5A
        uint32_t size;     // buffer size given to the take
        size_t written;    // bytes the take may write
    };
    // written = min(size, 38 + declared) over a 38-byte head. For example, declared 300 with the
    // whole buffer gives 338, and declared 300 with size 45 gives 45.
    const Case cases[] = {
        {"no data, whole buffer", 0, 0, ALARM_RECORD_SIZE, 38},
        {"five bytes, whole buffer", 5, 5, ALARM_RECORD_SIZE, 43},
        {"declared beyond carried", 300, 10, ALARM_RECORD_SIZE, 338},
        {"cut by size inside the data", 300, 10, 45, 45},
        {"size of the head only", 5, 5, 38, 38},
        {"declared beyond the record", 300000, 472, ALARM_RECORD_SIZE, 262182},
        {"declared beyond, cut by size", 300000, 472, 100000, 100000},
    };
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    constexpr uint8_t kGuard = 0xEE;
    // 16 bytes past the record give the guard room in which to catch a write beyond
    // ALARM_RECORD_SIZE.
    std::vector<uint8_t> buffer(ALARM_RECORD_SIZE + 16);
    uint64_t sent = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m360sim::StandardDatagram d;
        d.kind           = 26;
        d.code           = 0x2003;
        d.channel        = 7;
        d.flags          = 0x02;
        d.declaredLength = c.declared;
        d.data.assign(c.carried, 0x5A);
        ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(d)));
        ASSERT_TRUE(note.WaitFor(++sent));
        std::fill(buffer.begin(), buffer.end(), kGuard);
        auto *r = reinterpret_cast<AlarmRcvInfo *>(buffer.data());
        ASSERT_EQ(0, zalAlarmRcvInfoGetEx(r, c.size));
        EXPECT_EQ(26, r->kind);
        EXPECT_EQ(0x2003u, +r->code);
        EXPECT_EQ(7, +r->channel);
        EXPECT_EQ(c.declared, +r->dataLen);
        // Between the head and `written`, the carried bytes read 0x5A and the declared but
        // uncarried ones read zero.
        for (size_t i = 38; i < c.written; ++i) ASSERT_EQ(i < 38 + c.carried ? 0x5A : 0, buffer[i]) << i;
        for (size_t i = c.written; i < buffer.size(); ++i) ASSERT_EQ(kGuard, buffer[i]) << i;
    }
}

TEST_F(Receiver, TheCompactTakeRefusesABufferSmallerThanTheHeadAndKeepsTheRecord) {
    EXPECT_EQ(-1, zalAlarmRcvInfoGetEx(nullptr, ALARM_RECORD_SIZE));
    EXPECT_EQ(-2, zalAlarmRcvInfoGetEx(record.get(), ALARM_RECORD_SIZE));
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    EXPECT_EQ(-1, zalAlarmRcvInfoGetEx(record.get(), ALARM_RECORD_SIZE)); // empty
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 9)));
    ASSERT_TRUE(note.WaitFor(1));
    // Sizes below the 38-byte head give -1, the same as an empty queue, and the record stays
    // queued for the 38-byte take.
    EXPECT_EQ(-1, zalAlarmRcvInfoGetEx(record.get(), 37));
    EXPECT_EQ(-1, zalAlarmRcvInfoGetEx(record.get(), 0));
    ASSERT_EQ(0, zalAlarmRcvInfoGetEx(record.get(), 38));
    EXPECT_EQ(9, +record->deviceNo);
    // The only record was taken, so the queue is empty again.
    EXPECT_EQ(-1, zalAlarmRcvInfoGetEx(record.get(), 38));
}

TEST_F(Receiver, DisableWithNothingReceivedEndsAtOnce) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, zalAlarmRcvDisable());
    // Disable must not wait on a receive thread that has had no datagram.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(0u, note.Count());
    EXPECT_EQ(-2, Take());
}

TEST_F(Receiver, DisableDiscardsQueuedRecords) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 1)));
    ASSERT_TRUE(note.WaitFor(1));
    EXPECT_EQ(0, zalAlarmRcvDisable());
    // The record queued before the disable is gone after the new enable.
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    EXPECT_EQ(-1, Take());
}

TEST_F(Receiver, TakingWhileRecordsArriveKeepsOrder) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    constexpr int kSent = 400, kAhead = 50;
    std::atomic<int> taken{0};
    auto deadline = std::chrono::steady_clock::now() + 10s;
    std::thread sender([&] {
        for (int i = 1; i <= kSent; ++i) {
            sim.SendDatagram(MaskAlarm(0x2105, uint32_t(i)));
            // Stay well below the queue limit and the socket buffer.
            while (i - taken.load() > kAhead && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        }
    });
    int last = 0;
    while (last < kSent && std::chrono::steady_clock::now() < deadline) {
        // -1 means the next record has not arrived yet: yield and try again.
        if (Take() != 0) {
            std::this_thread::yield();
            continue;
        }
        // Device numbers must rise strictly, so any reordering or repeat fails here.
        EXPECT_GT(+record->deviceNo, last);
        last = record->deviceNo;
        ++taken;
    }
    sender.join();
    EXPECT_EQ(kSent, last);
    EXPECT_EQ(kSent, taken.load()); // the taker kept up: nothing was dropped
}

// While the receive thread waits for a processor, a burst waits in the
// socket: more than the system's default buffer holds (about 250 of these
// datagrams here) is received whole once the thread runs again.
TEST_F(Receiver, ABurstWaitsInTheSocketWhileTheReceiveThreadIsHeld) {
    long rmemMax = 0;
    std::ifstream("/proc/sys/net/core/rmem_max") >> rmemMax;
    // The burst is expected to fit only when the receiver's socket buffer can grow to at least
    // Linux's default maximum. A smaller system limit skips the test.
    if (rmemMax < 212992) GTEST_SKIP() << "net.core.rmem_max below Linux's default: " << rmemMax;
    constexpr uint32_t kBurst = 400;
    struct Holder {
        std::mutex m;
        std::condition_variable cv;
        bool held = true;
        std::atomic<uint32_t> taken{0};
        AlarmRcvInfo record;
        zalNotifyTarget target{&Holder::Post, this};
        // On the receive thread: the first notice waits for the release.
        static void Post(void *self, uint32_t, uintptr_t, intptr_t) {
            auto *h = static_cast<Holder *>(self);
            std::unique_lock g(h->m);
            // The first notice blocks the receive thread until `held` clears, so the burst waits
            // in the socket. Later notices pass at once and drain whatever is queued, which keeps
            // the 200-record queue from filling.
            h->cv.wait(g, [&] { return !h->held; });
            while (zalAlarmRcvInfoGetEx(&h->record, sizeof h->record) == 0) ++h->taken;
        }
    };
    auto holder = std::make_unique<Holder>();
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &holder->target, 1225));
    for (uint32_t i = 1; i <= kBurst; ++i) ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, i)));
    {
        std::lock_guard g(holder->m);
        // Cleared under the mutex, so the waiting Post cannot miss the change before notify_all.
        holder->held = false;
    }
    holder->cv.notify_all();
    EXPECT_TRUE(WaitUntil([&] { return holder->taken.load() == kBurst; })) << holder->taken.load() << " taken";
    EXPECT_EQ(0, zalAlarmRcvDisable());
    EXPECT_EQ(kBurst, holder->taken.load());
}

} // namespace
