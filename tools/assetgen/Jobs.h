#pragma once

#include <functional>
#include <string>
#include <vector>

// The generator's work list: one job per packaged output group, each with the
// text of its recipe so that unchanged outputs are skipped.
namespace assetgen {

struct Job {
    std::string name;                  // stamp name, e.g. "sprite ui_title01"
    std::string recipe;                // everything the outputs depend on besides the generator itself
    std::vector<std::string> outputs;  // file names relative to the data folder
    std::function<bool(const std::string& outDir)> run;
    int cost = 1;                      // rough relative run time; costly jobs start first
};

// Jobs for every packaged file made from the art, sound and music data under
// `assetsDir`; false (logged) when the data are malformed.
bool collectJobs(const std::string& assetsDir, std::vector<Job>& jobs);

}  // namespace assetgen
