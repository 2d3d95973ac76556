/*
 * Splits a received frame into a Request. The header gives the cipher mode and body length, and
 * the body after the header is decoded. Its head gives sequence, command and status, and the rest
 * becomes the payload.
 */
#include "m360sim/request.h"

#include <algorithm>
#include <iterator>

#include "frame_codec.h"

namespace m360sim {

Request DecodeRequest(std::vector<uint8_t> raw) {
    namespace frame = zal::frame;
    Request r;
    r.cipherMode = frame::HeaderCipherMode(raw.data());
    r.bodyLength = frame::BodyLength(raw.data());
    std::vector<uint8_t> body(raw.begin() + frame::kHeaderSize, raw.end());
    frame::DecodeBody(body.data(), body.size(), r.cipherMode);
    const frame::BodyHead head = frame::ReadBodyHead(body.data());
    r.sequence                 = head.sequence;
    r.command                  = head.command;
    r.status                   = head.status;
    r.payload.assign(body.begin() + frame::kBodyHeadSize, body.end());
    r.raw = std::move(raw);
    return r;
}

} // namespace m360sim
