/*
 * Turns one decoded request, the module's reply and an optional fault into an Answer that the
 * frame server carries out. With no fault the module's own reply goes out, or silence. Late, Drip
 * and Twice reuse that normal answer and only set its timing fields. The other kinds replace the
 * reply with a status-only frame, a bare header, an oversized body, raw bytes or a connection
 * action. BuildReply sizes its buffer from the cipher mode's wire body length before framing.
 */
#include "answer.h"

#include "frame_codec.h"

namespace m360sim {
namespace {

namespace frame = zal::frame;

// A Drip fault with no positive delay falls back to this many milliseconds between bytes, so a
// byte-by-byte send always has a gap.
constexpr int kDefaultDripDelayMs = 1;

Answer Send(std::vector<uint8_t> bytes) {
    Answer a;
    a.bytes = std::move(bytes);
    return a;
}

// An answer with no bytes, where only the action matters, such as Silent or Close.
Answer Without(Answer::Action action) {
    Answer a;
    a.action = action;
    return a;
}

// A header announcing `bodyLength` bytes and nothing after it.
std::vector<uint8_t> HeaderOnly(int cipherMode, uint32_t bodyLength) {
    // The length goes out little-endian after the magic, protocol byte and cipher mode; e.g.
    // 0x0102 gives the bytes 02 01 00 00.
    return {frame::kMagic0,      frame::kMagic1,           frame::kProtocolByte,      uint8_t(cipherMode),
            uint8_t(bodyLength), uint8_t(bodyLength >> 8), uint8_t(bodyLength >> 16), uint8_t(bodyLength >> 24)};
}

// A well-formed reply whose body is exactly kHugeBodyLength bytes long.
std::vector<uint8_t> HugeReply(const Request &request) {
    // padding is what the cipher mode adds on top of a bare body head; it is taken off the zero
    // payload so the padded body lands on kHugeBodyLength.
    const size_t padding = frame::WireBodyLength(frame::kBodyHeadSize, request.cipherMode) - frame::kBodyHeadSize;
    const std::vector<uint8_t> zeros(kHugeBodyLength - frame::kBodyHeadSize - padding, 0);
    return BuildReply(request, 0, zeros);
}

Answer NormalAnswer(const Request &request, const ModuleReply &reply) {
    // A module that chose not to answer stays silent rather than sending an empty frame.
    if (!reply.answered) return Without(Answer::Action::Silent);
    return Send(BuildReply(request, reply.status, reply.payload));
}

} // namespace

std::vector<uint8_t> BuildReply(const Request &request, uint16_t status, std::span<const uint8_t> payload) {
    // The buffer holds the header plus the padded body length, then shrinks to the size BuildFrame
    // reports it wrote.
    std::vector<uint8_t> out(frame::kHeaderSize +
                             frame::WireBodyLength(frame::kBodyHeadSize + payload.size(), request.cipherMode));
    out.resize(frame::BuildFrame(out.data(), out.size(), request.cipherMode, status, request.sequence, request.command,
                                 payload.data(), payload.size()));
    return out;
}

Answer PlanAnswer(const Request &request, const ModuleReply &reply, const std::optional<Fault> &fault) {
    if (!fault) return NormalAnswer(request, reply);
    switch (fault->kind) {
    case FaultKind::Status:
        // A Status fault ignores the module's reply and sends an empty payload carrying the
        // fault's status.
        return Send(BuildReply(request, fault->status, {}));
    case FaultKind::Late: {
        Answer a  = NormalAnswer(request, reply);
        a.delayMs = fault->delayMs;
        return a;
    }
    case FaultKind::Silent:
        return Without(Answer::Action::Silent);
    case FaultKind::Drip: {
        Answer a      = NormalAnswer(request, reply);
        a.byteDelayMs = fault->delayMs > 0 ? fault->delayMs : kDefaultDripDelayMs;
        return a;
    }
    case FaultKind::ZeroBody:
        // A body length of 0 is below kBodyHeadSize, the lower bound that this program's frame
        // readers enforce.
        return Send(HeaderOnly(request.cipherMode, 0));
    case FaultKind::HugeBody:
        return Send(HugeReply(request));
    case FaultKind::Close:
        return Without(Answer::Action::Close);
    case FaultKind::Reset:
        return Without(Answer::Action::Reset);
    case FaultKind::Raw:
        return Send(fault->raw);
    case FaultKind::Twice: {
        Answer a        = NormalAnswer(request, reply);
        // A negative delayMs leaves repeatAfterMs below zero, which Deliver treats as no repeat.
        a.repeatAfterMs = fault->delayMs;
        return a;
    }
    }
    // Kinds not handled above get the module's normal answer.
    return NormalAnswer(request, reply);
}

} // namespace m360sim
