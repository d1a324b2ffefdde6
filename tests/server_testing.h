#pragma once

// A reference game server run in-process on 127.0.0.1 (a free port, a
// database in a temporary folder) and a client bound in time.

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform_testing.h"
#include "server/GameServer.h"

namespace servertest {

constexpr time_t kClientTimeoutSeconds = 5;  // bound on every request of these tests
const std::string kScripts = "/torvel/gameserver/rumbolax/";
const std::string kFiles = "/torvel/ad/rumbolax/";

struct Answer {
    int status = 0;  // 0: no answer (the connection failed)
    std::string body;
    std::string fault;  // the fault header, if any

    // The body as a JSON object; a null value when it is not one.
    nlohmann::json Json() const {
        nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
        return json.is_object() ? json : nlohmann::json();
    }
};

// pf::log lines from every thread, safe to read once the server has stopped.
class LogLines {
public:
    LogLines() {
        pf::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~LogLines() { pf::setLogSink(nullptr); }
    std::vector<std::string> Matching(const std::string& part) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> found;
        for (const std::string& line : m_lines)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class RunningServer {
public:
    explicit RunningServer(server::Options options = {}, const std::string& dbPath = "") {
        options.bind = "127.0.0.1";
        options.port = 0;
        options.admin = true;
        options.db = dbPath.empty() ? dir.file("players.db") : dbPath;
        if (options.files.empty()) options.files = dir.path();
        m_server = std::make_unique<server::GameServer>(options);
        started = m_server->Start();
        if (started) m_thread = std::thread([this] { m_server->Run(); });
    }
    ~RunningServer() { Stop(); }
    void Stop() {
        if (!m_server) return;
        m_server->Stop();
        if (m_thread.joinable()) m_thread.join();
        m_server.reset();
    }

    Answer Get(const std::string& target, time_t timeoutSeconds = kClientTimeoutSeconds) {
        httplib::Client client("127.0.0.1", m_server->Port());
        client.set_connection_timeout(timeoutSeconds);
        client.set_read_timeout(timeoutSeconds);
        client.set_keep_alive(false);
        Answer answer;
        if (httplib::Result result = client.Get(target)) {
            answer.status = result->status;
            answer.body = result->body;
            answer.fault = result->get_header_value(server::kFaultHeader);
        }
        return answer;
    }
    Answer Script(const std::string& scriptAndQuery) { return Get(kScripts + scriptAndQuery); }

    server::GameServer& Server() { return *m_server; }
    int Port() const { return m_server->Port(); }

    pftest::TempDir dir;  // the database and the data files
    bool started = false;

private:
    std::unique_ptr<server::GameServer> m_server;
    std::thread m_thread;
};

}  // namespace servertest
