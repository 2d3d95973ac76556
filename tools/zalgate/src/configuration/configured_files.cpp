#include "configured_files.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "config_reader.h"

namespace zalgate {

namespace {

// Why `path` cannot be read, or empty: a folder in its place opens but does not read.
std::string Unreadable(const std::string &path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("cannot be read: ") + std::strerror(errno);
    char byte;
    const bool read = ::read(fd, &byte, 1) >= 0;
    const int error = errno;
    close(fd);
    return read ? "" : std::string("cannot be read: ") + std::strerror(error);
}

// OpenSSL's first reason for the failure (the root, "no start line", not
// the "PEM lib" said over it), its queue emptied.
std::string OpenSslReason() {
    const unsigned long code = ERR_peek_error();
    const char *reason       = code != 0 ? ERR_reason_error_string(code) : nullptr;
    ERR_clear_error();
    return reason != nullptr ? std::string(" (") + reason + ")" : "";
}

FileProblem Problem(const std::string &path, const char *setting, const std::string &why) {
    return {path, std::string("[broker.tls] `") + setting + "` " + why};
}

} // namespace

std::optional<FileProblem> TlsFilesProblem(const TlsSettings &tls) {
    if (tls.caFile.empty()) return std::nullopt;
    struct File {
        const std::string &path;
        const char *setting;
    };
    for (const File &f :
         {File{tls.caFile, "ca_file"}, File{tls.certFile, "cert_file"}, File{tls.keyFile, "key_file"}}) {
        if (f.path.empty()) continue;
        const std::string why = Unreadable(f.path);
        if (!why.empty()) return Problem(f.path, f.setting, why);
    }
    // Loaded as the broker connection loads them.
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!context) return FileProblem{tls.caFile, "cannot be loaded: TLS does not start" + OpenSslReason()};
    if (SSL_CTX_load_verify_locations(context.get(), tls.caFile.c_str(), nullptr) != 1) {
        return Problem(tls.caFile, "ca_file", "holds no usable certificate" + OpenSslReason());
    }
    if (tls.certFile.empty()) return std::nullopt;
    if (SSL_CTX_use_certificate_chain_file(context.get(), tls.certFile.c_str()) != 1) {
        return Problem(tls.certFile, "cert_file", "holds no usable certificate" + OpenSslReason());
    }
    // Also the key of another certificate ("key values mismatch").
    if (SSL_CTX_use_PrivateKey_file(context.get(), tls.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        return Problem(tls.keyFile, "key_file", "holds no usable private key" + OpenSslReason());
    }
    return std::nullopt;
}

void CheckConfiguredFiles(const Settings &settings) {
    const std::string &database = settings.database;
    struct stat info {};
    if (stat(database.c_str(), &info) == 0) {
        // The log is opened for writing.
        const int fd = open(database.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            throw ConfigError(database, std::string("[gateway] `database` cannot be written: ") + std::strerror(errno));
        close(fd);
    } else {
        // Created at the first start: its folder must take it.
        const std::size_t slash  = database.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : database.substr(0, slash);
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            throw ConfigError(folder, "the folder of [gateway] `database` does not exist");
        }
        if (access(folder.c_str(), W_OK | X_OK) != 0) {
            throw ConfigError(folder, std::string("the folder of [gateway] `database` cannot be written: ") +
                                          std::strerror(errno));
        }
    }
    if (const auto problem = TlsFilesProblem(settings.broker.tls)) throw ConfigError(problem->file, problem->why);
}

} // namespace zalgate
