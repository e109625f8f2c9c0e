#pragma once

#include <cstddef>
#include <vector>

#include "game/BoardCells.h"

// The key sequence being typed on the board: which pieces the keys have selected so far and
// which ones the next key grows from. A sequence of three keys matches where three adjacent
// pieces of one colour carry the three symbols in the typed order.
//
// The lists name pieces by the cells they stand on. Pieces do not move while a sequence is
// typed, except in a settle or a shuffle that happens before the sequence is reset; the
// owner reports those moves (pieceMoved, piecesSwapped) so the lists follow the pieces, and
// reports a piece that leaves the board (pieceLeftBoard) so a newcomer on its cell is not
// taken for it.
class KeySequence {
public:
    // Told whenever a piece is marked (at key step 0, 1 or 2) or unmarked.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void pieceSelectionChanged(int tag, bool selected, int step) = 0;
    };

    enum class Outcome {
        Nothing,          // the first key found no piece carrying it
        Growing,          // the sequence goes on with the next key
        SecondKeyFailed,  // no partner for the second key: it became a new first key
        ThirdKeyFailed,   // no partner for the third key: everything is unmarked
        Completed,        // the third key reached pieces: clear the heads' groups
    };

    KeySequence(BoardCells& cells, Listener& listener);

    // Applies `key` (1 to 3) at the given step, which is always the current keyStep.
    Outcome setSelectedPomble(int key, int step);
    // Ends the sequence: unmarks the frontier (and with deselectAll every selected piece),
    // empties the lists and, with restart, runs the first step with `key`.
    void reset(bool restart, int key, bool deselectAll);

    // One piece per matched colour group: of the chain found for a completed piece, the one
    // selected first. Two chains in one group give one head.
    std::vector<int> getHeadList() const;
    // The depth-first chain search behind getHeadList: fills tags[index] down to tags[0]
    // with selected pieces of one colour, each a neighbour of the one before.
    bool isLinkedPomble(int previous, int current, int index, int tags[3], const std::vector<int>& heads) const;

    int keyStep() const { return keyStep_; }
    const std::vector<int>& frontierList() const { return frontier_; }
    const std::vector<int>& selectedList() const { return selected_; }
    const std::vector<int>& completedList() const { return completed_; }
    bool isSelected(int tag) const;

    // --- the pieces under the lists moved or changed ---
    void pieceMoved(int fromTag, int toTag);
    void piecesSwapped(int tagA, int tagB);
    // A cleared piece leaves the lists and its mark.
    void pieceLeftBoard(int tag);
    // A piece that turned into an item drops its mark silently (its lists entries stay).
    void pieceLostSelection(int tag);

private:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    Outcome firstKey(int key);
    Outcome secondKey(int key);
    Outcome thirdKey(int key);
    bool isPartner(int piece, int neighbour, int key) const;
    void select(int tag, bool on, int step);
    static void appendOnce(std::vector<int>& list, int tag);
    static void removeFrom(std::vector<int>& list, int tag);
    static bool contains(const std::vector<int>& list, int tag);
    static std::size_t firstPosition(const std::vector<int>& list, int tag);
    static void retag(std::vector<int>& list, int fromTag, int toTag);

    BoardCells& cells_;
    Listener& listener_;
    int keyStep_ = 0;
    std::vector<int> frontier_;
    std::vector<int> selected_;
    std::vector<int> completed_;
    std::vector<bool> marks_;
};
