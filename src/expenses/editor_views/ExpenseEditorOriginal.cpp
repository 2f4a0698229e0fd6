// The expense editor's original: the card in its four states with its menu, the window's file and photo
// dialogs, drops onto the editor, the large view, and taking a loaded file with its e-invoice or
// recognition draft into the form.
#include "expenses/editor_views/ExpenseEditorView.h"

#include "company/CompanyDirectory.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/views/ExpenseOriginalBadge.h"
#include "expenses/views/ExpenseOriginalPreview.h"
#include "expenses/views/ExpenseOriginalViewer.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "receipts/ReceiptInbox.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ActivityIndicator.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/Hairline.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

using LocalizedStrings::text;

namespace {

// Side by side the two add buttons need about this much of the pane.
constexpr int addButtonsSideBySide = 340;

// Turns a condition into one character of a card key, so that a condition that flips changes the
// key's text.
QString cardFlag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// ---- Current original --------------------------------------------------------------------------------

std::optional<ExpenseOriginalSource> ExpenseEditorView::currentOriginal() const
{
    // A pending file is shown ahead of the stored document, so while the form holds both, the
    // card, its key and the large view agree on the pending one.
    if (m_form->pendingOriginal())
        return ExpenseOriginalSource::pending(*m_form->pendingOriginal());
    if (ExpenseDocument* stored = m_form->storedOriginal())
        return ExpenseOriginalSource::stored(*stored);
    return std::nullopt;
}

// ---- Taking a file -------------------------------------------------------------------------------------

void ExpenseEditorView::takeFile(const PendingOriginal& file)
{
    // The form decides whether it takes the file. Comparing ids afterwards tells whether it did:
    // if the pending original is missing or is another file, the highlight, the form's values and
    // the card stay as they are.
    m_form->attachOriginal(file);
    if (!(m_form->pendingOriginal() && m_form->pendingOriginal()->id == file.id))
        return;
    // The highlight belongs to the former original; kept, it would be handed to the preview and
    // the large view together with the new file.
    m_highlight.reset();
    // A reviewed expense keeps its values: the file only replaces the original.
    if (Expense* existing = m_form->existingExpense(); existing && !existing->needsReview()) {
        refresh();
        return;
    }
    // An e-invoice goes before recognition: a file that carries both fills the form from the
    // e-invoice and its recognition draft is not applied.
    if (file.eInvoice)
        applyEInvoiceDraft(*file.eInvoice);
    else if (file.recognition)
        applyRecognitionDraft(*file.recognition);
    // Both apply methods refresh on their own; this call is what shows a file that came without a
    // draft.
    refresh();
}

// Fills the form from an e-invoice in a fixed order: choose the company, find the supplier in it,
// apply the values, then keep the file's id. Later steps read what earlier ones set, so they
// cannot be swapped.
void ExpenseEditorView::applyEInvoiceDraft(const EInvoiceExpenseDraft& draft)
{
    // The company first, so that the seller is looked up among the suppliers of the right one.
    if (!m_inputs.existingExpense && !m_form->existingExpense()) {
        // Applies to an expense that is not stored yet. If no company matches the buyer, the one
        // chosen so far stays.
        if (CompanyProfile* buyer = draft.buyerCompany(CompanyDirectory::profiles(false, m_context))) {
            const CompanyScope scope = CompanyDirectory::scope(*buyer);
            // Choosing the company that is already chosen is skipped, so the form is not put
            // through a change that changes nothing.
            if (!(scope == companyScope()))
                chooseCompany(scope);
        }
    }
    // Read after the possible switch, so that the country passed on below is that of the buyer's
    // company and not of the one chosen before. Without a profile the form gets no country.
    CompanyProfile* profile = companyProfile();
    m_form->applyEInvoice(draft, draft.findSupplier(companyScope(), m_context),
        profile ? std::optional<QString>(profile->country()) : std::nullopt);
    // Keeps the id of the file the applied draft came from, which tells it apart from a file
    // attached later.
    m_appliedEInvoiceFileID = m_form->pendingOriginal() ? std::optional<QUuid>(m_form->pendingOriginal()->id) : std::nullopt;
    refresh();
}

// Fills the form from what was recognised on a receipt. Unlike the e-invoice path this does not
// change the company: the supplier is looked up in the one chosen now, and the result goes to the
// form as it comes, null included.
void ExpenseEditorView::applyRecognitionDraft(const ReceiptRecognitionDraft& draft)
{
    Supplier* supplier = draft.findSupplier(companyScope(), m_context, m_ownIdentity);
    m_form->applyRecognition(draft, supplier, m_ownIdentity);
    m_appliedRecognitionFileID
        = m_form->pendingOriginal() ? std::optional<QUuid>(m_form->pendingOriginal()->id) : std::nullopt;
    refresh();
}

// The removal itself happens in the form. The refresh then lets currentOriginal() decide anew what
// the card shows.
void ExpenseEditorView::removeOriginal()
{
    m_form->removeOriginal();
    refresh();
}

// ---- Receiving files -----------------------------------------------------------------------------------

bool ExpenseEditorView::acceptsDrop(const QMimeData& data) const
{
    // A drop is refused while the form's original may not change and while another file is
    // loading, so two loads cannot compete for the one place in the form.
    if (!m_form->canChangeOriginal() || m_isLoadingFile)
        return false;
    return !ReceiptFileLoader::localFiles(data.urls()).isEmpty()
        || ReceiptFileLoader::preferredReceiptType(data).has_value();
}

// Returns whether the drop was taken, not whether its file could be read: reading goes on after
// the return, and a failure shows up later as an alert.
bool ExpenseEditorView::takeDrop(const QMimeData& data)
{
    if (!acceptsDrop(data))
        return false;
    // Made from the editor's identity before the work is handed over, so the loading function
    // carries its own value and does not reach back into the editor.
    const ReceiptFileLoader::Reading reading = ReceiptFileLoader::Reading::forIdentity(m_ownIdentity);
    const QStringList paths = ReceiptFileLoader::localFiles(data.urls());
    // Local files win over raw data: if the drop offers both, its other formats are not looked at.
    if (!paths.isEmpty()) {
        takePaths(paths);
        return true;
    }
    // The drop's data lives only as long as the drop: the loader gets a copy of its bytes.
    auto copy = std::make_shared<QMimeData>();
    // A QMimeData cannot be copied as a whole, so its formats are carried over one by one. The
    // shared pointer makes the function that owns the copy copyable, as std::function demands.
    for (const QString& format : data.formats())
        copy->setData(format, data.data(format));
    loadFiles([copy, reading] { return ReceiptFileLoader::load(*copy, reading); }, {});
    return true;
}

// Splits a list of files: the first goes into this form, the others to the inbox. With three
// paths, index 0 is loaded here and indexes 1 and 2 end up in the remaining list.
void ExpenseEditorView::takePaths(const QStringList& paths)
{
    if (paths.isEmpty() || !m_form->canChangeOriginal() || m_isLoadingFile)
        return;
    const ReceiptFileLoader::Reading reading = ReceiptFileLoader::Reading::forIdentity(m_ownIdentity);
    QList<QUrl> remaining;
    for (qsizetype index = 1; index < paths.size(); ++index)
        remaining.append(QUrl::fromLocalFile(paths.at(index)));
    const QString first = paths.first();
    // Runs in the background, so it captures plain values and not the editor. It wraps the one
    // file or its failure into the same result type that loading from dropped data gives, and
    // loadFiles() needs no second path.
    loadFiles(
        [first, reading] {
            ReceiptFileLoader::LoadResult result;
            ReceiptFileLoader::Loaded loaded = ReceiptFileLoader::load(first, reading);
            if (loaded.ok())
                result.files.append(std::move(loaded).value());
            else
                result.failures.append(ReceiptLoadFailure::make(first, loaded.error()));
            return result;
        },
        remaining);
}

// Common end of both drop paths: switch the loading state on, run the reader in the background,
// switch it off, then hand on the result.
void ExpenseEditorView::loadFiles(std::function<ReceiptFileLoader::LoadResult()> load, QList<QUrl> remaining)
{
    setLoadingFile(true);
    m_environment.background.loadFiles(std::move(load), this, [this, remaining](ReceiptFileLoader::LoadResult result) {
        setLoadingFile(false);
        // The first file read is taken, and a failure is reported if no file was read. The
        // remaining files go to the inbox in either case, so an unreadable first file does not
        // hold them back.
        if (!result.files.isEmpty())
            takeFile(result.files.first());
        else if (!result.failures.isEmpty())
            showFileError(result.failures.first().error.message());
        // The other files are captured like any other batch of received receipts.
        if (!remaining.isEmpty())
            ReceiptInbox::shared().receive(remaining, ReceiptOrigin::drop, m_environment.receiverID);
    });
}

// The message stays in m_fileError for as long as the alert is open; finished() clears it however
// the dialog is closed.
void ExpenseEditorView::showFileError(const QString& message)
{
    m_fileError = message;
    auto* alert = new HouseAlert(QMessageBox::Warning, text(QStringLiteral("Datei nicht übernommen")), message,
        QMessageBox::NoButton, window());
    alert->setObjectName(QStringLiteral("fileErrorAlert"));
    alert->addButton(text(QStringLiteral("OK")), QMessageBox::RejectRole);
    connect(alert, &QMessageBox::finished, this, [this] { m_fileError.reset(); });
    showAlert(alert);
}

// Opens the file or photo dialog of the window for a single file. Without a handler in the
// environment the method does nothing, which is why the card and its menu offer these actions
// under the same condition.
void ExpenseEditorView::openImportSource(ReceiptImportSource source)
{
    if (!m_environment.openImportSource || !m_form->canChangeOriginal() || m_isLoadingFile)
        return;
    // The answer can arrive after the editor was closed. The guarded pointer is null by then, and
    // both callbacks do nothing.
    QPointer<ExpenseEditorView> self(this);
    ReceiptImportTarget::Single single;
    single.isLoading = [self](bool loading) {
        if (self)
            self->setLoadingFile(loading);
    };
    single.onResult = [self](const std::variant<PendingOriginal, ReceiptLoadFailure>& result) {
        if (!self)
            return;
        // The variant holds either a file or a failure, so the std::get in the other branch cannot
        // throw for a wrong type.
        if (const auto* file = std::get_if<PendingOriginal>(&result))
            self->takeFile(*file);
        else
            self->showFileError(std::get<ReceiptLoadFailure>(result).error.message());
    };
    single.reading = ReceiptFileLoader::Reading::forIdentity(m_ownIdentity);
    m_environment.openImportSource(source, this, std::move(single));
}

// Ignoring the enter event keeps Qt from offering this drag to the editor. For an accepted one the
// overlay is fitted to the present size and raised above the sibling widgets.
void ExpenseEditorView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsDrop(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_dropTargeted = true;
    if (m_dropHighlight) {
        m_dropHighlight->setGeometry(rect());
        m_dropHighlight->raise();
        m_dropHighlight->show();
    }
}

// Tested again on each move, because a load that starts during the drag makes the editor refuse
// the drop.
void ExpenseEditorView::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ExpenseEditorView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    m_dropTargeted = false;
    if (m_dropHighlight)
        m_dropHighlight->hide();
}

