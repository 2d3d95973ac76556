// The "报警" page: how the module works with the alarm host (AlarmHostPara). Template IDD_ALARMHOST_SET.
#pragma once

#include "config/pagebase/dlgpagebase.h"
#include "resources/dialogs/alarmhost_set_ids.h"
#include "zalAlarmHost.h"

class DlgAlarmhostSet : public DlgPageBase {
    using enum res::alarmhost_set::Id;

public:
    DlgAlarmhostSet(DeviceHandle device, ui::Dialog *parent);

protected:
    bool OnInitDialog() override;

private:
    // Reads the record and shows it, both terminal lists at terminal 1. A
    // failed read changes nothing: neither the working copy, nor the screen,
    // nor the terminals it belongs to.
    void LoadRecord();
    void SaveRecord();
    bool CheckHostCode();

    void OnInputTerminalChanged(int terminal);
    void OnOutputTerminalChanged(int terminal);
    // Typed text of the output terminal box, once Enter is pressed or the box
    // is left: a text naming an entry picks that terminal; any other text
    // gives way to the current entry, which stays the terminal being edited.
    void OnOutputTerminalTextDone();

    void ShowInputTerminal(int terminal);
    void ShowOutputDelay(int terminal);
    // Store the screen's values of the current terminals into the working copy.
    void KeepInputTerminal();
    void KeepOutputDelay();

    long EditValue(int id) const;

    DeviceHandle m_hDevice;
    AlarmHostPara m_para{};
    int m_nCurInput  = 0; // 0-7
    int m_nCurOutput = 0; // 0-15
};
