// The supplier detail screen.
#include "partners/views/SupplierDetailView.h"

#include "company/CompanyOwned.h"
#include "expenses/ExpenseDisplay.h"
#include "expenses/views/ExpensePaymentChip.h"
#include "model/Supplier.h"
#include "partners/SupplierDetailModel.h"
#include "partners/views/SupplierDeletionBlockedAlert.h"
#include "partners/views/SupplierEditorView.h"
#include "partners/views/PartnerDetailLayout.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DocumentRowChevron.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// One expense row; a click opens the expense when someone handles it.
class ExpenseRowWidget : public QWidget
{
public:
    // Shows a supplier as a page of cards built from the answers of SupplierDetailModel, and leads
    // through trashing and editing it. rebuild creates the header, the information cards and the
    // expenses card anew and hands them to the frame in one piece. The handlers for expenses
    // arrive after construction; until then the rows do not react to clicks and the button for a
    // new expense stays hidden. Trashing takes two steps, requestTrash for the question and
    // confirmTrash for the deed, and the model decides in both.
    ExpenseRowWidget(const SupplierDetailModel::ExpenseRow& row, std::function<void()> open)
        : m_open(std::move(open))
    {
        setObjectName(QStringLiteral("expenseRow"));
        // The hand cursor appears only when a click has somewhere to go.
        if (m_open)
            setCursor(Qt::PointingHandCursor);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 10, 4, 10);
        layout->setSpacing(12);
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        number = new StyledLabel(row.number, {TextStyle::Body, std::nullopt, true}, DesignTokens::primary());
        column->addWidget(number);
        column->addWidget(new StyledLabel(row.kind, {TextStyle::Caption}, DesignTokens::secondary()));
        layout->addLayout(column, 1);
        // The payment state as of now, in the same chip as on every expense screen.
        if (row.expense)
            layout->addWidget(new ExpensePaymentChip(ExpenseDisplay::paymentState(*row.expense, Date::now())), 0,
                Qt::AlignVCenter);
        // Wide enough for the usual amounts, so that the chips before them line up.
        auto* amount = new StyledLabel(row.amount, {TextStyle::Body, QFont::Medium, true}, DesignTokens::primary());
        amount->setMinimumWidth(96);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(amount);
        auto* date = new StyledLabel(row.date, {TextStyle::Footnote}, DesignTokens::secondary());
        // A fixed width, where the amount has only a minimum, so the amounts end at the same place
        // in each row.
        date->setFixedWidth(90);
        date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(date);
        layout->addWidget(new DocumentRowChevron);
    }

    StyledLabel* number = nullptr;

protected:
    // Acts on release, and only while the pointer is still over the row, so dragging off the row
    // before letting go cancels the click.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_open && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open();
    }

private:
    // Empty when nobody handles the opening of expenses.
    std::function<void()> m_open;
};

QFrame* divider()
{
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("expenseDivider"));
    line->setFrameShape(QFrame::HLine);
    // A plain line frame is drawn in the foreground colour, which the style sheet sets here. The
    // name includes the alpha channel, because the short form would drop it and make a translucent
    // border opaque.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    return line;
}

} // namespace

// The frame starts with empty texts because rebuild fills in the title from the model. The model
// is a child of the view and goes with it.
SupplierDetailView::SupplierDetailView(
    ObjectContext& context, Supplier& supplier, CompanyProfile* currentProfile, QWidget* parent)
    : PartnerDetailFrame(context, QString(), QString(), parent)
    , m_model(new SupplierDetailModel(supplier, currentProfile, this))
{
    connect(m_model, &SupplierDetailModel::changed, this, &SupplierDetailView::modelChanged);
    rebuild(true);
}

// Rows and buttons take up the handlers while they are being built, so the page has to be built
// again for new ones to show. Either handler may be empty, which leaves its part of the page
// inactive.
void SupplierDetailView::setExpenseHandlers(
    std::function<void(Expense*)> openExpense, std::function<void(Supplier*)> newExpense)
{
    m_openExpense = std::move(openExpense);
    m_newExpense = std::move(newExpense);
    rebuild(true);
}

