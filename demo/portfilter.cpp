/*
 * Remembers each all-digit text and answers any other text with the last one remembered, empty
 * until one is.
 */
#include "demo/portfilter.h"

#include <algorithm>

namespace {

bool IsAccepted(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<std::string> PortFilter::Check(const std::string &text) {
    if (std::all_of(text.begin(), text.end(), IsAccepted)) {
        m_accepted = text;
        return std::nullopt;
    }
    return m_accepted;
}
