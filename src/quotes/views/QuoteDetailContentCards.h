// The cards of the quote detail that show the quote itself: "Kunde", "Details", "Notizen",
// "Positionen (n)" with the lines not ordered dimmed, and "Beträge" with its notes. Read-only,
// built anew on every redraw.
#pragma once

#include <QString>

class CardContainer;
class CompanyProfile;
class Quote;

class QuoteDetailContentCards
{
public:
    QuoteDetailContentCards() = delete;

    // Lines not ordered are drawn at this opacity.
    static constexpr double unorderedOpacity = 0.55;

    static CardContainer* client(const Quote& quote);
    static CardContainer* details(const Quote& quote, const CompanyProfile* company);
    // None when the quote has neither header nor footer text.
    static CardContainer* notes(const Quote& quote, const CompanyProfile* company);
    static CardContainer* positions(const Quote& quote);
    static CardContainer* totals(const Quote& quote, const CompanyProfile* company);
};
