#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/services/LeaderboardEntry.h"

namespace engine {
class App;
class Image;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The simulated game services' leaderboard screen: a full-screen panel drawn
// by its own camera above the game (below an ad), swallowing every touch while
// shown, with a wooden board that fits the window. Lists the top lines on
// wooden plates with the player's own on a light one; a player below them gets
// an extra line at the bottom. Builds its nodes the first time it wakes.
class LeaderboardOverlay : public engine::Behaviour {
public:
    static constexpr int LAYER = 19;
    static constexpr float CAMERA_DEPTH = 90;
    static constexpr float ORTHOGRAPHIC_SIZE = 640;
    static constexpr int ROWS = 10;
    static constexpr const char* CLOSE_OPERATION = "CloseLeaderboard";
    // Tints of the rows' plates: dark wood, and the player's own in light wood.
    static constexpr engine::Color ROW_COLOR{1, 1, 1, 1};
    static constexpr engine::Color OWN_ROW_COLOR{1, 0.94f, 0.78f, 1};

    LeaderboardOverlay();

    // A persistent top-level node carrying the overlay.
    static LeaderboardOverlay& Create(engine::App& app);

    // `top` best first; `own` is the signed-in player's line, if any.
    void ShowBoard(const std::string& title, const std::vector<LeaderboardEntry>& top,
                   const std::optional<LeaderboardEntry>& own);
    // The screen of every leaderboard: one line per board identifier.
    void ShowBoards(const std::vector<std::string>& boards);
    // The close button's operation; nothing while hidden.
    void Close();

    bool IsShowing() const { return _showing; }
    engine::Node* Panel() const { return _panel; }
    engine::Node* CloseButton() const { return _close; }
    engine::Text* TitleText() const { return _title; }
    // Row nodes hold "Rank", "Name" and "Score" texts and a background Image.
    engine::Node* Row(int index) const { return _rows[index]; }
    engine::Node* OwnRow() const { return _ownRow; }
    engine::Node* EmptyNote() const { return _empty; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    void Build();
    void Open(const std::string& title);
    engine::Node* MakeRow(engine::Node& parent, const char* name, float y);

    engine::Node* _panel = nullptr;
    engine::Node* _board = nullptr;
    engine::Node* _close = nullptr;
    engine::Node* _ownRow = nullptr;
    engine::Node* _empty = nullptr;
    engine::Text* _title = nullptr;
    std::array<engine::Node*, ROWS> _rows{};
    bool _showing = false;
};

}  // namespace Tessaroo
