// The port edit keeps to digits: a change that brings in any other character
// is undone by putting back the last text that was accepted. Pure.
#pragma once

#include <QString>

#include <optional>

class PortFilter {
public:
    // Nothing when `text` is accepted (empty, or digits only; it is then
    // remembered); otherwise the text to put back.
    std::optional<QString> Check(const QString& text);

private:
    QString m_accepted;
};
