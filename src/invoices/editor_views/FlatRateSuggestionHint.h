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
    // Shows the hint or hides it. Before it shows it tells `appearing`, so that a host may give one
    // that comes after the form was drawn a place where it moves nothing (the editor's notice band):
    // no room waits for it in its card. Once drawn in the card, its room stays there while the
    // document may need it (it is taxed regularly without a scheme), so that correcting the
    // position's rate does not pull the toggle and the cards below it up.
    void setShown(bool shown, bool mayShow);
    // Shown while the document holds a flat rate its company does not offer, its room kept while
    // it may come to.
    void follow(const InvoiceEditorViewModel& document);

Q_SIGNALS:
    void appearing();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolCaption* m_caption;
    QPushButton* m_button;
    // Where it was first drawn.
    QWidget* m_drawnIn = nullptr;
};
