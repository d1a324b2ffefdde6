#pragma once

#include <string>

namespace pf {

// Only web pages (http://, https://) and store pages (market://) leave the
// game, and only as one plain token: no spaces or control characters.
// Logs one line and returns false for anything else.
bool isOpenableUrl(const std::string& url);

}  // namespace pf
