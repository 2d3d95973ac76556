// The files a configuration names, opened as the run opens them: the alarm
// log's folder (and the log itself when it exists) and the TLS files, so
// that a missing, unreadable or wrong file is named before the gateway runs.
#pragma once

#include <optional>
#include <string>

#include "settings.h"

namespace zalgate {

// Throws ConfigError naming the first unusable file and why.
void CheckConfiguredFiles(const Settings &settings);

struct FileProblem {
    std::string file;
    std::string why; // with the setting that names the file
};
// The first unusable TLS file; nothing when all are usable or there is no TLS.
std::optional<FileProblem> TlsFilesProblem(const TlsSettings &tls);

} // namespace zalgate
