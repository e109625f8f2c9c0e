/*
 * Follows a three-key sequence over the board, growing chains of neighbouring pieces of one type
 * whose letters match the keys. The frontier holds the pieces the next key may grow from, the
 * selected list keeps the order of selection, and the completed list holds the third pieces. Marks
 * indexed by cell tag say what is selected, and select() reports its changes to the listener.
 * After a completed third key, getHeadList reads these lists, so it must run before reset. When
 * pieces move, swap or leave, the board must say so here, or the tags point at the wrong cells.
 */
#include "game/KeySequence.h"

#include <algorithm>
#include <utility>

namespace {
// Marks are indexed by tag, so a tag must lie between 0 and 99.
constexpr std::size_t kTagCount = 100;
}

KeySequence::KeySequence(BoardCells& cells, Listener& listener)
    : cells_(cells), listener_(listener), marks_(kTagCount, false) {}

// The caller chooses the step; keyStep_ is not consulted here.
KeySequence::Outcome KeySequence::setSelectedPomble(int key, int step) {
    switch (step) {
        case 0:
            return firstKey(key);
        case 1:
            return secondKey(key);
        case 2:
            return thirdKey(key);
        default:
            return Outcome::Nothing;
    }
}

// Selects every piece with this letter, whatever its type. It counts on keyStep_ being 0 at entry:
// with no match the step stays as it was, and a leftover 1 would read as growth.
KeySequence::Outcome KeySequence::firstKey(int key) {
    const int n = cells_.size();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            if (cells_.letter(row, column) != key) continue;
            const int tag = CellTag::of(row, column);
            select(tag, true, 0);
            keyStep_ = 1;
            appendOnce(frontier_, tag);
            appendOnce(selected_, tag);
        }
    }
    return keyStep_ == 1 ? Outcome::Growing : Outcome::Nothing;
}

KeySequence::Outcome KeySequence::secondKey(int key) {
    // The loop edits frontier_, so it walks a copy; partners added on the way are not grown from
    // until the next key.
    const std::vector<int> snapshot = frontier_;
    std::vector<int> withoutPartner;
    bool anyPartner = false;
    for (int piece : snapshot) {
        bool hasPartner = false;
        for (int neighbour : cells_.neighbours(piece)) {
            if (!isPartner(piece, neighbour, key)) continue;
            select(neighbour, true, 1);
            select(piece, true, 1);
            keyStep_ = 2;
            appendOnce(frontier_, neighbour);
            appendOnce(selected_, neighbour);
            hasPartner = true;
        }
        anyPartner = anyPartner || hasPartner;
        // With equal first and second keys a first-key piece can be a second-key piece too.
        const bool stays = hasPartner && cells_.letterAt(piece) == key;
        if (!hasPartner) withoutPartner.push_back(piece);
        // For keys 1 then 2, the 1 leaves the frontier and its 2 takes over. For keys 1 then 1,
        // two adjacent pieces of one type both stay, since either can be the second.
        if (!stays) removeFrom(frontier_, piece);
    }
    // As long as one chain goes on, first pieces without a partner are simply dropped.
    if (anyPartner) {
        for (int piece : withoutPartner) {
            select(piece, false, 0);
            removeFrom(selected_, piece);
        }
        return Outcome::Growing;
    }
    // The key did not continue the sequence; it starts a new one, so the pieces that carry
    // it keep their marks.
    for (int piece : withoutPartner) {
        if (cells_.letterAt(piece) != key) select(piece, false, 0);
        removeFrom(selected_, piece);
    }
    // The frontier is already empty here. The restart selects all pieces with this letter, so
    // keyStep_ may be 1 afterwards although the outcome is a failure.
    reset(true, key, false);
    return Outcome::SecondKeyFailed;
}

KeySequence::Outcome KeySequence::thirdKey(int key) {
    const std::vector<int> snapshot = frontier_;
    for (int piece : snapshot) {
        for (int neighbour : cells_.neighbours(piece)) {
            if (!isPartner(piece, neighbour, key)) continue;
            // A piece beside two second-key pieces is added twice, to both lists; getHeadList and
            // pieceLeftBoard cope with the repeats.
            completed_.push_back(neighbour);
            selected_.push_back(neighbour);
            select(neighbour, true, 2);
        }
        removeFrom(frontier_, piece);
    }
    if (!completed_.empty()) return Outcome::Completed;
    const std::vector<int> selectedNow = selected_;
    for (int piece : selectedNow) {
        if (cells_.letterAt(piece) == key) continue;
        select(piece, false, 0);
        removeFrom(selected_, piece);
    }
    // Deselects the pieces spared above as well. Unlike a failed second key, this key does not
    // begin a new sequence.
    reset(false, 0, true);
    return Outcome::ThirdKeyFailed;
}

// Without deselectAll, pieces that are selected but no longer in the frontier keep their marks,
// although the lists are emptied. The loops walk copies, so a listener may change the lists while
// it is being told.
void KeySequence::reset(bool restart, int key, bool deselectAll) {
    const std::vector<int> frontier = frontier_;
    for (int piece : frontier) select(piece, false, 0);
    if (deselectAll) {
        const std::vector<int> selected = selected_;
        for (int piece : selected) select(piece, false, 0);
    }
    selected_.clear();
    frontier_.clear();
    completed_.clear();
    keyStep_ = 0;
    // Must come last, as firstKey fills the lists and the step just cleared.
    if (restart) firstKey(key);
}

