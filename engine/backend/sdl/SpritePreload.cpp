#include "engine/backend/sdl/SpritePreload.h"

#include <algorithm>

namespace engine {

namespace {

SpritePreload::Decoded DecodeFile(const std::filesystem::path& file) {
    SpritePreload::Decoded decoded;
    decoded.image = DecodePng(file, decoded.error);
    return decoded;
}

}  // namespace

SpritePreload::~SpritePreload() {
    Stop();
}

void SpritePreload::Start(std::vector<std::filesystem::path> files, unsigned threads) {
    if (Started() || files.empty()) return;
    // Slots hold atomics and promises, which do not move: the vector is sized once.
    _slots = std::vector<Slot>(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) _slots[i].file = std::move(files[i]);
    _next = 0;  // Stop left it past the last list's end
    const unsigned spare = std::max(2u, std::thread::hardware_concurrency()) - 1;
    const std::size_t count = std::clamp<std::size_t>(std::min(threads, spare), 1, _slots.size());
    _workers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) _workers.emplace_back([this] { Work(); });
}

void SpritePreload::Work() {
    for (std::size_t i = _next++; i < _slots.size(); i = _next++) {
        Slot& slot = _slots[i];
        if (slot.claimed.exchange(true)) continue;
        slot.promise.set_value(DecodeFile(slot.file));
    }
}

std::optional<SpritePreload::Decoded> SpritePreload::Take(const std::filesystem::path& file) {
    for (Slot& slot : _slots) {
        if (slot.taken || slot.file != file) continue;
        slot.taken = true;
        if (!slot.claimed.exchange(true)) return DecodeFile(slot.file);
        return slot.future.get();
    }
    return std::nullopt;
}

void SpritePreload::Stop() {
    // The threads stop at the end of the list; left unclaimed, it ends now.
    _next = _slots.size();
    for (std::thread& worker : _workers) worker.join();
    _workers.clear();
    _slots.clear();
}

}  // namespace engine
