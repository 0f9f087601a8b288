/*
 * Decodes a WAV on the first request for its path and answers later requests from the map,
 * failures included.
 */
#include "game/shell/ClipLibrary.h"

#include "engine/core/Log.h"

#include <cstdio>

#include "engine/audio/WavDecoder.h"
#include "engine/resources/Resources.h"

namespace Tessaroo {

std::shared_ptr<const engine::AudioClip> ClipLibrary::Load(std::string_view path) {
    if (path.empty()) return nullptr;
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;
    std::shared_ptr<const engine::AudioClip> clip;
    std::string error;
    // Resolve reports failure by throwing and LoadWav by a null clip, so both paths meet in the
    // check below.
    try {
        clip = engine::LoadWav(_resources.Resolve(path, {".wav"}), error);
    } catch (const engine::ResourceError& e) {
        error = e.what();
    }
    if (!clip) {
        _problems.push_back("sound clip " + error);
        if (_log) _log->Write("AudioManager: " + _problems.back());
    }
    _clips.emplace(std::string(path), clip);
    return clip;
}

}  // namespace Tessaroo
