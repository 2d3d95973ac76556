/*
 * Runs one MQTT connection on a thread of its own. For each attempt, Run builds a fresh
 * libmosquitto client, starts an asynchronous connect and hands the socket to Serve, which polls
 * it together with the wake pipe and drives the library's read, write and misc steps by hand. The
 * static callbacks reach the link through the userdata pointer and only set flags and strings,
 * which Serve and Run read after each step, so the handler's OnConnected runs from Serve and not
 * from inside a callback. After a connection ends, Run says farewell or logs the loss, destroys
 * the client and waits out the back-off in Pause, which Stop cuts short through the wake pipe.
 * Fail gathers the reason for a failure into failure_, and ReportFailure logs it loudly only when
 * it differs from the last reason logged.
 */
#include "mqtt_link.h"

#include <mosquitto.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "backoff.h"
#include "configured_files.h"

namespace zalgate {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kServiceTimeoutMs = 1000; // keepalive pings are due at most this late
// The last words may take this long in all: a stop ends within two seconds.
constexpr Milliseconds kFarewellTime{1000};
// Each connection is rebuilt from scratch, so this only bounds one connection.
constexpr int kMaxInflight = 1000;

// mosquitto_lib_init is process-wide; call_once runs it once even when links are built on several
// threads, and before any mosquitto_new in NewClient.
void InitLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// Milliseconds until the deadline, clamped to fit a poll time-out of at most kServiceTimeoutMs:
// 3500 ms left gives 1000, and a passed deadline gives 0, which every caller takes as expired.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, kServiceTimeoutMs));
}

} // namespace

MqttLink::MqttLink(const BrokerSettings &broker, MqttWill will, const SupervisionTimings &timings, MqttHandler &handler,
                   Logger &log)
    : broker_(broker), will_(std::move(will)), timings_(timings), handler_(handler), log_(log) {
    InitLibraryOnce();
}

// Stop joins the thread, so no callback can use `this` after the object is gone.
MqttLink::~MqttLink() { Stop(); }

void MqttLink::Start() {
    thread_ = std::thread([this] { Run(); });
}

// Not joinable when never started or already stopped, so a second Stop or the destructor after
// Stop does nothing; stop_ is set before the wake-up so the woken poll loop sees it.
void MqttLink::Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    wake_.Wake();
    thread_.join();
}

void MqttLink::ConnectCallback(mosquitto *m, void *self, int code) {
    auto *link = static_cast<MqttLink *>(self);
    // Its lines are wanted only for a failed connect; each costs a format.
    mosquitto_log_callback_set(m, nullptr);
    // A nonzero CONNACK code is a refusal: refused_ ends Serve's loop, and ReportFailure logs it
    // as an error instead of a warning.
    if (code != 0) {
        link->failure_ = "the broker refused the connection: " + std::string(mosquitto_connack_string(code));
        link->refused_ = true;
        return;
    }
    link->log_.Info("connected to the broker " + link->broker_.host + ":" + std::to_string(link->broker_.port));
    link->connected_ = true;
    // Clearing it makes the first failure after this connection be logged again, even when its
    // text matches the one before.
    link->reported_.clear();
    // Announced from Serve: publishing from inside a libmosquitto callback
    // takes its locks in another order than publishing outside one.
    link->announce_ = true;
}

void MqttLink::PublishCallback(mosquitto *, void *self, int messageId) {
    auto *link = static_cast<MqttLink *>(self);
    // Farewell waits until this set is empty; ids never inserted, such as QoS 0 publishes, are
    // simply not found.
    link->unacknowledged_.erase(messageId);
    link->handler_.OnPublished(messageId);
}

void MqttLink::MessageCallback(mosquitto *, void *self, const mosquitto_message *m) {
    auto *link = static_cast<MqttLink *>(self);
    link->handler_.OnMessage(
        *link, m->topic,
        std::string_view(static_cast<const char *>(m->payload), static_cast<std::size_t>(m->payloadlen)), m->retain);
}

void MqttLink::LogCallback(mosquitto *, void *self, int level, const char *text) {
    // A failed TLS handshake says why only here ("certificate verify failed").
    auto *link = static_cast<MqttLink *>(self);
    // Only the first error line of an attempt is kept; Fail uses it to explain MOSQ_ERR_TLS.
    if ((level & MOSQ_LOG_ERR) != 0 && link->libraryError_.empty()) link->libraryError_ = text;
}

