#pragma once
#include <string>

namespace busline {

// Opens web addresses in the system's browser or store app.
class Browser {
public:
    // Only http and https addresses are opened: the addresses come from
    // downloadable settings, and another scheme could start a local program.
    static bool IsOpenable(const std::string& address);
    // False, with `error` saying why, when the address is refused or the
    // platform cannot open it.
    static bool Open(const std::string& address, std::string& error);
};

}  // namespace busline
