/*
 * Keeps the players in an SQLite table whose columns are generated from the key list. Open() must
 * succeed first; without a connection the other methods return their empty value. Each public
 * method takes the mutex, builds its SQL, runs it through a Statement and copies the results out
 * before the lock is released. Methods must not call each other while holding the lock, since the
 * mutex is not recursive.
 */
#include "server/UserStore.h"

#include <sqlite3.h>

#include "platform/Log.h"
#include "server/UserKeys.h"

namespace server {

namespace {

constexpr int kBusyTimeoutMs = 2000;
// The row id breaks ties, so no two players share a place. Place() spells out the same order as a
// condition, and the two must change together.
constexpr const char* kRankingOrder = "\"Hiscore\" DESC, \"Histage\" DESC, id ASC";

// The name goes into the SQL unescaped, so `key` must be a valid key number; outside that range
// the name is empty.
std::string column(int key) { return "\"" + keys::Name(key) + "\""; }

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : m_db(db) {
        // After a failed prepare the statement stays null. bind() then does nothing and step()
        // returns an error, so callers need only check the result of step().
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK) {
            pf::log("UserStore: cannot prepare (%s): %s", sql.c_str(), sqlite3_errmsg(db));
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    void bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
        // Indexes count from 1 here, but columns in text() and number() from 0.
        if (m_stmt) sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, std::int64_t value) {
        if (m_stmt) sqlite3_bind_int64(m_stmt, index, value);
    }
    // SQLITE_ROW, SQLITE_DONE, or an error code (logged).
    int step() {
        if (!m_stmt) return SQLITE_ERROR;
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) pf::log("UserStore: step failed: %s", sqlite3_errmsg(m_db));
        return rc;
    }
    std::string text(int col) const {
        const unsigned char* value = sqlite3_column_text(m_stmt, col);
        // The byte count is asked after the text, because fetching the text may convert the value
        // and change its length. NULL becomes an empty string.
        return value ? std::string(reinterpret_cast<const char*>(value), sqlite3_column_bytes(m_stmt, col)) : "";
    }
    std::int64_t number(int col) const { return sqlite3_column_int64(m_stmt, col); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

bool exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
    pf::log("UserStore: %s failed: %s", sql.c_str(), error ? error : "?");
    // The message is allocated by SQLite and must go back to its own allocator.
    sqlite3_free(error);
    return false;
}

std::string createTableSql() {
    // An existing table is left as it is, so a key added to the list later would not get a column
    // in an old file.
    std::string sql = "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT";
    for (int key = 0; key < keys::kCount; ++key) {
        sql += ", " + column(key);
        if (key == keys::kUserID)
            sql += " TEXT NOT NULL UNIQUE";
        else if (keys::IsText(key))
            sql += " TEXT NOT NULL DEFAULT ''";
        else
            sql += " INTEGER NOT NULL DEFAULT 0";
    }
    return sql + ")";
}

std::string selectAllColumns() {
    std::string sql;
    for (int key = 0; key < keys::kCount; ++key) sql += (key ? ", " : "") + column(key);
    return sql;
}

}  // namespace

bool UserStore::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        pf::log("UserStore: cannot open %s: %s", path.c_str(), m_db ? sqlite3_errmsg(m_db) : "out of memory");
        // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
        // Resetting the pointer makes later calls see a closed store.
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // The write-ahead log keeps every answered update on disk without a full
    // sync per request.
    if (exec(m_db, "PRAGMA journal_mode=WAL") && exec(m_db, "PRAGMA synchronous=NORMAL") &&
        exec(m_db, createTableSql()) &&
        exec(m_db, std::string("CREATE INDEX IF NOT EXISTS ranking ON users (") + kRankingOrder + ")"))
        return true;
    sqlite3_close(m_db);
    m_db = nullptr;
    return false;
}

UserStore::~UserStore() { sqlite3_close(m_db); }

// The column list and the bind loop skip the same key and run in the same order, so the n-th mark
// gets the n-th column's value. The nickname is left out and takes its column default, the empty
// text.
std::optional<bool> UserStore::Create(const std::string& userId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return std::nullopt;
    std::string names, marks;
    for (int key = 0; key < keys::kCount; ++key) {
        if (key == keys::kMyNickName) continue;
        names += (names.empty() ? "" : ", ") + column(key);
        marks += marks.empty() ? "?" : ", ?";
    }
    Statement insert(m_db, "INSERT OR IGNORE INTO users (" + names + ") VALUES (" + marks + ")");
    int index = 1;
    for (int key = 0; key < keys::kCount; ++key) {
        if (key == keys::kUserID)
            insert.bind(index++, userId);
        else if (key != keys::kMyNickName)
            insert.bind(index++, std::int64_t{keys::StartValue(key)});
    }
    if (insert.step() != SQLITE_DONE) return std::nullopt;
    // A taken user id makes OR IGNORE skip the insert, which still ends in SQLITE_DONE but changes
    // no row. The count belongs to the connection, so it has to be read under the same lock as the
    // insert.
    return sqlite3_changes(m_db) > 0;
}

