// The client card of the invoice editor.
#include "invoices/views/InvoiceClientCard.h"

#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/SymbolCaption.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/FrenchRules.h"
#include "tax/Siren.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rebuilds the client card from nothing on each refresh, from the model's selected client, into
// one layout that is emptied and reused. Without a client it shows a hint and a choose button and
// stops there. With one it stacks name, address, VAT ID, hints and, for a French company, the
// SIREN and the check results, then the change button. Both buttons only emit pickRequested, so
// the card never alters the selection itself. shownTexts reads the same layout back, so layout
// order is also reading order.
QString digitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // Spaces and other separators drop out: "123 456 789 00012" becomes "12345678900012". Text
        // without a digit gives an empty string, which refresh takes as no number.
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

StyledLabel* wrappingLabel(const QString& text, const FontSpec& font, const QColor& color, QWidget* parent)
{
    auto* label = new StyledLabel(text, font, color, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

InvoiceClientCard::InvoiceClientCard(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_company(company)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    refresh();
}

// The company is used here only for the home country of the address. The French section asks the
// model and the VAT ID label asks CurrencyStore, so this call alone does not switch those.
void InvoiceClientCard::setCompany(CompanyProfile* company)
{
    m_company = company;
    refresh();
}

void InvoiceClientCard::refresh()
{
    // takeAt hands over the layout item but not its widget, which stays a child of the card, so
    // both have to be disposed of. The widget goes by deleteLater because a refresh may start from
    // a click on one of these very buttons; hiding it first keeps it from showing beside the new
    // content until the event loop deletes it.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Cleared before either branch runs, so chooseButton and changeButton never return a button
    // that is waiting for deletion. At most one of them is set again below.
    m_choose = nullptr;
    m_change = nullptr;
    Client* client = m_model.selectedClient();
    if (!client) {
        // Spacing and margins belong to the reused layout and survive the emptying, so each branch
        // sets both; otherwise the 12 pixel margins would remain after a client is chosen.
        m_layout->setSpacing(12);
        m_layout->setContentsMargins(0, 12, 0, 12);
        auto* symbol = new SymbolView(QStringLiteral("person.crop.circle.badge.plus"), FontSpec(TextStyle::LargeTitle),
            DesignTokens::secondary(), this);
        m_layout->addWidget(symbol, 0, Qt::AlignHCenter);
        auto* text = new StyledLabel(LocalizedStrings::text(QStringLiteral("Kein Kunde ausgewählt")),
            FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), this);
        text->setObjectName(QStringLiteral("noClientText"));
        m_layout->addWidget(text, 0, Qt::AlignHCenter);
        m_choose = new ModernActionButton(QStringLiteral("Kunde auswählen"), QStringLiteral("person.badge.plus"),
            ModernActionButton::ActionStyle::Primary, this);
        connect(m_choose, &QPushButton::clicked, this, &InvoiceClientCard::pickRequested);
        m_layout->addWidget(m_choose, 0, Qt::AlignHCenter);
        return;
    }

    m_layout->setSpacing(8);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(wrappingLabel(client->displayName(), FontSpec(TextStyle::Body, QFont::DemiBold),
        DesignTokens::primary(), this));
    const QString home = InvoiceEditorViewModel::homeCountryCode(m_company);
    // A client without a language code passes no language on to addressLines.
    const std::optional<DocumentLanguage> language
        = client->languageCode() ? DocumentLanguage::fromRawValue(*client->languageCode()) : std::nullopt;
    const QString address = client->addressLines(home, language);
    // An address of nothing but spaces or line breaks gets no row, so no blank gap appears under
    // the name.
    if (!address.trimmed().isEmpty())
        m_layout->addWidget(wrappingLabel(address, FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), this));
    const QString vatIDLabel = CurrencyStore::companyCountry().vatIDLabel() + QStringLiteral(": ");
    const bool hasVATID = client->vatID() && !client->vatID()->isEmpty();
    StyledLabel* vatID = wrappingLabel(hasVATID ? vatIDLabel + *client->vatID() : QString(), FontSpec(TextStyle::Caption),
        DesignTokens::secondary(), this);
    vatID->setObjectName(QStringLiteral("clientVATID"));
    // A client without one keeps the line's room: choosing one with a VAT ID after one without, or
    // back, leaves the cards below where they are.
    if (!hasVATID) {
        // The label's own text stays empty in this case, which is what makes shownTexts skip it;
        // the sample number goes only to keepRoomFor.
        vatID->keepRoomFor({ vatIDLabel + QStringLiteral("DE123456789") });
        vatID->hide();
    }
    m_layout->addWidget(vatID);
    for (const QString& hint : client->dataHints())
        m_layout->addWidget(new SymbolCaption(QStringLiteral("info.circle"), DesignTokens::secondary(), hint,
            FontSpec(TextStyle::Caption), DesignTokens::secondary(), this));
    if (m_model.isFrenchCompany()) {
        // A missing SIRET and one without digits both end as an empty string and give no SIREN
        // row. The client checks below run either way.
        const QString digits = digitsOnly(client->siret().value_or(QString()));
        if (!digits.isEmpty())
            m_layout->addWidget(wrappingLabel(QStringLiteral("SIREN: ") + formattedSIREN(digits),
                FontSpec(TextStyle::Caption), DesignTokens::secondary(), this));
        for (const ValidationIssue& issue : FrenchRules::clientIssues(client->frenchRulesFacts()))
            m_layout->addWidget(new SymbolCaption(QStringLiteral("exclamationmark.triangle.fill"), DesignTokens::orange(),
                issue.message, FontSpec(TextStyle::Caption), DesignTokens::orange(), this));
    }
    m_layout->addSpacing(4);
    // A correction ends with the note in place of the button, so changeButton returns null for it.
    if (m_model.documentType() == DocumentType::correction) {
        m_layout->addWidget(wrappingLabel(LocalizedStrings::text(QStringLiteral(
                                              "Anschrift und USt-IdNr. werden beim Speichern aktuell aus dem Kundenstamm "
                                              "übernommen. Zum Berichtigen der Anschrift zuerst den Kunden korrigieren.")),
            FontSpec(TextStyle::Caption), DesignTokens::secondary(), this));
        return;
    }
    m_change = new QPushButton(LocalizedStrings::text(QStringLiteral("Kunde ändern")), this);
    m_change->setObjectName(QStringLiteral("changeClientButton"));
    m_change->setFlat(true);
    m_change->setCursor(Qt::PointingHandCursor);
    m_change->setFont(ScaledFont::font(FontSpec(TextStyle::Subheadline)));
    m_change->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0; }")
                                .arg(DesignTokens::accent().name()));
    connect(m_change, &QPushButton::clicked, this, &InvoiceClientCard::pickRequested);
    m_layout->addWidget(m_change, 0, Qt::AlignLeft);
}

QStringList InvoiceClientCard::shownTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget* widget = m_layout->itemAt(i)->widget();
        // The spacing added before the last row is a layout item without a widget.
        if (!widget)
            continue;
        // The empty line that keeps the VAT ID's room says nothing.
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
            texts.append(label->text());
        else if (auto* caption = qobject_cast<SymbolCaption*>(widget))
            texts.append(caption->text());
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            texts.append(button->text());
    }
    return texts;
}
