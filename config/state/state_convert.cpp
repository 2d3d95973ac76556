/*
 * Turns the state record into flags, a list position and per-channel check states for the state
 * page, and the version record into a string. Host masks go through HostZoneMask before ChannelOn;
 * module masks are used as they are.
 */
#include "config/state/state_convert.h"

#include <cstring>
#include <iterator>

#include "config/command/channel_mask.h"
#include "records/state_record.h"

namespace {

template <std::size_t N> std::array<bool, N> Channels(std::uint32_t mask) {
    std::array<bool, N> on{};
    // ChannelOn counts channels from 1, so array slot n holds channel n + 1.
    for (std::size_t n = 0; n < N; ++n) on[n] = ChannelOn(mask, static_cast<int>(n) + 1);
    return on;
}

} // namespace

StateView ViewOfState(const AlarmHostStatePara &state) {
    StateView view;
    view.hostArmed         = state.hostArmed != 0;
    view.moduleArmed       = state.moduleArmed != 0;
    view.programming       = state.programming != 0;
    // A code with no text, such as 3 when there are three texts, gives -1, so the list shows no
    // selection.
    view.commStatePosition = state.commState < std::size(kCommStateTexts) ? state.commState : -1;
    view.hostBypass        = Channels<16>(zal::records::HostZoneMask(state.hostBypass));
    view.moduleBypass      = Channels<8>(state.moduleBypass);
    view.hostAlarm         = Channels<16>(zal::records::HostZoneMask(state.hostAlarm));
    view.moduleAlarm       = Channels<8>(state.moduleAlarm);
    view.hostFault         = Channels<16>(zal::records::HostZoneMask(state.hostFault));
    return view;
}

std::string VersionText(const VersionPara &version) {
    const auto *end = static_cast<const char *>(std::memchr(version.text, 0, sizeof version.text));
    // Without a zero byte the whole field is taken, so the result never reads past the field.
    return std::string(version.text, end != nullptr ? end : std::end(version.text));
}
