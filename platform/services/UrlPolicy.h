#pragma once

#include <string>

namespace pf {

// Only web pages (http://, https://) and store pages (market://) leave the
// game, and only as one plain token: no spaces or control characters.
// Logs one line and returns false for anything else.
bool isOpenableUrl(const std::string& url);

// What the HTTP service fetches: https:// to any host (always verified), and
// plain http:// only to this machine (localhost, 127.x.x.x, [::1]), since
// nothing unencrypted may leave it. One plain token with a host. Logs one
// line and returns false for anything else.
bool isFetchableUrl(const std::string& url);

// The host of an http:// or https:// address (without port or brackets),
// or empty when it has none or names a user ("@").
std::string urlHost(const std::string& url);

}  // namespace pf
