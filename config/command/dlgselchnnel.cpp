/*
 * Shows the relay record's mask as ticks, one box per channel in use.
 */
#include "config/command/dlgselchnnel.h"

#include "config/command/channel_mask.h"
#include "config/command/command_convert.h"
#include "config/main/qmrconfigapp.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

DlgSelChnnel::DlgSelChnnel(int channels, const RelayStatePara &relays, ui::Dialog *parent)
    : ui::Dialog(res::DialogTemplate(res::IDD_SEL_CHANNEL), parent), m_nChannels(channels), m_relays(relays) {}

bool DlgSelChnnel::OnInitDialog() {
    // Translations are applied to the dialog before the ticks are set.
    TheApp().m_language.ApplyToDialog(this, "DlgSelChnnel");
    ShowRelayMask();
    return true;
}

void DlgSelChnnel::ShowRelayMask() {
    const std::uint16_t mask = RelayMask(m_relays);
    for (int n = 1; n <= m_nChannels; ++n) {
        // Channel n is box IDC_FIRST_CHANNEL + n - 1. For example, mask 0x0005 ticks channels 1
        // and 3.
        SetCheck(IDC_FIRST_CHANNEL + n - 1, ChannelOn(mask, n));
    }
}
