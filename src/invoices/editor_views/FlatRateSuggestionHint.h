// The note that the company works under the agricultural flat-rate scheme while this document does
// not, with the button that selects the scheme.
#pragma once

#include <QWidget>

#include <functional>

class InvoiceEditorViewModel;
class QPushButton;
class SymbolCaption;

class FlatRateSuggestionHint : public QWidget
{
    Q_OBJECT

public:
    explicit FlatRateSuggestionHint(std::function<void()> select, QWidget* parent = nullptr);

    SymbolCaption* caption() const { return m_caption; }
    QPushButton* selectButton() const { return m_button; }
    // Shows the hint or hides it. While the document may come to need it (it is taxed regularly
    // without a scheme), its room stays, so that a position typed with a rate off the scheme's does
    // not push the toggle and the cards below it down, nor pull them up once corrected.
    void setShown(bool shown, bool mayShow);
    // Shown while the document holds a flat rate its company does not offer, its room kept while
    // it may come to.
    void follow(const InvoiceEditorViewModel& document);

private:
    SymbolCaption* m_caption;
    QPushButton* m_button;
};
