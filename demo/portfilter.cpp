#include "demo/portfilter.h"

#include <algorithm>

namespace {

bool IsAccepted(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<QString> PortFilter::Check(const QString& text)
{
    if (std::all_of(text.begin(), text.end(), IsAccepted)) {
        m_accepted = text;
        return std::nullopt;
    }
    return m_accepted;
}
