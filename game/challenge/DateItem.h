#pragma once

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class SpriteSwitcher;

// One cell of the calendar grid, found by name under the cell's node.
struct DateItem {
    engine::Node* trans = nullptr;
    engine::Text* txtDate = nullptr;      // "Text": the day number
    SpriteSwitcher* imgTrophy = nullptr;  // "Image": the crown, by crown sprite
    SpriteSwitcher* goTodayBg = nullptr;  // "bg": 1 playable, 0 future
    engine::Node* goSelected = nullptr;   // "Selected"
    engine::Button* btnDate = nullptr;    // added when the view is made

    static DateItem From(engine::Node* cell);
};

}  // namespace Tessaroo
