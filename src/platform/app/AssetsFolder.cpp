#include "platform/app/AssetsFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Whether `file` lies under `folder`, both taken through their real paths.
bool Inside(const std::string& file, const std::string& folder) {
    std::error_code ec;
    const std::string f = fs::weakly_canonical(file, ec).string();
    if (ec) return false;
    std::string d = fs::weakly_canonical(folder, ec).string();
    if (ec || d.empty()) return false;
    if (d.back() != '/') d += '/';
    return f.compare(0, d.size(), d) == 0;
}

}  // namespace

AssetsFolder AssetsFolder::find(const std::string& option) {
    const char* env = std::getenv("ORBITCAFE_ASSETS");
    return find(Where{option, env ? env : "", executablePath(), ORBIT_BINARY_DIR, ORBIT_SOURCE_DIR});
}

AssetsFolder AssetsFolder::find(const Where& where) {
    AssetsFolder result;
    // A folder the player names is the one wanted: never another in its place.
    for (const auto& [named, from] :
         {std::pair{&where.option, "--assets"}, {&where.env, "ORBITCAFE_ASSETS"}}) {
        if (named->empty()) continue;
        result.tried.push_back(*named);
        if (IsFolder(*named))
            result.dir = *named;
        else
            result.error = "the assets folder " + *named + " (" + from + ") is not a folder";
        return result;
    }

    std::vector<std::string> candidates;
    if (!where.executable.empty()) {
        const fs::path beside = fs::path(where.executable).parent_path();
        candidates.push_back((beside / ".." / "share" / "orbitcafe" / "assets").lexically_normal().string());
        candidates.push_back((beside / "assets").string());
    }
    // Only a program in its build folder may use the sources: an installed or moved copy that
    // quietly read them would pass every check on this machine and fail on the next.
    const bool inBuild =
        where.executable.empty() || where.buildDir.empty() || Inside(where.executable, where.buildDir);
    if (!where.sourceDir.empty() && inBuild)
        candidates.push_back((fs::path(where.sourceDir) / "assets").string());

    for (const std::string& c : candidates) {
        result.tried.push_back(c);
        if (IsFolder(c)) {
            result.dir = c;
            return result;
        }
    }
    result.error = "no assets folder (looked in";
    for (size_t i = 0; i < result.tried.size(); ++i)
        result.error += (i ? ", " : " ") + result.tried[i];
    result.error += result.tried.empty() ? " nowhere)" : ")";
    result.error += "; name one with --assets DIR";
    return result;
}

std::string AssetsFolder::executablePath() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

}  // namespace platform
