// The alarm list. While it is open it runs the SDK's alarm receiver and adds
// one row per announced record, newest on top. The object lives as long as
// the main dialog; its window exists only while it is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "alarmtext/event_text.h"
#include "demo/alarmnotifier.h"
#include "resources/dialogs/alarm_info_ids.h"
#include "ui/dialog.h"
#include "zalAlarmHost.h"

class DlgAlarmInfo : public ui::Dialog {
    using enum res::alarm_info::Id;

public:
    static constexpr std::uint32_t kAlarmPort    = 2134;
    static constexpr std::uint32_t kAlarmMessage = 1225;

    // The program listens on 2134; tests give a free port so that they can
    // run side by side.
    explicit DlgAlarmInfo(ui::Dialog *parent, std::uint32_t alarmPort = kAlarmPort);
    ~DlgAlarmInfo() override;

    // Rows are added only while the display flag is 1; the main dialog sets
    // it before every opening, leaving the viewer clears it.
    void SetDisplay(std::uint8_t display) { m_display = display; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    void OnAlarmMessage();
    void AddAlarmRow(const AlarmRcvInfo &record);
    void OnRowDoubleClicked(int row);
    void OnClear();
    void OnBack();

    const std::uint32_t m_alarmPort;
    AlarmNotifier m_notifier;
    std::unique_ptr<AlarmRcvInfo> m_record; // one 256 KiB buffer for every take
    std::size_t m_dataWritten = 0;          // data bytes the last take wrote
    std::int32_t m_rowCounter = 0;          // survives "清除" and closing
    std::uint8_t m_display    = 1;
    // Kind-27 network events name their LAN port rather than showing an
    // unknown code; no control changes it.
    zal::alarmtext::PortDisplayMode m_portDisplayMode = zal::alarmtext::PortDisplayMode::WithLan;
};
