#pragma once

// What the ranking bar tells its owner: the message button, or the heart plate or the
// add-heart button, was pressed.
class RankingBarDelegate {
public:
    virtual ~RankingBarDelegate() = default;
    virtual void rankingBarDidClickMessageBox() = 0;
    virtual void rankingBarDidClickAddHeart() = 0;
};
