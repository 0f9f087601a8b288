#include "app/StoreRecovery.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/App.h"
#include "engine/store/KeyValueStore.h"
#include "game/shell/StartupNotice.h"

namespace Tessaroo {

namespace {

// Short enough for the tip banner; the path and the reason go to stderr.
constexpr const char* NOTICE = "Save unreadable, kept aside";

// "tessaroo.db.unreadable-2026-12-25T10-30-00", a name no other file takes.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
    std::filesystem::path aside = file.string() + ".unreadable-" + stamp;
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file.string() + ".unreadable-" + stamp + "-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

void OpenPlayerStore(engine::App& app, const std::filesystem::path& file, bool setAsideUnreadable) {
    try {
        app.Store().Open(file);
        return;
    } catch (const engine::StoreError& e) {
        if (!setAsideUnreadable || !e.Unreadable()) throw;
        const std::filesystem::path aside = AsideName(file);
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (ec) throw;
        // Its journal or log belongs to it: left here it would be replayed into the new file.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const std::filesystem::path part = file.string() + suffix;
            if (std::filesystem::exists(part, ec)) {
                std::filesystem::rename(part, aside.string() + suffix, ec);
            }
        }
        std::fprintf(stderr,
                     "tessaroo: the saved progress could not be read: %s\n"
                     "  It is kept as %s; the game starts as a new player.\n",
                     e.what(), aside.c_str());
    }
    app.Store().Open(file);
    app.Extension<StartupNotice>().text = NOTICE;
}

}  // namespace Tessaroo
