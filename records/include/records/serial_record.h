// The codes of SerialPara's five bytes, in the order of the record, each
// with the name it goes by: a baud rate or a bit count is named by itself,
// never by its code.
#pragma once

#include "records/named_value.h"

namespace zal::records {

inline constexpr NamedValue kPortTypes[] = {{"RS232", 1}, {"RS485", 2}, {"RS422", 3}};
inline constexpr NamedValue kBaudRates[] = {{"1200", 0},  {"2400", 1},  {"4800", 2}, {"9600", 3},
                                            {"19200", 4}, {"38400", 5}, {"57600", 6}};
inline constexpr NamedValue kDataBits[]  = {{"6", 1}, {"7", 2}, {"8", 3}};
inline constexpr NamedValue kParities[]  = {{"none", 0}, {"odd", 1}, {"even", 2}};
inline constexpr NamedValue kStopBits[]  = {{"1", 1}, {"2", 2}};

} // namespace zal::records
