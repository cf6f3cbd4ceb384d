#pragma once
// Which addresses from a data pack may be handed to the desktop to open. A pack built from
// someone else's sources is outside input: a file: or javascript: address, or an argument
// that a launcher reads as an option, must never reach the opener.

#include <string>
#include <string_view>

namespace query {

// True for an http://, https:// or ftp:// address (scheme in any letter case) with something
// after the scheme and no control character or blank anywhere.
bool MayOpenAddress(std::string_view url);

// The message for an address MayOpenAddress refuses, naming it.
std::string RefusedAddressText(std::string_view url);

} // namespace query
