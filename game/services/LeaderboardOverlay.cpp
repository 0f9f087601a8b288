#include "game/services/LeaderboardOverlay.h"

#include <algorithm>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/services/OverlayFrame.h"

namespace Tessaroo {

namespace {

constexpr engine::Vec2 BOARD_SIZE{660, 1080};
constexpr float ROW_WIDTH = 580;
constexpr float ROW_HEIGHT = 70;
constexpr float ROW_PITCH = 76;
constexpr float FIRST_ROW_Y = 370;
constexpr float OWN_ROW_Y = FIRST_ROW_Y - LeaderboardOverlay::ROWS * ROW_PITCH - 20;
constexpr const char* ROW_SPRITE = "Sprites/plate_row";
constexpr const char* OWN_ROW_SPRITE = "Sprites/plate_row_own";
constexpr engine::Color TEXT_COLOR = OverlayFrame::TEXT_COLOR;
constexpr engine::Color OWN_TEXT_COLOR{0.17f, 0.09f, 0.03f, 1};

engine::Node* AddLayered(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size) {
    return OverlayFrame::AddLayered(parent, name, position, size, LeaderboardOverlay::LAYER);
}

engine::Text* AddText(engine::Node& parent, const char* name, float x, float width, int fontSize,
                      engine::TextAlignment alignment) {
    engine::Text* text = OverlayFrame::AddText(parent, name, {x, 0, 0}, {width, ROW_HEIGHT},
                                               LeaderboardOverlay::LAYER, fontSize, TEXT_COLOR);
    text->alignment = alignment;
    return text;
}

engine::Text* TextOf(engine::Node* row, const char* name) {
    return row->Find(name)->GetComponent<engine::Text>();
}

void Fill(engine::Node* row, const std::string& rank, const std::string& name,
          const std::string& score, bool own) {
    auto* plate = row->GetComponent<engine::Image>();
    plate->color = own ? LeaderboardOverlay::OWN_ROW_COLOR : LeaderboardOverlay::ROW_COLOR;
    plate->sprite = own ? OWN_ROW_SPRITE : ROW_SPRITE;
    const engine::Color color = own ? OWN_TEXT_COLOR : TEXT_COLOR;
    const char* parts[] = {"Rank", "Name", "Score"};
    const std::string* texts[] = {&rank, &name, &score};
    for (int i = 0; i < 3; ++i) {
        engine::Text* text = TextOf(row, parts[i]);
        text->text = *texts[i];
        text->color = color;
    }
    row->SetActive(true);
}

void FillEntry(engine::Node* row, const LeaderboardEntry& entry, bool own) {
    Fill(row, std::to_string(entry.rank), entry.playerName, std::to_string(entry.score), own);
}

}  // namespace

LeaderboardOverlay::LeaderboardOverlay() {
    Bind(CLOSE_OPERATION, [this] { Close(); });
}

LeaderboardOverlay& LeaderboardOverlay::Create(engine::App& app) {
    engine::Node* node = app.SceneRoot().AddChild("LeaderboardOverlay");
    app.DontDestroyOnLoad(node);
    return *node->AddComponent<LeaderboardOverlay>();
}

void LeaderboardOverlay::Awake() {
    Build();
}

engine::Node* LeaderboardOverlay::MakeRow(engine::Node& parent, const char* name, float y) {
    engine::Node* row = OverlayFrame::AddPicture(parent, name, {0, y, 0}, {ROW_WIDTH, ROW_HEIGHT},
                                                 LAYER, ROW_SPRITE);
    AddText(*row, "Rank", -235, 80, 34, engine::TextAlignment::Center);
    AddText(*row, "Name", -35, 300, 34, engine::TextAlignment::Left);
    AddText(*row, "Score", 190, 170, 34, engine::TextAlignment::Right);
    row->SetActive(false);
    return row;
}

void LeaderboardOverlay::Build() {
    if (_panel) return;
    _panel = OverlayFrame::Build(*GetNode(), LAYER, CAMERA_DEPTH, ORTHOGRAPHIC_SIZE,
                                 OverlayFrame::DIM_COLOR);
    _board =
        OverlayFrame::AddPicture(*_panel, "Board", {}, BOARD_SIZE, LAYER, "Sprites/calendar_panel");
    _title = OverlayFrame::AddText(*_board, "Title", {0, 465, 0}, {480, 80}, LAYER, 48,
                                   OverlayFrame::TITLE_COLOR);

    engine::Node* rows = AddLayered(*_board, "Rows", {}, {});
    for (int i = 0; i < ROWS; ++i) {
        const std::string name = "Row" + std::to_string(i);
        _rows[i] = MakeRow(*rows, name.c_str(), FIRST_ROW_Y - i * ROW_PITCH);
    }
    _ownRow = MakeRow(*_board, "OwnRow", OWN_ROW_Y);

    engine::Text* empty =
        OverlayFrame::AddText(*_board, "Empty", {}, {560, 80}, LAYER, 40, TEXT_COLOR);
    empty->text = "No scores yet";
    _empty = empty->GetNode();
    _empty->SetActive(false);

    // On the board's corner, as on the game's other popups.
    _close = OverlayFrame::AddCloseButton(*_board,
                                          {BOARD_SIZE.x * 0.5f - 40, BOARD_SIZE.y * 0.5f - 40, 0},
                                          LAYER, CLOSE_OPERATION, *GetNode());
    _panel->SetActive(false);
}

void LeaderboardOverlay::Update(float /*deltaTime*/) {
    if (!_showing) return;
    // The corner button reaches past the board by a little.
    OverlayFrame::Fit(GetApp(), *_panel, *_board,
                      {BOARD_SIZE.x * 0.5f + 8, BOARD_SIZE.y * 0.5f + 8}, nullptr);
}

void LeaderboardOverlay::Open(const std::string& title) {
    Build();
    _showing = true;
    _title->text = title;
    for (engine::Node* row : _rows) row->SetActive(false);
    _ownRow->SetActive(false);
    _empty->SetActive(false);
    _panel->SetActive(true);
    Update(0);
}

void LeaderboardOverlay::ShowBoard(const std::string& title,
                                   const std::vector<LeaderboardEntry>& top,
                                   const std::optional<LeaderboardEntry>& own) {
    Open(title);
    bool ownListed = false;
    const int shown = std::min(static_cast<int>(top.size()), ROWS);
    for (int i = 0; i < shown; ++i) {
        const bool isOwn = own && top[i].playerId == own->playerId;
        ownListed = ownListed || isOwn;
        FillEntry(_rows[i], top[i], isOwn);
    }
    if (own && !ownListed) FillEntry(_ownRow, *own, true);
    _empty->SetActive(shown == 0 && !own);
}

void LeaderboardOverlay::ShowBoards(const std::vector<std::string>& boards) {
    Open("Leaderboards");
    const int shown = std::min(static_cast<int>(boards.size()), ROWS);
    for (int i = 0; i < shown; ++i) Fill(_rows[i], std::to_string(i + 1), boards[i], "", false);
    _empty->SetActive(shown == 0);
}

void LeaderboardOverlay::Close() {
    if (!_showing) return;
    _showing = false;
    _panel->SetActive(false);
}

}  // namespace Tessaroo
