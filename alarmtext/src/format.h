// printf-style formatting into a std::string; the texts are specified as
// printf formats, so they are kept in that form.
#pragma once

#include <string>

namespace zal::alarmtext {

std::string Format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace zal::alarmtext
