/*
 * Answers the game's HTTP requests. AddGameRoutes() registers two patterns, one for scripts and
 * one for data files; a script name is looked up in kScripts, and its handler reads the
 * parameters, calls the store or the clock, and writes the answer. Handlers keep no state of their
 * own: what they share comes through the RouteContext. A bad parameter is answered with 400 before
 * the store is touched, while an unknown user gets status 200 with a plain text body.
 */
#include "server/Routes.h"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/Log.h"
#include "server/Faults.h"
#include "server/Params.h"
#include "server/ServerClock.h"
#include "server/UserKeys.h"
#include "server/UserStore.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;  // the ranking's "a0", "a1", ... must stay in order
using Handler = void (*)(const RouteContext&, const httplib::Request&, httplib::Response&);

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// An answer the game reads as "not JSON": for a user-info download it then
// creates the user.
constexpr const char* kUnknownUser = "unknown user\n";

void answerJson(httplib::Response& res, const Json& json) {
    res.status = 200;
    // The replace handler puts U+FFFD in place of invalid UTF-8; the default one would throw and
    // lose the whole answer.
    res.set_content(json.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void answerText(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

void badRequest(httplib::Response& res, const char* why) { answerText(res, 400, std::string("bad request: ") + why); }

void createUserId(const RouteContext& ctx, const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::string> id = params::UserId(req);
    if (!id) return badRequest(res, "UserID");
    // Three outcomes: nullopt is a storage failure, true a new user, false one that was already
    // there. The last two both count as success and differ only in "Created".
    const std::optional<bool> created = ctx.store.Create(*id);
    if (!created) return answerText(res, 500, "storage failed");
    answerJson(res, Json{{"UserID", *id}, {"Created", *created ? "1" : "0"}});
}

void downloadUserInfo(const RouteContext& ctx, const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::string> id = params::UserId(req);
    if (!id) return badRequest(res, "UserID");
    const std::optional<UserStore::Values> values = ctx.store.Load(*id);
    if (!values) return answerText(res, 200, kUnknownUser);
    Json json = Json::object();
    // Load() returns the values in key order, so the index is the key number. Numbers go out as
    // JSON strings too, since the store hands over text.
    for (int key = 0; key < keys::kCount; ++key) json[keys::Name(key)] = (*values)[key];
    answerJson(res, json);
}

// Both update scripts: key 12 takes the value as text, the others as a number;
// the user id (key 0) cannot be changed.
void updateUserInfo(const RouteContext& ctx, const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::string> id = params::UserId(req);
    if (!id) return badRequest(res, "UserID");
    const std::optional<std::int32_t> key = params::Int32(req, "Info");
    // Leaves 1 to 49. This keeps the user id from being overwritten and the key within the names
    // that SetNumber() turns into a column.
    if (!key || *key <= keys::kUserID || *key >= keys::kCount) return badRequest(res, "Info");
    bool stored = false;
    if (*key == keys::kMyNickName) {
        const std::optional<std::string> nickname = params::Nickname(req);
        if (!nickname) return badRequest(res, "Value");
        stored = ctx.store.SetNickname(*id, *nickname);
    } else {
        const std::optional<std::int32_t> value = params::Int32(req, "Value");
        if (!value) return badRequest(res, "Value");
        stored = ctx.store.SetNumber(*id, *key, *value);
    }
    // The setters return false both for an unknown user and for a failed write, so Exists() is
    // asked afterwards to tell them apart. Both texts go out with status 200.
    if (!stored) return answerText(res, 200, ctx.store.Exists(*id) ? "storage failed" : kUnknownUser);
    answerJson(res, Json{{"Result", "1"}});
}

void rankingDownload(const RouteContext& ctx, const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::int32_t> rows = params::Int32(req, "Value");
    if (!rows) return badRequest(res, "Value");
    Json json = Json::object();
    int item = 0;
    // Numbers the items across the whole answer, not per row: six items a row, so the first row
    // fills a0 to a5 and the second a6 to a11. The order of the add() calls below is therefore
    // part of the format.
    auto add = [&](const std::string& value) { json["a" + std::to_string(item++)] = value; };
    // Out-of-range counts are clamped, not refused: -5 becomes 0 and gives an empty object, 9999
    // becomes 500.
    for (const UserStore::RankingRow& row : ctx.store.Ranking(std::clamp(*rows, 0, kMaxRankingRows))) {
        add(row.userId);
        add(std::to_string(row.hero));
        add(std::to_string(row.pet));
        add(row.nickname);
        add(std::to_string(row.stage));
        add(std::to_string(row.score));
    }
    answerJson(res, json);
}

void myRankingDownload(const RouteContext& ctx, const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::string> id = params::UserId(req);
    if (!id) return badRequest(res, "UserID");
    const std::optional<int> place = ctx.store.Place(*id);
    if (!place) return answerText(res, 200, kUnknownUser);
    // The place counts from 0, so the leader is sent "0".
    answerJson(res, Json{{"MyRanking", std::to_string(*place)}});
}

void getUnixTime(const RouteContext& ctx, const httplib::Request&, httplib::Response& res) {
    answerJson(res, Json{{"unixtime", std::to_string(ctx.clock.Now())}});
}

void getPointTime(const RouteContext& ctx, const httplib::Request&, httplib::Response& res) {
    // The answer key is "unixtime" here as well, but the value is a day stamp such as 2024365, not
    // seconds.
    answerJson(res, Json{{"unixtime", std::to_string(ServerClock::DayStamp(ctx.clock.Now()))}});
}

struct Script {
    const char* name;
    Handler handler;
};
// Names are compared exactly, including case. Both update scripts share one handler, which picks
// text or number by the key and not by the script name.
constexpr Script kScripts[] = {
    {"createUserID.php", createUserId},
    {"downloadUserInfo.php", downloadUserInfo},
    {"updateUserInfo.php", updateUserInfo},
    {"updateUserInfoString.php", updateUserInfo},
    {"RankingDownload.php", rankingDownload},
    {"MyRankingDownload.php", myRankingDownload},
    {"GetUnixTime.php", getUnixTime},
    {"GetPointTime.php", getPointTime},
};

struct FileType {
    const char* extension;
    const char* contentType;
};
constexpr FileType kFileTypes[] = {
    {".txt", "text/plain; charset=utf-8"},
    {".png", "image/png"},
};

// A plain file name of letters, digits, "_", "-" and ".", not starting with
// a dot: no folder can be named and no hidden file reached.
bool isPlainFileName(const std::string& name) {
    // Refusing a leading dot also rules out "." and "..".
    if (name.empty() || name.front() == '.') return false;
    // The parameter is unsigned char because isalnum() is undefined for negative values, which a
    // plain char above 0x7F may have.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

const char* contentTypeOf(const std::string& name) {
    for (const FileType& type : kFileTypes) {
        const std::string extension = type.extension;
        // The length test must come first: the subtraction is unsigned and would wrap for a
        // shorter name. For "a.png" the compare starts at index 1. Case counts, so "a.PNG" has no
        // type and is not served.
        if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            return type.contentType;
    }
    return nullptr;
}

void dataFile(const RouteContext& ctx, const std::string& name, httplib::Response& res) {
    const char* contentType = contentTypeOf(name);
    // The name is checked before a path is built from it, so a refused name does not reach the
    // file system.
    if (ctx.filesDir.empty() || !isPlainFileName(name) || !contentType) return answerText(res, 404, "no such file");
    const std::filesystem::path path = std::filesystem::path(ctx.filesDir) / name;
    std::error_code error;
    // The error_code overloads report a missing or unreadable file through `error` instead of
    // throwing out of the handler.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error)) return answerText(res, 404, "no such file");
    // A file of exactly 16777216 bytes is still served. A larger one looks missing to the client,
    // and only the log tells the reason.
    if (size > kMaxFileBytes) {
        pf::log("rumbolax-server: %s is larger than %ju bytes; not served", path.c_str(), kMaxFileBytes);
        return answerText(res, 404, "no such file");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    // Tests `in`, not `body`: inserting an empty file sets the fail bit on `body` only, so an
    // empty file is still answered with 200 and no content.
    if (!in) return answerText(res, 404, "no such file");
    res.status = 200;
    res.set_content(body.str(), contentType);
}

}  // namespace

void AddGameRoutes(httplib::Server& http, const RouteContext& context) {
    // The handlers capture this pointer and use it on later requests, so the context must stay at
    // the same address while the server runs.
    const RouteContext* ctx = &context;
    http.Get(std::string(kScriptFolder) + "([^/]+)", [ctx](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        const Script* script = std::find_if(std::begin(kScripts), std::end(kScripts),
                                            [&](const Script& s) { return name == s.name; });
        // Unknown scripts are answered before the fault switch is asked, so faults apply to listed
        // scripts only. The file route below asks it for any name.
        if (script == std::end(kScripts)) return answerText(res, 404, "no such script");
        // A true result ends the request here: the script's handler does not run and the store
        // stays untouched.
        if (ApplyFault(ctx->faults.Get(), name, res)) return;
        script->handler(*ctx, req, res);
    });
    http.Get(std::string(kFileFolder) + "([^/]+)", [ctx](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        if (ApplyFault(ctx->faults.Get(), name, res)) return;
        dataFile(*ctx, name, res);
    });
}

}  // namespace server
