/*
 * Holds one connection to an MQTT broker on its own thread, building a new libmosquitto client for
 * each attempt. Run connects, hands the connection to Serve, and after a loss or failure waits out
 * a back-off in Pause. Serve pumps the library by hand, polling its socket together with a wake
 * pipe. The library's callbacks only set flags (connected_, refused_, announce_) or forward
 * messages, and Serve acts on those flags between rounds. Stop sets stop_ and writes to the wake
 * pipe, so Serve or Pause returns at once, and then joins the thread.
 */
#include "mqtt_link.h"

#include <mosquitto.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <mutex>

#include "backoff.h"

namespace zalgate {

namespace {

// The poll timeout, so loop_misc, which sends keepalive pings, runs at least once a second even on
// a quiet socket.
constexpr int kServiceTimeoutMs = 1000;  // keepalive pings are due at most this late
// The last words therefore take at most 20 × 100 ms = 2 s of writing before the disconnect.
constexpr int kFarewellRounds = 20;      // writes of the last words, 100 ms each at most
// Each connection is rebuilt from scratch, so this only bounds one connection.
constexpr int kMaxInflight = 1000;

// Many links may exist, but the library is initialised once per process.
void InitLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

}  // namespace

MqttLink::MqttLink(const BrokerSettings &broker, MqttWill will, const SupervisionTimings &timings,
                   MqttHandler &handler, Logger &log)
    : broker_(broker), will_(std::move(will)), timings_(timings), handler_(handler), log_(log) {
    InitLibraryOnce();
}

MqttLink::~MqttLink() { Stop(); }

// Run reads the members on the new thread, so they must be set before Start.
void MqttLink::Start() { thread_ = std::thread([this] { Run(); }); }

void MqttLink::Stop() {
    // Stop without Start, or a second Stop (the destructor calls it), returns here.
    if (!thread_.joinable()) return;
    stop_ = true;
    // Without this, Serve would notice stop_ only after its poll timed out, or Pause after its
    // whole back-off.
    wake_.Wake();
    thread_.join();
}

// Called from inside mosquitto_loop_read on Run's thread; self is the this pointer given to
// mosquitto_new. A refusal sets refused_, which ends Serve's loop.
void MqttLink::ConnectCallback(mosquitto *, void *self, int code) {
    auto *link = static_cast<MqttLink *>(self);
    if (code != 0) {
        link->log_.Error("the broker refused the connection: " + std::string(mosquitto_connack_string(code)));
        link->refused_ = true;
        return;
    }
    link->log_.Info("connected to the broker " + link->broker_.host + ":" + std::to_string(link->broker_.port));
    link->connected_ = true;
    // Announced from Serve: publishing from inside a libmosquitto callback
    // takes its locks in another order than publishing outside one.
    link->announce_ = true;
}

void MqttLink::PublishCallback(mosquitto *, void *self, int messageId) {
    static_cast<MqttLink *>(self)->handler_.OnPublished(messageId);
}

// The payload is viewed with its length taken from payloadlen, so no terminating NUL is assumed.
void MqttLink::MessageCallback(mosquitto *, void *self, const mosquitto_message *m) {
    auto *link = static_cast<MqttLink *>(self);
    link->handler_.OnMessage(*link, m->topic,
                             std::string_view(static_cast<const char *>(m->payload),
                                              static_cast<std::size_t>(m->payloadlen)),
                             m->retain);
}

// Null means the client could not be made or the TLS files failed; Run then counts the attempt as
// MOSQ_ERR_NOMEM.
mosquitto *MqttLink::NewClient() {
    mosquitto *m = mosquitto_new(broker_.clientId.c_str(), true, this);
    if (m == nullptr) return nullptr;
    mosquitto_connect_callback_set(m, ConnectCallback);
    mosquitto_publish_callback_set(m, PublishCallback);
    mosquitto_message_callback_set(m, MessageCallback);
    mosquitto_max_inflight_messages_set(m, kMaxInflight);
    if (!broker_.username.empty()) {
        mosquitto_username_pw_set(m, broker_.username.c_str(),
                                  broker_.password.empty() ? nullptr : broker_.password.c_str());
    }
    if (!broker_.tls.caFile.empty()) {
        const char *cert = broker_.tls.certFile.empty() ? nullptr : broker_.tls.certFile.c_str();
        const char *key = broker_.tls.keyFile.empty() ? nullptr : broker_.tls.keyFile.c_str();
        const int rc = mosquitto_tls_set(m, broker_.tls.caFile.c_str(), nullptr, cert, key, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            log_.Error("TLS files not usable: " + std::string(mosquitto_strerror(rc)));
            mosquitto_destroy(m);
            return nullptr;
        }
    }
    // Set on every new client with QoS 1 and retain, so the broker publishes the will whenever
    // this connection ends without a clean disconnect.
    mosquitto_will_set(m, will_.topic.c_str(), static_cast<int>(will_.payload.size()), will_.payload.data(), 1,
                       true);
    return m;
}

void MqttLink::Run() {
    Backoff backoff(timings_.backoffFirst, timings_.backoffMax);
    bool reported = false;  // one line per outage, not one per attempt
    while (!stop_) {
        client_ = NewClient();
        connected_ = false;
        announce_ = false;
        refused_ = false;
        // mosquitto_connect blocks until the TCP connection is made or fails; the broker's answer
        // arrives later through ConnectCallback during Serve.
        int rc = client_ == nullptr ? MOSQ_ERR_NOMEM
                                    : mosquitto_connect(client_, broker_.host.c_str(), broker_.port,
                                                        broker_.keepaliveSeconds);
        if (rc == MOSQ_ERR_SUCCESS) {
            Serve();
            // True only when the broker accepted the connection. A refused or unanswered attempt
            // therefore keeps the back-off growing, and the handler is not told of a disconnect.
            if (connected_) {
                backoff.Reset();
                reported = false;
                // The last words are sent only when stopping; a lost connection gets no farewell.
                if (stop_) Farewell();
                else log_.Warning("lost the broker; alarms wait in the log");
                handler_.OnDisconnected();
            }
        } else if (!reported) {
            log_.Warning("cannot reach the broker " + broker_.host + ":" + std::to_string(broker_.port) + ": " +
                         (rc == MOSQ_ERR_ERRNO ? std::string(strerror(errno)) : mosquitto_strerror(rc)) +
                         "; trying again");
            reported = true;
        }
        // Each round destroys its client, so the next attempt starts from a new one.
        if (client_ != nullptr) mosquitto_destroy(client_);
        client_ = nullptr;
        connected_ = false;
        if (!stop_) Pause(backoff.Next());
    }
}

void MqttLink::Serve() {
    // Serve returns on stop, refusal, a missing socket, a failed poll or any library error; Run
    // then destroys the client.
    while (!stop_ && !refused_) {
        const int sock = mosquitto_socket(client_);
        if (sock < 0) return;
        // POLLOUT is asked for only while the library has queued data; otherwise poll would return
        // at once on every round.
        pollfd fds[2] = {{sock, static_cast<short>(POLLIN | (mosquitto_want_write(client_) ? POLLOUT : 0)), 0},
                         {wake_.ReadFd(), POLLIN, 0}};
        // An interrupted poll just goes round again.
        if (poll(fds, 2, kServiceTimeoutMs) < 0 && errno != EINTR) return;
        // The pipe is drained so it does not stay readable and make every later poll return at
        // once.
        if (fds[1].revents != 0) wake_.Drain();
        int rc = MOSQ_ERR_SUCCESS;
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) rc = mosquitto_loop_read(client_, 1);
        if (rc == MOSQ_ERR_SUCCESS && (fds[0].revents & POLLOUT)) rc = mosquitto_loop_write(client_, 1);
        if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_loop_misc(client_);
        if (rc != MOSQ_ERR_SUCCESS) return;
        // Consumed here, outside any callback, so OnConnected runs once per accepted connection.
        if (announce_) {
            announce_ = false;
            handler_.OnConnected(*this);
        }
        // Service runs on every round, at least about once a second, and only while the connection
        // is accepted.
        if (connected_ && !stop_) handler_.Service(*this);
    }
}

