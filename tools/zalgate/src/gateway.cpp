/*
 * Owns and wires the gateway's parts. Start builds them in dependency order, around two handles on
 * the same alarm log: one for the intake and one for the broker session. Stop tears them down in
 * an order that lets the last alarms go out and their acknowledgements be recorded. Commands from
 * the link reach OnCommand, which parses them and either hands them to supervision or answers with
 * an error.
 */
#include "gateway.h"

#include <stdexcept>

namespace zalgate {

Gateway::Gateway(Settings settings, Logger &logger)
    : settings_(std::move(settings)), logger_(logger), topics_(settings_.broker.topicPrefix), outbox_([this] {
          if (link_) link_->Wake();
      }),
      committed_([this] {
          if (intake_) intake_->Wake();
      }) {}

Gateway::~Gateway() { Stop(); }

void Gateway::Start() {
    if (zalSdkInit() != 0) throw std::runtime_error("the SDK did not start");
    // Recorded so that Stop shuts the SDK down only when it was started.
    sdk_ = true;
    try {
        intakeLog_    = std::make_unique<AlarmLog>(settings_.database);
        publisherLog_ = std::make_unique<AlarmLog>(settings_.database);
        checkpointer_ = std::make_unique<LogCheckpointer>(settings_.database, logger_);
        intakeLog_->HandOffCheckpoints([this] { checkpointer_->Due(); });
        checkpointer_->Start();
        session_ = std::make_unique<BrokerSession>(
            settings_, topics_, *publisherLog_, committed_, held_, outbox_,
            [this](const std::string &module, std::string_view payload) { OnCommand(module, payload); }, logger_);
        link_ = std::make_unique<MqttLink>(settings_.broker, MqttWill{topics_.Gateway(), "offline"}, settings_.timings,
                                           *session_, logger_);
        intake_ = std::make_unique<AlarmIntake>(
            settings_, *intakeLog_, held_, committed_, [this] { link_->Wake(); }, outbox_, topics_, logger_);
        intake_->Start();
    } catch (...) {
        Stop();
        throw;
    }
    supervision_ =
        std::make_unique<SupervisionScheduler>(settings_.modules, settings_.timings, topics_, outbox_, logger_);
    // Supervision before the link: commands come through the link.
    supervision_->Start();
    link_->Start();
    logger_.Info("running: " + std::to_string(settings_.modules.size()) + " modules, alarms on UDP port " +
                 std::to_string(settings_.alarmPort) + ", log " + settings_.database);
}

void Gateway::Stop() {
    if (intake_) intake_->Stop();
    if (supervision_) supervision_->Stop();
    // The last alarms and states go out before the link says goodbye.
    if (link_) {
        link_->Wake();
        link_->Stop();
    }
    // What the broker acknowledged until the end is not published again.
    if (intake_) intake_->MarkAcknowledged();
    intake_.reset();
    // After the intake's last commit: nothing tells it any more.
    checkpointer_.reset();
    link_.reset();
    supervision_.reset();
    // The session goes after the link that calls it, and the publisher log after the session that
    // reads it.
    session_.reset();
    publisherLog_.reset();
    intakeLog_.reset();
    if (sdk_) zalSdkDeInit();
    // Every pointer has been reset and sdk_ is cleared, so a second Stop, such as the one in the
    // destructor, does nothing.
    sdk_ = false;
}

void Gateway::OnCommand(const std::string &module, std::string_view payload) {
    ParsedCommand parsed = ParseCommand(payload, settings_.disarmCode);
    // Checked after parsing, so an unknown module's refusal replaces any parse error.
    if (!supervision_->Knows(module)) parsed.error = "no module \"" + module + "\" is configured";
    if (!parsed.error.empty()) {
        // The payload is not repeated: it may hold a code.
        logger_.Warning(module + ": command refused: " + parsed.error);
        nlohmann::json result = {{"error", parsed.error}};
        // The id is echoed only when the message had one.
        if (!parsed.id.is_null()) result["id"] = parsed.id;
        outbox_.Send(topics_.Result(module), result.dump());
        return;
    }
    supervision_->Submit(module, {std::move(*parsed.command), std::move(parsed.id)});
}

} // namespace zalgate
