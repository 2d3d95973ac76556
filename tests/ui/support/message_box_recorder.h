// Replaces the message box for the life of the object: every request is
// recorded and answered with `answer` instead of being shown.
#pragma once

#include <vector>

#include "ui/message_box.h"

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = ui::kIdOk)
        : m_previous(ui::SetMessageBoxHandler([this, answer](const ui::MessageBoxRequest &request) {
              m_requests.push_back(request);
              return answer;
          })) {}
    ~MessageBoxRecorder() { ui::SetMessageBoxHandler(std::move(m_previous)); }
    MessageBoxRecorder(const MessageBoxRecorder &)            = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    const std::vector<ui::MessageBoxRequest> &Requests() const { return m_requests; }

private:
    std::vector<ui::MessageBoxRequest> m_requests;
    ui::MessageBoxHandler m_previous;
};