// Qt sends no leave event after a drop, so the overlay has to be hidden here as well. takeDrop()
// repeats the acceptance test, since the state may have changed since the last move.
void ExpenseEditorView::dropEvent(QDropEvent* event)
{
    m_dropTargeted = false;
    if (m_dropHighlight)
        m_dropHighlight->hide();
    if (takeDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- Large view ----------------------------------------------------------------------------------------

void ExpenseEditorView::showOriginal()
{
    const std::optional<ExpenseOriginalSource> original = currentOriginal();
    if (!original)
        return;
    m_originalViewer = ExpenseOriginalViewer::present(
        *original, text(QStringLiteral("Original")), m_highlight, ExpenseEInvoiceSupport::standard(), this);
}

// ---- The card ------------------------------------------------------------------------------------------

QString ExpenseEditorView::originalCardKey() const
{
    // Describes the state the card was built for. Examples: "empty|01" is an empty card, not
    // loading, in a pane at least 340 wide; a shown original gives its id, then whether it may
    // change and whether the expense is locked.
    const std::optional<ExpenseOriginalSource> original = currentOriginal();
    if (!original) {
        // Loading and the width only change the empty state; a shown original is never built again.
        const bool wide = m_pane && m_pane->width() >= addButtonsSideBySide;
        return QStringLiteral("empty|") + cardFlag(m_isLoadingFile) + cardFlag(wide);
    }
    return QStringList { original->id(), cardFlag(m_form->canChangeOriginal()),
        cardFlag(m_form->existingExpense() && m_form->existingExpense()->isLocked()) }
        .join(QLatin1Char('|'));
}

void ExpenseEditorView::buildOriginalCard(QVBoxLayout* block)
{
    // The preview shown so far has left the screen; a load it finishes now would have nowhere to go.
    if (m_preview)
        m_preview->stopLoading();
    // Cleared before the early return below, as the empty state has no preview and the pointer
    // would otherwise lead to the former one.
    m_preview = nullptr;
    const std::optional<ExpenseOriginalSource> original = currentOriginal();
    if (!original) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("originalEmpty"));
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        column->addStretch(1);
        column->addWidget(new SymbolView(QStringLiteral("doc.badge.plus"), { TextStyle::LargeTitle }, DesignTokens::secondary()), 0,
            Qt::AlignHCenter);
        auto* title = new StyledLabel(text(QStringLiteral("Original hinzufügen")), { TextStyle::Headline }, DesignTokens::primary());
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto* hint = new StyledLabel(
            text(QStringLiteral("expense.original.add.hint")), { TextStyle::Subheadline }, DesignTokens::secondary());
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        column->addWidget(hint);
        // While a file loads, the spinner stands in place of the buttons, so no second choice can
        // be started from the card.
        if (m_isLoadingFile) {
            auto* spinner = new ActivityIndicator(20);
            spinner->setObjectName(QStringLiteral("originalLoading"));
            column->addWidget(spinner, 0, Qt::AlignHCenter);
        } else if (m_environment.openImportSource) {
            // The same test as in originalCardKey(): if the two differed, a change of width could
            // leave the buttons in the wrong direction.
            const bool wide = m_pane && m_pane->width() >= addButtonsSideBySide;
            auto* buttons = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
            buttons->setSpacing(8);
            auto* chooseFile = new ModernActionButton(
                text(QStringLiteral("Datei auswählen …")), QStringLiteral("paperclip"), ModernActionButton::ActionStyle::Primary);
            chooseFile->setObjectName(QStringLiteral("chooseFile"));
            connect(chooseFile, &QAbstractButton::clicked, this, [this] { openImportSource(ReceiptImportSource::files); });
            auto* photo = new ModernActionButton(
                text(QStringLiteral("Foto")), QStringLiteral("photo.on.rectangle"), ModernActionButton::ActionStyle::Secondary);
            photo->setObjectName(QStringLiteral("choosePhoto"));
            connect(photo, &QAbstractButton::clicked, this, [this] { openImportSource(ReceiptImportSource::photos); });
            buttons->addStretch(1);
            buttons->addWidget(chooseFile, 0, Qt::AlignCenter);
            buttons->addWidget(photo, 0, Qt::AlignCenter);
            buttons->addStretch(1);
            column->addLayout(buttons);
        }
        auto* drop = new StyledLabel(text(QStringLiteral("expense.original.drop.hint")), { TextStyle::Caption }, DesignTokens::tertiary());
        drop->setAlignment(Qt::AlignCenter);
        drop->setWordWrap(true);
        column->addWidget(drop);
        column->addStretch(1);
        block->addWidget(empty, 1);
        return;
    }

    auto* head = new QHBoxLayout;
    head->setContentsMargins(14, 10, 14, 10);
    head->setSpacing(8);
    const bool locked = m_form->existingExpense() && m_form->existingExpense()->isLocked();
    auto* badge = new ExpenseOriginalBadge(locked);
    head->addWidget(badge);
    auto* caption = new StyledLabel(original->caption(), { TextStyle::Caption }, DesignTokens::secondary());
    caption->setObjectName(QStringLiteral("originalCaption"));
    // Also the lower limit for the shortened text in fitCaption below.
    caption->setMinimumWidth(40);
    caption->setToolTip(original->caption());
    head->addWidget(caption, 1);
    head->addSpacing(8);
    auto* menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("originalActions"));
    menuButton->setAccessibleName(text(QStringLiteral("Weitere Aktionen")));
    menuButton->setToolTip(text(QStringLiteral("Weitere Aktionen")));
    menuButton->setIcon(SymbolIcon::icon(QStringLiteral("ellipsis.circle"), DesignTokens::accent()));
    menuButton->setAutoRaise(true);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("originalMenu"));
    menu->addAction(SymbolIcon::icon(QStringLiteral("arrow.up.left.and.arrow.down.right"), DesignTokens::primary()),
        text(QStringLiteral("Original groß anzeigen")), this, [this] { showOriginal(); });
    // The large view stays available when the original may not change. Choosing another file also
    // needs the window's dialogs, while removing does not.
    if (m_form->canChangeOriginal()) {
        if (m_environment.openImportSource) {
            menu->addAction(SymbolIcon::icon(QStringLiteral("arrow.triangle.2.circlepath"), DesignTokens::primary()),
                text(QStringLiteral("Andere Datei wählen …")), this, [this] { openImportSource(ReceiptImportSource::files); });
            menu->addAction(SymbolIcon::icon(QStringLiteral("photo.on.rectangle"), DesignTokens::primary()),
                text(QStringLiteral("Foto wählen …")), this, [this] { openImportSource(ReceiptImportSource::photos); });
            menu->addSeparator();
        }
        QAction* remove = menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::red()),
            text(QStringLiteral("Datei entfernen")), this, [this] { removeOriginal(); });
        remove->setObjectName(QStringLiteral("removeOriginal"));
    }
    menuButton->setMenu(menu);
    head->addWidget(menuButton);
    // A long file name gives way in its middle, so that its end and the size stay readable; it gets
    // what the badge, the menu button and the gaps leave of the pane, again whenever the pane's width
    // changes (the shown original itself is not built again).
    const QMargins insets = head->contentsMargins();
    // Adds up what is not caption: margins 14 + 14, the extra space 8 and three gaps of 8 make 60,
    // plus badge and button. If those two took 100 together, a pane 400 wide would leave the
    // caption 240.
    const int besideCaption = insets.left() + insets.right() + badge->sizeHint().width() + 8
        + menuButton->sizeHint().width() + 3 * head->spacing();
    // Keeps the full caption of its own, because shortening the label's current text would cut it
    // further on each run and could not grow back.
    const auto fitCaption = [this, caption, besideCaption, full = original->caption()] {
        const int room = std::max(caption->minimumWidth(), paneWidth() - besideCaption);
        caption->setText(caption->fontMetrics().elidedText(full, Qt::ElideMiddle, room));
    };
    fitCaption();
    // The fit has run once for the first showing; registered here, it runs again on refreshes.
    onRefresh(fitCaption);
    block->addLayout(head);
    auto* line = hairline();
    block->addWidget(line);
    m_preview = new ExpenseOriginalPreview(*original, m_highlight);
    m_preview->setObjectName(QStringLiteral("originalPreview"));
    block->addWidget(m_preview, 1);
}
