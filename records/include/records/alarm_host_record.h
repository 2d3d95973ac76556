// What AlarmHostPara's bytes mean: the terminal counts, the host types and
// the two digit codes.
#pragma once

#include <string>
#include <string_view>

#include "records/named_value.h"
#include "zalAlarmHost.h"

namespace zal::records {

inline constexpr int kInputTerminals      = 8;
inline constexpr int kOutputTerminals     = 16;
inline constexpr int kHostCodeDigits      = 6;
inline constexpr int kOperationCodeDigits = 8;

inline constexpr NamedValue kHostTypes[] = {{"CK", HOST_CK},     {"dsc", HOST_DSC},    {"bosch", HOST_BOSCH},
                                            {"OMNI", HOST_OMNI}, {"枫叶", HOST_MAPLE}, {"IT100", HOST_IT100}};

// The six host-code bytes as decimal texts joined: a byte 12 shows as "12".
std::string HostCodeText(const AlarmHostPara &record);
// One byte per digit character, first digit first; at most six are taken.
void StoreHostCode(AlarmHostPara &record, std::string_view digits);

// The decimal texts of the operation-code bytes that hold a digit (0-9),
// joined in order; other bytes (OPERATION_CODE_EMPTY) are skipped.
std::string OperationCodeText(const AlarmHostPara &record);
// Every byte OPERATION_CODE_EMPTY, then one byte per digit character from the
// first byte on; at most eight are taken.
void StoreOperationCode(AlarmHostPara &record, std::string_view digits);

} // namespace zal::records
