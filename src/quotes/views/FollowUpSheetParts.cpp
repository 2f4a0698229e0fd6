// The shared pieces of the follow-up sheets.
#include "quotes/views/FollowUpSheetParts.h"

#include "quotes/views/DeliveryNoteAddressFields.h"

#include "format/AmountInput.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/QuoteLineItem.h"
#include "receipts/CounterStoreMonitor.h"
#include "store/LocalizedStrings.h"
#include "tax/AmountLine.h"
#include "tax/CompanyCountry.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/EditorSheet.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace FollowUpSheetParts {

// The sheet must live on the heap, since closing it deletes it. open() returns at once instead of
// waiting for the user, so code after this call runs while the sheet is still showing and must
// take the outcome from a callback or signal.
void openWindowModal(QDialog* sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void presentWindowModal(QDialog* sheet, std::function<void()>& createdSlot, std::function<void()> onCreated)
{
    // The slot may run after the user has closed the sheet and Qt has deleted it. The guarded
    // pointer is null by then, so accept() is skipped while the callback still runs.
    QPointer<QDialog> guarded = sheet;
    // Assigned before the sheet opens, so the slot is filled before the user can act. Whatever
    // createdSlot held before is replaced.
    createdSlot = [guarded, then = std::move(onCreated)] {
        // The sheet is accepted first, so it no longer blocks its window when the callback opens
        // something else there.
        if (guarded)
            guarded->accept();
        if (then)
            then();
    };
    openWindowModal(sheet);
}

QWidget* presentingWindow(QWidget* parent)
{
    return parent ? parent->window() : nullptr;
}

void addHeader(QVBoxLayout* column, const QString& symbol, const QColor& color, const QString& title,
    const QString& subtitle)
{
    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SymbolView(symbol, { TextStyle::LargeTitle }, color), 0, Qt::AlignHCenter);
    header->addWidget(new StyledLabel(title, { TextStyle::Title3, QFont::DemiBold }, DesignTokens::primary()), 0,
        Qt::AlignHCenter);
    header->addWidget(new StyledLabel(subtitle, { TextStyle::Subheadline }, DesignTokens::secondary()), 0,
        Qt::AlignHCenter);
    // The symbol and the labels are made without a parent; they get one through this layout, once
    // the column belongs to a widget.
    column->addLayout(header);
}

void addFootnote(QVBoxLayout* column, const QString& text)
{
    auto* footnote = new StyledLabel(text, { TextStyle::Caption }, DesignTokens::secondary());
    footnote->setWordWrap(true);
    footnote->setAlignment(Qt::AlignHCenter);
    column->addWidget(footnote);
}

// Only "Abbrechen" is wired here; the caller connects the returned button. Call this after the
// content has been added, because the stretch and, without an outer layout, the bar go to the end
// of the column.
ModernActionButton* addButtons(QVBoxLayout* column, EditorSheet* dialog, const QString& title, const QString& symbol)
{
    column->addStretch(1);
    // Below the scrolling content, so that the buttons stay in reach however small the sheet is.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("sheetButtons"));
    bar->setAutoFillBackground(true);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(24, 12, 24, 24);
    buttons->setSpacing(12);
    auto* cancel = new ModernActionButton(
        QStringLiteral("Abbrechen"), QStringLiteral("xmark"), ModernActionButton::ActionStyle::Secondary);
    // requestCancel rather than reject, so that unsaved input is asked about before the sheet
    // goes.
    QObject::connect(cancel, &QAbstractButton::clicked, dialog, &EditorSheet::requestCancel);
    auto* create = new ModernActionButton(title, symbol, ModernActionButton::ActionStyle::Primary);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(create, 1);
    // On a scrolling sheet the dialog's own layout is not the column, and the bar goes there,
    // outside the scrolled part. If both are the same, or the dialog has no box layout, the bar
    // ends the column.
    if (auto* outer = qobject_cast<QBoxLayout*>(dialog->layout()); outer && outer != column)
        outer->addWidget(bar);
    else
        column->addWidget(bar);
    return create;
}

QFrame* divider(int indent)
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // The line is the background of a frame one pixel high, since the border is switched off.
    // HexArgb keeps the colour's alpha, which a plain name() would drop.
    line->setStyleSheet(QStringLiteral("QFrame { border: none; background: %1; margin-left: %2px; }")
                            .arg(DesignTokens::border().name(QColor::HexArgb))
                            .arg(indent));
    return line;
}

