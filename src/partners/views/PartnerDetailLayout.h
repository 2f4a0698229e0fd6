// The page skeleton the client and supplier details share: a column at most 900 wide, centred in
// the scrolled content, the header on top and below it a row whose left column of cards is 260 to
// 340 wide; the screen fills the left column and adds its right side to the row.
#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

struct PartnerDetailLayout
{
    QWidget* content = nullptr;
    QVBoxLayout* column = nullptr;
    QHBoxLayout* row = nullptr;
    QWidget* left = nullptr;
    QVBoxLayout* leftColumn = nullptr;

    static constexpr int maxContentWidth = 900;

    // `margin` is the room around the column; `header` stands above the row.
    static PartnerDetailLayout build(int margin, QWidget* header);
    // Puts the left column and the right side into the row, the row into the column, and closes
    // the column with a stretch.
    void finish(QWidget* right);
};
