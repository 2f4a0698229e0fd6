// The delivery notes card: rebuilt from the archive whenever the screen hands in a new one.
#include "quotes/views/DeliveryNotesCard.h"

#include "quotes/DeliveryNoteService.h"
#include "quotes/views/DeliveryNoteActionRow.h"
#include "quotes/views/FollowUpSheetParts.h"

#include "export/views/ExportService.h"
#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The count goes into the label and covers the earlier notes alone: with four stored notes the
// caller passes 3.
QToolButton* earlierNotesToggle(qsizetype count)
{
    QToolButton* disclosure = FollowUpSheetParts::disclosure(
        LocalizedStrings::plural(QStringLiteral("Frühere Lieferscheine (%lld)"), double(count)));
    disclosure->setObjectName(QStringLiteral("earlierNotesToggle"));
    return disclosure;
}

} // namespace

// What the card draws from and calls back into. The setters for archive, canCreate and
// canComposeMail change a value and then call rebuild(), because these decide which rows exist.
// The four handlers are stored without a redraw, since the rows look them up only when clicked.
struct DeliveryNotesCard::State
{
    // None means the stored list does not read and shows a text; an empty list means there are no
    // notes yet and hides the body. The two must stay apart.
    std::optional<DocumentArchiveList> archive = DocumentArchiveList {};
    bool canCreate = false;
    // None leaves the answer to ExportService; a set value replaces it.
    std::optional<bool> canComposeMail;
    std::function<void()> onCreate;
    std::function<void(const DocumentArchiveList::Entry&)> onPreview;
    std::function<void(const DocumentArchiveList::Entry&)> onEmail;
    std::function<void(const DocumentArchiveList::Entry&)> onExport;
    CardContainer* card = nullptr;
    // Replaced as a whole on each rebuild, while the card around it stays.
    QWidget* body = nullptr;
};

DeliveryNotesCard::DeliveryNotesCard(QWidget* parent)
    : DeliveryNotesCard(DocumentArchiveList {}, false, parent)
{ }

// The values go into the state and the CardContainer into the layout before rebuild() runs,
// because rebuild() reads the first and fills the second.
DeliveryNotesCard::DeliveryNotesCard(const std::optional<DocumentArchiveList>& archive, bool canCreate, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<State>())
{
    d->archive = archive;
    d->canCreate = canCreate;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    d->card = new CardContainer(QStringLiteral("Lieferscheine"), QStringLiteral("shippingbox"));
    column->addWidget(d->card);
    rebuild();
}

// Defaulted here because State is complete only in this file, and the unique_ptr needs the
// complete type to delete it.
DeliveryNotesCard::~DeliveryNotesCard() = default;

void DeliveryNotesCard::setArchive(const std::optional<DocumentArchiveList>& archive)
{
    d->archive = archive;
    rebuild();
}

void DeliveryNotesCard::setCanCreate(bool canCreate)
{
    d->canCreate = canCreate;
    rebuild();
}

void DeliveryNotesCard::setCanComposeMail(bool canCompose)
{
    d->canComposeMail = canCompose;
    rebuild();
}

// May be set after the card was drawn: the row tests d->onCreate at the click, so no rebuild is
// needed. The same holds for the preview, email and export handlers.
void DeliveryNotesCard::setCreateHandler(std::function<void()> handler)
{
    d->onCreate = std::move(handler);
}

void DeliveryNotesCard::setPreviewHandler(std::function<void(const DocumentArchiveList::Entry&)> handler)
{
    d->onPreview = std::move(handler);
}

void DeliveryNotesCard::setEmailHandler(std::function<void(const DocumentArchiveList::Entry&)> handler)
{
    d->onEmail = std::move(handler);
}

void DeliveryNotesCard::setExportHandler(std::function<void(const DocumentArchiveList::Entry&)> handler)
{
    d->onExport = std::move(handler);
}

