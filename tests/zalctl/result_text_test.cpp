/*
 * Checks the words ExchangeResultText and ConnectResultText give for SDK and module results.
 * Positive results read as module statuses, some negative and socket-error results get fixed
 * wording, and -1 is told apart only by how long the exchange took.
 */
#include <gtest/gtest.h>

#include "result_text.h"

using namespace zal::tools;
using std::chrono::milliseconds;

// Each row pairs a result and its elapsed time with the exact text. Status 2 after 5000 ms gets a
// two-way reading, because that result after that long fits both a send that ran out of time and a
// real status.
TEST(ResultText, ExchangeResultsInWords) {
    const struct {
        std::int32_t result;
        milliseconds elapsed;
        const char *text;
    } cases[] = {
        {5, milliseconds(3), "the module answered status 5"},
        {65535, milliseconds(3), "the module answered status 65535"},
        {-2, milliseconds(0), "not connected (SDK result -2)"},
        {-3, milliseconds(0), "not connected (SDK result -3)"},
        {10054, milliseconds(2), "connection reset by the module (SDK result 10054)"},
        {10053, milliseconds(2), "connection aborted while sending (SDK result 10053)"},
        {2, milliseconds(5000), "the request could not be sent within 5 s, or the module answered status 2"},
    };
    // The result is streamed after the check so that a failure names the row that broke.
    for (const auto &c : cases) EXPECT_EQ(ExchangeResultText(c.result, c.elapsed), c.text) << c.result;
}

// -1 is both the SDK's 5 s exchange time-out and a module that ended the
// exchange early; only the time tells them apart.
TEST(ResultText, MinusOneIsATimeOutOnlyAfterTheExchangeTimeOut) {
    const std::string ended =
        "the module closed or reset the connection, or its reply was empty or cut short (SDK result -1)";
    const std::string timedOut = "no reply within 5 s (SDK result -1)";
    const struct {
        milliseconds elapsed;
        const std::string &text;
    } cases[] = {
        {milliseconds(0), ended},       {milliseconds(400), ended},     {milliseconds(4499), ended},
        {milliseconds(4500), timedOut}, {milliseconds(5000), timedOut}, {milliseconds(10000), timedOut},
    };
    // The boundary sits at 4500 ms: 4499 ms still reads as an ended exchange, and 4500 ms is the
    // first value read as the time-out.
    for (const auto &c : cases) EXPECT_EQ(ExchangeResultText(-1, c.elapsed), c.text) << c.elapsed.count();
    EXPECT_EQ(ExchangeResultText(-1), "no complete reply (SDK result -1)"); // not timed
}

// The connect text names the address and port that were tried, ahead of the SDK result.
TEST(ResultText, ConnectResults) {
    EXPECT_EQ(ConnectResultText(-2, "127.0.0.1", 3721),
              "not connected: no connection to 127.0.0.1 port 3721 (SDK result -2)");
}
