// The operating system behind the kit: sockets with Winsock error numbers,
// the receiver's wake-up, and posting the alarm notification.
// Everything platform-specific lives in one implementation file per platform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zalAlarmHost.h"

namespace zal::platform {

using Socket                    = intptr_t;
constexpr Socket kInvalidSocket = -1;

// Error numbers as Winsock reports them; the interface promises these values.
enum Error : int {
    kOk                 = 0,
    kInterrupted        = 10004, // WSAEINTR
    kFault              = 10014, // WSAEFAULT
    kInvalid            = 10022, // WSAEINVAL
    kWouldBlock         = 10035, // WSAEWOULDBLOCK
    kInProgress         = 10036, // WSAEINPROGRESS
    kNotSocket          = 10038, // WSAENOTSOCK
    kAddressInUse       = 10048, // WSAEADDRINUSE
    kNetworkDown        = 10050, // WSAENETDOWN
    kNetworkUnreachable = 10051, // WSAENETUNREACH
    kConnectionAborted  = 10053, // WSAECONNABORTED
    kConnectionReset    = 10054, // WSAECONNRESET
    kNoBuffers          = 10055, // WSAENOBUFS
    kNotConnected       = 10057, // WSAENOTCONN
    kTimedOut           = 10060, // WSAETIMEDOUT
    kConnectionRefused  = 10061, // WSAECONNREFUSED
    kHostUnreachable    = 10065, // WSAEHOSTUNREACH
    kNotInitialised     = 10093, // WSANOTINITIALISED
};

// Sockets layer start-up (version 2.2) and clean-up, counted per process as
// Winsock counts them: the layer ends with the last clean-up, and with it
// every socket. Sockets can be opened only while started, on every platform.
bool StartSockets();
void StopSockets();
// One more start-up, only while the layer is started already: false when it
// is not. Ended by StopSockets like any other.
bool JoinSockets();

// Dotted IPv4 text to an address in network order; the all-ones address for
// text that is not an address (as inet_addr does).
uint32_t ParseAddress(const char *text);

// TCP. Every call reports failure through `error` as a Winsock number.
Socket OpenTcp(int &error);
// TCP_NODELAY and 32 KiB buffers (failures are ignored); the socket is left
// non-blocking for the connect. Returns 0 or the error of the mode switch.
int PrepareTcp(Socket s);
// Starts a connect and waits up to timeoutMs for its outcome, going on after
// signals with the time left. 0 when connected: the socket is then ready for
// the calls below (POSIX: blocking; Windows: still non-blocking, as no call
// on it may block), with TCP keepalive on. Otherwise the error.
int ConnectTimed(Socket s, uint32_t addressNet, uint16_t port, int timeoutMs);

// The same connect in two halves, for a caller that does its own waiting:
// 0 connected at once, kInProgress (wait until writable), or the error.
int ConnectStart(Socket s, uint32_t addressNet, uint16_t port);
// Once writable: 0 when connected (ready as after ConnectTimed), or the error.
int ConnectFinish(Socket s);

// The longest wait on the system's coarse timers that surely ends within
// timeoutMs, or 0 when the wait is too short for them: WaitReady then serves it.
int CoarseTimeout(int timeoutMs);
// Waits up to timeoutMs, as precisely as the platform's timers allow, until
// the socket can be read (or written), going on after signals. 1 ready,
// 0 timed out, -1 failed (error set).
int WaitReady(Socket s, bool writable, int timeoutMs, int &error);
// One send / receive that waits up to waitMs (from CoarseTimeout, at least
// 1 ms) on the coarse timers. The socket stays fit for use whatever the
// outcome: on POSIX the wait is the blocking call's own socket time-out,
// recorded in `timeoutSet` (kTimeoutUnset for a new socket) so that it is set
// again only when it changes; Winsock leaves a socket whose blocking call
// timed out in an undefined state, so on Windows the socket is polled, and
// called only once ready, without blocking.
// Returns the byte count (0 from a receive: the peer closed), or -1 with
// `error` set (kWouldBlock: the time ran out; kInterrupted: a signal came first).
constexpr int kTimeoutUnset = -1;
long SendWaiting(Socket s, const uint8_t *data, size_t length, int waitMs, int &timeoutSet, int &error);
long ReceiveWaiting(Socket s, uint8_t *data, size_t length, int waitMs, int &timeoutSet, int &error);
// One send / receive that never waits: kWouldBlock when it would.
long SendNow(Socket s, const uint8_t *data, size_t length, int &error);
long ReceiveNow(Socket s, uint8_t *data, size_t length, int &error);
// Waits up to timeoutMs until one of the sockets can be read (or written,
// for `writable` items), going on after signals. Returns how many are ready
// (their `ready` set), or -1 with `error` set.
struct PollItem {
    Socket socket;
    bool writable;
    bool ready;
};
int PollMany(PollItem *items, size_t count, int timeoutMs, int &error);
// Whether anything has arrived that nobody asked for yet; never waits.
enum class Pending { Nothing, Bytes, Closed };
Pending Peek(Socket s);
// Ends both directions and wakes every call blocked on the socket.
void Shutdown(Socket s);
void Close(Socket s);

// Asked for as the alarm socket's receive buffer: a site-wide burst waits
// in the kernel while the receiver thread is not scheduled. The system caps
// it (Linux: net.core.rmem_max, doubled).
constexpr int kAlarmReceiveBuffer = 4 << 20;
// UDP receiver socket bound to any local interface, with the receive buffer
// above (not getting it all is no failure).
Socket OpenUdpBound(uint16_t port, int &error);
// One datagram into `data`; returns its length (at most `length`), 0 for an
// empty datagram, -1 for none (error set).
long ReceiveDatagram(Socket s, uint8_t *data, size_t length, int &error);

// What wakes the receive thread: data on its socket, or Wake().
class Waker {
public:
    Waker();
    ~Waker();
    Waker(const Waker &)            = delete;
    Waker &operator=(const Waker &) = delete;
    bool Valid() const;
    // Ties the waker to a socket's data-to-read readiness.
    bool Watch(Socket s);
    void Wake();
    // Blocks without a time-out until data can be read or Wake() was called.
    // True when woken by either; false on a wait failure.
    bool WaitSignalled();

private:
    intptr_t handle_;
    Socket watched_ = kInvalidSocket;
};

// On the receive thread, once: named, and woken ahead of ordinary threads
// (it only moves datagrams to the queue, and while it waits for a processor
// the socket buffer is all that holds a burst). Failures are ignored.
void PrepareReceiveThread();

// Tells the caller's window that a record was queued; never blocks.
void PostNotification(zalWindow window, uint32_t message);

} // namespace zal::platform
