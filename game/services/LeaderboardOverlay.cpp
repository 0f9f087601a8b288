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

constexpr float ROW_WIDTH = 640;
constexpr float ROW_HEIGHT = 72;
constexpr float ROW_PITCH = 84;
constexpr float FIRST_ROW_Y = 400;
constexpr float OWN_ROW_Y = FIRST_ROW_Y - LeaderboardOverlay::ROWS * ROW_PITCH - 40;
constexpr engine::Color TEXT_COLOR{1, 1, 1, 1};
constexpr engine::Color OWN_TEXT_COLOR{0.15f, 0.08f, 0.02f, 1};

engine::Node* AddLayered(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size) {
    return OverlayFrame::AddLayered(parent, name, position, size, LeaderboardOverlay::LAYER);
}

engine::Text* AddText(engine::Node& parent, const char* name, float x, float width, int fontSize,
                      engine::TextAlignment alignment) {
    engine::Node* node = AddLayered(parent, name, {x, 0, 0}, {width, ROW_HEIGHT});
    auto* text = node->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = TEXT_COLOR;
    text->alignment = alignment;
    return text;
}

engine::Text* TextOf(engine::Node* row, const char* name) {
    return row->Find(name)->GetComponent<engine::Text>();
}

void Fill(engine::Node* row, const std::string& rank, const std::string& name,
          const std::string& score, bool own) {
    row->GetComponent<engine::Image>()->color =
        own ? LeaderboardOverlay::OWN_ROW_COLOR : LeaderboardOverlay::ROW_COLOR;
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
    engine::Node* row = AddLayered(parent, name, {0, y, 0}, {ROW_WIDTH, ROW_HEIGHT});
    row->AddComponent<engine::Image>()->color = ROW_COLOR;
    AddText(*row, "Rank", -250, 100, 36, engine::TextAlignment::Center);
    AddText(*row, "Name", -40, 300, 36, engine::TextAlignment::Left);
    AddText(*row, "Score", 220, 180, 36, engine::TextAlignment::Right);
    row->SetActive(false);
    return row;
}

void LeaderboardOverlay::Build() {
    if (_panel) return;
    _panel = OverlayFrame::Build(*GetNode(), LAYER, CAMERA_DEPTH, ORTHOGRAPHIC_SIZE,
                                 engine::Color{0.12f, 0.08f, 0.05f, 0.96f});
    engine::Node* title = AddLayered(*_panel, "Title", {0, 500, 0}, {560, 90});
    _title = title->AddComponent<engine::Text>();
    _title->fontSize = 52;
    _title->color = TEXT_COLOR;

    engine::Node* rows = AddLayered(*_panel, "Rows", {}, {});
    for (int i = 0; i < ROWS; ++i) {
        const std::string name = "Row" + std::to_string(i);
        _rows[i] = MakeRow(*rows, name.c_str(), FIRST_ROW_Y - i * ROW_PITCH);
    }
    _ownRow = MakeRow(*_panel, "OwnRow", OWN_ROW_Y);

    _empty = AddLayered(*_panel, "Empty", {}, {560, 80});
    auto* empty = _empty->AddComponent<engine::Text>();
    empty->text = "No scores yet";
    empty->fontSize = 40;
    empty->color = TEXT_COLOR;
    _empty->SetActive(false);

    _close = AddLayered(*_panel, "Close", {290, 560, 0}, {96, 96});
    _close->raycastTarget = true;
    _close->AddComponent<engine::Image>()->color = {0.85f, 0.85f, 0.85f, 1};
    engine::Node* crossNode = AddLayered(*_close, "Label", {}, {96, 96});
    auto* cross = crossNode->AddComponent<engine::Text>();
    cross->text = "X";
    cross->fontSize = 52;
    cross->color = {0.1f, 0.1f, 0.1f, 1};
    auto* button = _close->AddComponent<engine::Button>();
    button->operation = CLOSE_OPERATION;
    button->SetTarget(GetNode());
    _panel->SetActive(false);
}

void LeaderboardOverlay::Open(const std::string& title) {
    Build();
    _showing = true;
    _title->text = title;
    for (engine::Node* row : _rows) row->SetActive(false);
    _ownRow->SetActive(false);
    _empty->SetActive(false);
    _panel->SetActive(true);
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
