#pragma once

#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class App;

// Sprite ids to renderer textures, each PNG decoded on first use and its grey
// look made the first time it is asked for. A sprite whose file is missing or
// unreadable is reported once on stderr and answers no texture after that.
class SpriteTextures {
public:
    struct Found {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // no pixel lets what is under it show
    };

    SpriteTextures(SDL_Renderer* renderer, App& app);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    Found Get(int spriteId, bool grey);
    // After the renderer lost its textures; missing files stay reported.
    void DropTextures();

private:
    struct Entry {
        SDL_Texture* normal = nullptr;
        SDL_Texture* grey = nullptr;
        int width = 0, height = 0;
        bool opaque = false;
        bool failed = false;
    };

    SDL_Texture* Load(Entry& entry, int spriteId, bool grey);

    SDL_Renderer* _renderer;
    App& _app;
    std::vector<Entry> _entries;
};

}  // namespace engine
