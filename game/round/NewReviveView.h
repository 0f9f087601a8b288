#pragma once

#include "engine/tween/Tween.h"
#include "game/shell/BaseView.h"

namespace engine {
class Animator;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The other revive offer: a pointer swings over a dial of three sectors and
// the press stops it; the sector picks how many middle rows a watched video
// clears before fresh pieces come.
class NewReviveView : public BaseView {
public:
    static constexpr float SWING_DEGREES = 160.0f;
    static constexpr float SWING_SECONDS = 1.0f;
    static constexpr float TIP_POP_SECONDS = 0.1f;
    static constexpr double VIDEO_DELAY = 0.5;
    static constexpr float CLOSE_AT = 1.0f;
    static constexpr float CLEAR_AT = 1.5f;
    static constexpr float REVIVE_AT = 2.7f;
    static constexpr const char* SELECT_STATE = "Revive_Select0";
    static constexpr const char* IDLE_STATE = "New State";

    // Scene wiring.
    engine::Node* tranArr = nullptr;
    engine::Text* txtTip = nullptr;

    NewReviveView();

    // Sector 1 to 3 of a pointer angle in degrees (any turn; read as 0 to 360).
    static int GetIndexByAngel(float angleZ);
    // Rows the sector clears: 2, 3 or 4.
    static int RowsOfSector(int sector);

    void ShowSelf(int curScore);
    void OnRevive();
    void Close() override;

    bool IsSwinging() const { return _tween && _tween->IsPlaying(); }
    int ClearLines() const { return _clearLines; }
    int CurrentSector() const;

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RotateSlowLoop();
    void ShowSector(int sector);
    void ShowVideo();
    void OnVideoWatched();
    void OnVideoFailed();

    engine::Animator* _ani = nullptr;
    int _clearLines = 2;
    int _lastSector = 1;
    engine::TweenPtr _tween;
};

}  // namespace Tessaroo
