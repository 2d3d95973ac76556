// An M360N module on loopback for tests and for people: answers command
// frames over TCP, keeps the module's records, records every request, can
// misbehave on purpose, and sends alarm datagrams over UDP.
//
// Each connection is served on its own thread, one request at a time. A frame
// whose header does not start with "ZA" or announces a body shorter than 16 or
// longer than 0x8400 bytes makes the module close that connection.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "m360sim/datagram.h"
#include "m360sim/fault.h"
#include "m360sim/module_state.h"
#include "m360sim/request.h"
#include "zalAlarmHost.h"

namespace m360sim {

class AlarmSender;
class FaultPlan;
class FrameServer;
class RequestLog;
struct Answer;

class Simulator {
public:
    Simulator();  // not started; factory defaults
    ~Simulator(); // stops
    Simulator(const Simulator &)            = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Listens on bindAddress:port (0 = an ephemeral port). False when already
    // started or the address cannot be bound.
    bool Start(uint16_t port = 0, const char *bindAddress = "127.0.0.1");
    // Closes the listener and every connection, stops the status reports and
    // joins all threads, also with faults pending. Not concurrent with Start.
    void Stop();
    uint16_t Port() const; // the bound port; 0 when not started

    // Module state (thread-safe copies).
    NetworkPara Network() const;
    void SetNetwork(const NetworkPara &record);
    AlarmHostPara AlarmHost() const;
    void SetAlarmHost(const AlarmHostPara &record);
    SerialPara Serial() const;
    void SetSerial(const SerialPara &record);
    AlarmHostStatePara State() const;
    void SetState(const AlarmHostStatePara &record);
    RelayStatePara Relays() const;
    void SetRelays(const RelayStatePara &record);
    void SetVersionPayload(std::vector<uint8_t> bytes); // reply payload of CMD_GET_VERSION

    // Faults. FailNext applies to the next request of any command and wins
    // over FailCommand, which applies to every request of `command` until
    // ClearFaults.
    void FailNext(Fault f);
    void FailCommand(uint32_t command, Fault f);
    void ClearFaults();

    // Request log, in order of arrival over all connections.
    std::vector<Request> Requests() const;
    void ClearRequests();
    // True once at least `count` requests have been logged since the last clear.
    bool WaitForRequests(size_t count, int timeoutMs) const;
    size_t OpenConnections() const;
    // True once exactly `count` connections are open: how a test knows the
    // module saw its peers leave.
    bool WaitForOpenConnections(size_t count, int timeoutMs) const;
    // The next connection accepted gets `bytes` at once, before any request:
    // a module that answers what nobody asked.
    void SendOnNextConnect(std::vector<uint8_t> bytes);
    // Answers sent out whole since Start (late, dripped and repeated ones once
    // their last byte went; greetings too), and a wait for a count of them:
    // how a test knows the module is done with a step.
    size_t AnswersSent() const;
    bool WaitForAnswersSent(size_t count, int timeoutMs) const;
    // Called on a connection thread for each request, before its reply.
    // Set before Start.
    void SetRequestObserver(std::function<void(const Request &)> observer);

    // Alarms. The target is 127.0.0.1:2134 until changed; only loopback
    // addresses (127.x.x.x) and a non-zero port are accepted.
    bool SetAlarmTarget(uint16_t udpPort, const char *address = "127.0.0.1");
    // Off by default: datagrams for arm, disarm, bypass, alarm clear,
    // programming enter and alarm output.
    void SetEventAlarms(bool on);
    void SetDeviceNumber(int32_t number); // carried by every datagram; 1 by default
    bool SendDatagram(const std::vector<uint8_t> &bytes);
    // Sends the three status reports at once and then every periodMs; a
    // period of 0 or less stops them.
    void StartStatusReports(int periodMs);
    void StopStatusReports();

private:
    Answer OnFrame(std::vector<uint8_t> raw);
    DeviceIdentity Identity() const;
    // One record of the module, copied under the lock.
    template <class T> T Read(T ModuleRecords::*record) const {
        std::lock_guard lock(mutex_);
        return module_.*record;
    }
    template <class T> void Write(T ModuleRecords::*record, const T &value) {
        std::lock_guard lock(mutex_);
        module_.*record = value;
    }

    const std::chrono::steady_clock::time_point bootTime_;
    mutable std::mutex mutex_; // guards module_ and faults_
    ModuleRecords module_;
    std::unique_ptr<FaultPlan> faults_;
    std::unique_ptr<RequestLog> log_;
    std::function<void(const Request &)> observer_;
    std::atomic<bool> eventAlarms_{false};
    std::atomic<int32_t> deviceNumber_{1};
    std::unique_ptr<AlarmSender> alarms_;
    std::unique_ptr<FrameServer> server_; // last: its threads use the members above
};

} // namespace m360sim
