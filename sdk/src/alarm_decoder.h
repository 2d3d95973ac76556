// Alarm datagram bytes to an alarm record. Pure, apart from the local time
// zone used by the calendar-time layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zalAlarmHost.h"

namespace zal {

constexpr size_t kMaxDatagram        = 512;
constexpr size_t kDatagramDataOffset = 40;
constexpr size_t kMaxAlarmData       = kMaxDatagram - kDatagramDataOffset; // 472

#pragma pack(push, 1)
// The record without its data area.
struct AlarmHead {
    uint8_t kind;
    uint32_t code;
    int32_t channel;
    int32_t port;
    uint8_t deviceIp[4];
    int32_t deviceNo;
    uint32_t time;
    uint32_t dataLen;
    int32_t flags;
    int8_t group;
    uint32_t extra;
};
#pragma pack(pop)
static_assert(sizeof(AlarmHead) == ALARM_HEAD_SIZE);

// A record as the queue keeps it: the head and the bytes the datagram carried.
struct CompactAlarm {
    AlarmHead head;
    uint16_t dataCount;
    uint8_t data[kMaxAlarmData];
};

// Decodes one datagram (only its first kMaxDatagram bytes count). `now` is
// the time of receipt. False when the datagram yields no record.
bool DecodeAlarmDatagram(const uint8_t *bytes, size_t length, uint32_t now, CompactAlarm &out);

// The bytes of a record that mean something: the head and `dataLen` data
// bytes, no more than the whole record.
size_t AlarmExtent(const AlarmHead &head);

// Writes the record's first `limit` bytes (from the head's size up to the
// whole record): head, carried data, zeros after it.
void WriteAlarm(const CompactAlarm &alarm, void *out, size_t limit);

// Writes the full record.
void ExpandAlarm(const CompactAlarm &alarm, AlarmRcvInfo &out);

// The channel a mask names: its lowest set bit as 1..16, or itself when above 0x8000.
int32_t ChannelFromMask(int32_t value);

} // namespace zal
