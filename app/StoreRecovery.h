#pragma once

#include <filesystem>

namespace engine {
class App;
}

namespace Tessaroo {

// Opens the player's store. In the window a file that is no store (damaged,
// not a database, someone else's) is moved aside, kept beside it with the
// date and time in its name and never deleted, and the game starts as a new
// player and tells the player once. Elsewhere (headless, scripts) such a
// file stops the run with StoreError, so tests and tools see the fault. A
// store that is busy or unreachable is never moved.
void OpenPlayerStore(engine::App& app, const std::filesystem::path& file, bool setAsideUnreadable);

}  // namespace Tessaroo