mosquitto *MqttLink::NewClient() {
    // A clean session keeps nothing at the broker between connections, in line with rebuilding
    // each connection; `this` is the userdata every callback receives.
    mosquitto *m = mosquitto_new(broker_.clientId.c_str(), true, this);
    if (m == nullptr) {
        failure_ = "out of memory";
        return nullptr;
    }
    mosquitto_connect_callback_set(m, ConnectCallback);
    mosquitto_publish_callback_set(m, PublishCallback);
    mosquitto_message_callback_set(m, MessageCallback);
    mosquitto_log_callback_set(m, LogCallback);
    mosquitto_max_inflight_messages_set(m, kMaxInflight);
    // A password is set only together with a username, and an empty one is passed as null.
    if (!broker_.username.empty()) {
        mosquitto_username_pw_set(m, broker_.username.c_str(),
                                  broker_.password.empty() ? nullptr : broker_.password.c_str());
    }
    if (!broker_.tls.caFile.empty()) {
        // Named here: libmosquitto says only "invalid arguments", or at the
        // connect that the TLS context failed.
        if (const auto problem = TlsFilesProblem(broker_.tls)) {
            failure_ = "TLS file not usable: " + problem->file + ": " + problem->why;
            mosquitto_destroy(m);
            return nullptr;
        }
        // An empty certificate or key file is passed as null, so only the CA file is set.
        const char *cert = broker_.tls.certFile.empty() ? nullptr : broker_.tls.certFile.c_str();
        const char *key  = broker_.tls.keyFile.empty() ? nullptr : broker_.tls.keyFile.c_str();
        const int rc     = mosquitto_tls_set(m, broker_.tls.caFile.c_str(), nullptr, cert, key, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            failure_ = "TLS files not usable: " + std::string(mosquitto_strerror(rc));
            mosquitto_destroy(m);
            return nullptr;
        }
    }
    // QoS 1 and retained: the broker publishes this if the connection ends without a DISCONNECT.
    mosquitto_will_set(m, will_.topic.c_str(), static_cast<int>(will_.payload.size()), will_.payload.data(), 1, true);
    return m;
}

void MqttLink::Run() {
    pthread_setname_np(pthread_self(), "zalgate-mqtt");
    // Kept across attempts so the delay grows, and reset only once the broker accepted a
    // connection.
    Backoff backoff(timings_.backoffFirst, timings_.backoffMax);
    const std::string where = broker_.host + ":" + std::to_string(broker_.port);
    while (!stop_) {
        // Every flag and reason belongs to a single attempt and starts clear.
        connected_ = false;
        announce_  = false;
        refused_   = false;
        lost_      = false;
        failure_.clear();
        libraryError_.clear();
        // On null, NewClient has set failure_, and the attempt goes straight to reporting and
        // back-off.
        client_ = NewClient();
        if (client_ != nullptr) {
            const int rc =
                mosquitto_connect_async(client_, broker_.host.c_str(), broker_.port, broker_.keepaliveSeconds);
            if (rc == MOSQ_ERR_SUCCESS)
                Serve();
            else
                Fail(rc);
        }
        // Farewell only on a clean stop whose connection was not lost; OnDisconnected follows only
        // an accepted connection, as the handler expects.
        if (connected_) {
            backoff.Reset();
            if (stop_ && !lost_)
                Farewell();
            else if (!stop_)
                log_.Warning("lost the broker; alarms wait in the log");
            handler_.OnDisconnected();
        }
        if (client_ != nullptr) mosquitto_destroy(client_);
        client_ = nullptr;
        unacknowledged_.clear();
        if (stop_) break;
        const Milliseconds wait = backoff.Next();
        // A connection that was accepted is not reported as a failure: its loss was logged as a
        // warning above.
        if (!connected_) ReportFailure(where, wait);
        connected_ = false;
        Pause(wait);
    }
}

void MqttLink::ReportFailure(const std::string &where, Milliseconds wait) {
    // Serve can return without a reason, for example when the library has closed the socket.
    if (failure_.empty()) failure_ = "the connection closed";
    const std::string line = "no connection to the broker " + where + ": " + failure_;
    // The same reason as last time goes to debug only, so a broker that stays down gives one
    // warning, not one per attempt.
    if (failure_ == reported_) {
        log_.Debug(line + "; next attempt in " + std::to_string(wait.count()) + " ms");
        return;
    }
    reported_ = failure_;
    if (refused_)
        log_.Error(line + " (trying again)");
    else
        log_.Warning(line + " (trying again)");
}

void MqttLink::Fail(int rc) {
    // The first reason of an attempt wins; a later failure in the same attempt keeps the earlier
    // text.
    if (!failure_.empty()) return;
    if (rc == MOSQ_ERR_ERRNO) {
        // errno must still be that of the failing call, so Fail is called right after it.
        failure_ = strerror(errno);
    } else if (rc == MOSQ_ERR_TLS && !libraryError_.empty()) {
        failure_ = "TLS: " + libraryError_;
    } else {
        failure_ = mosquitto_strerror(rc);
    }
}

