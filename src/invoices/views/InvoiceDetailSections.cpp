// The pieces of the invoice detail content.
#include "invoices/views/InvoiceDetailSections.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/RelatedDocumentRow.h"
#include "model/Invoice.h"
#include "payments/InvoiceAmountFigures.h"
#include "settings/PDFPreviewItem.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/CardContainer.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace InvoiceDetailSections {

namespace {

using LocalizedStrings::text;


// A rounded panel tinted with the colour: fill and outline at the given opacities.
RoundedBox* tintedBox(const QColor& tint, double fill, double outline, double radius)
{
    auto* box = new RoundedBox(radius);
    box->setFill(DesignTokens::withOpacity(tint, fill));
    // An outline of 0 means no border is set at all, as for the status icon and the duplicate
    // number banner; the status card passes 0.15 and gets one.
    if (outline > 0)
        box->setBorder(DesignTokens::withOpacity(tint, outline), 1);
    return box;
}

// A thin horizontal line in the border colour, used to set off a part of a card.
QWidget* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    // HexArgb writes the alpha into the style sheet as #AARRGGBB; the plain name() would drop it
    // and draw a translucent border colour at full strength.
    line->setStyleSheet(QStringLiteral("color: %1").arg(DesignTokens::border().name(QColor::HexArgb)));
    return line;
}

} // namespace

// Maps the rules' abstract tints to the design colours, so that InvoiceDetailRules can choose a
// tint without naming a colour itself.
QColor color(InvoiceDetailRules::Tint tint)
{
    using Tint = InvoiceDetailRules::Tint;
    // There is no default case, so a compiler that checks enum switches can point out a tint added
    // later. A value outside the listed ones falls through to the secondary colour below.
    switch (tint) {
    case Tint::gray: return DesignTokens::gray();
    case Tint::blue: return DesignTokens::blue();
    case Tint::red: return DesignTokens::red();
    case Tint::green: return DesignTokens::green();
    case Tint::orange: return DesignTokens::orange();
    case Tint::purple: return DesignTokens::purple();
    case Tint::teal: return DesignTokens::teal();
    case Tint::indigo: return DesignTokens::indigo();
    case Tint::brown: return DesignTokens::brown();
    }
    return DesignTokens::secondary();
}

// Builds the bar once with an empty title; updateToolbar fills it in and can run again after every
// change. The two are tied together by the object names "detailTitle", "edit" and "delete", so
// renaming one here means renaming it there as well.
QWidget* toolbar(InvoiceDetailView& screen)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("detailToolbar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 12, 24, 4);
    row->setSpacing(10);
    auto* title = new StyledLabel(QString(), { TextStyle::Title2, QFont::DemiBold }, DesignTokens::primary());
    title->setObjectName(QStringLiteral("detailTitle"));
    // The stretch of 1 gives the title all spare width, which keeps the buttons at the right edge.
    row->addWidget(title, 1);
    auto* remove = new ModernActionButton(QStringLiteral("Löschen"), QStringLiteral("trash"),
        ModernActionButton::ActionStyle::Destructive);
    remove->setObjectName(QStringLiteral("delete"));
    // The screen is also the context object, so the connection ends with it and the captured
    // reference is never used after the screen is gone.
    QObject::connect(remove, &QAbstractButton::clicked, &screen, [&screen] { screen.requestDelete(); });
    row->addWidget(remove);
    auto* edit = new ModernActionButton(QStringLiteral("Bearbeiten"), QStringLiteral("pencil"),
        ModernActionButton::ActionStyle::Primary);
    edit->setObjectName(QStringLiteral("edit"));
    QObject::connect(edit, &QAbstractButton::clicked, &screen, [&screen] { screen.requestEdit(); });
    row->addWidget(edit);
    return bar;
}

// Looks the parts up by object name below `face`. A part that is not found is skipped, so this
// also works on a widget that holds only some of them.
void updateToolbar(InvoiceDetailView& screen, QWidget* face)
{
    if (auto* title = face->findChild<StyledLabel*>(QStringLiteral("detailTitle")))
        title->setText(screen.navigationTitle());
    // An invoice in the trash is only restored from there: neither edited nor deleted again.
    const bool trashed = screen.isGoneOrTrashed();
    for (const QString& name : { QStringLiteral("edit"), QStringLiteral("delete") }) {
        if (auto* button = face->findChild<QWidget*>(name))
            button->setVisible(!trashed);
    }
}

