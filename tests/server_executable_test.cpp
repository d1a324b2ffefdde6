/*
 * Runs the built server as a separate process and judges it from outside, by its exit code, its
 * printed output and its HTTP answers. Child starts the executable with its output sent to a file,
 * Wait polls for its end, and its destructor kills a process that was not seen to end, so a failed
 * assertion leaves no server running. The HTTPS test does not use Child: it starts the server
 * through servertest::RunningServer with an Options value, once with a matching key and once with
 * an unusable one.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "server/Options.h"
#include "server_testing.h"

extern char** environ;

namespace {

constexpr int kChildWaitMs = 10000;  // bound on the child's start and end

// Runs the server executable with `args`; its output goes to `outFile`.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::string& outFile) {
        std::vector<std::string> all = {RUMBOLAX_SERVER_EXECUTABLE};
        all.insert(all.end(), args.begin(), args.end());
        // argv and envp hold pointers into the strings of all and env, so both vectors must be
        // complete before the pointers are taken and must live until posix_spawn returns.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Turns off leak detection in a child built with AddressSanitizer, so that a leak report
        // cannot change the exit code the tests compare.
        std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions run in the order they are added: descriptor 1 is opened on the file, then 2
        // becomes a copy of it, so errors and normal output land in the same file. O_TRUNC lets
        // several children reuse one file name without seeing older text.
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        // Once Wait has reaped the child its process id may belong to another process, so m_done
        // keeps the kill away from it.
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // The exit code, or -1 when it did not end in time (or was killed).
    int Wait() {
        // WNOHANG makes waitpid return at once, which bounds the wait: 10000 / 10 gives 1000 tries
        // with a 10 ms sleep after each. A child that never started skips the loop and gives -1.
        for (int waited = 0; m_pid > 0 && waited < kChildWaitMs; waited += 10) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_done = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    // Call only after Started() is true, because kill with a process id of -1 addresses every
    // process the caller may signal.
    void Signal(int sig) { kill(m_pid, sig); }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    bool m_done = false;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A port that was free a moment ago.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is still 0, so the system picks a free one, and getsockname reads back
    // which.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

TEST(ServerExecutableTest, HelpAndBadFlags) {
    pftest::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* says;
    };
    // Exit code 2 marks a command line that was refused, 1 a start that failed with valid flags,
    // and 0 the help text. 65536 is one above the highest port number.
    const Case cases[] = {
        {{"--help"}, 0, "--port N"},
        {{"--port"}, 2, "--port needs a value"},
        {{"--port", "65536"}, 2, "bad value for --port"},
        {{"--clock", "-4"}, 2, "bad value for --clock"},
        {{"--fault", "sometimes"}, 2, "bad value for --fault"},
        {{"--cert", "c.pem"}, 2, "--cert and --key go together"},
        {{"--colour", "red"}, 2, "unknown flag --colour"},
        {{"--db", dir.path() + "missing/folder/x.db", "--port", "0"}, 1, "cannot open"},
    };
    for (const Case& c : cases) {
        Child child(c.args, dir.file("out.txt"));
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.Wait(), c.exit) << c.args[0];
        EXPECT_NE(readFile(dir.file("out.txt")).find(c.says), std::string::npos) << readFile(dir.file("out.txt"));
    }
}

// The one start command of the README, then SIGTERM: it answers, logs each
// request and ends cleanly.
TEST(ServerExecutableTest, ServesOnItsPortAndEndsOnSigterm) {
    pftest::TempDir dir;
    dir.write("files/shop_update.txt", "0\n1\n2\n3\n4\n#end\n");
    const int port = freePort();
    Child child({"--port", std::to_string(port), "--db", dir.file("players.db"), "--files", dir.file("files"),
                 "--clock", "1700000000"},
                dir.file("out.txt"));
    ASSERT_TRUE(child.Started());
    httplib::Client client("127.0.0.1", port);
    // The arguments are seconds and microseconds, so a connection attempt gives up after 100 ms.
    // The child may not be listening yet, and the loop below repeats the request until it answers.
    client.set_connection_timeout(0, 100 * 1000);
    client.set_read_timeout(servertest::kClientTimeoutSeconds);
    httplib::Result answer = client.Get(servertest::kScripts + "GetUnixTime.php?");
    for (int waited = 0; !answer && waited < kChildWaitMs; waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        answer = client.Get(servertest::kScripts + "GetUnixTime.php?");
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "{\"unixtime\":\"1700000000\"}");
    const httplib::Result file = client.Get(servertest::kFiles + "shop_update.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, "0\n1\n2\n3\n4\n#end\n");
    EXPECT_EQ(client.Get("/admin/clock?Value=5")->status, 404);  // no --admin

    child.Signal(SIGTERM);
    // Wait gives -1 for a process that died of the signal itself, so 0 shows that the server
    // caught SIGTERM and exited normally. The log is read only after this, when the child can
    // write no more.
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_NE(readFile(dir.file("out.txt")).find("GET /torvel/ad/rumbolax/shop_update.txt 200"), std::string::npos);
}

// HTTPS with a certificate of its own; the client trusts that certificate
// and checks the name. Needs the openssl tool to make the certificate.
TEST(ServerExecutableTest, ServesHttpsWithTheGivenCertificate) {
    pftest::TempDir dir;
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout " + dir.file("key.pem") + " -out " +
                             dir.file("cert.pem") + " > " + dir.file("openssl.txt") + " 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl tool: " << readFile(dir.file("openssl.txt"));
    server::Options options;
    options.cert = dir.file("cert.pem");
    options.key = dir.file("key.pem");
    servertest::RunningServer s(options);
    ASSERT_TRUE(s.started);
    httplib::SSLClient client("127.0.0.1", s.Port());
    // The certificate is self-signed, so it serves as its own authority here.
    client.set_ca_cert_path(dir.file("cert.pem").c_str());
    client.enable_server_certificate_verification(true);
    client.set_read_timeout(servertest::kClientTimeoutSeconds);
    const httplib::Result answer = client.Get(servertest::kScripts + "GetUnixTime.php?");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    // With exceptions turned off, a body that is not JSON gives a discarded value that contains
    // nothing, so the check fails instead of throwing.
    EXPECT_TRUE(nlohmann::json::parse(answer->body, nullptr, false).contains("unixtime"));

    // A key that does not belong to a certificate fails the start.
    dir.write("bad.pem", "not a key\n");
    // Only the key differs from the options that worked above, so the refusal can only come from
    // it.
    server::Options bad = options;
    bad.key = dir.file("bad.pem");
    servertest::RunningServer refused(bad);
    EXPECT_FALSE(refused.started);
}

}  // namespace
