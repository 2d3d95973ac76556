/*
 * Turns one received alarm datagram into a CompactAlarm, then copies that record into the caller's
 * buffer. Datagram reads little-endian fields from the first kMaxDatagram bytes and reads any byte
 * past them as zero, so a short datagram gives zeros, never an out-of-range read.
 * DecodeAlarmDatagram picks a layout from the kind byte and the layout word and fills the head and
 * the carried data. AlarmExtent, WriteAlarm and ExpandAlarm then lay out the head, the carried
 * bytes and zero padding.
 */
#include "alarm_decoder.h"

#include <climits>
#include <cstring>
#include <ctime>

namespace zal {
namespace {

// Field readers over the datagram: bytes past its end read as zero.
class Datagram {
public:
    // A longer buffer is clamped, so bytes past 512 read as zero and are never copied as data.
    Datagram(const uint8_t *bytes, size_t length)
        : bytes_(bytes), length_(length < kMaxDatagram ? length : kMaxDatagram) {}

    uint8_t U8(size_t at) const { return at < length_ ? bytes_[at] : 0; }
    // Low byte first: bytes 0x34 then 0x12 give 0x1234.
    uint16_t U16(size_t at) const { return uint16_t(U8(at) | U8(at + 1) << 8); }
    uint32_t U32(size_t at) const {
        return uint32_t(U8(at)) | uint32_t(U8(at + 1)) << 8 | uint32_t(U8(at + 2)) << 16 | uint32_t(U8(at + 3)) << 24;
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    void Ip(size_t at, uint8_t out[4]) const {
        for (size_t i = 0; i < 4; ++i) out[i] = U8(at + i);
    }
    // Copies up to `wanted` data bytes that the datagram actually holds.
    uint16_t Data(uint64_t wanted, uint8_t *out) const {
        // Data starts at offset 40: a 100-byte datagram holds 60 data bytes, and one of 40 bytes
        // or fewer holds none. The count never exceeds 472, so it fits the uint16_t result.
        size_t held = length_ > kDatagramDataOffset ? length_ - kDatagramDataOffset : 0;
        size_t n    = wanted < held ? static_cast<size_t>(wanted) : held;
        if (n) std::memcpy(out, bytes_ + kDatagramDataOffset, n);
        return static_cast<uint16_t>(n);
    }

private:
    const uint8_t *bytes_;
    size_t length_;
};

// The calendar-time fields (kYear to kSecond) share positions with kExtra, kTime and the length
// fields, because that layout is read instead of the others.
enum Offset : size_t {
    kCode     = 0,
    kChannel  = 4,
    kFlag     = 9,
    kGroup    = 10,
    kKind     = 11,
    kLayout   = 16,
    kIp       = 20,
    kDeviceNo = 24,
    kExtra    = 28,
    kTime     = 32,
    kLen32    = 36,
    kLen16    = 38,
    kYear     = 28,
    kMonth    = 32,
    kDay      = 36,
    kHour     = 40,
    kMinute   = 44,
    kSecond   = 48,
};

uint32_t CalendarTime(const Datagram &d) {
    int64_t year = int64_t(d.I32(kYear)) - 1900, month = int64_t(d.I32(kMonth)) - 1;
    // An I32 year near INT_MIN minus 1900, or such a month minus 1, does not fit an int, so the
    // time becomes all ones.
    if (year < INT_MIN || year > INT_MAX || month < INT_MIN) return 0xFFFFFFFFu;
    std::tm t{};
    t.tm_year     = static_cast<int>(year);
    t.tm_mon      = static_cast<int>(month);
    t.tm_mday     = d.I32(kDay);
    t.tm_hour     = d.I32(kHour);
    t.tm_min      = d.I32(kMinute);
    t.tm_sec      = d.I32(kSecond);
    // mktime reads the fields as local standard time and normalises out-of-range ones, so month 13
    // rolls into the next year. A failure gives -1, which also becomes 0xFFFFFFFF.
    t.tm_isdst    = 0;
    std::time_t v = std::mktime(&t);
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v)));
}