QWidget* relatedRow(InvoiceDetailView& screen, const InvoiceDetailRules::RelatedRow& row, const QString& name)
{
    auto* widget = new RelatedDocumentRow(row);
    widget->setObjectName(name);
    if (row.target) {
        // Copied out because `row` is only a reference to the caller's data, while the click can
        // come long after this call. A row without a target gets no connection and opens nothing
        // from here.
        const QUuid target = *row.target;
        QObject::connect(widget, &QAbstractButton::clicked, &screen, [&screen, target] { screen.openRelatedInvoice(target); });
    }
    return widget;
}

// Builds the card from the invoice as it is now; nothing in it follows later changes, so a changed
// invoice needs a new card. Three columns stand side by side: the icon, the lines of text, and the
// amount.
QWidget* statusCard(const Invoice& invoice)
{
    // Read once and passed to both the tint and the overdue badge, so the two cannot judge the
    // invoice by different moments, for instance around midnight.
    const Date now = Date::now();
    const QColor tint = color(InvoiceDetailRules::statusTint(invoice, now));
    RoundedBox* card = tintedBox(tint, 0.04, 0.15, 12);
    card->setObjectName(QStringLiteral("statusCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(16);
    // The radius of 28 is half of the 56 by 56 size set below, which makes the panel a circle.
    // Change the two together.
    RoundedBox* icon = tintedBox(tint, 0.12, 0, 28);
    icon->setCapsule(true);
    icon->setFixedSize(56, 56);
    auto* iconLayout = new QVBoxLayout(icon);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    auto* symbol = new SymbolView(InvoiceDetailRules::statusSymbol(invoice), { TextStyle::Title2 }, tint);
    symbol->setObjectName(QStringLiteral("statusIcon"));
    iconLayout->addWidget(symbol, 0, Qt::AlignCenter);
    row->addWidget(icon);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    // The overdue badge goes beneath the title where the card is too narrow for both side by side.
    auto* titleRow = new QWidget;
    // The layout is given 8 and 4 as its spacings and decides by the width at hand whether the
    // badge fits beside the title.
    auto* titleLine = new CustomLayout(ChipFlowLayout(8, 4), titleRow);
    auto* title = new StyledLabel(InvoiceDetailRules::statusTitle(invoice), { TextStyle::Title2, QFont::DemiBold },
        DesignTokens::primary());
    title->setObjectName(QStringLiteral("statusTitle"));
    titleLine->addWidget(title);
    if (InvoiceDetailRules::showsOverdueBadge(invoice, now)) {
        auto* badge = new StyledLabel(text("ÜBERFÄLLIG"), { TextStyle::Caption, QFont::Bold }, Qt::white);
        badge->setObjectName(QStringLiteral("overdueBadge"));
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px; padding: 4px 8px;")
                                 .arg(DesignTokens::red().name()));
        titleLine->addWidget(badge);
    }
    lines->addWidget(titleRow);
    auto* number = new StyledLabel(InvoiceDetailRules::numberLine(invoice), { TextStyle::Body }, DesignTokens::secondary());
    number->setObjectName(QStringLiteral("numberLine"));
    // In a narrow window at a large text size the lines wrap and the amount breaks after its currency,
    // so that nothing is cut.
    number->setWordWrap(true);
    lines->addWidget(number);
    if (const std::optional<QString> partial = InvoiceDetailRules::partialPaymentLine(invoice)) {
        // Orange as a shade that reads on the card's tint: the plain orange has less than half the contrast text needs.
        const QColor cardColor = DesignTokens::blend(QGuiApplication::palette().color(QPalette::Window), tint, 0.04);
        auto* line = new StyledLabel(*partial, { TextStyle::Subheadline, QFont::Medium },
            DesignTokens::readableOn(DesignTokens::orange(), cardColor));
        line->setObjectName(QStringLiteral("partialPayment"));
        lines->addWidget(line);
    }
    // Only the text column stretches; the amount column takes the width it needs.
    row->addLayout(lines, 1);

    auto* amount = new QVBoxLayout;
    amount->setSpacing(3);
    // What the document asks for, as its PDF: a final invoice less the deposits it deducts.
    const InvoiceAmountFigures figures = InvoiceAmountFigures::of(invoice);
    auto* gross = new StyledLabel(CurrencyStore::format(figures.amountDue), { TextStyle::Title, QFont::Bold, true },
        DesignTokens::primary());
    gross->setObjectName(QStringLiteral("grossAmount"));
    gross->setWordWrap(true);
    // Aligns the lines inside the label, which matters once the amount wraps; the alignment passed
    // to addWidget places the label itself in the column.
    gross->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->addWidget(gross, 0, Qt::AlignRight);
    // The caption follows the figure above it: with deductions of 0 it reads "Brutto", and with
    // any other value, say 300, it names the amount still due.
    amount->addWidget(new StyledLabel(figures.deductions != 0 ? text("invoice.amounts.due") : text("Brutto"),
                          { TextStyle::Subheadline }, DesignTokens::secondary()),
        0, Qt::AlignRight);
    row->addLayout(amount);
    return card;
}

// Takes no invoice, as its text is the same for all; whether a number is a duplicate is for the
// caller to decide.
QWidget* duplicateNumberBanner()
{
    RoundedBox* banner = tintedBox(DesignTokens::orange(), 0.12, 0, 10);
    banner->setObjectName(QStringLiteral("duplicateNumberBanner"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    // Aligned to the top so that the symbol stays beside the first line when the text wraps over
    // several.
    row->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), { TextStyle::Subheadline },
                       DesignTokens::orange()),
        0, Qt::AlignTop);
    auto* label = new StyledLabel(text("invoice.duplicateNumber.banner"), { TextStyle::Subheadline }, DesignTokens::primary());
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return banner;
}