// A set handler replaces the save dialog entirely; the two never both run.
void DeliveryNotesCard::exportPDF(const DocumentArchiveList::Entry& entry)
{
    if (d->onExport) {
        d->onExport(entry);
        return;
    }
    // The number may hold "/" or "..": only the cleaned name is offered.
    ExportService::save(ExportFile::pdf(entry.pdf, DeliveryNoteService::fileName(entry.number)), {}, this);
}

// Without a handler the draft carries just the PDF, under the same cleaned name that exportPDF
// offers. Recipient, subject and text are not filled in here.
void DeliveryNotesCard::sendByMail(const DocumentArchiveList::Entry& entry)
{
    if (d->onEmail) {
        d->onEmail(entry);
        return;
    }
    MailDraft draft;
    draft.attachments = { ExportFile::pdf(entry.pdf, DeliveryNoteService::fileName(entry.number)) };
    ExportService::mail(draft, this);
}

// An override decides both ways, so a false hides the mail row even where the desktop could send.
// The answer is read while the rows are built, which is why setCanComposeMail rebuilds.
bool DeliveryNotesCard::offersMail() const
{
    return d->canComposeMail.value_or(ExportService::canComposeMail());
}

// Throws the old body away and builds a new one for one of four cases: unreadable list, no notes,
// one note, or several. It needs d->card, so it must not run before the constructor has made it.
void DeliveryNotesCard::rebuild()
{
    if (d->body) {
        d->body->hide();
        // Deleted later, not at once: a click handler may hand in a new archive, and the clicked
        // row inside this body is then still delivering its signal. Hiding it first keeps old and
        // new rows from showing together.
        d->body->deleteLater();
    }
    d->body = new QWidget;
    d->body->setObjectName(QStringLiteral("deliveryNotesBody"));
    d->card->contentLayout()->addWidget(d->body);
    auto* column = new QVBoxLayout(d->body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (!d->archive) {
        auto* text = new StyledLabel(LocalizedStrings::text(QStringLiteral("deliveryNote.error.unreadableArchive")),
            { TextStyle::Subheadline }, DesignTokens::secondary());
        text->setWordWrap(true);
        column->addWidget(text);
        return;
    }
    const QList<DocumentArchiveList::Entry>& entries = d->archive->entries;
    if (entries.isEmpty()) {
        // The empty body is hidden, and with it the row for another note: that row belongs to the
        // current note and appears only once one exists.
        d->body->hide();
        return;
    }
    // The list runs oldest first, so the last entry is the newest.
    const DocumentArchiveList::Entry current = entries.last();

    addCurrentNote(column, current);
    if (entries.size() < 2)
        return;
    addEarlierNotes(column, entries);
}

void DeliveryNotesCard::addCurrentNote(QVBoxLayout* column, const DocumentArchiveList::Entry& current)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->setContentsMargins(0, 0, 0, 8);
    auto* number = new StyledLabel(current.number, { TextStyle::Body, QFont::DemiBold, true }, DesignTokens::primary());
    number->setObjectName(QStringLiteral("currentNumber"));
    header->addWidget(number);
    header->addWidget(new StyledLabel(LocalizedStrings::format(QStringLiteral("vom %@"), { DateFormatting::germanDate(current.date) }),
        { TextStyle::Subheadline }, DesignTokens::secondary()));
    header->addStretch(1);
    column->addLayout(header);

    // Used only during this call, so capturing by reference is fine here. The action itself is
    // copied into the connection, because it runs long after this method has returned.
    const auto addRow = [&](const QString& symbol, const QString& title, const QString& subtitle,
                            std::function<void()> action) {
        column->addWidget(FollowUpSheetParts::divider(48));
        auto* row = new DeliveryNoteActionRow(symbol, title, subtitle);
        connect(row, &QAbstractButton::clicked, this, [action] { action(); });
        column->addWidget(row);
    };
    addRow(QStringLiteral("eye"), QStringLiteral("PDF-Vorschau"), QStringLiteral("Lieferschein als PDF anzeigen"),
        [this, current] {
            if (d->onPreview)
                d->onPreview(current);
        });
    addRow(QStringLiteral("square.and.arrow.up"), QStringLiteral("PDF exportieren"),
        QStringLiteral("Als PDF-Datei speichern"), [this, current] { exportPDF(current); });
    if (offersMail())
        addRow(QStringLiteral("envelope.fill"), QStringLiteral("Per Mail senden"),
            QStringLiteral("Mit dem Mailprogramm versenden"), [this, current] { sendByMail(current); });
    // Drawn only when another note is allowed; setCanCreate rebuilds to add or remove it.
    if (d->canCreate)
        addRow(QStringLiteral("plus.circle"), QStringLiteral("Weiteren Lieferschein erstellen"),
            QStringLiteral("Zum Beispiel für eine Teillieferung"), [this] {
                if (d->onCreate)
                    d->onCreate();
            });
}

