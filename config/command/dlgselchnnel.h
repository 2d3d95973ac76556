// Shows the relay states, one check box per channel. The ticks may be
// changed but nothing is sent. Template IDD_SEL_CHANNEL.
#pragma once

#include "resources/dialogs/sel_channel_ids.h"
#include "ui/dialog.h"
#include "zalAlarmHost.h"

class DlgSelChnnel : public ui::Dialog {
    using enum res::sel_channel::Id;

public:
    // `channels`: how many of the sixteen boxes are in use.
    DlgSelChnnel(int channels, const RelayStatePara &relays, ui::Dialog *parent);

protected:
    bool OnInitDialog() override;

private:
    void ShowRelayMask();

    int m_nChannels;
    RelayStatePara m_relays;
};