void MqttLink::Serve() {
    // Fixed once per attempt; only the wait for the broker's answer counts against it, after which
    // each poll waits the full service time-out.
    const auto deadline = Clock::now() + timings_.brokerConnectTimeout;
    while (!stop_ && !refused_) {
        const int sock = mosquitto_socket(client_);
        // Negative once the library has closed its socket.
        if (sock < 0) return;
        int timeout = kServiceTimeoutMs;
        if (!connected_) {
            timeout = MillisecondsLeft(deadline);
            if (timeout == 0) {
                failure_ = "no answer within " + std::to_string(timings_.brokerConnectTimeout.count()) + " ms";
                return;
            }
        }
        // POLLOUT is asked for only while libmosquitto has output queued; otherwise poll would
        // return at once on every round.
        pollfd fds[2] = {{sock, static_cast<short>(POLLIN | (mosquitto_want_write(client_) ? POLLOUT : 0)), 0},
                         {wake_.ReadFd(), POLLIN, 0}};
        // On EINTR the round goes on with no events set, and the loop polls again.
        if (poll(fds, 2, timeout) < 0 && errno != EINTR) {
            Fail(MOSQ_ERR_ERRNO);
            return;
        }
        // Drained so the next poll blocks again; the wake-up's purpose is met by the Service call
        // below.
        if (fds[1].revents != 0) wake_.Drain();
        const short events = fds[0].revents;
        int rc             = MOSQ_ERR_SUCCESS;
        // POLLERR and POLLHUP also lead to a read, so the library meets the socket error itself.
        if (events & (POLLIN | POLLERR | POLLHUP)) rc = mosquitto_loop_read(client_, 1);
        if (rc == MOSQ_ERR_SUCCESS && (events & POLLOUT)) rc = mosquitto_loop_write(client_, 1);
        // The misc step sends keepalive pings and runs only after the broker accepted the
        // connection.
        if (rc == MOSQ_ERR_SUCCESS && connected_) rc = mosquitto_loop_misc(client_);
        if (rc != MOSQ_ERR_SUCCESS) {
            Fail(rc);
            return;
        }
        if (!connected_ && !refused_ && (events & (POLLERR | POLLHUP))) {
            // Before the broker's answer libmosquitto may read a refused or
            // closed TLS connection as "try again" for ever.
            int error      = 0;
            socklen_t size = sizeof error;
            // SO_ERROR gives the socket's pending error, for example a refused connection.
            getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &size);
            failure_ = error != 0 ? strerror(error) : "the broker closed the connection";
            return;
        }
        // OnConnected runs here, on the first round after the CONNACK arrived.
        if (announce_) {
            announce_ = false;
            handler_.OnConnected(*this);
        }
        // Runs after every round while connected: after each wake-up and after each one-second
        // poll time-out.
        if (connected_ && !stop_ && !lost_) handler_.Service(*this);
        // Set by a Publish or Subscribe that failed inside a handler call.
        if (lost_) return;
    }
}

void MqttLink::Farewell() {
    // The last words' QoS 1 publishes add their ids to unacknowledged_.
    handler_.OnStopping(*this);
    const auto deadline = Clock::now() + kFarewellTime;
    // The last words are the broker's once it acknowledged them: closing with
    // its acknowledgements unread resets the connection, and the broker
    // drops what it had not read yet.
    while (!unacknowledged_.empty() && FarewellRound(deadline)) {
    }
    // Sent once every acknowledgement arrived or the deadline passed.
    mosquitto_disconnect(client_);
    // The broker closes after DISCONNECT; reading until then leaves nothing unread.
    while (FarewellRound(deadline)) {
    }
}

bool MqttLink::FarewellRound(Clock::time_point deadline) {
    const int sock = mosquitto_socket(client_);
    // Both farewell loops share one deadline, so all the last words take at most kFarewellTime.
    const int left = MillisecondsLeft(deadline);
    if (sock < 0 || left == 0) return false;
    pollfd fd{sock, static_cast<short>(POLLIN | (mosquitto_want_write(client_) ? POLLOUT : 0)), 0};
    if (poll(&fd, 1, left) < 0 && errno != EINTR) return false;
    int rc = MOSQ_ERR_SUCCESS;
    if (fd.revents & (POLLIN | POLLERR | POLLHUP)) rc = mosquitto_loop_read(client_, 1);
    if (rc == MOSQ_ERR_SUCCESS && (fd.revents & POLLOUT)) rc = mosquitto_loop_write(client_, 1);
    // A read error ends the farewell, for example when the broker closed the connection after
    // DISCONNECT.
    return rc == MOSQ_ERR_SUCCESS;
}

void MqttLink::Pause(Milliseconds ms) {
    const auto deadline = Clock::now() + ms;
    // Each wake-up is drained and the wait goes on to the deadline; only stop_ ends it early.
    while (!stop_) {
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd fd{wake_.ReadFd(), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) > 0) wake_.Drain();
    }
}

int MqttLink::Publish(const std::string &topic, std::string_view payload, int qos, bool retain) {
    // After one loss every call fails at once, without touching the client.
    if (lost_) return -1;
    int mid = 0;
    const int rc =
        mosquitto_publish(client_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        // A broken connection fails every publish after this one: one loss is
        // logged, not a line per message, and what was not sent goes with
        // the next connection.
        Fail(rc);
        lost_ = true;
        return -1;
    }
    // QoS 0 gets no acknowledgement, so only QoS 1 and above are tracked.
    if (qos > 0) unacknowledged_.insert(mid);
    return mid;
}

void MqttLink::Subscribe(const std::string &pattern, int qos) {
    if (lost_) return;
    const int rc = mosquitto_subscribe(client_, nullptr, pattern.c_str(), qos);
    if (rc != MOSQ_ERR_SUCCESS) {
        Fail(rc);
        lost_ = true;
    }
}

} // namespace zalgate
