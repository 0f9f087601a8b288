#pragma once
namespace engine {
// Placeholder: replaced by the audio pool.
class AudioPool {
public:
    void Update(float) {}
};
}  // namespace engine