// Expects at least two entries, which rebuild() checks before calling.
void DeliveryNotesCard::addEarlierNotes(QVBoxLayout* column, const QList<DocumentArchiveList::Entry>& entries)
{
    column->addWidget(FollowUpSheetParts::divider(0));
    column->addSpacing(8);
    QToolButton* disclosure = earlierNotesToggle(entries.size() - 1);
    column->addWidget(disclosure, 0, Qt::AlignLeft);

    auto* earlier = new QWidget;
    earlier->setObjectName(QStringLiteral("earlierNotes"));
    auto* earlierColumn = new QVBoxLayout(earlier);
    earlierColumn->setContentsMargins(0, 0, 0, 0);
    earlierColumn->setSpacing(0);
    // Starts at the second to last entry and walks back to the first. With four notes it adds the
    // indexes 2, 1 and 0; index 3 is already shown as the current note.
    for (qsizetype i = entries.size() - 2; i >= 0; --i)
        earlierColumn->addWidget(earlierNoteRow(entries[i]));
    // Closed after each rebuild, so a list the user had opened folds up again when a setter
    // redraws the card.
    earlier->setVisible(false);
    column->addWidget(earlier);
    connect(disclosure, &QToolButton::toggled, earlier, [disclosure, earlier](bool open) {
        FollowUpSheetParts::setDisclosureOpen(disclosure, open);
        earlier->setVisible(open);
    });
}

QWidget* DeliveryNotesCard::earlierNoteRow(const DocumentArchiveList::Entry& entry)
{
    auto* row = new QPushButton;
    row->setObjectName(QStringLiteral("earlierNote"));
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, only labels laid out inside it, so a screen reader needs
    // the number from here.
    row->setAccessibleName(entry.number);
    row->setAccessibleDescription(LocalizedStrings::text(QStringLiteral("Lieferschein als PDF anzeigen")));
    auto* content = new QHBoxLayout(row);
    content->setContentsMargins(0, 8, 0, 8);
    content->setSpacing(8);
    auto* label = new StyledLabel(entry.number, { TextStyle::Subheadline, std::nullopt, true }, DesignTokens::primary());
    // Labels and symbol let the mouse through, so that a click anywhere on the row reaches the
    // button beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* date = new StyledLabel(DateFormatting::germanDate(entry.date), { TextStyle::Subheadline }, DesignTokens::secondary());
    date->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* eye = new SymbolView(QStringLiteral("eye"), { TextStyle::Caption }, DesignTokens::secondary());
    eye->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->addWidget(label);
    content->addWidget(date);
    content->addStretch(1);
    content->addWidget(eye);
    // A push button sizes itself by its own text and icon, which are empty here. Without this
    // minimum the row could be lower than the labels it holds.
    row->setMinimumHeight(content->sizeHint().height());
    // Copies the entry, since the parameter refers into a list that may be gone by the time of the
    // click.
    connect(row, &QPushButton::clicked, this, [this, entry] {
        if (d->onPreview)
            d->onPreview(entry);
    });
    return row;
}
