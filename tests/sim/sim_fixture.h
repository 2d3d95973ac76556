// A simulator started on an ephemeral loopback port with one raw client.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "m360sim/simulator.h"
#include "raw_client.h"

namespace simtest {

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.Start());
        client = std::make_unique<RawClient>(sim.Port());
        ASSERT_TRUE(client->Connected());
    }

    // Sends a request and reads a reply of the expected size.
    Bytes Exchange(const Bytes &request, size_t replySize) {
        EXPECT_TRUE(client->Send(request));
        return client->Read(replySize);
    }

    m360sim::Simulator sim;
    std::unique_ptr<RawClient> client;
};

} // namespace simtest
