// The note that the company works under the agricultural flat-rate scheme while this document does
// not, with the button that selects the scheme.
#pragma once

#include "ui/views/HeldHint.h"

#include <functional>

class InvoiceEditorViewModel;
class QPushButton;
class SymbolCaption;

class FlatRateSuggestionHint : public HeldHint
{
    Q_OBJECT

public:
    explicit FlatRateSuggestionHint(std::function<void()> select, QWidget* parent = nullptr);

    SymbolCaption* caption() const { return m_caption; }
    QPushButton* selectButton() const { return m_button; }
    // Shown while the document holds a flat rate its company does not offer; once drawn in its card,
    // its room stays there while the document may need it (it is taxed regularly without a scheme),
    // so that correcting the position's rate does not pull the toggle and the cards below it up.
    void follow(const InvoiceEditorViewModel& document);

private:
    SymbolCaption* m_caption;
    QPushButton* m_button;
};