// Shows the client data stored with the invoice, not the client's current record. A later change
// to the client appears here only once the invoice's snapshots are rewritten, as takeClientData
// does for a draft.
QWidget* clientCard(const Invoice& invoice)
{
    auto* card = new CardContainer(QStringLiteral("Kunde"), QStringLiteral("person.fill"));
    card->setObjectName(QStringLiteral("clientCard"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(8);
    auto* name = new StyledLabel(invoice.clientNameSnapshot(), { TextStyle::Title3, QFont::DemiBold }, DesignTokens::primary());
    name->setObjectName(QStringLiteral("clientName"));
    column->addWidget(name);
    auto* address = new StyledLabel(invoice.clientAddressSnapshot(), { TextStyle::Body }, DesignTokens::secondary());
    address->setObjectName(QStringLiteral("clientAddress"));
    address->setWordWrap(true);
    column->addWidget(address);
    // A missing VAT ID and an empty one are treated alike: neither the divider nor the row is
    // added, so no label stands without a value.
    const QString vatID = invoice.clientVATIDSnapshot().value_or(QString());
    if (!vatID.isEmpty()) {
        column->addWidget(divider());
        // The label comes from the company's country, not the client's, so the ID is named the way
        // the user's own country names it.
        auto* row = new ModernInfoRow(CurrencyStore::companyCountry().vatIDLabel(), vatID, false);
        row->setObjectName(QStringLiteral("clientVATID"));
        column->addWidget(row);
    }
    return card;
}

// Explains why the invoice cannot be edited and offers the way back. The text is the one
// requestIssue shows when it refuses a trashed invoice, so a change to its wording affects both
// places.
QWidget* trashedNotice(InvoiceDetailView& screen)
{
    const QColor tint = DesignTokens::secondary();
    RoundedBox* notice = tintedBox(tint, 0.06, 0.15, 12);
    notice->setObjectName(QStringLiteral("trashedNotice"));
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(14);
    row->addWidget(new SymbolView(QStringLiteral("trash"), { TextStyle::Title2 }, tint), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(new StyledLabel(text("Im Papierkorb"), { TextStyle::Body, QFont::DemiBold }, DesignTokens::primary()));
    auto* message = new StyledLabel(text("invoice.trashed.message"), { TextStyle::Subheadline }, DesignTokens::secondary());
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(4);
    auto* restore = new ModernActionButton(QStringLiteral("Wiederherstellen"), QStringLiteral("arrow.uturn.backward.circle"),
        ModernActionButton::ActionStyle::Secondary);
    restore->setObjectName(QStringLiteral("restore"));
    // The notice only passes the click on; restoring, and replacing this notice afterwards, is
    // left to the screen.
    QObject::connect(restore, &QAbstractButton::clicked, &screen, [&screen] { screen.restoreFromTrash(); });
    column->addWidget(restore, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    return notice;
}

// Empty both when there is no list of delivery notes and when the list has no entries, so the
// caller has a single case to test.
std::optional<PDFPreviewItem> latestDeliveryNotePreview(const Invoice& invoice)
{
    const std::optional<DocumentArchiveList> list = DocumentArchiveList::deliveryNotes(invoice);
    if (!list || list->entries.isEmpty())
        return std::nullopt;
    // Taking the last entry as the newest relies on the list being in order of age. The reference
    // points into the local `list`, so what is needed is copied into the item before returning.
    const DocumentArchiveList::Entry& entry = list->entries.last();
    PDFPreviewItem item;
    item.data = entry.pdf;
    // For a note numbered 12 the German title is "Lieferschein 12", the file name "12.pdf" and the
    // print job "12".
    item.title = LocalizedStrings::format(QStringLiteral("Lieferschein %@"), { entry.number });
    item.fileName = entry.number + QStringLiteral(".pdf");
    item.printJobTitle = entry.number;
    return item;
}

} // namespace InvoiceDetailSections
