// What bench_load's child measures of an engine, shared by the file of our
// engine and Qt's and the file of the peers that need X (whose headers cannot
// meet the project's).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace bench::load {

constexpr int LoadWidth = 780;
constexpr int NarrowWidth = 600;

// Load reads the file and lays it out at LoadWidth, Relayout lays it out at
// NarrowWidth and back, Drop frees the document untimed (freeing the
// previous one is not part of a load).
struct TEngine {
    std::function<void(const std::filesystem::path&)> Load;
    std::function<void()> Relayout;
    std::function<void()> Drop;
};

std::string ReadFile(const std::filesystem::path& file);

// The peers; each holds its toolkit until the process ends. The wx one
// exits the process if the toolkit does not start.
TEngine FltkEngine();
TEngine WxEngine(int& argc, char** argv);

}   // namespace bench::load
