#pragma once

// Where the shipped assets are. Looked for in order: the folder named on the command line
// (--assets), ORBITCAFE_ASSETS, the install location beside the program (../share/orbitcafe/assets),
// assets/ beside the program, and for a program still in its build folder the source tree.

#include <string>
#include <vector>

namespace platform {

class AssetsFolder {
public:
    // What the lookup starts from; empty strings are not looked at.
    struct Where {
        std::string option;      // --assets DIR
        std::string env;         // ORBITCAFE_ASSETS
        std::string executable;  // the running program
        std::string buildDir;    // the folder the program was built in
        std::string sourceDir;   // the source tree it was built from
    };

    // This process: the environment, /proc/self/exe and the folders compiled in.
    static AssetsFolder find(const std::string& option);
    static AssetsFolder find(const Where& where);
    // The running program's file, or empty when the system does not say.
    static std::string executablePath();

    bool found() const { return !dir.empty(); }

    std::string dir;                 // empty when there is none
    std::vector<std::string> tried;  // the folders looked at, in order
    std::string error;               // one line saying why there is none
};

}  // namespace platform
