// Comparing a given code with the configured one without a timing that
// tells how many leading characters were right.
#pragma once

#include <string_view>

namespace zalgate {

// The time depends on the length of `expected` only.
bool SecretsEqual(std::string_view given, std::string_view expected);

} // namespace zalgate
