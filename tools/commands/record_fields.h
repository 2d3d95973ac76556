// The fields of the module's records as `get` prints them and `set` takes
// them: one table per record, each row a name, the values it allows, how to
// print it and how to turn a command-line word into an edit of the record.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "zalAlarmHost.h"

namespace zal::tools {

template <typename Record> using Edit = std::function<void(Record &)>;

template <typename Record> struct RecordField {
    const char *name;   // printed by `get`; `set` takes it as --name
    const char *values; // what `set` accepts, for the help
    std::string (*print)(const Record &);
    // Checks the text and returns the change it means; throws ArgumentError
    // naming `argument`. nullptr for fields the module reports but does not take.
    Edit<Record> (*parse)(const std::string &argument, const std::string &text);
};

std::span<const RecordField<NetworkPara>> NetworkFields();
std::span<const RecordField<AlarmHostPara>> AlarmHostFields();
std::span<const RecordField<SerialPara>> SerialFields();
std::span<const RecordField<AlarmHostStatePara>> StateFields();
std::span<const RecordField<VersionPara>> VersionFields();
std::span<const RecordField<RelayStatePara>> RelayFields();

// "name: value" lines, one per field.
template <typename Record> std::string FieldLines(const Record &r, std::span<const RecordField<Record>> fields) {
    std::string out;
    for (const auto &f : fields) out += std::string(f.name) + ": " + f.print(r) + "\n";
    return out;
}

} // namespace zal::tools
