/*
 * Hands an address to SDL only when it starts with http or https in whatever case and holds no
 * space or control character; refusals and SDL failures both come back as text in `error`.
 */
#include "platform/Browser.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace busline {

bool Browser::IsOpenable(const std::string& address) {
    std::string lower(address);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    const bool clean = std::none_of(address.begin(), address.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; });
    return web && clean && address.size() > 8;
}

bool Browser::Open(const std::string& address, std::string& error) {
    if (!IsOpenable(address)) {
        error = "not an http(s) address";
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace busline
