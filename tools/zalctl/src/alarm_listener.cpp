#include "alarm_listener.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "alarm_output.h"
#include "alarmtext/column_text.h"
#include "sdk_session.h"
#include "stop_signals.h"
#include "wake_pipe.h"

namespace zalctl {

namespace {

constexpr std::uint32_t kAlarmMessage = 1225;

// Takes the oldest record with the compact take, which writes only the head
// and the dataLen data bytes. What a longer earlier record left past them is
// cleared, so the texts read every record as the full take would give it.
// `held`: how many leading bytes of the buffer may be non-zero.
bool TakeRecord(AlarmRcvInfo &record, std::size_t &held) {
    if (zalAlarmRcvInfoGetEx(&record, sizeof record) != 0) return false;
    const std::size_t extent = ALARM_HEAD_SIZE + std::min<std::size_t>(record.dataLen, ALARM_DATA_SIZE);
    if (extent < held) std::memset(reinterpret_cast<unsigned char *>(&record) + extent, 0, held - extent);
    held = extent;
    return true;
}

// Called on the receive thread once per queued record: only a byte to the pipe.
void PostToPipe(void *context, std::uint32_t, std::uintptr_t, std::intptr_t) {
    zal::tools::Poke(*static_cast<const int *>(context));
}

// zalAlarmRcvEnable for the lifetime of the object.
class ReceiverScope {
public:
    ReceiverScope(std::uint16_t port, zalNotifyTarget *target) {
        if (zalAlarmRcvEnable(port, target, kAlarmMessage) != 0) {
            throw SdkError("cannot receive alarms on UDP port " + std::to_string(port) + " (is it in use?)");
        }
    }
    ~ReceiverScope() { zalAlarmRcvDisable(); }
    ReceiverScope(const ReceiverScope &)            = delete;
    ReceiverScope &operator=(const ReceiverScope &) = delete;
};

} // namespace

void Listen(const ListenOptions &options, std::ostream &out, std::ostream &err) {
    SdkScope sdk;
    zal::tools::WakePipe alarms;
    zal::tools::WakePipe interrupt;
    int alarmWriteFd = alarms.WriteFd();
    zalNotifyTarget target{PostToPipe, &alarmWriteFd};
    zal::tools::StopSignals stopSignals(interrupt.WriteFd());
    ReceiverScope receiver(options.udpPort, &target);
    err << "listening for alarms on UDP port " << options.udpPort << std::endl;

    auto record      = std::make_unique<AlarmRcvInfo>();
    std::size_t held = 0; // the buffer starts all zero
    int row          = 0;
    while (options.count == 0 || row < options.count) {
        pollfd fds[2] = {{alarms.ReadFd(), POLLIN, 0}, {interrupt.ReadFd(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw SdkError("waiting for alarms failed");
        }
        if (fds[1].revents != 0) break;
        alarms.Drain();
        // Take everything queued: notifications may outnumber records (the
        // queue drops its oldest) or be fewer (a full pipe).
        while ((options.count == 0 || row < options.count) && TakeRecord(*record, held)) {
            if (zal::alarmtext::IsHiddenRecord(*record)) continue;
            ++row;
            const std::time_t now = std::time(nullptr);
            if (options.json) {
                out << zal::tools::AlarmJson(row, *record, now, options.portMode)
                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            } else {
                out << zal::tools::AlarmTextLine(row, *record, now, options.portMode);
            }
            out << std::endl;
        }
    }
}

} // namespace zalctl
