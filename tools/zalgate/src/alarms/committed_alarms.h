// What passes between the intake and the MQTT thread: alarms just committed
// to the log, with their message written once, published from here instead
// of being read back; and the rows the broker acknowledged, marked sent by
// the intake with its next write (one writer: no waiting for the log's
// lock). The log stays the truth: past kMaxWaiting (the broker away or
// slow) newer alarms are left to the log, and once the publisher has taken
// those that wait here it reads the log from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace zalgate {

struct CommittedAlarm {
    std::int64_t row = 0;
    std::string topic;
    std::string payload;
};

class CommittedAlarms {
public:
    static constexpr std::size_t kMaxWaiting = 20000;

    // `acknowledged` runs (on the MQTT thread, never blocking) at the first
    // acknowledgement since the intake last asked for the rows to mark.
    explicit CommittedAlarms(std::function<void()> acknowledged) : acknowledged_(std::move(acknowledged)) {}

    // The intake's side: committed unsent rows, in row order.
    void Add(std::vector<CommittedAlarm> alarms);
    // Rows to mark sent; they stay known as acknowledged until Marked.
    std::vector<std::int64_t> ToMark();
    void Marked(const std::vector<std::int64_t> &rows);

    // The publisher's side: at most `limit` of the oldest. `dropped` is set
    // when none wait and some were left to the log since the last time it
    // was set: they come after the last one taken.
    std::vector<CommittedAlarm> Take(std::size_t limit, bool &dropped);
    void Acknowledged(std::int64_t row);
    // The broker has it, the log does not say so yet.
    bool IsAcknowledged(std::int64_t row) const;

private:
    const std::function<void()> acknowledged_;
    mutable std::mutex mutex_;
    std::deque<CommittedAlarm> waiting_;
    bool dropped_ = false; // newer ones are only in the log: none is added until the publisher knows
    std::set<std::int64_t> unmarked_;
    bool told_ = false; // the intake was told of acknowledgements it has not asked for
};

} // namespace zalgate
