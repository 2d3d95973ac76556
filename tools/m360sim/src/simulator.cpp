/*
 * Ties the module records, fault plan, request log, alarm sender and frame server into one
 * simulated module. Every frame the server receives goes through OnFrame. OnFrame decodes it,
 * takes any planned fault for its command and applies the command to the records under mutex_. It
 * then reports an event alarm, tells the observer, plans the answer and logs the request. The
 * accessors reach the same records through Read and Write, and the fault setters hold mutex_ too.
 * Periodic status reports run on the alarm sender until stopped.
 */
#include "m360sim/simulator.h"

#include <chrono>

#include "alarm_sender.h"
#include "answer.h"
#include "event_alarms.h"
#include "fault_plan.h"
#include "frame_server.h"
#include "m360sim/status_reports.h"
#include "request_log.h"

namespace m360sim {
namespace {

// Wall-clock seconds since the Unix epoch, cut to 32 bits.
uint32_t UnixNow() {
    using namespace std::chrono;
    return uint32_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

} // namespace

// The records start from FactoryDefaults, and the server's callback holds this, so received frames
// reach OnFrame.
Simulator::Simulator()
    : bootTime_(std::chrono::steady_clock::now()), module_(FactoryDefaults()), faults_(std::make_unique<FaultPlan>()),
      log_(std::make_unique<RequestLog>()), alarms_(std::make_unique<AlarmSender>()),
      server_(std::make_unique<FrameServer>([this](std::vector<uint8_t> raw) { return OnFrame(std::move(raw)); })) {}

// Stops the server and the periodic reports before the members are destroyed.
Simulator::~Simulator() { Stop(); }

bool Simulator::Start(uint16_t port, const char *bindAddress) { return server_->Start(port, bindAddress); }

void Simulator::Stop() {
    server_->Stop();
    alarms_->StopPeriodic();
}

uint16_t Simulator::Port() const { return server_->Port(); }

// Acts on the request, logs it, and only then lets the reply go out, so that
// whoever sees the reply or the log entry also sees the module's new state.
Answer Simulator::OnFrame(std::vector<uint8_t> raw) {
    Request request = DecodeRequest(std::move(raw));
    std::optional<Fault> fault;
    ModuleReply reply;
    {
        std::lock_guard lock(mutex_);
        // A planned fault for this command is used up here, whether or not the module then acts.
        fault = faults_->Take(request.command);
        // A fault that does not let the module act leaves the reply as constructed and the records
        // untouched.
        if (!fault || FaultLetsModuleAct(fault->kind)) {
            reply = HandleCommand(module_, request.command, request.payload);
        }
    }
    // The event alarm goes out after the lock is released, and only when event alarms are switched
    // on.
    if (reply.event && eventAlarms_) {
        alarms_->Send(BuildDatagram(EventDatagram(*reply.event, Identity(), UnixNow())));
    }
    if (observer_) observer_(request);
    // The fault shapes the answer, so the answer is planned before the request is moved into the
    // log.
    Answer answer = PlanAnswer(request, reply, fault);
    log_->Add(std::move(request));
    return answer;
}

NetworkPara Simulator::Network() const { return Read(&ModuleRecords::network); }
void Simulator::SetNetwork(const NetworkPara &record) { Write(&ModuleRecords::network, record); }

AlarmHostPara Simulator::AlarmHost() const { return Read(&ModuleRecords::alarmHost); }
void Simulator::SetAlarmHost(const AlarmHostPara &record) { Write(&ModuleRecords::alarmHost, record); }

SerialPara Simulator::Serial() const { return Read(&ModuleRecords::serial); }
void Simulator::SetSerial(const SerialPara &record) { Write(&ModuleRecords::serial, record); }

AlarmHostStatePara Simulator::State() const { return Read(&ModuleRecords::state); }
void Simulator::SetState(const AlarmHostStatePara &record) { Write(&ModuleRecords::state, record); }

RelayStatePara Simulator::Relays() const { return Read(&ModuleRecords::relays); }
void Simulator::SetRelays(const RelayStatePara &record) { Write(&ModuleRecords::relays, record); }

// These bytes answer the version command as they are and are kept through a factory reset.
void Simulator::SetVersionPayload(std::vector<uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    module_.version = std::move(bytes);
}

void Simulator::FailNext(Fault f) {
    std::lock_guard lock(mutex_);
    faults_->FailNext(std::move(f));
}

void Simulator::FailCommand(uint32_t command, Fault f) {
    std::lock_guard lock(mutex_);
    faults_->FailCommand(command, std::move(f));
}

void Simulator::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_->Clear();
}

std::vector<Request> Simulator::Requests() const { return log_->All(); }

void Simulator::ClearRequests() { log_->Clear(); }

bool Simulator::WaitForRequests(size_t count, int timeoutMs) const { return log_->WaitFor(count, timeoutMs); }

size_t Simulator::OpenConnections() const { return server_->OpenConnections(); }

bool Simulator::WaitForOpenConnections(size_t count, int timeoutMs) const {
    return server_->WaitForOpenConnections(count, timeoutMs);
}

void Simulator::SendOnNextConnect(std::vector<uint8_t> bytes) { server_->SendOnNextConnect(std::move(bytes)); }

size_t Simulator::AnswersSent() const { return server_->AnswersSent(); }

bool Simulator::WaitForAnswersSent(size_t count, int timeoutMs) const {
    return server_->WaitForAnswersSent(count, timeoutMs);
}

void Simulator::SetRequestObserver(std::function<void(const Request &)> observer) { observer_ = std::move(observer); }

bool Simulator::SetAlarmTarget(uint16_t udpPort, const char *address) { return alarms_->SetTarget(udpPort, address); }

void Simulator::SetEventAlarms(bool on) { eventAlarms_ = on; }

void Simulator::SetDeviceNumber(int32_t number) { deviceNumber_ = number; }

DeviceIdentity Simulator::Identity() const { return DeviceIdentity{{127, 0, 0, 1}, deviceNumber_}; }

bool Simulator::SendDatagram(const std::vector<uint8_t> &bytes) { return alarms_->Send(bytes); }

void Simulator::StartStatusReports(int periodMs) {
    // A period of zero or less stops the reports instead.
    if (periodMs <= 0) {
        StopStatusReports();
        return;
    }
    alarms_->StartPeriodic(periodMs, [this] {
        const uint32_t now = UnixNow();
        // Uptime counts from construction on the steady clock, so a change of wall-clock time does
        // not affect it.
        const auto uptime =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - bootTime_);
        const DeviceIdentity device = Identity();
        // Each tick sends the system status, recording status and system report, all stamped with
        // the same time.
        return std::vector<std::vector<uint8_t>>{
            BuildDatagram(SysStatusReport(device, now)),
            BuildDatagram(RecStatusReport(device, now)),
            BuildDatagram(SysReport(device, now, uint32_t(uptime.count()))),
        };
    });
}

void Simulator::StopStatusReports() { alarms_->StopPeriodic(); }

} // namespace m360sim
