/*
 * Converts AlarmHostPara's code arrays, one digit value per byte, to text and back. Storing a host
 * code writes only as many bytes as the text has, so a short text keeps the old tail. Storing an
 * operation code clears every byte to OPERATION_CODE_EMPTY first.
 */
#include "records/alarm_host_record.h"

#include <algorithm>
#include <cstring>

namespace zal::records {

namespace {

// Subtracts '0' from the character, so '7' gives the byte 7.
std::uint8_t DigitValue(char c) { return static_cast<std::uint8_t>(c - '0'); }

} // namespace

std::string HostCodeText(const AlarmHostPara &record) {
    std::string text;
    for (const std::uint8_t byte : record.hostCode) text += std::to_string(byte);
    return text;
}

void StoreHostCode(AlarmHostPara &record, std::string_view digits) {
    const std::size_t count = std::min<std::size_t>(digits.size(), kHostCodeDigits);
    for (std::size_t i = 0; i < count; ++i) record.hostCode[i] = DigitValue(digits[i]);
}

std::string OperationCodeText(const AlarmHostPara &record) {
    std::string text;
    for (const std::uint8_t byte : record.operationCode) {
        // Only a byte of 0-9 is read as a digit, so cleared bytes drop out and the text can be
        // shorter than eight characters.
        if (byte <= 9) text += std::to_string(byte);
    }
    return text;
}

void StoreOperationCode(AlarmHostPara &record, std::string_view digits) {
    std::memset(record.operationCode, OPERATION_CODE_EMPTY, sizeof record.operationCode);
    const std::size_t count = std::min<std::size_t>(digits.size(), kOperationCodeDigits);
    for (std::size_t i = 0; i < count; ++i) record.operationCode[i] = DigitValue(digits[i]);
}

} // namespace zal::records
