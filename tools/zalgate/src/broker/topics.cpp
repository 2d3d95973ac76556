/*
 * Builds topic names under the prefix and maps command topics back to their module id.
 */
#include "topics.h"

namespace zalgate {

std::optional<std::string> Topics::CommandModule(const std::string &topic) const {
    static const std::string kLeaf = "/command";
    const std::string head         = prefix_ + "/";
    // With prefix "zal", "zal/m1/command" gives "m1", while "zal//command" is too short and gives
    // nothing.
    if (topic.size() <= head.size() + kLeaf.size() || topic.compare(0, head.size(), head) != 0 ||
        topic.compare(topic.size() - kLeaf.size(), kLeaf.size(), kLeaf) != 0) {
        return std::nullopt;
    }
    std::string module = topic.substr(head.size(), topic.size() - head.size() - kLeaf.size());
    // An id containing a slash is refused, so deeper topics are not commands.
    if (module.find('/') != std::string::npos) return std::nullopt;
    return module;
}

} // namespace zalgate
