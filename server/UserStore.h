#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace server {

// The players in one SQLite file: one row per user id with the 50 keys as
// columns. Every value reaches SQL as a bound parameter; the only names put
// into statements are the fixed key names. Safe to call from several threads
// (one connection behind a mutex). A failing statement logs one line and
// returns the empty value.
class UserStore {
public:
    // The 50 keys in key order, as the answer to a user-info download sends
    // them; texts as stored, numbers in decimal.
    using Values = std::vector<std::string>;

    struct RankingRow {
        std::string userId;
        std::int32_t hero = 0;
        std::int32_t pet = 0;
        std::string nickname;
        std::int32_t stage = 0;
        std::int32_t score = 0;
    };

    // Opens or creates the file and its table; false (with a log line) when
    // the file cannot be used.
    bool Open(const std::string& path);
    ~UserStore();

    // Adds the user with the start values; true when it was new. An existing
    // user is left as it is.
    std::optional<bool> Create(const std::string& userId);
    bool Exists(const std::string& userId);
    std::optional<Values> Load(const std::string& userId);

    // Sets one integer key (1..49 but 12) or the nickname (12) of an existing
    // user; false for an unknown user, a text key given a number or the other
    // way round, and key 0.
    bool SetNumber(const std::string& userId, int key, std::int32_t value);
    bool SetNickname(const std::string& userId, const std::string& nickname);

    // Best score first, then highest stage, then the earlier player.
    std::vector<RankingRow> Ranking(int rows);
    // How many players stand before this one in the ranking (0 = first).
    std::optional<int> Place(const std::string& userId);
    int Count();

private:
    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
};

}  // namespace server