// The cast holds because showEditor opens nothing but a SupplierEditorView; whoever adds another
// kind of editor page must change this too. Without an open page the result is null, which
// showEditor uses as its test.
SupplierEditorView* SupplierDetailView::editor() const
{
    return static_cast<SupplierEditorView*>(openEditorPage());
}

bool SupplierDetailView::isGone() const
{
    return m_model->isGone();
}

// The argument is ignored: the page is built whole each time. Once the supplier is gone the last
// page stays, because the model has nothing left to build from.
void SupplierDetailView::rebuild(bool)
{
    if (m_model->isGone())
        return;
    titleLabel()->setText(m_model->title());
    const bool compact = isCompact();

    PartnerDetailLayout page = PartnerDetailLayout::build(pageMargin(), buildHeader());
    QVBoxLayout* leftColumn = page.leftColumn;
    // The German title serves twice, as the key for the translated heading and as the object name,
    // so the card is found under the same name in every language. It is read as UTF-8 because of
    // its umlauts; the symbol names are plain ASCII.
    const auto addCard = [&](const char* title, const char* symbol) {
        auto* card = new CardContainer(text(title), QString::fromLatin1(symbol));
        card->setObjectName(QString::fromUtf8(title));
        card->setCompact(compact);
        card->contentLayout()->setSpacing(12);
        leftColumn->addWidget(card);
        return card;
    };
    const auto placeholder = [](const QString& message) {
        auto* label = new StyledLabel(message, {TextStyle::Body}, DesignTokens::secondary());
        label->setWordWrap(true);
        return label;
    };
    const auto addRows = [](CardContainer* card, const QList<SupplierDetailModel::InfoRow>& rows) {
        for (const SupplierDetailModel::InfoRow& info : rows)
            card->contentLayout()->addWidget(new ModernInfoRow(info.label, info.value, info.isMono));
    };

    CardContainer* address = addCard("Adresse", "mappin.circle");
    if (const std::optional<QString> block = m_model->address()) {
        auto* label = new StyledLabel(*block, {TextStyle::Body}, DesignTokens::primary());
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        address->contentLayout()->addWidget(label);
    } else {
        address->contentLayout()->addWidget(placeholder(text("Keine Adresse hinterlegt")));
    }
    CardContainer* contact = addCard("Kontakt", "envelope");
    const QList<SupplierDetailModel::InfoRow> contactRows = m_model->contactRows();
    // The address and contact cards are always there and say so when they are empty. addRows adds
    // nothing for an empty list, so no else is needed.
    if (contactRows.isEmpty())
        contact->contentLayout()->addWidget(placeholder(text("Keine Kontaktdaten hinterlegt")));
    addRows(contact, contactRows);
    // From here on a card without content is left out. addCard puts the card into the column at
    // once, so it may be called only after the check.
    if (const auto rows = m_model->taxAndBankRows(); !rows.isEmpty())
        addRows(addCard("Steuer & Bank", "building.columns"), rows);
    if (const auto rows = m_model->defaultRows(); !rows.isEmpty())
        addRows(addCard("Vorgaben für neue Ausgaben", "slider.horizontal.3"), rows);
    if (const std::optional<QString> note = m_model->note()) {
        auto* label = new StyledLabel(*note, {TextStyle::Body}, DesignTokens::primary());
        label->setWordWrap(true);
        addCard("Notiz", "note.text")->contentLayout()->addWidget(label);
    }
    // Takes up the spare height, so that the cards stay together at the top when the column is
    // taller than they are.
    leftColumn->addStretch(1);
    page.finish(buildExpensesCard());
    showContent(page.content, false);
}

