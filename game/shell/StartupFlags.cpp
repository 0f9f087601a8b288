/*
 * Sets two launch flags in the config from stored markers and the tutorial state. The first marker
 * is kept per app version, so its check runs once for each version.
 */
#include "game/shell/StartupFlags.h"

#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/LocalConfig.h"
#include "game/playerdata/UserData.h"

namespace Tessaroo {

void StartupFlags::Apply(engine::KeyValueStore& store, const UserData& data, WoodConfig& config,
                         std::string_view appVersion) {
    const std::string versionKey =
        LocalConfig::Versioned(LocalConfig::CAN_GET_VERSION_REWARD, appVersion);
    if (store.GetInt(versionKey, NEVER_STORED) == NEVER_STORED) {
        // A player still in the tutorial is new, not updated: no update reward.
        if (!data.NeedShowGuide()) config.Can_Get_Version_Reward = true;
        // Written even when no reward was granted, so finishing the tutorial later does not make
        // this block grant it for the same version.
        store.SetInt(versionKey, 0);
    }

    // Any stored value other than 0 or 1 counts as undecided.
    const int newPlayer = store.GetInt(LocalConfig::IS_NEW_PLAYER, NEVER_STORED);
    if (newPlayer == 0 || newPlayer == 1) {
        config.isVersionNewPlayer = newPlayer == 1;
    } else {
        config.isVersionNewPlayer = data.NeedShowGuide();
        store.SetInt(LocalConfig::IS_NEW_PLAYER, config.isVersionNewPlayer ? 1 : 0);
    }
}

}  // namespace Tessaroo
