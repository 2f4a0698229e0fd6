// The card of recognised values in the expense editor.
#include "expenses/editor_views/ExpenseRecognitionCard.h"

#include "expenses/ExpenseAmountFormatter.h"
#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using LocalizedStrings::text;

namespace {

// An absent day gives an empty text rather than a placeholder, and fieldValue() hands that on, so
// the chip falls back to its bare label.
QString dayText(const std::optional<Date>& day)
{
    return day ? DateFormatting::germanDate(*day) : QString();
}

} // namespace

// The text key is put together from the field's raw value, so a field added to the draft needs a
// matching "expense.recognition.field." entry in the localized texts.
QString ExpenseRecognitionCard::fieldLabel(ReceiptRecognitionDraft::Field field)
{
    return text(QStringLiteral("expense.recognition.field.") + ReceiptRecognitionDraft::rawValue(field));
}

// An empty result is meaningful: it tells the constructor to write the label without a colon. It
// does not decide whether a chip appears; the draft's hasValue() does that.
QString ExpenseRecognitionCard::fieldValue(const ReceiptRecognitionDraft& draft, ReceiptRecognitionDraft::Field field)
{
    using Field = ReceiptRecognitionDraft::Field;
    switch (field) {
    case Field::seller:
        // The fallback comes before the trimming, so a missing seller and one made of spaces both
        // end up as an empty text.
        return draft.sellerName.value_or(QString()).trimmed();
    case Field::number:
        return draft.number.value_or(QString());
    case Field::invoiceDate:
        return dayText(draft.invoiceDate);
    case Field::serviceDate:
        // A period needs both ends and then wins over the single service date. With a start of 1
        // March and an end of 31 March the chip shows both days joined by a dash; with the start
        // alone it shows serviceDate, or nothing if that is missing too.
        if (draft.servicePeriodStart && draft.servicePeriodEnd)
            return dayText(draft.servicePeriodStart) + QStringLiteral(" – ") + dayText(draft.servicePeriodEnd);
        return dayText(draft.serviceDate);
    case Field::dueDate:
        return dayText(draft.dueDate);
    case Field::amounts:
        // The gross amount stands for the whole group of amounts. A gross without a recognised
        // currency is written in EUR, while the currency chip below stays without a value in that
        // case.
        return draft.gross ? ExpenseAmountFormatter::format(draft.currencyCode.value_or(QStringLiteral("EUR")), *draft.gross)
                           : QString();
    case Field::currency:
        return draft.currencyCode.value_or(QString());
    case Field::vatID:
        return draft.sellerVATID.value_or(QString());
    case Field::iban:
        return draft.iban.value_or(QString());
    case Field::paymentMethod:
        return draft.paymentMethod ? draft.paymentMethod->localizedName() : QString();
    case Field::documentKind:
        return draft.documentKind ? draft.documentKind->localizedName() : QString();
    // These two have no value text of their own; their chip is the label alone.
    case Field::paid:
    case Field::taxTreatment:
        return QString();
    }
    // Reached when the value matches none of the cases above, which a C++ enum permits; it keeps
    // the function from ending without a result.
    return QString();
}

