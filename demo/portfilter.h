// The port edit keeps to digits: a change that brings in any other character
// is undone by putting back the last text that was accepted. Pure.
#pragma once

#include <optional>
#include <string>

class PortFilter {
public:
    // Nothing when `text` is accepted (empty, or digits only; it is then
    // remembered); otherwise the text to put back.
    std::optional<std::string> Check(const std::string &text);

private:
    std::string m_accepted;
};
