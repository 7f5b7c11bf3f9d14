/*
 * Reads and writes whole files, makes folders and joins paths. writeText() goes through
 * writeBytes(), which fills a temporary file and renames it over the target. The data folder is
 * one shared string that dataDir() fills from App when it is empty.
 */
#include "platform/system/Files.h"

#include "platform/app/App.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {
std::string& DataDirSetting() {
    static std::string dir;
    return dir;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

// The reference is to the shared string, so a later setDataDir() changes what its holder sees;
// setting an empty name makes the next call take the default again.
const std::string& Files::dataDir() {
    std::string& dir = DataDirSetting();
    if (dir.empty()) dir = App::defaultDataDir();
    return dir;
}

void Files::setDataDir(std::string dir) {
    DataDirSetting() = std::move(dir);
}

bool Files::exists(const std::string& path) {
    std::error_code ec;
    // With an error_code the lookup doesn't throw; a path that can't be examined counts as not
    // existing.
    return fs::exists(path, ec);
}

bool Files::directoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::createDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        SetError(error, "cannot create the folder " + path + ": " + (ec ? ec.message() : "not a folder"));
        return false;
    }
    return true;
}

bool Files::writeBytes(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    // The process id keeps two processes from sharing a temporary file, and staying in the
    // target's folder lets rename() replace the target in one step.
    const std::string temp = path + ".part" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // write() may take only part of the bytes, so the loop goes on from `done`; EINTR means a
        // signal came before anything was written, so the call is repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is made first because close() and unlink() may change errno.
            SetError(error, "cannot write " + path + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // close() can still report a write error, so the rename waits for it to succeed; otherwise the
    // old file stays in place.
    if (::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool Files::writeText(const std::string& path, std::string_view text, std::string* error) {
    return writeBytes(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
}

std::optional<std::string> Files::readText(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        SetError(error, "no file " + path);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot read " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        SetError(error, "cannot read " + path);
        return std::nullopt;
    }
    return text.str();
}

std::string Files::join(std::string_view a, std::string_view b) {
    // Past this line `a` is not empty, as back() needs. An empty `b` leaves a closing slash: "a"
    // and "" give "a/".
    if (a.empty() || (!b.empty() && b.front() == '/')) return std::string(b);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

}  // namespace platform
