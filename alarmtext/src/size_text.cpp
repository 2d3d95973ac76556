#include "alarmtext/size_text.h"

#include "format.h"

namespace zal::alarmtext {

std::string SizeText(std::uint64_t kilobytes) {
    constexpr std::uint64_t kMega = 1024;
    constexpr std::uint64_t kGiga = 1024 * 1024;
    // The quotient goes through single precision, as the texts always did.
    const auto one = [](double value) { return static_cast<double>(static_cast<float>(value)); };
    if (kilobytes == 0) return "0 KB";
    if (kilobytes < kMega) return Format("%0.1f KB", one(static_cast<double>(kilobytes)));
    if (kilobytes < kGiga) return Format("%0.1f M", one(static_cast<double>(kilobytes) / kMega));
    return Format("%0.1f G", one(static_cast<double>(kilobytes) / kGiga));
}

} // namespace zal::alarmtext