QToolButton* disclosure(const QString& title)
{
    auto* toggle = new QToolButton;
    toggle->setText(title);
    toggle->setCheckable(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setAutoRaise(true);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setFont(ScaledFont::font({ TextStyle::Subheadline }));
    toggle->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none; padding: 2px 0; }")
                              .arg(DesignTokens::accent().name(QColor::HexArgb)));
    // A new button is unchecked, so the chevron starts closed to match.
    setDisclosureOpen(toggle, false);
    return toggle;
}

// Changes the icon alone and leaves the checked state as it is, so call it whenever that state
// changes.
void setDisclosureOpen(QToolButton* disclosure, bool open)
{
    disclosure->setIcon(
        SymbolIcon::icon(open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), DesignTokens::accent()));
}

ToggleRow toggleRow(int verticalMargin)
{
    ToggleRow toggle;
    toggle.button = new QPushButton;
    toggle.button->setObjectName(QStringLiteral("lineToggle"));
    toggle.button->setFlat(true);
    toggle.button->setCursor(Qt::PointingHandCursor);
    toggle.button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0; }"));
    toggle.row = new QHBoxLayout(toggle.button);
    toggle.row->setContentsMargins(0, verticalMargin, 0, verticalMargin);
    toggle.row->setSpacing(12);
    toggle.tick = new SymbolView(QStringLiteral("circle"), { TextStyle::Title3 }, DesignTokens::secondary());
    // Without this the tick would take the mouse itself; now a click on it reaches the button
    // beneath.
    toggle.tick->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggle.row->addWidget(toggle.tick, 0, Qt::AlignTop);
    return toggle;
}

void setTicked(SymbolView* tick, bool on)
{
    tick->setSymbol(on ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    tick->setColor(on ? DesignTokens::accent() : DesignTokens::withOpacity(DesignTokens::secondary(), 0.5));
}

QWidget* addPreview(QVBoxLayout* column)
{
    auto* card = new CardContainer(QStringLiteral("Vorschau"), QStringLiteral("eurosign.circle"));
    auto* preview = new QWidget;
    auto* rows = new QVBoxLayout(preview);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    card->contentLayout()->addWidget(preview);
    column->addWidget(card);
    // The inner widget is returned, not the card, so its rows can be cleared and rebuilt while the
    // card and its title stay.
    return preview;
}

// The order is that of the child list, which is the order in which the rows were added, not their
// place on screen. Rows therefore have to be added from top to bottom.
QStringList previewLabels(const QWidget* preview)
{
    QStringList labels;
    // Direct children only, otherwise the labels inside a summary row would be listed again beside
    // its title. Children that are neither summary row nor label, such as a divider, are passed
    // over.
    for (QWidget* child : preview->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const auto* row = qobject_cast<SummaryRow*>(child))
            labels.append(row->titleLabel()->text());
        else if (const auto* label = qobject_cast<QLabel*>(child))
            labels.append(label->text());
    }
    return labels;
}

