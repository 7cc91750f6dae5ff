/*
 * Two string helpers for addresses: one tests a complete URL, the other encodes a single path
 * segment.
 */
#include "net/Download.h"

#include <algorithm>
#include <cctype>

namespace busline {

bool IsHttpsAddress(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    // Requires at least one character after the scheme.
    if (url.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        // tolower is undefined for negative values, which a plain char can hold.
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    }
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

std::string EscapePathSegment(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Works byte by byte: '/' (0x2F) becomes %2F, and a two-byte UTF-8 character becomes
            // two escapes.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace busline
