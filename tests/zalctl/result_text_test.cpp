#include <gtest/gtest.h>

#include "result_text.h"

using namespace zalctl;

TEST(ResultText, ExchangeResultsInWords) {
    EXPECT_EQ(ExchangeResultText(5), "the module answered status 5");
    EXPECT_EQ(ExchangeResultText(65535), "the module answered status 65535");
    EXPECT_EQ(ExchangeResultText(-1), "no reply within 5 s (SDK result -1)");
    EXPECT_EQ(ExchangeResultText(-2), "not connected (SDK result -2)");
    EXPECT_EQ(ExchangeResultText(-3), "not connected (SDK result -3)");
    EXPECT_EQ(ExchangeResultText(10054), "connection reset by the module (SDK result 10054)");
    EXPECT_EQ(ExchangeResultText(10053), "connection aborted while sending (SDK result 10053)");
    EXPECT_EQ(ExchangeResultText(2),
              "the request could not be sent within 5 s, or the module answered status 2");
}

TEST(ResultText, ConnectResults) {
    EXPECT_EQ(ConnectResultText(-2, "127.0.0.1", 3721),
              "not connected: no connection to 127.0.0.1 port 3721 (SDK result -2)");
}
