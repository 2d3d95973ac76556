#include "secret_compare.h"

namespace zalgate {

bool SecretsEqual(std::string_view given, std::string_view expected) {
    // Every character of `expected` is looked at, whatever matched before;
    // the differences are gathered, never returned early.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= g ^ static_cast<unsigned char>(expected[i]);
    }
    return difference == 0;
}

} // namespace zalgate
