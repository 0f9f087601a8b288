#pragma once

namespace engine {

// What a looping tween does at the end of each pass.
enum class LoopType {
    Restart,      // back to the start values, then forward again
    Yoyo,         // every other pass plays backwards, ease included
    Incremental,  // the next pass starts where this one ended
};

}  // namespace engine