void Common(const Datagram &d, AlarmHead &h) {
    h.code = d.U32(kCode);
    d.Ip(kIp, h.deviceIp);
    h.deviceNo = d.I32(kDeviceNo);
}

} // namespace

// The lowest set bit among the low 16 decides: 0x0C gives 3 and 0x8000 gives 16. A negative value
// with those bits clear gives 0.
int32_t ChannelFromMask(int32_t value) {
    if (value == 0) return 0;
    if (value > 0x8000) return value;
    for (int bit = 0; bit < 16; ++bit)
        if (value & (1 << bit)) return bit + 1;
    return 0;
}

bool DecodeAlarmDatagram(const uint8_t *bytes, size_t length, uint32_t now, CompactAlarm &out) {
    Datagram d(bytes, length);
    out          = CompactAlarm{};
    AlarmHead &h = out.head;
    uint8_t kind = d.U8(kKind);

    // This is the calendar layout. kind stays 0 from the reset above.
    if (d.U32(kLayout) == 0 || kind == 0) {
        Common(d, h);
        h.channel = ChannelFromMask(d.I32(kChannel));
        h.time    = CalendarTime(d);
        return true;
    }
    switch (kind) {
    case 1:
    case 3:
    case 4:
        Common(d, h);
        h.kind    = kind;
        h.channel = ChannelFromMask(d.I32(kChannel));
        h.time    = d.U32(kTime);
        return true;
    case 11:
        Common(d, h);
        h.kind        = kind;
        h.channel     = d.I32(kChannel);
        // A zero time field means the datagram carries none, so the time of receipt is used.
        h.time        = d.U32(kTime) ? d.U32(kTime) : now;
        h.dataLen     = d.U32(kLen32);
        h.flags       = static_cast<int8_t>(d.U8(kFlag));
        out.dataCount = d.Data(h.dataLen, out.data);
        return true;
    case 13:
    case 25:
    case 26:
    case 27: {
        Common(d, h);
        h.kind                         = kind;
        // For these two codes the field names a port, and channel stays 0.
        bool network                   = kind == 27 && (h.code == ALARM_IP_CONFLICT || h.code == ALARM_NET_DOWN);
        (network ? h.port : h.channel) = d.I32(kChannel);
        h.time                         = d.U32(kTime);
        h.flags                        = static_cast<int8_t>(d.U8(kFlag));
        // The flag selects the 32-bit length at 36; otherwise the 16-bit one at 38 is used.
        h.dataLen                      = (h.flags & ALARM_FLAG_LEN32) ? d.U32(kLen32) : d.U16(kLen16);
        h.group                        = static_cast<int8_t>(d.U8(kGroup));
        h.extra                        = d.U32(kExtra);
        out.dataCount                  = d.Data(h.dataLen, out.data);
        return true;
    }
    default:
        // out stays all zeros from the reset.
        return false;
    }
}

size_t AlarmExtent(const AlarmHead &head) {
    // dataLen is the announced length, not the carried one, so the extent can cover zero padding.
    return sizeof head + (head.dataLen < ALARM_DATA_SIZE ? head.dataLen : ALARM_DATA_SIZE);
}

void WriteAlarm(const CompactAlarm &alarm, void *out, size_t limit) {
    auto *bytes = static_cast<uint8_t *>(out);
    std::memcpy(bytes, &alarm.head, sizeof alarm.head);
    // Requires limit to be at least the head size, as zalAlarmRcvInfoGetEx checks. room is the
    // space for data after the head.
    size_t room    = limit - sizeof alarm.head;
    size_t carried = alarm.dataCount < room ? alarm.dataCount : room;
    std::memcpy(bytes + sizeof alarm.head, alarm.data, carried);
    std::memset(bytes + sizeof alarm.head + carried, 0, room - carried);
}

// Data past dataCount is zeroed up to the end of AlarmRcvInfo.
void ExpandAlarm(const CompactAlarm &alarm, AlarmRcvInfo &out) { WriteAlarm(alarm, &out, sizeof out); }

} // namespace zal
