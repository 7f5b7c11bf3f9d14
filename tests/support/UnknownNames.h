#pragma once

// Every unknown name fails the running test (see tests/main.cpp), except inside one of these: a
// test that gives an unknown name on purpose collects what was reported and checks it.

#include "platform/reflect/UnknownName.h"

#include <string>
#include <vector>

namespace testing_support {

class ExpectUnknownNames {
public:
    ExpectUnknownNames()
        : previous_(
              platform::SetUnknownNameHandler([this](std::string_view what) { names_.emplace_back(what); })) {
    }
    ~ExpectUnknownNames() { platform::SetUnknownNameHandler(std::move(previous_)); }
    ExpectUnknownNames(const ExpectUnknownNames&) = delete;
    ExpectUnknownNames& operator=(const ExpectUnknownNames&) = delete;

    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    platform::UnknownNameHandler previous_;
};

}  // namespace testing_support