QWidget* SupplierDetailView::buildHeader()
{
    const Header header = PartnerDetailFrame::header(QStringLiteral("supplierHeader"), 0.06, 0.25);
    QHBoxLayout* layout = header.row;

    auto* badge = new StyledLabel(m_model->badge(), {TextStyle::Title3, QFont::Bold}, DesignTokens::accent());
    // The radius of 28 in the style sheet is half of this side, which makes the badge a circle;
    // change both together.
    badge->setFixedSize(56, 56);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 28px;")
                             .arg(DesignTokens::withOpacity(DesignTokens::accent(), 0.15).name(QColor::HexArgb)));
    layout->addWidget(badge);
    auto* identity = new QVBoxLayout;
    identity->setSpacing(4);
    // Together with the stretch at the end this centres the name vertically, with or without the
    // line for the city.
    identity->addStretch(1);
    identity->addWidget(new StyledLabel(m_model->title(), {TextStyle::Title3, QFont::Bold}, DesignTokens::primary()));
    if (const QString city = m_model->cityLine(); !city.isEmpty()) {
        auto* place = new QHBoxLayout;
        place->setSpacing(4);
        place->addWidget(new SymbolView(QStringLiteral("mappin"), {TextStyle::Subheadline}, DesignTokens::secondary()));
        place->addWidget(new StyledLabel(city, {TextStyle::Subheadline}, DesignTokens::secondary()));
        place->addStretch(1);
        identity->addLayout(place);
    }
    identity->addStretch(1);
    layout->addLayout(identity, 1);

    // The count is always shown, the two sums only when the model has one to give.
    addStat(header.stats, m_model->countText(), "Ausgaben");
    if (const std::optional<QString> total = m_model->totalText())
        addStat(header.stats, *total, "Gesamt");
    if (const std::optional<QString> open = m_model->openText())
        addStat(header.stats, *open, "Offen");
    layout->addLayout(header.stats);
    return header.box;
}

QWidget* SupplierDetailView::buildExpensesCard()
{
    const QList<SupplierDetailModel::ExpenseRow> rows = m_model->expenseRows();
    auto* card = new CardContainer(m_model->expensesTitle(), QStringLiteral("tray.and.arrow.down"));
    // The heading comes from the model and may change with the data, so the card has a fixed name
    // to be found by.
    card->setObjectName(QStringLiteral("Ausgaben"));
    QVBoxLayout* column = card->contentLayout();
    // The rows bring their own margins of 10 above and below, so that the dividers can sit
    // directly between them.
    column->setSpacing(0);
    // Used once for each build, either in the empty state or in the footer, so the card holds a
    // single button of this name.
    const auto newExpenseButton = [this] {
        auto* button = new ModernActionButton(QStringLiteral("Ausgabe erfassen"), QStringLiteral("plus"),
            ModernActionButton::ActionStyle::Secondary);
        button->setObjectName(QStringLiteral("newExpense"));
        // The host opens the expense editor in a sheet with this supplier preset.
        button->setVisible(bool(m_newExpense));
        // The handler is read when the click comes, not copied when the button is made, so it is
        // checked again here.
        connect(button, &ModernActionButton::clicked, this, [this] {
            if (m_newExpense)
                m_newExpense(m_model->supplier());
        });
        return button;
    };

    if (rows.isEmpty()) {
        column->setSpacing(10);
        column->addSpacing(12);
        auto* symbol = new SymbolView(QStringLiteral("tray"), {TextStyle::LargeTitle}, DesignTokens::secondary());
        column->addWidget(symbol, 0, Qt::AlignHCenter);
        auto* message = new StyledLabel(text("Noch keine Ausgaben von diesem Lieferanten"), {TextStyle::Body},
            DesignTokens::secondary());
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        column->addWidget(message);
        column->addWidget(newExpenseButton(), 0, Qt::AlignHCenter);
        column->addSpacing(12);
        return card;
    }

    for (const SupplierDetailModel::ExpenseRow& row : rows) {
        // The list of rows ends with this method, so the click handler keeps a copy of the pointer
        // and no reference to the row. It does not own the expense.
        Expense* expense = row.expense;
        // The host opens the expense's detail (the shell hands it over through the supplier list).
        std::function<void()> open;
        // Without a handler the function stays empty, and the row widget takes that as not
        // clickable.
        if (m_openExpense)
            open = [this, expense] { m_openExpense(expense); };
        column->addWidget(new ExpenseRowWidget(row, std::move(open)));
        if (row.hasDivider)
            column->addWidget(divider());
    }
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 10, 0, 0);
    if (const std::optional<QString> showAll = m_model->showAllText()) {
        auto* button = new QPushButton(*showAll);
        button->setObjectName(QStringLiteral("showAllExpenses"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 0; }")
                                  .arg(DesignTokens::accent().name()));
        // The click goes straight to the model; the view keeps no state of its own about how many
        // rows are shown.
        connect(button, &QPushButton::clicked, m_model, &SupplierDetailModel::showAllExpenses);
        footer->addWidget(button);
    }
    footer->addStretch(1);
    footer->addWidget(newExpenseButton());
    column->addLayout(footer);
    return card;
}

