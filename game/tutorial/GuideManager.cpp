/*
 * Drives the tutorial from step to step and shows the hold-box hint. StartGuide and NextStep look
 * a step up in GuideConfig, keep a copy in _stepData and have ShowStep lay it out, at once or
 * through a delayed call. The round, finger mask, tip and dimming are each optional. The getters
 * answer from _stepData, so they follow the loaded step, which may not be laid out yet.
 * FinishGuide is the common exit when a step can't be found.
 */
#include "game/tutorial/GuideManager.h"

#include <algorithm>
#include <iostream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "game/playerdata/UserData.h"
#include "game/tutorial/GuideConfig.h"
#include "game/tutorial/GuideMask.h"
#include "game/tutorial/IGuideRound.h"

namespace Tessaroo {

void GuideManager::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("guideMask", guideMask);
    fields.Wire("goGuideTip", goGuideTip);
    fields.Wire("txtTip", txtTip);
    fields.Wire("imgArr", imgArr);
    fields.Wire("imgMask", imgMask);
    fields.Wire("goCompletePanel", goCompletePanel);
    fields.Field("tipFingerPosition", tipFingerPosition);
    fields.Field("Guide_Tip_Str", Guide_Tip_Str);
}

const StepData* GuideManager::FindStep(int step) {
    try {
        return GuideConfig::Instance(GetApp()).GetStepData(step);
    } catch (const engine::ResourceError& e) {
        // Each lookup tries the file again after a failure; the flag keeps the log to one entry.
        if (!_reportedScriptError) {
            GetApp().Extension<engine::Log>().Write(
                std::string("tutorial script unusable, no steps: ") + e.what());
            _reportedScriptError = true;
        }
        return nullptr;
    }
}

void GuideManager::StartGuide() {
    GetNode()->SetActive(true);
    CancelInvoke(SHOW_STEP);
    // A replay during the tutorial finishes it first; it then starts over.
    _stepData.reset();
    _curStep = FIRST_STEP;
    if (imgMask) {
        engine::TweenManager& tweens = GetApp().Tweens();
        // A fade still running from an earlier start would go on changing the alpha that is set to
        // 0 here.
        tweens.Kill(imgMask);
        imgMask->SetActive(true);
        imgMask->alpha = 0;
        tweens.Fade(imgMask, MASK_ALPHA, MASK_FADE_TIME);
    }
    // With _stepData empty, NextStep looks up _curStep itself, which is step 1; a loaded step
    // would send it on to that step's nextStep. If step 1 is missing, NextStep hides everything
    // again through FinishGuide.
    NextStep(0);
}

bool GuideManager::NextStep(float delay) {
    if (_stepData) _curStep = _stepData->nextStep;
    const StepData* step = FindStep(_curStep);
    if (!step) {
        FinishGuide();
        return false;
    }
    // Swapped before the delay runs out, so IsValidCoord and the info getters already answer for
    // the new step while the old layout still shows.
    _stepData = *step;
    // Removes a show still waiting from an earlier call, which would lay this step out too early.
    CancelInvoke(SHOW_STEP);
    // The step's drop is made: its tip gives way to the praise until the next step.
    if (delay > 0 && goGuideTip) goGuideTip->SetActive(false);
    if (delay > 0) {
        Invoke(SHOW_STEP, delay, [this] { ShowStep(); });
    } else {
        ShowStep();
    }
    return true;
}

void GuideManager::ShowStep() {
    if (!_stepData) return;
    // The step is loaded before this call, so a round that asks for the board, pieces or cells
    // gets the new ones.
    if (_round) _round->LoadBoardAndBlockByGuide();
    const bool withFinger = _curStep <= LAST_FINGER_STEP;
    if (guideMask) {
        if (withFinger) {
            guideMask->UpdateRect1(_stepData->area1);
            guideMask->UpdateRect2(_stepData->area2);
            guideMask->StartFinger(_curStep);
        } else {
            // A drop made without touching the finger's piece leaves its loop running.
            guideMask->StopFinger();
        }
    }
    const auto tipCount = static_cast<int>(Guide_Tip_Str.size());
    // With the three default texts, steps 1 to 3 place and show the tip; a step 4 would leave it
    // as it is.
    if (goGuideTip && _curStep >= FIRST_STEP && _curStep <= tipCount) {
        PlaceTip(withFinger);
        goGuideTip->SetActive(true);
    }
    if (txtTip && _curStep >= FIRST_STEP && _curStep <= tipCount) {
        // Steps count from 1 and the list from 0, so step 2 reads entry 1.
        txtTip->text = Guide_Tip_Str[static_cast<std::size_t>(_curStep - FIRST_STEP)];
    }
}

