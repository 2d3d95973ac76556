// Resident memory of the receiver with a full queue of 200 records, against
// 200 records of the full 262182-byte size held the plain way. Each
// measurement runs in a fresh child process, so that memory the allocator
// kept from an earlier one cannot hide a cost.
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "benches.h"
#include "harness.h"
#include "m360sim/datagram.h"
#include "progress.h"
#include "udp.h"
#include "zalAlarmHost.h"

namespace bench {
namespace {

constexpr int kQueueLimit = 200;

long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f || std::fscanf(f, "%ld %ld", &pages, &resident) != 2) Fail("/proc/self/statm");
    std::fclose(f);
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Runs `measure` in a child process and returns what it measured.
double InChild(long (*measure)()) {
    int fds[2];
    if (::pipe(fds) != 0) Fail("pipe");
    pid_t child = ::fork();
    if (child < 0) Fail("fork");
    if (child == 0) {
        long bytes = measure();
        ssize_t n  = ::write(fds[1], &bytes, sizeof bytes);
        ::_exit(n == sizeof bytes ? 0 : 1);
    }
    long bytes = -1;
    if (::read(fds[0], &bytes, sizeof bytes) != sizeof bytes) Fail("child measurement");
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    return double(bytes) / 1024;
}

// 200 full records, written through, as a queue of whole records holds them.
long FullRecords() {
    long before = ResidentBytes();
    std::unique_ptr<AlarmRcvInfo[]> records(new AlarmRcvInfo[kQueueLimit]);
    for (int i = 0; i < kQueueLimit; ++i) std::memset(&records[i], i, sizeof(AlarmRcvInfo));
    return ResidentBytes() - before;
}

void CountPost(void *progress, uint32_t, uintptr_t, intptr_t) { static_cast<Progress *>(progress)->Add(); }

// The kit's receiver from before it is enabled until 200 of the largest
// records are queued.
long KitQueue() {
    if (zalSdkInit() != 0) Fail("zalSdkInit");
    Progress posted;
    zalNotifyTarget target{&CountPost, &posted};
    uint16_t port = FreeUdpPort();
    m360sim::StandardDatagram largest;
    largest.kind  = ALARM_KIND_DATA13;
    largest.flags = ALARM_FLAG_LEN32;
    largest.data.assign(m360sim::kMaxDatagramSize - m360sim::kDatagramHeadSize, 0x77);
    const std::vector<uint8_t> datagram = m360sim::BuildDatagram(largest);
    int sender                          = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);

    long before = ResidentBytes();
    if (zalAlarmRcvEnable(port, &target, 1225) != 0) Fail("zalAlarmRcvEnable");
    for (uint64_t i = 1; i <= kQueueLimit; ++i) {
        SendDatagramTo(sender, port, datagram);
        if (i % 50 == 0 && posted.WaitAtLeast(i) < i) Fail("datagrams were lost"); // within the socket buffer
    }
    long bytes = ResidentBytes() - before;
    zalAlarmRcvDisable();
    zalSdkDeInit();
    return bytes;
}

} // namespace

void QueueMemoryBench(int repetitions) {
    Paired p = RunPaired(
        repetitions, [] { return InChild(FullRecords); }, [] { return InChild(KitQueue); });
    PrintRow({"Resident memory: receiver with a full queue of 200 records", "KiB", p, Target::KitBelow, 1024});
}

} // namespace bench
