// Size texts of the itemised status report ("0 KB", "1.5 M", "3.0 G").
#pragma once

#include <cstdint>
#include <string>

namespace zal::alarmtext {

// Text of a size given in kilobytes: KB below 1024, M below 1048576, else G,
// with one decimal of the single-precision quotient.
std::string SizeText(std::uint64_t kilobytes);

} // namespace zal::alarmtext
