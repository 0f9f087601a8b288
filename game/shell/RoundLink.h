#pragma once

#include "engine/core/App.h"
#include "game/shell/ISettingsRound.h"

namespace Tessaroo {

// How the shell's popups find the running round: the app's one link
// (app.Extension<RoundLink>()), set by the round controller when it wakes and
// cleared when it goes. Null outside a round, as on the home screen.
class RoundLink {
public:
    // The running round, or nullptr; never makes the link.
    static ISettingsRound* Find(engine::App& app) {
        return app.HasExtension<RoundLink>() ? app.Extension<RoundLink>().Round() : nullptr;
    }

    ISettingsRound* Round() const { return _round; }
    void Set(ISettingsRound* round) { _round = round; }
    // Only the round that is linked unlinks itself; a newer one stays.
    void Clear(const ISettingsRound* round) {
        if (_round == round) _round = nullptr;
    }

private:
    ISettingsRound* _round = nullptr;
};

}  // namespace Tessaroo