void clear(QLayout* layout)
{
    // takeAt gives up ownership of the item, and deleting an item does not delete its widget, so
    // both are deleted here. For a spacer widget() is null and the first delete does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Returns while the prompt is still open, so the three functions are kept as copies. The box
// deletes itself on closing; don't hold the returned pointer beyond that.
QMessageBox* numberPrompt(QWidget* parent, const QString& document, const QString& text, std::function<void()> retry,
    std::function<void()> withoutGuarantee, std::function<void()> cancel)
{
    auto* box = new HouseAlert(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(document);
    box->setText(text);
    // Why the shared number server could not confirm the number: no connection, or its storage is full.
    box->setInformativeText(CounterStoreMonitor::numberUncertaintyMessage());
    QPushButton* again = box->addButton(LocalizedStrings::text(QStringLiteral("Erneut versuchen")), QMessageBox::AcceptRole);
    QPushButton* anyway = box->addButton(
        LocalizedStrings::text(QStringLiteral("Trotzdem erstellen (ohne Garantie)")), QMessageBox::DestructiveRole);
    QPushButton* stop = box->addButton(LocalizedStrings::text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole);
    again->setObjectName(QStringLiteral("retry"));
    anyway->setObjectName(QStringLiteral("withoutGuarantee"));
    stop->setObjectName(QStringLiteral("cancel"));
    // Enter tries again, so a number without guarantee takes a deliberate click.
    box->setDefaultButton(again);
    // The Escape key counts as a click on this button and so takes the same path to the cancel
    // function.
    box->setEscapeButton(stop);
    // The parent is the context of the connection and of the queued call: if it is destroyed
    // first, no function runs on a sheet that is gone.
    QObject::connect(box, &QMessageBox::buttonClicked, parent, [parent, again, anyway, retry, withoutGuarantee, cancel](
                                                                   QAbstractButton* clicked) {
        // Deferred, so that the prompt is gone before another may open.
        const std::function<void()> action = clicked == again ? retry : clicked == anyway ? withoutGuarantee : cancel;
        if (action)
            QMetaObject::invokeMethod(parent, action, Qt::QueuedConnection);
    });
    box->open();
    return box;
}

QMessageBox* errorAlert(QWidget* parent, const QString& text)
{
    auto* box = new HouseAlert(QMessageBox::Warning, LocalizedStrings::text(QStringLiteral("Fehler")), text,
        QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

QString decimalText(double value, int digits)
{
    const double rounded = Money::roundedToDecimals(value, digits);
    // A small negative value such as -0.001 at two digits can round to negative zero, which equals
    // 0 in the comparison; it is replaced by plain 0.0 so that no minus sign shows.
    return AmountInput::quantityText(rounded == 0 ? 0.0 : rounded, CurrencyStore::notation());
}

QString percentNumberText(double value)
{
    const double whole = std::round(value);
    // Whole percentages skip the locale formatting: 30.0 gives "30". The limit keeps the cast
    // within qint64; 12.5, larger numbers and NaN go on to decimalText.
    if (value == whole && std::fabs(whole) < 1'000'000)
        return QString::number(static_cast<qint64>(whole));
    const QString text = decimalText(value, 2);
    // An empty result falls back to Qt's plain form with two decimals and a point, so a text is
    // always shown.
    return text.isEmpty() ? QString::number(value, 'f', 2) : text;
}

QWidget* percentDiscountRow(double percent)
{
    // The doubled percent sign belongs to the text's key and is reduced to one after the number is
    // filled in: 12.5 reads "(12,5 %)" in German notation.
    return new SummaryRow(LocalizedStrings::format(QStringLiteral("Rabatt des Angebots (%@ %%) wird übernommen"),
                              { percentNumberText(percent) })
                              .replace(QStringLiteral("%%"), QStringLiteral("%")),
        QString(), { true, false, false });
}

// The discount counts as net in both cases, so with gross prices it is raised by the VAT before it
// is deducted. At 19 % and a discount of 10, two pieces at 119 gross give 238 - 11.90 = 226.10;
// two at 100 net give (200 - 10) * 1.19 = 226.10 as well.
double lineGross(const QuoteLineItem& line, bool pricesIncludeVat)
{
    const AmountLine input = line.amountInput();
    const double amount = input.quantity * input.unitPrice;
    const double discount = input.discountAmount();
    return pricesIncludeVat ? amount - discount * (1 + input.vatRate) : (amount - discount) * (1 + input.vatRate);
}

// The content has no parent yet, so the caller must place it in a layout. The warning is not
// hidden here; the sheet sets its visibility.
AddressPart addressPart(const CompanyProfile& profile, const QString& warningKey)
{
    AddressPart part;
    part.content = new QWidget;
    auto* column = new QVBoxLayout(part.content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    part.fields = new DeliveryNoteAddressFields(CompanyCountry::fromStored(profile.country()).rawValue());
    column->addWidget(part.fields);
    part.warning = new StyledLabel(LocalizedStrings::text(warningKey), { TextStyle::Caption }, DesignTokens::orange());
    part.warning->setWordWrap(true);
    column->addWidget(part.warning);
    return part;
}

QString deliveryCountry(const Client* client, const CompanyProfile& profile)
{
    if (client)
        return CountryNameNormalizer::isoCode(client->country()).value_or(client->country());
    // The stored value is looked up in capitals, so "ch" is tried as "CH"; if it matches no known
    // country, the address starts with "DE".
    const std::optional<CompanyCountry> country = CompanyCountry::fromRawValue(profile.country().toUpper());
    return country ? country->rawValue() : QStringLiteral("DE");
}

} // namespace FollowUpSheetParts
