// Shows the relay states, one check box per channel. The ticks may be
// changed but nothing is sent. Template 1148.
#pragma once

#include "ui/qt/dialog.h"
#include "zalAlarmHost.h"

class DlgSelChnnel : public ui::Dialog {
    Q_OBJECT
public:
    // `channels`: how many of the sixteen boxes are in use.
    DlgSelChnnel(int channels, const RelayStatePara& relays, QWidget* parent);

protected:
    bool OnInitDialog() override;

private:
    void ShowRelayMask();

    int m_nChannels;
    RelayStatePara m_relays;
};