bool UserStore::Exists(const std::string& userId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return false;
    Statement find(m_db, "SELECT 1 FROM users WHERE \"UserID\" = ?");
    find.bind(1, userId);
    return find.step() == SQLITE_ROW;
}

std::optional<UserStore::Values> UserStore::Load(const std::string& userId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return std::nullopt;
    // Columns are selected in key order, so the column index below is the key number.
    Statement select(m_db, "SELECT " + selectAllColumns() + " FROM users WHERE \"UserID\" = ?");
    select.bind(1, userId);
    if (select.step() != SQLITE_ROW) return std::nullopt;
    Values values;
    for (int key = 0; key < keys::kCount; ++key)
        values.push_back(keys::IsText(key) ? select.text(key) : std::to_string(select.number(key)));
    return values;
}

bool UserStore::SetNumber(const std::string& userId, int key, std::int32_t value) {
    // Checked before the key becomes a column name. It also keeps numbers out of the two text
    // columns.
    if (key <= 0 || key >= keys::kCount || keys::IsText(key)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return false;
    Statement update(m_db, "UPDATE users SET " + column(key) + " = ? WHERE \"UserID\" = ?");
    update.bind(1, std::int64_t{value});
    update.bind(2, userId);
    // An update that matches no user also ends in SQLITE_DONE, so the change count tells an
    // unknown user. Writing the value already stored still counts as a change.
    return update.step() == SQLITE_DONE && sqlite3_changes(m_db) > 0;
}

bool UserStore::SetNickname(const std::string& userId, const std::string& nickname) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return false;
    Statement update(m_db, "UPDATE users SET \"MyNickName\" = ? WHERE \"UserID\" = ?");
    update.bind(1, nickname);
    update.bind(2, userId);
    return update.step() == SQLITE_DONE && sqlite3_changes(m_db) > 0;
}

std::vector<UserStore::RankingRow> UserStore::Ranking(int rows) {
    std::vector<RankingRow> ranking;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db || rows <= 0) return ranking;
    // Stage comes before score here, although the order sorts by score first: the columns follow
    // the fields of RankingRow, which is filled by position.
    Statement select(m_db, "SELECT \"UserID\", \"MyCharacter\", \"MyPet\", \"MyNickName\", \"Histage\", \"Hiscore\" "
                           "FROM users ORDER BY " + std::string(kRankingOrder) + " LIMIT ?");
    select.bind(1, std::int64_t{rows});
    while (select.step() == SQLITE_ROW)
        ranking.push_back({select.text(0), static_cast<std::int32_t>(select.number(1)),
                           static_cast<std::int32_t>(select.number(2)), select.text(3),
                           static_cast<std::int32_t>(select.number(4)), static_cast<std::int32_t>(select.number(5))});
    return ranking;
}

std::optional<int> UserStore::Place(const std::string& userId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return std::nullopt;
    // Counts the rows that sort before this player. If B has 70 points and A and C have 50 with
    // the same stage, A joining earlier, then C gets 2. The LEFT JOIN keeps the leader's row with
    // a null u.id, which COUNT(u.id) counts as 0. GROUP BY makes an unknown user give no row;
    // without it the count would be 0, the same as for the leader.
    Statement count(m_db,
                    "SELECT COUNT(u.id) FROM users AS me LEFT JOIN users AS u ON "
                    "u.\"Hiscore\" > me.\"Hiscore\" OR (u.\"Hiscore\" = me.\"Hiscore\" AND "
                    "(u.\"Histage\" > me.\"Histage\" OR (u.\"Histage\" = me.\"Histage\" AND u.id < me.id))) "
                    "WHERE me.\"UserID\" = ? GROUP BY me.id");
    count.bind(1, userId);
    if (count.step() == SQLITE_ROW) return static_cast<int>(count.number(0));
    return std::nullopt;  // unknown user
}

int UserStore::Count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return 0;
    Statement count(m_db, "SELECT COUNT(*) FROM users");
    // 0 stands for an empty table as well as for a closed store or a failed query.
    return count.step() == SQLITE_ROW ? static_cast<int>(count.number(0)) : 0;
}

}  // namespace server
