#pragma once

// Runs a piece of a test in a child process with a small tmpfs mounted on a folder, inside a mount
// namespace of that child alone: the mount never outlives the test, however the test ends, and a
// read-only or full disk binds even the superuser.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

class ScratchDisk {
public:
    explicit ScratchDisk(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Runs play in a child, on a tmpfs of the given mount options (none mounted when options is
    // null). Returns why no disk could be mounted (the caller skips), or empty. A child that fails an
    // expectation, dies or hangs fails the calling test.
    std::string run(const char* options, const std::function<void()>& play) const;

    // In the child: remounts the disk read-only or writable again.
    void remount(bool readOnly) const;

    // In the child: fills the disk until only leaveKiB are free.
    void fill(size_t leaveKiB, const std::string& fillerFile) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::string mount(const char* options) const;

    std::filesystem::path folder_;
};

}  // namespace testing_support