void GuideManager::PlaceTip(bool withFinger) {
    // Recorded once, before the first move; taken later, it could be the finger position and the
    // scene's own place would be lost.
    if (!_tipRestPosition) _tipRestPosition = goGuideTip->localPosition;
    goGuideTip->localPosition = withFinger ? tipFingerPosition : *_tipRestPosition;
}

void GuideManager::FinishGuide() {
    _curStep = 0;
    CancelInvoke(SHOW_STEP);
    if (guideMask) guideMask->StopFinger();
    // From here the info texts are empty, the cell list is null and IsValidCoord refuses every
    // cell.
    _stepData.reset();
    if (goGuideTip) goGuideTip->SetActive(false);
    if (imgArr) imgArr->SetActive(false);
    if (imgMask) {
        GetApp().Tweens().Kill(imgMask);
        imgMask->SetActive(false);
    }
    GetNode()->SetActive(false);
}

std::string GuideManager::GetBoardInfoCur() const {
    return _stepData ? _stepData->boardInfo : std::string();
}

std::string GuideManager::GetBlockInfoCur() const {
    return _stepData ? _stepData->blockInfo : std::string();
}

// Points into _stepData, so fetch it again after NextStep, FinishGuide or another call that
// changes the loaded step.
const std::vector<Coord>* GuideManager::GetHintInfoCur() const {
    return _stepData ? &_stepData->validCoords : nullptr;
}

bool GuideManager::IsValidCoord(Coord coord) const {
    if (!_stepData) return false;
    const std::vector<Coord>& cells = _stepData->validCoords;
    return std::find(cells.begin(), cells.end(), coord) != cells.end();
}

// Leaves _curStep alone and starts no layout. Without a hand-over step the saved round and the
// loaded step both stay unchanged.
void GuideManager::LoadDataAfterGuide() {
    const StepData* step = FindStep(HAND_OVER_STEP);
    if (!step) return;
    _stepData = *step;
    UserData& user = GetApp().Extension<UserData>();
    user.SetLastBlocksInfo(_stepData->blockInfo);
    user.SetLastBoardInfo(_stepData->boardInfo);
}

void GuideManager::ShowTempBoxTip(int index) {
    GetNode()->SetActive(true);
    CancelInvoke(SHOW_STEP);
    // The same number for every slot: index 1 looks up step 101 while _curStep is 103. Being above
    // LAST_FINGER_STEP, it makes ResumeGuideFinger do nothing during the hint.
    _curStep = TEMP_BOX_STEP;
    const StepData* step = FindStep(TEMP_BOX_STEP_BASE + index);
    if (!step) {
        FinishGuide();
        return;
    }
    _stepData = *step;
    if (guideMask) {
        guideMask->UpdatePointer1(_stepData->area1);
        guideMask->UpdatePointer2(_stepData->area2);
        guideMask->StartFingerPos(_curStep);
    }
    if (imgArr) imgArr->SetActive(true);
    // The hint runs without the dimming that StartGuide fades in.
    if (imgMask) imgMask->SetActive(false);
}

void GuideManager::PauseGuideFinger() {
    if (guideMask) guideMask->PauseFinger();
}

void GuideManager::ResumeGuideFinger() {
    if (_curStep <= LAST_FINGER_STEP && guideMask) guideMask->ResumeFinger();
}

void GuideManager::ShowCompletePanel(bool show) {
    // FinishGuide leaves the driver's node inactive, so showing the panel switches it on again.
    GetNode()->SetActive(show);
    if (goCompletePanel) goCompletePanel->SetActive(show);
}

}  // namespace Tessaroo
