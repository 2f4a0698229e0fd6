// The client detail screen.
#include "partners/views/ClientDetailView.h"

#include "company/CompanyOwned.h"
#include "lists/views/RowTintColor.h"
#include "model/Client.h"
#include "partners/ClientDeletionRequest.h"
#include "partners/ClientDetailModel.h"
#include "partners/views/ClientDeleteConfirmation.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/PartnerDetailLayout.h"
#include "ui/views/ActiveStatusChip.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DocumentRowChevron.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StatusBadge.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

using LocalizedStrings::text;

// A row of a card that runs an action when clicked; without one it only shows.
class ClickableRow : public QWidget
{
public:
    // Shows one client as a page of cards and leads from there to documents, the editor and
    // deletion. ClientDetailModel supplies the texts and rows, and rebuild() makes the whole page
    // anew from them instead of updating single widgets. Clickable rows carry closures made from
    // the document handlers; the screen a handler returns goes through present() to the
    // pushRequested signal. The client can vanish while the page is open, so the actions that need
    // it ask the model for it again when they run.
    explicit ClickableRow(std::function<void()> action)
        : m_action(std::move(action))
    {
        if (m_action)
            setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

    bool hasAction() const { return bool(m_action); }
    // Runs the action directly, without a mouse event, and does nothing on a row that only shows.
    void click()
    {
        if (m_action)
            m_action();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on release and only inside the row, so dragging off before letting go cancels the
        // click.
        if (m_action && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_action();
    }

private:
    std::function<void()> m_action;
};

QFrame* clientDivider(int indent = 0)
{
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    // HexArgb writes the colour as #AARRGGBB, which keeps its alpha value; the default name format
    // would drop it.
    line->setStyleSheet(QStringLiteral("color: %1; margin-left: %2px;")
                            .arg(DesignTokens::border().name(QColor::HexArgb))
                            .arg(indent));
    return line;
}

// The title is what the user reads and can vary with language or content, while the object name
// stays fixed, so that a card can be found by it.
CardContainer* makeCard(const QString& title, const QString& name, const char* symbol)
{
    auto* card = new CardContainer(title, QString::fromLatin1(symbol));
    card->setObjectName(name);
    return card;
}

} // namespace

// The model is a child of the view and is deleted with it. The first build runs here, before any
// document handler is set, so the rows start without actions.
ClientDetailView::ClientDetailView(ObjectContext& context, Client& client, CompanyProfile* currentProfile, QWidget* parent)
    : PartnerDetailFrame(context, QStringLiteral("deleteClient"), QStringLiteral("editClient"), parent)
    , m_currentProfile(currentProfile)
    , m_model(new ClientDetailModel(client, currentProfile, this))
{
    connect(m_model, &ClientDetailModel::changed, this, &ClientDetailView::modelChanged);
    rebuild(true);
}

void ClientDetailView::setDocumentHandlers(ClientDocumentHandlers handlers)
{
    // The rows take their closures while they are built, so new handlers take effect only through
    // another build. Passing false asks for the scroll position to be kept.
    m_handlers = std::move(handlers);
    rebuild(false);
}

ClientEditorView* ClientDetailView::editor() const
{
    // The cast is unchecked and relies on showEditor(), which opens nothing but a
    // ClientEditorView. A null page stays null.
    return static_cast<ClientEditorView*>(openEditorPage());
}

bool ClientDetailView::isGone() const
{
    return m_model->isGone();
}

QStringList ClientDetailView::shownTexts() const
{
    QStringList texts;
    // There is nothing to search until a page has been shown.
    if (!content())
        return texts;
    for (const QLabel* label : content()->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    // Badges are collected in a second pass, so their texts come after all the label texts and not
    // where they stand on the page.
    for (const StatusBadge* badge : content()->findChildren<StatusBadge*>())
        texts.append(badge->text());
    return texts;
}

void ClientDetailView::rebuild(bool toTop)
{
    // A vanished client leaves the last page standing, as there is nothing left to build from.
    // Callers that must react to that use modelChanged() instead.
    if (m_model->isGone())
        return;
    titleLabel()->setText(m_model->title());
    const bool compact = isCompact();

    PartnerDetailLayout page = PartnerDetailLayout::build(pageMargin(), buildHeader());
    QWidget* content = page.content;
    content->setObjectName(QStringLiteral("clientDetailContent"));
    QVBoxLayout* leftColumn = page.leftColumn;
    // Adds a card to the left column. The German title does double duty: translated it is the
    // heading, untranslated the object name, so the name is the same in every language. The lambda
    // captures locals by reference and must not outlive this method.
    const auto addCard = [&](const char* title, const char* symbol) {
        CardContainer* card = makeCard(text(title), QString::fromUtf8(title), symbol);
        card->setCompact(compact);
        card->contentLayout()->setSpacing(12);
        leftColumn->addWidget(card);
        return card;
    };

    CardContainer* address = addCard("Adresse", "mappin.circle");
    auto* addressText = new StyledLabel(m_model->addressText(), { TextStyle::Body }, DesignTokens::primary());
    addressText->setObjectName(QStringLiteral("addressText"));
    addressText->setWordWrap(true);
    addressText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->contentLayout()->addWidget(addressText);

    CardContainer* contact = addCard("Kontakt", "envelope");
    const QList<ClientDetailModel::InfoRow> contactRows = m_model->contactRows();
    for (const ClientDetailModel::InfoRow& info : contactRows)
        contact->contentLayout()->addWidget(new ModernInfoRow(info.label, info.value, info.isMono));
    const QList<ClientDetailModel::ContactEntry> contacts = m_model->contacts();
    // The placeholder needs both lists empty: a client without own contact data but with one
    // further contact shows just that contact.
    if (contactRows.isEmpty() && contacts.isEmpty()) {
        auto* none = new StyledLabel(text("Keine Kontaktdaten hinterlegt"), { TextStyle::Body }, DesignTokens::secondary());
        none->setWordWrap(true);
        contact->contentLayout()->addWidget(none);
    }
    for (const ClientDetailModel::ContactEntry& entry : contacts) {
        if (entry.dividerAbove)
            contact->contentLayout()->addWidget(clientDivider());
        auto* block = new QWidget;
        block->setObjectName(QStringLiteral("furtherContact"));
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(8);
        // The name line is added for a contact without a name as well, then in the secondary
        // colour.
        lines->addWidget(new StyledLabel(entry.name, { TextStyle::Subheadline, QFont::DemiBold },
            entry.hasName ? DesignTokens::primary() : DesignTokens::secondary()));
        for (const ClientDetailModel::InfoRow& info : entry.rows)
            lines->addWidget(new ModernInfoRow(info.label, info.value, info.isMono));
        // Without a note the line is left out entirely. With one, icon and text share a colour,
        // which is fainter when the contact receives no documents.
        if (entry.mailNote) {
            const QColor color = entry.receivesDocuments ? DesignTokens::secondary() : DesignTokens::tertiary();
            auto* note = new QHBoxLayout;
            note->setSpacing(6);
            note->addWidget(new SymbolView(QStringLiteral("paperplane"), { TextStyle::Caption }, color));
            note->addWidget(new StyledLabel(*entry.mailNote, { TextStyle::Caption }, color));
            note->addStretch(1);
            lines->addLayout(note);
        }
        contact->contentLayout()->addWidget(block);
    }

    // A client without tax data gets no card rather than an empty one; the payment card below
    // works the same way.
    if (const QList<ClientDetailModel::InfoRow> rows = m_model->taxRows(); !rows.isEmpty()) {
        CardContainer* tax = addCard("Steuer", "percent");
        for (const ClientDetailModel::InfoRow& info : rows)
            tax->contentLayout()->addWidget(new ModernInfoRow(info.label, info.value, info.isMono));
    }
    if (const std::optional<QString> term = m_model->paymentTermText())
        addCard("Zahlung", "clock")->contentLayout()->addWidget(new ModernInfoRow(text("Zahlungsziel"), *term));
    // Takes up the spare height, so the cards keep to the top when the other column is taller.
    leftColumn->addStretch(1);

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(20);
    rightColumn->addWidget(buildActionsCard());
    // Null means the client has no templates, and a null widget must not be put into the layout.
    if (QWidget* templates = buildTemplatesCard())
        rightColumn->addWidget(templates);
    if (m_model->invoiceCount() > 0)
        rightColumn->addWidget(buildDocumentsCard(true));
    if (m_model->quoteCount() > 0)
        rightColumn->addWidget(buildDocumentsCard(false));
    if (m_model->showsNoDocuments())
        rightColumn->addWidget(buildEmptyDocumentsCard());
    rightColumn->addStretch(1);

    page.finish(right);
    // The flag is passed on inverted: the second argument is true when the position is to be kept
    // and false when the page starts at the top.
    showContent(content, !toTop);
}

// Builds the top box in two parts: avatar and names, which take all the spare width, and the
// statistics, which are thereby pushed to the right edge.
QWidget* ClientDetailView::buildHeader()
{
    const Header header = PartnerDetailFrame::header(QStringLiteral("clientHeader"), 0.03, 0.10);
    QHBoxLayout* layout = header.row;

    auto* identity = new QHBoxLayout;
    identity->setSpacing(16);
    auto* avatar = new RoundedBox(28);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setFixedSize(56, 56);
    avatar->setFill(DesignTokens::withOpacity(DesignTokens::accent(), 0.10));
    auto* avatarLayout = new QHBoxLayout(avatar);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    // A company gets a building symbol, anyone else their initials, both centred in the same 56 by
    // 56 box with a radius of 28, which makes it a circle.
    if (m_model->isCompany()) {
        auto* symbol = new SymbolView(QStringLiteral("building.2"), { TextStyle::Title2 }, DesignTokens::accent());
        symbol->setObjectName(QStringLiteral("companySymbol"));
        avatarLayout->addWidget(symbol, 0, Qt::AlignCenter);
    } else {
        auto* initials = new StyledLabel(m_model->initials(), { TextStyle::Title3, QFont::Bold }, DesignTokens::accent());
        initials->setObjectName(QStringLiteral("initials"));
        initials->setAlignment(Qt::AlignCenter);
        avatarLayout->addWidget(initials, 0, Qt::AlignCenter);
    }
    identity->addWidget(avatar);

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    // This stretch and the one after the chips centre the names vertically beside the avatar.
    names->addStretch(1);
    auto* title = new StyledLabel(m_model->title(), { TextStyle::Title2, QFont::Bold }, DesignTokens::primary());
    title->setWordWrap(true);
    names->addWidget(title);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(12);
    // Without a customer number its symbol goes too, and the kind text moves to the front of the
    // line.
    if (const std::optional<QString> number = m_model->customerNumber()) {
        auto* numberRow = new QHBoxLayout;
        numberRow->setSpacing(4);
        numberRow->addWidget(new SymbolView(QStringLiteral("number"), { TextStyle::Subheadline }, DesignTokens::secondary()));
        auto* numberText = new StyledLabel(*number, { TextStyle::Subheadline }, DesignTokens::secondary());
        numberText->setObjectName(QStringLiteral("customerNumber"));
        numberRow->addWidget(numberText);
        chips->addLayout(numberRow);
    }
    chips->addWidget(new StyledLabel(m_model->kindText(), { TextStyle::Subheadline }, DesignTokens::secondary()));
    chips->addStretch(1);
    names->addLayout(chips);
    names->addStretch(1);
    identity->addLayout(names, 1);
    layout->addLayout(identity, 1);

    addStat(header.stats, QString::number(m_model->invoiceCount()), "Rechnungen");
    addStat(header.stats, QString::number(m_model->quoteCount()), "Angebote");
    // The two counts are shown even when 0, the total only when the model has one.
    if (const std::optional<QString> total = m_model->totalText())
        addStat(header.stats, *total, "Gesamt");
    layout->addLayout(header.stats);
    return header.box;
}

// Makes one row for each kind of new document. The rows are present whether or not their handler
// is set; a missing handler disables the row and greys it out, so the card keeps the same height
// and order.
QWidget* ClientDetailView::buildActionsCard()
{
    CardContainer* card = makeCard(QStringLiteral("Neuer Beleg"), QStringLiteral("Neuer Beleg"), "plus.circle");
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(0);
    // The texts are string literals, so plain pointers stay valid. An unset handler is copied as
    // an empty function, which is what the loop tests.
    struct Action
    {
        const char* symbol;
        const char* title;
        const char* name;
        std::function<QWidget*(Client&)> handler;
    };
    const QList<Action> actions{
        { "doc.text", "Neue Rechnung", "newInvoice", m_handlers.newInvoice },
        { "doc.text.magnifyingglass", "Neues Angebot", "newQuote", m_handlers.newQuote },
        { "arrow.clockwise", "Neue wiederkehrende Rechnung", "newRecurring", m_handlers.newRecurring },
    };
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Action& action = actions.at(i);
        std::function<void()> run;
        // run must stay empty without a handler. Wrapping an empty handler in the lambda would
        // give a function that counts as set, and the row would look available.
        if (action.handler) {
            run = [this, handler = action.handler] {
                // Asked at the click and not when the row is built, since the client may have gone
                // in between; then nothing happens.
                if (Client* client = m_model->client())
                    present(handler(*client));
            };
        }
        auto* row = new ClickableRow(std::move(run));
        row->setObjectName(QString::fromLatin1(action.name));
        // From here on the row is asked for its action, because run has been moved from and no
        // longer tells anything. A disabled widget still shows its tooltip in Qt, so the reason
        // below can be read.
        row->setEnabled(row->hasAction());
        if (!row->hasAction())
            row->setToolTip(text("Noch nicht verfügbar"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 12, 0, 12);
        layout->setSpacing(12);
        auto* symbol = new SymbolView(QString::fromLatin1(action.symbol), { TextStyle::Body },
            row->hasAction() ? DesignTokens::accent() : DesignTokens::tertiary());
        symbol->setColumnWidth(32);
        layout->addWidget(symbol);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(new StyledLabel(text(action.title), { TextStyle::Body, QFont::Medium },
            row->hasAction() ? DesignTokens::primary() : DesignTokens::tertiary()));
        lines->addWidget(new StyledLabel(text("Für diesen Kunden vorausgefüllt"), { TextStyle::Footnote }, DesignTokens::secondary()));
        layout->addLayout(lines, 1);
        layout->addWidget(new SymbolView(QStringLiteral("chevron.right"), { TextStyle::Caption, QFont::DemiBold },
            DesignTokens::quaternary()));
        column->addWidget(row);
        // Only between rows: three actions get two dividers, after index 0 and 1.
        if (i + 1 < actions.size())
            column->addWidget(clientDivider(48));
    }
    return card;
}

// Lists the client's recurring invoices, or returns null when there are none, which the caller has
// to check.
QWidget* ClientDetailView::buildTemplatesCard()
{
    const QList<ClientDetailModel::TemplateRow> rows = m_model->templateRows();
    if (rows.isEmpty())
        return nullptr;
    CardContainer* card = makeCard(m_model->templatesTitle(), QStringLiteral("Wiederkehrende Rechnungen"), "arrow.clockwise");
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ClientDetailModel::TemplateRow& info = rows.at(i);
        std::function<void()> open;
        // Without a handler the row stays enabled and in full colour but does nothing, unlike the
        // rows for new documents. The closure copies the pointer out of info, because info refers
        // into a list that ends with this method.
        if (m_handlers.recurringDetail)
            open = [this, recurring = info.recurring] { present(m_handlers.recurringDetail(*recurring)); };
        auto* row = new ClickableRow(std::move(open));
        row->setObjectName(QStringLiteral("templateRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 10, 4, 10);
        layout->setSpacing(12);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto* first = new QHBoxLayout;
        first->setSpacing(8);
        first->addWidget(new StyledLabel(info.name, { TextStyle::Body }, DesignTokens::primary()));
        first->addWidget(new ActiveStatusChip(info.isActive));
        first->addStretch(1);
        // Keeps at least 8 pixels beyond the normal spacing before the amount when the stretch has
        // shrunk to nothing.
        first->addSpacing(8);
        first->addWidget(new StyledLabel(info.amount, { TextStyle::Body, QFont::Medium, true }, DesignTokens::primary()));
        lines->addLayout(first);
        auto* schedule = new StyledLabel(info.schedule, { TextStyle::Footnote }, DesignTokens::secondary());
        schedule->setObjectName(QStringLiteral("templateSchedule"));
        lines->addWidget(schedule);
        layout->addLayout(lines, 1);
        layout->addWidget(new DocumentRowChevron);
        column->addWidget(row);
        if (i + 1 < rows.size())
            column->addWidget(clientDivider());
    }
    return card;
}

// Serves invoices and quotes with one layout. The flag selects the title, the rows, the object
// names and whether there is a date column; the caller adds the card only when the matching count
// is above 0.
QWidget* ClientDetailView::buildDocumentsCard(bool invoices)
{
    CardContainer* card = invoices
        ? makeCard(m_model->invoicesTitle(), QStringLiteral("Rechnungen"), "doc.text")
        : makeCard(m_model->quotesTitle(), QStringLiteral("Angebote"), "doc.text.magnifyingglass");
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(0);
    const QList<ClientDetailModel::DocumentRow> rows = invoices ? m_model->invoiceRows() : m_model->quoteRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ClientDetailModel::DocumentRow& info = rows.at(i);
        std::function<void()> open;
        // Which handler applies follows from the pointer the row carries and not from the flag. If
        // neither pair of pointer and handler is complete, open stays empty and the row only
        // shows.
        if (info.invoice && m_handlers.invoiceDetail)
            open = [this, invoice = info.invoice] { present(m_handlers.invoiceDetail(*invoice)); };
        else if (info.quote && m_handlers.quoteDetail)
            open = [this, quote = info.quote] { present(m_handlers.quoteDetail(*quote)); };
        auto* row = new ClickableRow(std::move(open));
        row->setObjectName(invoices ? QStringLiteral("invoiceRow") : QStringLiteral("quoteRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 10, 4, 10);
        layout->setSpacing(12);
        layout->addWidget(new StyledLabel(info.number, { TextStyle::Body, std::nullopt, true }, DesignTokens::primary()));
        layout->addWidget(new StatusBadge(info.status, RowTintColor::of(info.tint)));
        layout->addStretch(1);
        layout->addWidget(new StyledLabel(info.amount, { TextStyle::Body, QFont::Medium, true }, DesignTokens::primary()));
        // Quote rows have no date. The fixed width gives the date column the same size in every
        // row, so the amounts before it end at the same place whatever the date's length.
        if (invoices) {
            auto* date = new StyledLabel(info.date, { TextStyle::Footnote }, DesignTokens::secondary());
            date->setFixedWidth(90);
            date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(date);
        }
        layout->addWidget(new DocumentRowChevron);
        column->addWidget(row);
        if (i + 1 < rows.size())
            column->addWidget(clientDivider());
    }
    return card;
}

// Stands in for the document cards with a symbol and a centred sentence; the model decides when it
// is due.
QWidget* ClientDetailView::buildEmptyDocumentsCard()
{
    CardContainer* card = makeCard(QStringLiteral("Dokumente"), QStringLiteral("Dokumente"), "doc");
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(10);
    column->addSpacing(12);
    column->addWidget(new SymbolView(QStringLiteral("tray"), { TextStyle::LargeTitle }, DesignTokens::secondary()), 0,
        Qt::AlignHCenter);
    auto* message = new StyledLabel(text("Noch keine Dokumente für diesen Kunden"), { TextStyle::Body }, DesignTokens::secondary());
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(12);
    return card;
}

void ClientDetailView::present(QWidget* screen)
{
    // A handler may return null to open nothing, and then no signal is sent.
    if (screen)
        Q_EMIT pushRequested(screen);
}

// Hands the decision to the confirmation dialog, which also opens when the client cannot be
// deleted and then offers only cancelling. Does nothing once the client is gone.
void ClientDetailView::requestDeletion()
{
    Client* client = m_model->client();
    if (!client)
        return;
    showAlert(nullptr);
    // The callback runs after the dialog has closed, when this view may already be destroyed; the
    // guarded pointer is null then and the call is skipped.
    QPointer<ClientDetailView> self(this);
    showAlert(ClientDeleteConfirmation::present(this, context(), ClientDeletionRequest::of(*client), [self] {
        if (self)
            self->modelChanged();
    }));
}

void ClientDetailView::showEditor()
{
    Client* client = m_model->client();
    // A second request while an editor is open is ignored, so input already typed there is not
    // replaced.
    if (editor() || !client)
        return;
    ClientEditorView::Inputs inputs;
    inputs.existingClient = client;
    // The editor is closed first in either case. If the client vanished while it was open,
    // modelChanged() has to take over, because rebuild() would return at once and leave the old
    // page standing.
    inputs.onDismiss = [this] {
        closeEditor();
        if (m_model->isGone()) {
            modelChanged();
            return;
        }
        // Built anew from the top, with the values just saved.
        rebuild(true);
    };
    // The editor works in the client's own company, whichever company the window shows.
    openEditor(new ClientEditorView(
        context(), CompanyOwned::companyScope(*client), m_model->companyProfile(), std::move(inputs)));
}
