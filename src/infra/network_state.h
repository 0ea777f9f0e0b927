// Whether the computer can reach the Internet, as far as the platform can tell without
// sending anything.
#pragma once

#include <string>

namespace kelvano {

// True when an address on this machine is asked for (localhost, 127.0.0.0/8, ::1: such a
// server needs no network), or when a network interface other than loopback is up with an
// address, or a default route exists. `url` may be empty (any Internet connection).
bool IsInternetConnected(const std::string& url = "");

// The host part of an http/https address ("[::1]" gives "::1"); empty when there is none.
std::string UrlHost(const std::string& url);
bool IsLocalHost(const std::string& host);

}  // namespace kelvano