// Builds the whole card once from the content, which is read here and not kept. There is no setter
// for later changes, so a new draft or a changed form value needs a new card. The actions arrive
// by value so that their callbacks can be moved or copied into the click handlers, which outlive
// this call.
ExpenseRecognitionCard::ExpenseRecognitionCard(const Content& content, Actions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recognitionCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new SymbolView(QStringLiteral("doc.text.magnifyingglass"), { TextStyle::Title3 }, DesignTokens::accent(), this), 0,
        Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new StyledLabel(
        text(QStringLiteral("expense.recognition.title")), { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary(), this);
    texts->addWidget(title);
    // The status is one label with a line per statement. Applied values with two changed fields
    // give three lines: applied, the plural text for 2, and the evidence hint. Without changed
    // fields the middle line is missing.
    QStringList lines { text(content.isApplied ? QStringLiteral("expense.recognition.applied")
                                               : QStringLiteral("expense.recognition.notApplied")) };
    if (!content.changedFields.isEmpty())
        lines << LocalizedStrings::plural(QStringLiteral("expense.recognition.changed %lld"), content.changedFields.size());
    lines << text(QStringLiteral("expense.recognition.evidenceHint"));
    m_status = new StyledLabel(lines.join(QLatin1Char('\n')), { TextStyle::Subheadline }, DesignTokens::secondary(), this);
    m_status->setObjectName(QStringLiteral("recognitionStatus"));
    m_status->setWordWrap(true);
    texts->addWidget(m_status);
    head->addLayout(texts, 1);
    column->addLayout(head);

    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("recognitionChips"));
    // The layout is created with the chips widget as its parent and is reached again through
    // chips->layout() in the loop below.
    new CustomLayout(ChipFlowLayout(6), chips);
    // The order of allFields() is the order of the chips on the card.
    for (const ReceiptRecognitionDraft::Field field : ReceiptRecognitionDraft::allFields()) {
        // A field left out here never enters m_chips, which is why chip() returns null for it.
        if (!content.draft.hasValue(field))
            continue;
        const bool changed = content.changedFields.contains(field);
        const QString value = fieldValue(content.draft, field);
        // A value gives "label: value"; an empty one leaves out the colon, so that a field such as
        // paid does not read as if something were missing.
        const QString label = value.isEmpty() ? fieldLabel(field) : fieldLabel(field) + QStringLiteral(": ") + value;
        auto* chip = new QPushButton(label, chips);
        chip->setObjectName(QStringLiteral("recognition.") + ReceiptRecognitionDraft::rawValue(field));
        chip->setProperty("changed", changed);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFont(ScaledFont::font({ TextStyle::Subheadline }));
        const QColor tint = changed ? DesignTokens::orange() : DesignTokens::accent();
        // The colours are written with HexArgb because they carry an opacity: 0.10 for the fill
        // and 0.45 for the border. The default name() of a QColor drops the alpha channel and
        // would paint both at full strength.
        chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 9px; "
                                           "padding: 3px 10px; }")
                                .arg(DesignTokens::primary().name(QColor::HexArgb),
                                    DesignTokens::withOpacity(tint, 0.10).name(QColor::HexArgb),
                                    DesignTokens::withOpacity(tint, 0.45).name(QColor::HexArgb)));
        if (changed)
            chip->setToolTip(text(QStringLiteral("expense.recognition.changedHint")));
        // The callback is copied for each chip, since several chips share it and the actions end
        // with the constructor. Capturing a reference would dangle at the first click. An empty
        // std::function throws when called, hence the check.
        connect(chip, &QPushButton::clicked, this, [show = actions.showEvidence, field] {
            if (show)
                show(field);
        });
        chips->layout()->addWidget(chip);
        m_chips.insert(field, chip);
    }
    column->addWidget(chips);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(34, 0, 0, 0);
    buttons->setSpacing(14);
    // Whether the button appears follows offersApply, not isApplied, which affects the status text
    // alone; the caller has to set the two consistently. Without the button applyButton() returns
    // null.
    if (content.offersApply) {
        // This callback has a single user, so it can be moved out of the actions instead of
        // copied.
        m_apply = linkButton(text(QStringLiteral("expense.recognition.apply")), std::move(actions.apply));
        buttons->addWidget(m_apply);
    }
    // A present name is the offer itself; it is filled into the button's text.
    if (content.newSupplierName) {
        m_createSupplier = linkButton(
            LocalizedStrings::format(QStringLiteral("expense.recognition.createSupplier %@"), { *content.newSupplierName }),
            std::move(actions.createSupplier));
        buttons->addWidget(m_createSupplier);
    }
    buttons->addStretch(1);
    if (m_apply || m_createSupplier)
        column->addLayout(buttons);
}

// QHash::value() gives a null pointer for an unknown key and does not insert one, so callers must
// check the result.
QPushButton* ExpenseRecognitionCard::chip(ReceiptRecognitionDraft::Field field) const
{
    return m_chips.value(field);
}

// Makes a button that looks like a link, owned by the card but not yet placed in a layout; the
// caller adds it to its row. An empty action is accepted and makes the click do nothing.
QPushButton* ExpenseRecognitionCard::linkButton(const QString& title, std::function<void()> action)
{
    auto* button = new QPushButton(title, this);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ScaledFont::font({ TextStyle::Subheadline, QFont::Medium }));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; }")
                              .arg(DesignTokens::accent().name()));
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

void ExpenseRecognitionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = DesignTokens::accent();
    painter.setPen(QPen(DesignTokens::withOpacity(color, 0.25), 1));
    painter.setBrush(DesignTokens::withOpacity(color, 0.05));
    // The half pixel on every side centres the 1 px pen on a pixel row. On a card 300 wide the
    // outline runs from 0.5 to 299.5, so it stays sharp and is not cut off at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
