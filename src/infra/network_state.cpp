/*
 * Judges from local state whether a network is available, without sending anything.
 * IsInternetConnected first accepts a URL whose host is this machine, then looks for a running
 * interface, and reads the routing table if there is none. True therefore does not prove that the
 * remote host answers.
 */
#include "infra/network_state.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>
#include <sstream>

#include "infra/text_utils.h"

namespace kelvano {

namespace {

bool HasNonLoopbackInterfaceUp() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool found = false;
  for (ifaddrs* entry = interfaces; entry && !found; entry = entry->ifa_next) {
    // An entry may come without an address, so this test must precede the read of its family.
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = entry->ifa_flags;
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(interfaces);
  return found;
}

// /proc/net/route: a line whose destination is 00000000 is a default route.
bool HasDefaultRoute() {
  std::ifstream routes("/proc/net/route");
  std::string line;
  std::getline(routes, line);  // header
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string interfaceName, destination;
    if (fields >> interfaceName >> destination && destination == "00000000" &&
        interfaceName != "lo")
      return true;
  }
  return false;
}

}  // namespace

std::string UrlHost(const std::string& url) {
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return {};
  std::string rest = url.substr(schemeEnd + 3);
  // The path is cut off first, so that an "@" or ":" inside it is not taken for part of the host:
  // "box:8080/x" becomes "box:8080" and finally "box".
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string::npos) rest.erase(0, at + 1);
  // Bracketed IPv6 hosts contain colons and must be handled before the port is cut: "[::1]:80"
  // gives "::1".
  if (StartsWith(rest, "[")) {
    const size_t close = rest.find(']');
    return close == std::string::npos ? std::string{} : rest.substr(1, close - 1);
  }
  return rest.substr(0, rest.find(':'));
}

bool IsLocalHost(const std::string& host) {
  const std::string lower = LowerCaseAscii(host);
  return lower == "localhost" || lower == "::1" || StartsWith(lower, "127.");
}

bool IsInternetConnected(const std::string& url) {
  if (!url.empty() && IsLocalHost(UrlHost(url))) return true;
  return HasNonLoopbackInterfaceUp() || HasDefaultRoute();
}

}  // namespace kelvano
