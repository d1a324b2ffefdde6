// The asset generator: draws, synthesizes and encodes every packaged file of
// the game into the data folder. Usage:
//   rumbolax_assetgen --assets DIR --out DIR [--stamps DIR] [--jobs N] [--force]
// An output is rebuilt only when the hash of its recipe (its data plus this
// program's own bytes) differs from its stamp, or a file of it is missing.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "tools/assetgen/Files.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Jobs.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Options {
    std::string assets, out, stamps;
    // Zero means no --jobs was given, and main then asks the hardware.
    unsigned jobs = 0;
    bool force = false;
};

// A value flag given last, with nothing after it, falls through to the final else and fails like
// an unknown flag. A --jobs value of 0 or plain text becomes 1.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--assets" && hasValue) o.assets = argv[++i];
        else if (a == "--out" && hasValue) o.out = argv[++i];
        else if (a == "--stamps" && hasValue) o.stamps = argv[++i];
        else if (a == "--jobs" && hasValue) o.jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (a == "--force") o.force = true;
        else return false;
    }
    // "--out data" gives "data.stamps", a sibling of the output folder.
    if (o.stamps.empty()) o.stamps = o.out + ".stamps";
    return !o.assets.empty() && !o.out.empty();
}

// Spaces and slashes become underscores so that a stamp is one file directly in the stamps folder:
// "ui/main menu" gives "ui_main_menu.stamp". Job names must still differ after this.
std::string stampPath(const Options& o, const Job& job) {
    std::string name = job.name;
    std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '/'; }, '_');
    return o.stamps + "/" + name + ".stamp";
}

bool upToDate(const Options& o, const Job& job, const std::string& hash) {
    if (o.force) return false;
    std::string stamp;
    // A stamp that cannot be read counts as stale, so a first run builds everything.
    if (!readText(stampPath(o, job), stamp) || stamp != hash) return false;
    for (const std::string& f : job.outputs)
        if (!fs::exists(o.out + "/" + f)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: %s --assets DIR --out DIR [--stamps DIR] [--jobs N] [--force]\n", argv[0]);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::create_directories(o.out, ec);
    fs::create_directories(o.stamps, ec);
    if (!Fonts::load()) return 1;
    std::vector<Job> jobs;
    const bool collected = collectJobs(o.assets, jobs);

    // A changed generator changes every output.
    std::vector<std::uint8_t> self;
    Hash selfHash;
    if (readFile("/proc/self/exe", self)) selfHash.add(self);
    else pf::log("Warning assetgen: cannot read its own program file; stamps cover the data only");

    // Workers share this counter; each fetch hands out a different index, so no job runs twice.
    // The job list must not change while they run.
    std::atomic<std::size_t> next{0};
    std::atomic<int> built{0}, failed{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            // Extends a copy, leaving the shared generator hash as it was for the other threads.
            const std::string hash = Hash(selfHash).add(job.recipe).hex();
            if (upToDate(o, job, hash)) continue;
            std::error_code removeError;
            // The old stamp goes before the build, so a run that fails or is cut short does not
            // leave a matching stamp beside half-written files.
            fs::remove(stampPath(o, job), removeError);
            if (job.run(o.out) && writeText(stampPath(o, job), hash)) {
                ++built;
            } else {
                pf::log("Error assetgen: %s failed", job.name.c_str());
                ++failed;
            }
        }
    };
    // Never more threads than jobs, but at least one: --jobs 8 with 3 jobs starts 3. The outer max
    // also covers an empty list and a hardware count reported as 0.
    const unsigned threads = std::max(1u, std::min<unsigned>(o.jobs ? o.jobs : std::thread::hardware_concurrency(),
                                                             static_cast<unsigned>(jobs.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // All workers must end before the fonts are released and the totals are read.
    for (std::thread& t : pool) t.join();
    Fonts::release();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %d of %zu outputs rebuilt, %d failed, %.2f s on %u threads\n", built.load(), jobs.size(),
                failed.load(), seconds, threads);
    // An incomplete collection still builds the jobs it found, but the exit code reports it.
    return collected && failed == 0 ? 0 : 1;
}