// Finds a chain of three for each completed piece and names the piece of it that was selected
// first as the head. A completed piece with no such chain gives no head.
std::vector<int> KeySequence::getHeadList() const {
    int tags[3] = {-1, -1, -1};
    std::vector<int> heads;
    std::vector<int> covered;
    for (int completed : completed_) {
        // Pieces in covered are skipped, so a block listed there does not get a second head.
        if (contains(covered, completed)) continue;
        if (!isLinkedPomble(CellTag::kNoCell, completed, 2, tags, heads)) continue;
        const std::size_t first = firstPosition(selected_, tags[0]);
        const std::size_t second = firstPosition(selected_, tags[1]);
        const std::size_t third = firstPosition(selected_, tags[2]);
        int head = tags[2];
        // Picks the smallest position: 4, 1 and 7 give the middle piece, and 3, 5 and 1 give the
        // last one.
        if (first < second && first < third) {
            head = tags[0];
        } else if (second < third) {
            head = tags[1];
        }
        heads.push_back(head);
        cells_.getBlockList(CellTag::rowOf(head), CellTag::columnOf(head), cells_.typeAt(head), covered);
    }
    return heads;
}

// Searches depth first from the third piece (index 2) back to the first (index 0), filling tags on
// the way. It follows marks and type, not letters. Barring previous keeps a chain from turning
// back on itself, so its three pieces differ.
bool KeySequence::isLinkedPomble(int previous, int current, int index, int tags[3],
                                 const std::vector<int>& heads) const {
    tags[index] = current;
    if (index == 0) return true;
    for (int next : cells_.neighbours(current)) {
        if (contains(heads, next) || next == previous) continue;
        if (isSelected(next) && cells_.typeAt(next) == cells_.typeAt(current) &&
            isLinkedPomble(current, next, index - 1, tags, heads)) {
            return true;
        }
    }
    // Clears a dead end before the caller tries another neighbour.
    tags[index] = -1;
    return false;
}

// Tags outside the marks, negative ones included, count as unselected.
bool KeySequence::isSelected(int tag) const {
    return tag >= 0 && static_cast<std::size_t>(tag) < marks_.size() && marks_[static_cast<std::size_t>(tag)];
}

void KeySequence::pieceMoved(int fromTag, int toTag) {
    retag(frontier_, fromTag, toTag);
    retag(selected_, fromTag, toTag);
    retag(completed_, fromTag, toTag);
    // The old mark is read before it is cleared. The two tags must differ, or the next line would
    // erase the mark.
    marks_[static_cast<std::size_t>(toTag)] = isSelected(fromTag);
    marks_[static_cast<std::size_t>(fromTag)] = false;
}

void KeySequence::piecesSwapped(int tagA, int tagB) {
    if (tagA == tagB) return;
    // Parking one tag keeps the two apart: swapping 12 and 34 turns {12, 34} into {-2, 34}, {-2,
    // 12} and then {34, 12}. Replacing directly would merge them.
    constexpr int kParked = -2;
    for (std::vector<int>* list : {&frontier_, &selected_, &completed_}) {
        retag(*list, tagA, kParked);
        retag(*list, tagB, tagA);
        retag(*list, kParked, tagB);
    }
    const bool markA = isSelected(tagA);
    marks_[static_cast<std::size_t>(tagA)] = isSelected(tagB);
    marks_[static_cast<std::size_t>(tagB)] = markA;
}

// Erases every occurrence, since the lists can hold a tag twice. The listener is not told.
void KeySequence::pieceLeftBoard(int tag) {
    frontier_.erase(std::remove(frontier_.begin(), frontier_.end(), tag), frontier_.end());
    selected_.erase(std::remove(selected_.begin(), selected_.end(), tag), selected_.end());
    completed_.erase(std::remove(completed_.begin(), completed_.end(), tag), completed_.end());
    pieceLostSelection(tag);
}

// Clears the mark alone; the lists keep the tag.
void KeySequence::pieceLostSelection(int tag) {
    if (isSelected(tag)) marks_[static_cast<std::size_t>(tag)] = false;
}

bool KeySequence::isPartner(int piece, int neighbour, int key) const {
    return cells_.letterAt(neighbour) == key && cells_.typeAt(neighbour) == cells_.typeAt(piece);
}

void KeySequence::select(int tag, bool on, int step) {
    // The mark is set first, so a listener that asks isSelected gets the new state.
    marks_[static_cast<std::size_t>(tag)] = on;
    listener_.pieceSelectionChanged(tag, on, step);
}

void KeySequence::appendOnce(std::vector<int>& list, int tag) {
    if (!contains(list, tag)) list.push_back(tag);
}

// Removes the first occurrence only.
void KeySequence::removeFrom(std::vector<int>& list, int tag) {
    auto found = std::find(list.begin(), list.end(), tag);
    if (found != list.end()) list.erase(found);
}

bool KeySequence::contains(const std::vector<int>& list, int tag) {
    return std::find(list.begin(), list.end(), tag) != list.end();
}

std::size_t KeySequence::firstPosition(const std::vector<int>& list, int tag) {
    auto found = std::find(list.begin(), list.end(), tag);
    return found == list.end() ? kNotFound : static_cast<std::size_t>(found - list.begin());
}

// Repeated entries are all renamed together.
void KeySequence::retag(std::vector<int>& list, int fromTag, int toTag) {
    std::replace(list.begin(), list.end(), fromTag, toTag);
}
