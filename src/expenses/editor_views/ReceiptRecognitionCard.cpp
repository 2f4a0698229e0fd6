// The recognition card of the expense editor and the review flow.
#include "expenses/editor_views/ReceiptRecognitionCard.h"

#include "receipts/intake/ReceiptRecognitionCardContent.h"
#include "store/LocalizedStrings.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCheckBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace Card = ReceiptRecognitionCardContent;

namespace {

// Lines up the content below the header with its texts: the symbol is 22 wide and the header's
// spacing is 12, together 34. Changing either of them means changing this too.
constexpr int contentInset = 34;

QString cardText(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// One recognised value: label, value (struck through when changed) and the end mark, on a capsule.
class RecognitionChip : public QAbstractButton
{
public:
    // The chip is a button without a text of its own: labels in a row layout show the content, and
    // the button supplies the click and the background. Value and state are fixed here, so a
    // change needs a new chip.
    RecognitionChip(const QString& label, const QString& value, bool changed, bool hasEvidence, QWidget* parent)
        : QAbstractButton(parent)
        , m_changed(changed)
    {
        // Without a place on the receipt there is nothing to show: the click does nothing, while the
        // value stays as readable as the others.
        setCursor(hasEvidence ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A chip that leads nowhere is left out of the tab order, so the keyboard does not stop on
        // it.
        setFocusPolicy(hasEvidence ? Qt::TabFocus : Qt::NoFocus);
        setProperty("hasEvidence", hasEvidence);
        // Takes the full value, because the visible label below may be shortened.
        setAccessibleName(label + QStringLiteral(": ") + value);
        setAccessibleDescription(cardText("expense.recognition.showHint"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(5);
        auto* caption = new StyledLabel(label, FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
        auto* shown = new StyledLabel(value, FontSpec(TextStyle::Caption, QFont::Medium), DesignTokens::primary(), this);
        shown->setObjectName(QStringLiteral("value"));
        if (changed) {
            // The strike-out has to be set before the text is measured further down, since
            // elidedText() works with the metrics of the label's current font.
            QFont font = shown->font();
            font.setStrikeOut(true);
            shown->setFont(font);
        }
        // The value comes from a receipt and may contain characters that look like markup; as
        // plain text they are shown as they are.
        shown->setTextFormat(Qt::PlainText);
        shown->setMaximumWidth(260);
        // A value wider than 260 pixels loses its middle, so a long number keeps both its
        // beginning and its end. The width limit set above has to stay equal to the one used here.
        shown->setText(shown->fontMetrics().elidedText(value, Qt::ElideMiddle, 260));
        row->addWidget(caption);
        row->addWidget(shown);
        // There is one end mark at most, and the changed mark comes first. A changed chip with
        // evidence therefore shows no viewfinder, yet it still reacts to a click.
        if (changed) {
            auto* mark = new StyledLabel(cardText("expense.recognition.changed"), FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
            mark->setObjectName(QStringLiteral("changedMark"));
            row->addWidget(mark);
        } else if (hasEvidence) {
            auto* finder = new SymbolView(QStringLiteral("viewfinder"), FontSpec(TextStyle::Caption2), DesignTokens::accent(), this);
            finder->setObjectName(QStringLiteral("evidenceMark"));
            finder->setFixedSize(11, 11);
            row->addWidget(finder);
        }
        // The labels and the symbol cover most of the chip. Letting mouse events pass through them
        // makes a press anywhere on the chip reach the button. The loop has to come after all
        // children are created, or a later one would be missed.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool isChanged() const { return m_changed; }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // QAbstractButton draws nothing itself, so the background is painted here; the child labels
    // are drawn on top of it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = DesignTokens::primary();
        fill.setAlphaF(m_changed ? 0.03 : 0.06);
        QPainterPath capsule;
        // Half the height as radius makes the ends full semicircles: a chip 24 high gets a radius
        // of 12.
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, fill);
    }

private:
    bool m_changed;
};

} // namespace

// Takes over the inputs and builds the card from them in one pass. The click handlers capture the
// card and read their callbacks from m_inputs when clicked, so m_inputs has to stay as it is for
// the card's lifetime.
ReceiptRecognitionCard::ReceiptRecognitionCard(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("recognitionCard"));
    // Refers to the member, not to the parameter, whose content has already been moved away at
    // this point.
    const ReceiptRecognitionDraft& draft = m_inputs.draft;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The symbol gets its colour once, here. The background asks tint() at every painting; both
    // agree because the draft does not change after construction.
    auto* symbol = new SymbolView(QStringLiteral("text.viewfinder"), FontSpec(TextStyle::Title3), tint(), this);
    symbol->setFixedSize(22, 22);
    header->addWidget(symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new StyledLabel(cardText("expense.recognition.title"), FontSpec(TextStyle::Subheadline, QFont::DemiBold), DesignTokens::primary(), this));
    m_status = new StyledLabel(Card::statusLines(draft, m_inputs.isApplied, m_inputs.newSupplierName).join(QLatin1Char('\n')),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    texts->addWidget(m_status);
    header->addLayout(texts, 1);
    column->addLayout(header);

    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("chips"));
    auto* flow = new CustomLayout(ChipFlowLayout(6), chips);
    flow->setContentsMargins(contentInset, 0, 0, 0);
    for (const Field field : Card::shownFields(draft)) {
        // Before the values are applied the form has nothing to compare with, so isChanged is not
        // even asked and no chip is struck through. A missing callback counts as unchanged.
        const bool changed = m_inputs.isApplied && m_inputs.isChanged && m_inputs.isChanged(field);
        // A field without an entry gives an empty default here, the same as an entry without any
        // place.
        const bool hasEvidence = !draft.evidence.value(field).isEmpty();
        // With a country the value is written in that country's way; without one the overload that
        // takes no country chooses the notation.
        auto* chip = new RecognitionChip(Card::fieldLabel(field), m_inputs.country ? Card::fieldValue(draft, field, *m_inputs.country) : Card::fieldValue(draft, field), changed, hasEvidence, chips);
        chip->setObjectName(QStringLiteral("chip.") + ReceiptRecognitionDraft::rawValue(field));
        // The cursor and focus settings of the chip do not block a click, so the handler itself
        // checks for evidence before it calls onShow.
        connect(chip, &QAbstractButton::clicked, this, [this, field, hasEvidence] {
            if (hasEvidence && m_inputs.onShow)
                m_inputs.onShow(field);
        });
        flow->addWidget(chip);
        // The key is the field as an int, and chip() has to convert in the same way to find it
        // again.
        m_chips.insert(int(field), chip);
    }
    column->addWidget(chips);

    // Nothing read from the photo: nothing to apply either.
    if (!m_inputs.isApplied && !draft.isNothingRead()) {
        auto* apply = new QPushButton(cardText("expense.eInvoice.apply"), this);
        apply->setObjectName(QStringLiteral("apply"));
        apply->setFlat(true);
        apply->setCursor(Qt::PointingHandCursor);
        apply->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0; }")
                                 .arg(DesignTokens::accent().name()));
        AppScaledFontModifier::apply(apply, FontSpec(TextStyle::Subheadline, QFont::Medium));
        // The card does not switch to its applied look by itself; after onApply it shows the new
        // state once it is built again with isApplied set.
        connect(apply, &QPushButton::clicked, this, [this] {
            if (m_inputs.onApply)
                m_inputs.onApply();
        });
        auto* row = new QHBoxLayout;
        row->setContentsMargins(contentInset, 0, 0, 0);
        row->addWidget(apply);
        row->addStretch(1);
        column->addLayout(row);
        m_apply = apply;
    }

    if (m_inputs.newSupplierName) {
        // The offer to create the recognised seller as supplier: on saving, or now; the button goes
        // under the choice where the card is too narrow for both in a row.
        auto* offer = new QWidget(this);
        offer->setObjectName(QStringLiteral("supplierOffer"));
        auto* row = new CustomLayout(ChipFlowLayout(12, 8), offer);
        row->setContentsMargins(contentInset, 0, 0, 0);
        auto* onSave = new ModernCheckBox(QStringLiteral("expense.supplierOffer.createOnSave"), this);
        onSave->setObjectName(QStringLiteral("createsSupplierOnSave"));
        // The initial state is set before the signal is connected, so building the card does not
        // write the choice back to the editor. Without the getter the box starts unchecked.
        onSave->setChecked(m_inputs.createsSupplierOnSave && m_inputs.createsSupplierOnSave());
        connect(onSave, &QCheckBox::toggled, this, [this](bool on) {
            if (m_inputs.setCreatesSupplierOnSave)
                m_inputs.setCreatesSupplierOnSave(on);
        });
        auto* now = new QPushButton(cardText("expense.supplierOffer.createNow"), this);
        now->setObjectName(QStringLiteral("createSupplierNow"));
        now->setCursor(Qt::PointingHandCursor);
        now->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
        AppScaledFontModifier::apply(now, FontSpec(TextStyle::Subheadline));
        // This creates the supplier at once and leaves the checkbox above as it is; reconciling
        // the two is up to the owner of the callbacks.
        connect(now, &QPushButton::clicked, this, [this] {
            if (m_inputs.onCreateSupplier)
                m_inputs.onCreateSupplier();
        });
        row->addWidget(onSave);
        row->addWidget(now);
        column->addWidget(offer);
    }
}

// Derived from the draft on every call, so there is no stored colour that could fall out of step
// with the amounts.
QColor ReceiptRecognitionCard::tint() const
{
    return Card::amountsAreDoubtful(m_inputs.draft) ? DesignTokens::orange() : DesignTokens::accent();
}

// Returns null for a field that shownFields() left out.
QAbstractButton* ReceiptRecognitionCard::chip(Field field) const
{
    return m_chips.value(int(field), nullptr);
}

void ReceiptRecognitionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the 1 px outline falls on whole pixels and stays inside the
    // widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, 10, 10);
    QColor fill = tint();
    fill.setAlphaF(0.07);
    painter.fillPath(shape, fill);
    QColor outline = tint();
    outline.setAlphaF(0.25);
    painter.setPen(QPen(outline, 1));
    // The painter has no brush set, so this draws the outline alone and leaves the fill from above
    // untouched.
    painter.drawPath(shape);
}
