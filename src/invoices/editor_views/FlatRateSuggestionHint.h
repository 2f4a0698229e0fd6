// The note that the company works under the agricultural flat-rate scheme while this document does
// not, with the button that selects the scheme.
#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class SymbolCaption;

class FlatRateSuggestionHint : public QWidget
{
    Q_OBJECT

public:
    explicit FlatRateSuggestionHint(std::function<void()> select, QWidget* parent = nullptr);

    SymbolCaption* caption() const { return m_caption; }
    QPushButton* selectButton() const { return m_button; }

private:
    SymbolCaption* m_caption;
    QPushButton* m_button;
};
