#include "game/shell/QuitView.h"

#include "engine/core/App.h"
#include "game/playerdata/UserData.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

QuitView::QuitView() {
    Bind("OnConfirm", [this] { OnConfirm(); });
    Bind("OnCancel", [this] { OnCancel(); });
}

void QuitView::OnConfirm() {
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    // Quit even when the disk refused: SaveData has named the file in the log.
    app.Extension<UserData>().SaveData();
    app.RequestQuit();
}

void QuitView::OnCancel() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    Close();
}

}  // namespace Tessaroo
