#include "Addresses.h"

#include <algorithm>
#include <array>

namespace query {

bool MayOpenAddress(std::string_view url) {
    // A blank or control character could split the address for a launcher or hide what it is.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7F;
        }))
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    constexpr std::array<std::string_view, 3> schemes = {"http://", "https://", "ftp://"};
    return std::any_of(schemes.begin(), schemes.end(), [&](std::string_view scheme) {
        return url.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(), [&](char s, char u) { return s == lower(u); });
    });
}

std::string RefusedAddressText(std::string_view url) { return "Not a web address, not opened: " + std::string(url); }

} // namespace query
