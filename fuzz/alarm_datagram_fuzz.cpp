// Any bytes the network delivers as an alarm datagram: decoding reads only
// the datagram, and every record it yields keeps the record's rules.
#include <algorithm>
#include <cstring>
#include <memory>

#include "alarm_decoder.h"
#include "fuzz_check.h"

namespace {

constexpr uint32_t kReceiptTime = 0x5F000000;

bool KindHasRecord(uint8_t kind) {
    switch (kind) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 11:
    case 13:
    case 25:
    case 26:
    case 27:
        return true;
    default:
        return false;
    }
}

bool KindHasData(uint8_t kind) { return kind == 11 || kind == 13 || kind >= 25; }

// A datagram field; bytes past the datagram's end (or its first 512) read as zero.
uint32_t Le32(const uint8_t *bytes, size_t size, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        if (at + i < std::min(size, zal::kMaxDatagram)) v |= uint32_t(bytes[at + i]) << (8 * i);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
    static const std::unique_ptr<AlarmRcvInfo> record = std::make_unique<AlarmRcvInfo>();
    static const std::unique_ptr<uint8_t[]> zeros     = std::make_unique<uint8_t[]>(ALARM_DATA_SIZE);
    static const std::unique_ptr<uint8_t[]> compact   = std::make_unique<uint8_t[]>(ALARM_RECORD_SIZE);

    zal::CompactAlarm alarm;
    if (!zal::DecodeAlarmDatagram(bytes, size, kReceiptTime, alarm)) return 0;
    zal::ExpandAlarm(alarm, *record);
    const AlarmRcvInfo &r = *record;

    FUZZ_REQUIRE(KindHasRecord(r.kind));
    // Data comes only from what the datagram carried, and at most 472 bytes of it.
    size_t carried = size > zal::kDatagramDataOffset ? std::min(size, zal::kMaxDatagram) - zal::kDatagramDataOffset : 0;
    FUZZ_REQUIRE(alarm.dataCount <= carried);
    FUZZ_REQUIRE(alarm.dataCount <= r.dataLen);
    FUZZ_REQUIRE(std::memcmp(r.data, bytes + zal::kDatagramDataOffset, alarm.dataCount) == 0);
    FUZZ_REQUIRE(std::memcmp(r.data + alarm.dataCount, zeros.get(), ALARM_DATA_SIZE - alarm.dataCount) == 0);
    if (!KindHasData(r.kind)) FUZZ_REQUIRE(r.dataLen == 0 && r.flags == 0 && alarm.dataCount == 0);
    if (r.kind == 0 || r.kind == 1 || r.kind == 11) FUZZ_REQUIRE(r.group == 0 && r.extra == 0);
    // A port only for the two network codes of kind 27, and then no channel.
    if (r.port != 0)
        FUZZ_REQUIRE(r.kind == 27 && (r.code == ALARM_IP_CONFLICT || r.code == ALARM_NET_DOWN) && r.channel == 0);
    // The compact take hands out the head and dataLen data bytes of the very same record.
    size_t extent = zal::AlarmExtent(alarm.head);
    FUZZ_REQUIRE(extent == ALARM_HEAD_SIZE + std::min<size_t>(r.dataLen, ALARM_DATA_SIZE));
    zal::WriteAlarm(alarm, compact.get(), extent);
    FUZZ_REQUIRE(std::memcmp(compact.get(), record.get(), extent) == 0);
    // Only kind 11 stands in the time of receipt for a missing time.
    if (r.kind != 0) {
        uint32_t sent = Le32(bytes, size, 32);
        FUZZ_REQUIRE(r.time == (sent == 0 && r.kind == 11 ? kReceiptTime : sent));
    }
    return 0;
}