// Only asks and moves nothing to the trash itself. The model is consulted first, so the user is
// not asked to confirm something that would be refused anyway.
void SupplierDetailView::requestTrash()
{
    if (m_model->isGone())
        return;
    if (m_model->requestTrash() == SupplierDetailModel::TrashRequest::refused) {
        // present has already opened this alert, so no open follows here as it does for the
        // confirmation below.
        showAlert(SupplierDeletionBlockedAlert::present(this, *m_model->supplier()));
        return;
    }
    auto* confirmation = new HouseAlert(QMessageBox::Warning, text("Lieferant löschen?"),
        m_model->trashConfirmationMessage(), QMessageBox::NoButton, this);
    confirmation->setObjectName(QStringLiteral("supplierTrashConfirmation"));
    confirmation->setText(text("Lieferant löschen?"));
    confirmation->setInformativeText(m_model->trashConfirmationMessage());
    QAbstractButton* trash = confirmation->addButton(text("In den Papierkorb"), QMessageBox::DestructiveRole);
    trash->setObjectName(QStringLiteral("confirmTrash"));
    QPushButton* cancel = confirmation->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    // Return and Escape both lead to cancelling, so a hasty key press keeps the supplier.
    confirmation->setDefaultButton(cancel);
    confirmation->setEscapeButton(cancel);
    confirmation->setAttribute(Qt::WA_DeleteOnClose);
    connect(confirmation, &QMessageBox::buttonClicked, this, [this, trash](QAbstractButton* button) {
        // The zero timer lets the alert finish its click before the trashing runs, which may bring
        // up another alert. With the view as its context the call is dropped if the view is
        // destroyed in the meantime.
        if (button == trash)
            QTimer::singleShot(0, this, &SupplierDetailView::confirmTrash);
    });
    showAlert(confirmation);
    confirmation->open();
}

// The model decides again, because the question may have stood open for a while: a supplier that
// was free when requestTrash asked can be refused or gone by now.
void SupplierDetailView::confirmTrash()
{
    switch (m_model->confirmTrash()) {
    case SupplierTrashing::Outcome::trashed:
        modelChanged();
        break;
    case SupplierTrashing::Outcome::refused:
        showAlert(SupplierDeletionBlockedAlert::present(this, *m_model->supplier()));
        break;
    case SupplierTrashing::Outcome::gone:
    case SupplierTrashing::Outcome::failed:
        // A failed save was rolled back and reported; the screen stays as it was.
        break;
    }
}

// Does nothing while an editor is already open, so a second request cannot put another editor over
// unsaved input.
void SupplierDetailView::showEditor()
{
    if (editor() || m_model->isGone())
        return;
    // Fetched after the check for a supplier that is gone, because the company scope below is read
    // through this pointer.
    Supplier* supplier = m_model->supplier();
    SupplierEditorView::Inputs inputs;
    inputs.existingSupplier = supplier;
    // The callback does not say whether anything was saved, so the view closes the editor and
    // refreshes in either case.
    inputs.onDismiss = [this] {
        closeEditor();
        modelChanged();
    };
    openEditor(new SupplierEditorView(
        context(), CompanyOwned::companyScope(*supplier), m_model->ownCountry(), std::move(inputs)));
}
