// One alarm as the log keeps it: when and from which module it came, the
// record's fields, the data bytes it carried and the viewer's texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zal::alarmlog {

struct AlarmTexts {
    std::string time;
    std::string event;
    std::string deviceIp;
    std::string deviceNo;
    std::string channel;
};

struct StoredAlarm {
    std::int64_t id         = 0; // the log's row id; set by AlarmLog::Append
    std::int64_t receivedMs = 0; // milliseconds since 1970 UTC
    std::string module;          // the configured module's id; "" for an accepted unknown sender
    std::uint8_t kind    = 0;
    std::uint32_t code   = 0;
    std::int32_t channel = 0;
    std::int32_t port    = 0;
    std::array<std::uint8_t, 4> deviceIp{};
    std::int32_t deviceNo = 0;
    std::uint32_t time    = 0;
    std::uint32_t dataLen = 0;
    std::int32_t flags    = 0;
    std::int8_t group     = 0;
    std::uint32_t extra   = 0;
    std::vector<std::uint8_t> data; // the bytes the datagram carried
    AlarmTexts texts;
};

} // namespace zal::alarmlog
