// The banner that tells the user the company's tax identification is missing.
#include "ui/views/ProfileIncompleteBanner.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

#include <QPushButton>
#include <QVBoxLayout>

// Fills the banner's column from top to bottom with a bold title, a wrapping explanation and a
// button. The texts are looked up once, here, so a banner that already exists does not follow a
// later change of country or language. It neither checks the profile nor opens it: showing the
// banner at the right time and answering openProfileRequested() are up to its owner.
ProfileIncompleteBanner::ProfileIncompleteBanner(QWidget* parent)
    : FormBanner(6, parent)
{
    // The title is looked up through the company's country, unlike the other texts, which come
    // straight from LocalizedStrings.
    column()->addWidget(new StyledLabel(CurrencyStore::companyCountry().localizedText(QStringLiteral("Steuernummer oder USt-IdNr. fehlt")),
        { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary()));
    auto* text = new StyledLabel(
        LocalizedStrings::text(QStringLiteral("Hinterlegen Sie Ihre steuerliche Kennung im Unternehmensprofil, um "
                                              "Rechnungen speichern zu können.")),
        { TextStyle::Caption }, DesignTokens::secondary());
    text->setWordWrap(true);
    column()->addWidget(text);
    m_button = new QPushButton(LocalizedStrings::text(QStringLiteral("Unternehmensprofil öffnen")));
    AppScaledFontModifier::apply(m_button, { TextStyle::Caption, QFont::DemiBold });
    m_button->setCursor(Qt::PointingHandCursor);
    // Bordered, prominent and tinted orange, in the small control size.
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(255, 149, 0); color: white; border: none;"
                                           " border-radius: 5px; padding: 2px 8px; }"
                                           "QPushButton:pressed { background: rgb(230, 130, 0); }"));
    column()->addSpacing(2);
    // The left alignment keeps the button at its natural width; without it the column would
    // stretch it across the banner.
    column()->addWidget(m_button, 0, Qt::AlignLeft);
    connect(m_button, &QPushButton::clicked, this, &ProfileIncompleteBanner::openProfileRequested);
}
