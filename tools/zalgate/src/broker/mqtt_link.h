// One MQTT connection, kept up by one thread of our own: libmosquitto runs
// without threads of its own, driven by poll() on its socket and a wake-up
// pipe. Every libmosquitto call and every Handler call happens on that
// thread. The connect does not block: a broker that never answers is given
// up after the connect time-out, and Stop ends any wait at once. A lost or
// failed connection is rebuilt from scratch with back-off, so nothing of the
// old connection's queue is sent twice behind our back. A failure is logged
// when it differs from the last one logged, each attempt at debug level.
#pragma once

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "logger.h"
#include "settings.h"
#include "wake_pipe.h"

struct mosquitto;
struct mosquitto_message;

namespace zalgate {

class MqttLink;

// What the link's owner does on the link's thread.
class MqttHandler {
public:
    virtual ~MqttHandler()                   = default;
    virtual void OnConnected(MqttLink &link) = 0; // the broker accepted us
    virtual void OnDisconnected()            = 0; // after OnConnected only
    virtual void OnPublished(int messageId)  = 0; // QoS 1 acknowledged
    virtual void OnMessage(MqttLink &link, const std::string &topic, std::string_view payload, bool retained) = 0;
    virtual void Service(MqttLink &link)    = 0; // after each wake-up while connected
    virtual void OnStopping(MqttLink &link) = 0; // last words while connected
};

struct MqttWill {
    std::string topic;
    std::string payload;
};

class MqttLink {
public:
    MqttLink(const BrokerSettings &broker, MqttWill will, const SupervisionTimings &timings, MqttHandler &handler,
             Logger &log);
    ~MqttLink(); // stops
    MqttLink(const MqttLink &)            = delete;
    MqttLink &operator=(const MqttLink &) = delete;

    void Start();
    void Stop();
    // From any thread: run Service soon. Never blocks.
    void Wake() { wake_.Wake(); }

    // On the link's thread, while connected. The message id, or -1: then the
    // connection is lost, the round of publishing ends, and every later call
    // returns -1 at once until the next connection.
    int Publish(const std::string &topic, std::string_view payload, int qos, bool retain);
    bool Lost() const { return lost_; }
    void Subscribe(const std::string &pattern, int qos);

private:
    static void ConnectCallback(mosquitto *, void *self, int code);
    static void PublishCallback(mosquitto *, void *self, int messageId);
    static void MessageCallback(mosquitto *, void *self, const mosquitto_message *message);
    static void LogCallback(mosquitto *, void *self, int level, const char *text);

    void Run();
    mosquitto *NewClient();
    // Returns when the connection is lost, failed or given up, or on stop.
    void Serve();
    // Why a libmosquitto call failed, into failure_.
    void Fail(int rc);
    void ReportFailure(const std::string &where, Milliseconds wait);
    void Farewell();
    // One round of reading and writing for the farewell; false once the
    // deadline passed or the connection ended.
    bool FarewellRound(std::chrono::steady_clock::time_point deadline);
    // Sleeps until `ms` passed or Stop; wake-ups in between are drained.
    void Pause(Milliseconds ms);

    const BrokerSettings &broker_;
    const MqttWill will_;
    const SupervisionTimings &timings_;
    MqttHandler &handler_;
    Logger &log_;
    zal::tools::WakePipe wake_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // The link thread's own.
    mosquitto *client_ = nullptr;
    bool connected_    = false;
    bool announce_     = false; // connected, OnConnected not called yet
    bool refused_      = false;
    bool lost_         = false;    // a publish or subscribe failed: the connection is given up
    std::string failure_;          // why this attempt failed
    std::string libraryError_;     // libmosquitto's first error line of this attempt (OpenSSL's reason)
    std::string reported_;         // the failure logged last; empty once connected
    std::set<int> unacknowledged_; // message ids of this connection
};

} // namespace zalgate