void MqttLink::Farewell() {
    // Whatever the handler publishes here is written out by the loop below; mosquitto_disconnect
    // then ends the session cleanly, so the broker discards the will.
    handler_.OnStopping(*this);
    for (int i = 0; i < kFarewellRounds && mosquitto_want_write(client_); ++i) {
        pollfd fd{mosquitto_socket(client_), POLLOUT, 0};
        // A poll that times out after 100 ms or a write error ends the farewell early.
        if (poll(&fd, 1, 100) <= 0 || mosquitto_loop_write(client_, 1) != MOSQ_ERR_SUCCESS) break;
    }
    mosquitto_disconnect(client_);
}

void MqttLink::Pause(Milliseconds ms) {
    const auto deadline = std::chrono::steady_clock::now() + ms;
    // A wake that is not a stop does not end the pause. For example, a wake 2000 ms into a 5000 ms
    // pause drains the pipe, and the loop polls again for about 3000 ms.
    while (!stop_) {
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd fd{wake_.ReadFd(), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) > 0) wake_.Drain();
    }
}

int MqttLink::Publish(const std::string &topic, std::string_view payload, int qos, bool retain) {
    int mid = 0;
    // mosquitto_publish only queues the message; Serve writes it out.
    const int rc = mosquitto_publish(client_, &mid, topic.c_str(), static_cast<int>(payload.size()),
                                     payload.data(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        log_.Warning("publishing on " + topic + " failed: " + mosquitto_strerror(rc));
        // -1 tells the caller that no message id was assigned; a successful id is later passed to
        // OnPublished.
        return -1;
    }
    return mid;
}

void MqttLink::Subscribe(const std::string &pattern, int qos) {
    const int rc = mosquitto_subscribe(client_, nullptr, pattern.c_str(), qos);
    // A failed subscription is only logged; nothing retries it.
    if (rc != MOSQ_ERR_SUCCESS) log_.Warning("subscribing to " + pattern + " failed: " + mosquitto_strerror(rc));
}

}  // namespace zalgate
