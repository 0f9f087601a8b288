// tessaroo-art: paints the game's sprites from their editable source, so
// the PNGs under resources/Sprites are always made, never hand-edited.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ArtError.h"
#include "ArtOptions.h"
#include "SpriteRenderer.h"
#include "SpriteSource.h"
#include "tools/common/GeneratedFile.h"

#ifndef TESSAROO_ART_SOURCE
#define TESSAROO_ART_SOURCE "tools/art/sprites.json"
#endif
#ifndef TESSAROO_SPRITE_DIR
#define TESSAROO_SPRITE_DIR "resources/Sprites"
#endif

using namespace Tessaroo::Art;

namespace {

namespace fs = std::filesystem;

// Loads every plan, narrows the list to the names in options.only, then either prints it or paints
// it on several threads. Failures leave as exceptions, which main turns into exit status 1; a bad
// command line is refused earlier with status 2.
int Paint(const ArtOptions& options) {
    std::vector<SpritePlan> plans = SpriteSource::Load(options.source);
    // Names are checked against the full list before anything is erased, so a misspelt one stops
    // the run instead of quietly painting less.
    for (const std::string& name : options.only) {
        const bool known = std::any_of(plans.begin(), plans.end(),
                                       [&](const SpritePlan& s) { return s.name == name; });
        if (!known) throw ArtError(options.source + ": no sprite named \"" + name + "\"");
    }
    // An empty set stands for every sprite; without this test the erase would remove all plans.
    if (!options.only.empty()) {
        std::erase_if(plans, [&](const SpritePlan& s) { return !options.only.contains(s.name); });
    }
    // Listing returns before the output folder is created, so it leaves the disk alone.
    if (options.list) {
        for (const SpritePlan& plan : plans) {
            std::cout << plan.name << " " << plan.width << "x" << plan.height << "\n";
        }
        return 0;
    }
    std::error_code error;
    fs::create_directories(options.out, error);
    if (error) throw ArtError(options.out + ": cannot create (" + error.message() + ")");

    std::atomic<std::size_t> next{0};
    std::atomic<int> written{0};
    std::mutex failureMutex;
    std::string failure;
    auto work = [&] {
        // The workers share one counter, and each atomic increment hands out a different index, so
        // no sprite is painted twice. With 3 plans, claims 0, 1 and 2 paint, and a claim of 3 or
        // more ends that worker.
        for (std::size_t i = next++; i < plans.size(); i = next++) {
            // An exception leaving a thread's function would end the whole program. The first
            // message is kept and the worker goes on to the next sprite.
            try {
                const std::vector<std::uint8_t> png = RenderSprite(plans[i]).EncodePng();
                const fs::path file = fs::path(options.out) / (plans[i].name + ".png");
                if (Tessaroo::Tools::UpdateGeneratedFile(file, png)) ++written;
            } catch (const std::exception& e) {
                const std::lock_guard lock(failureMutex);
                if (failure.empty()) failure = e.what();
            }
        }
    };
    // hardware_concurrency may answer 0 when the number is unknown; the clamp still starts one
    // worker.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    {
        // The jthreads join as this block ends, so the failure text can then be read without the
        // lock and the count of written files is final.
        std::vector<std::jthread> workers;
        for (unsigned i = 0; i < count; ++i) workers.emplace_back(work);
    }
    if (!failure.empty()) throw ArtError(failure);
    std::cout << "tessaroo-art: " << plans.size() << " sprites, " << written << " changed, in "
              << options.out << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ArtOptions options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto problem =
            ArtOptions::Parse(args, TESSAROO_ART_SOURCE, TESSAROO_SPRITE_DIR, options)) {
        std::cerr << "tessaroo-art: " << *problem << "\n" << ArtOptions::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << ArtOptions::Usage();
        return 0;
    }
    try {
        return Paint(options);
    } catch (const std::exception& e) {
        std::cerr << "tessaroo-art: " << e.what() << "\n";
        return 1;
    }
}
