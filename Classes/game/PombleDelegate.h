#pragma once

namespace engine {
class Node;
}

// What a board piece needs of the play screen, the parent of its board.
class PombleDelegate {
public:
    virtual ~PombleDelegate() = default;
    // The piece marked as the last one of a refill has landed; `piece` is that piece.
    virtual void lastDropFinishedCallBack(engine::Node* piece) = 0;
};
