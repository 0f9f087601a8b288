/*
 * Runs one scene load behind a progress bar. StartLoad begins the load with activation held back;
 * Update then moves the fill each frame and lets the scene in once both load and timer are ready.
 */
#include "game/shell/LoadingBar.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/render/Image.h"
#include "engine/resources/FieldSet.h"
#include "engine/scene/AsyncLoad.h"
#include "engine/scene/SceneManager.h"

namespace Tessaroo {

void LoadingBar::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("image", _image);
}

void LoadingBar::StartLoad(const std::string& sceneName) {
    // The operation is kept after it is done, so a bar loads one scene in its life and later calls
    // change nothing.
    if (_asyncOperation) return;
    timer = 0;
    m_proGress = 0;
    if (_image) _image->fillAmount = 0;
    _asyncOperation = GetApp().Scenes().LoadSceneAsync(sceneName);
    _asyncOperation->allowSceneActivation = false;
}

float LoadingBar::Fill() const {
    return _image ? _image->fillAmount : 0;
}

float LoadingBar::LoadProgress() const {
    return _asyncOperation ? _asyncOperation->progress : 0;
}

bool LoadingBar::NeedsFrames() const {
    return _asyncOperation && !_asyncOperation->isDone;
}

void LoadingBar::Update(float deltaTime) {
    if (!_asyncOperation || _asyncOperation->isDone) return;
    if (!_asyncOperation->allowSceneActivation) timer += deltaTime;
    m_proGress += FILL_SPEED * deltaTime;
    // After 0.3 s m_proGress is about 0.6; with the load at 0.4 the bar shows 0.4.
    const float fill = std::min(m_proGress, _asyncOperation->progress);
    if (_image) _image->fillAmount = fill;
    // The tolerance absorbs float frame sums landing a hair under 0.9.
    if (_asyncOperation->progress >= READY_PROGRESS - 1e-4f && timer > MIN_SHOW_SECONDS) {
        // A held load stops at 0.9, so the minimum above could not fill the bar.
        if (_image) _image->fillAmount = 1;
        _asyncOperation->allowSceneActivation = true;
    }
}

}  // namespace Tessaroo
