/*
 * Turns the command-line arguments into an Options value, or into one error line. The loop handles
 * the flags without a value first, then takes the next argument as the value of any other flag.
 * Flags may come in any order and a repeated one overwrites the earlier value. The check that ties
 * two flags together waits until all have been read.
 */
#include "server/Options.h"

#include <charconv>

namespace server {

namespace {

constexpr int kMaxPort = 65535;

// Accepts text only if the whole of it is a number from min to max, so "80a" and "" both fail. On
// failure `out` keeps its old value.
template <typename T>
bool parseNumber(const std::string& text, T& out, T min, T max) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return false;
    out = value;
    return true;
}

}  // namespace

const char* HelpText() {
    return "Usage: rumbolax-server [flags]\n"
           "The reference game server: the game's scripts and data files over HTTP.\n"
           "  --port N        port to listen on (default 8480; 0 picks a free one)\n"
           "  --bind ADDR     address to listen on (default 127.0.0.1)\n"
           "  --db FILE       SQLite file of the players (default rumbolax-server.db; created)\n"
           "  --files DIR     folder of the data files (adv_96.txt, game_update.txt,\n"
           "                  shop_update.txt, the promotion picture)\n"
           "  --clock UNIX    a fixed server time in Unix seconds (tests)\n"
           "  --admin         enable the loopback-only paths /admin/clock?Value=UNIX and\n"
           "                  /admin/fault?Value=FAULT[&Path=NAME] (tests)\n"
           "  --fault FAULT   start with a fault on every game path: none, slow:MS, 500,\n"
           "                  notjson, emptyjson, drop, oversized:BYTES\n"
           "  --cert FILE --key FILE   serve HTTPS with this certificate and key (PEM)\n"
           "  --help          this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help") {
            // Parsing goes on after --help, so a bad flag behind it still makes the whole call
            // fail.
            options.help = true;
            continue;
        }
        if (flag == "--admin") {
            options.admin = true;
            continue;
        }
        // Reached only by arguments that are not --help or --admin, so those two may stand last. A
        // final "--port" reports a missing value, a final "abc" an unknown argument.
        if (i + 1 >= args.size()) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
            return std::nullopt;
        }
        // Advancing i consumes the value, so the loop does not read it as a flag. A value that
        // itself begins with "--" is taken as it stands.
        const std::string& value = args[++i];
        bool ok = true;
        if (flag == "--port")
            ok = parseNumber(value, options.port, 0, kMaxPort);
        else if (flag == "--bind")
            options.bind = value;
        else if (flag == "--db")
            options.db = value;
        else if (flag == "--files")
            options.files = value;
        else if (flag == "--clock")
            ok = parseNumber<std::int64_t>(value, options.clock, 1, INT64_MAX);
        else if (flag == "--cert")
            options.cert = value;
        else if (flag == "--key")
            options.key = value;
        else if (flag == "--fault") {
            // Parsed without a path name, so a fault given at start applies to every game path.
            const std::optional<Fault> fault = Fault::Parse(value);
            ok = fault.has_value();
            if (fault) options.fault = *fault;
        } else {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
        // The text flags leave ok true, so the test for an empty value is what refuses something
        // like --db "".
        if (!ok || value.empty()) {
            error = "bad value for " + flag + ": " + value;
            return std::nullopt;
        }
    }
    // The two tests differ exactly when one is given without the other; both or neither pass.
    if (options.cert.empty() != options.key.empty()) {
        error = "--cert and --key go together";
        return std::nullopt;
    }
    return options;
}

}  // namespace server
