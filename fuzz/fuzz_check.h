// What a fuzz target states about the code under test: a broken statement
// stops the run with its text, so libFuzzer keeps the input as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition)                                                                                        \
  do {                                                                                                                 \
    if (!(condition)) {                                                                                                \
      std::fprintf(stderr, "%s:%d: requirement failed: %s\n", __FILE__, __LINE__, #condition);                         \
      std::abort();                                                                                                    \
    }                                                                                                                  \
  } while (0)
