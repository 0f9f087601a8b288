#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/board/Coord.h"
#include "game/tutorial/StepData.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class GuideMask;
class IGuideRound;

// Runs the tutorial script in the game scene: each step lays out a board
// and tray pieces, allows drops only onto its cells and shows the finger.
// The same driver shows the one-off hold-box hint outside the tutorial.
class GuideManager : public engine::Behaviour {
public:
    static constexpr int FIRST_STEP = 1;
    static constexpr int LAST_FINGER_STEP = 2;      // later steps play without the finger
    static constexpr int HAND_OVER_STEP = 3;        // also the first classic round's start
    static constexpr int TEMP_BOX_STEP = 103;       // CurStep while the hold-box hint shows
    static constexpr int TEMP_BOX_STEP_BASE = 100;  // + tray slot: the hint's step
    static constexpr float MASK_ALPHA = 0.7f;
    static constexpr float MASK_FADE_TIME = 0.5f;
    static constexpr const char* SHOW_STEP = "ShowStep";

    // Scene wiring.
    GuideMask* guideMask = nullptr;
    engine::Node* goGuideTip = nullptr;
    engine::Text* txtTip = nullptr;
    engine::Node* imgArr = nullptr;
    engine::Node* imgMask = nullptr;
    engine::Node* goCompletePanel = nullptr;
    // Where the tip sits while the finger shows: over the board's empty top
    // rows, off the finger's way between the tray and the board. Later steps
    // show it where the scene put it.
    engine::Vec3 tipFingerPosition{0, 440, 0};
    // Tips of steps 1, 2, 3.
    std::vector<std::string> Guide_Tip_Str{
        "Place the block in the line.", "Now see how to get combo.", "Let's get a SUPREME COMBO!"};

    // The round the steps are laid out on; not owned. Without one a step
    // only shows its tip and finger.
    void SetRound(IGuideRound* round) { _round = round; }

    // Shows the driver and the dimming, then the first step at once.
    // Always starts over from the first step.
    void StartGuide();
    // Loads the step after the current one and lays it out `delay` seconds
    // later. False, with the tutorial finished, when there is none.
    bool NextStep(float delay);
    // No step afterwards: CurStep 0, the driver hidden, the finger stopped.
    void FinishGuide();

    // The loaded step's texts, or empty.
    std::string GetBoardInfoCur() const;
    std::string GetBlockInfoCur() const;
    // The loaded step's allowed cells; null without a step.
    const std::vector<Coord>* GetHintInfoCur() const;
    bool IsValidCoord(Coord coord) const;

    // The hand-over step's board and pieces become the saved classic round,
    // and it stays loaded so the round shows its cells.
    void LoadDataAfterGuide();

    // The finger from tray slot `index` to the hold box.
    void ShowTempBoxTip(int index);

    void PauseGuideFinger();
    // Only while a step with the finger runs.
    void ResumeGuideFinger();

    // The driver and its completion panel, together.
    void ShowCompletePanel(bool show);

    int CurStep() const { return _curStep; }
    const StepData* StepDataCur() const { return _stepData ? &*_stepData : nullptr; }

    void DescribeFields(engine::FieldSet& fields) override;

private:
    void ShowStep();
    // A script that cannot be read has no steps; the fault is written once.
    const StepData* FindStep(int step);

    void PlaceTip(bool withFinger);

    IGuideRound* _round = nullptr;
    std::optional<engine::Vec3> _tipRestPosition;
    int _curStep = FIRST_STEP;
    std::optional<StepData> _stepData;
    bool _reportedScriptError = false;
};

}  // namespace Tessaroo
