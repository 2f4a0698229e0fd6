// The two equal columns of cards on a settings page: 20 points between the columns and between the
// cards of a column.
#pragma once

class QHBoxLayout;
class QVBoxLayout;

struct CardColumns
{
    // The row that holds both columns; the page adds it to its own layout.
    QHBoxLayout* row = nullptr;
    QVBoxLayout* left = nullptr;
    QVBoxLayout* right = nullptr;
};

CardColumns cardColumns();
