/*
 * Builds one JSON object with one key per state field, each holding that field's printed text.
 */
#include "state_message.h"

#include "record_fields.h"

namespace zalgate {

nlohmann::json StateJson(const AlarmHostStatePara &state) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto &field : zal::tools::StateFields()) j[field.name] = field.print(state);
    return j;
}

} // namespace zalgate
