#pragma once

// The few file operations the game needs. Failures come back as a false result with a reason,
// never as exceptions.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class Files {
public:
    // The persistent data folder: --data-dir, else $XDG_DATA_HOME/orbitcafe, else
    // ~/.local/share/orbitcafe. Set by the app at start.
    static const std::string& dataDir();
    static void setDataDir(std::string dir);

    static bool exists(const std::string& path);
    static bool directoryExists(const std::string& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool createDirectory(const std::string& path, std::string* error = nullptr);

    // Replaces the file as a whole: written beside it first, then renamed over it, so a reader never
    // sees half a file.
    static bool writeBytes(const std::string& path, std::span<const uint8_t> bytes,
                           std::string* error = nullptr);
    static bool writeText(const std::string& path, std::string_view text, std::string* error = nullptr);
    static std::optional<std::string> readText(const std::string& path, std::string* error = nullptr);

    // "a" + "/" + "b", without doubling the slash; an absolute `b` stays as it is.
    static std::string join(std::string_view a, std::string_view b);
};

}  // namespace platform
