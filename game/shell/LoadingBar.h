#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
struct AsyncLoad;
}  // namespace engine

namespace Tessaroo {

// The start-up progress bar: loads a scene with its activation held back,
// fills no faster than the load goes and lets the scene in only once the bar
// has been up for more than MIN_SHOW_SECONDS.
class LoadingBar : public engine::Behaviour {
public:
    static constexpr float MIN_SHOW_SECONDS = 0.5f;
    static constexpr float READY_PROGRESS = 0.9f;  // a held load stops here
    static constexpr float FILL_SPEED = 2.0f;      // bar fractions per second

    void StartLoad(const std::string& sceneName);
    bool IsLoading() const { return _asyncOperation != nullptr; }
    float Fill() const;
    // The pending load's own progress, 0 to 1; 0 before loading starts.
    float LoadProgress() const;
    float Timer() const { return timer; }

    void DescribeFields(engine::FieldSet& fields) override;

    // The bar fills on the frames while the scene loads.
    bool NeedsFrames() const override;

protected:
    void Update(float deltaTime) override;

private:
    // Scene wiring ("image"): the bar's picture, drawn with a fill amount.
    engine::Image* _image = nullptr;
    std::shared_ptr<engine::AsyncLoad> _asyncOperation;
    float timer = 0;
    float m_proGress = 0;
};

}  // namespace Tessaroo
