// The shared number fields of the sequence cards.
#include "settings/defaults/views/SequenceNumberFields.h"

#include "settings/defaults/views/InvoiceDefaultsParts.h"

#include "company/views/FormPieces.h"
#include "invoices/editor_views/SymbolCaption.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Sequence = InvoiceDefaultsForm::Sequence;
using SequenceValues = InvoiceDefaultsForm::SequenceValues;

namespace {

// Builds the number controls of one sequence and keeps them in step with an InvoiceDefaultsForm.
// The constructor picks one of two arrangements by whether the sequence has a pattern attribute;
// members that belong to the other one stay null and are tested before use. Typing flows from a
// field through bind() into the form's edit(), and refresh() brings the form's values back, with
// m_refreshing keeping that return trip from being written again. The form is held by reference,
// so it must outlive the widget.
constexpr int prefixWidth = 140;

} // namespace

// refresh() has to stay last: it uses m_preview, m_warning and m_warningText without a null test.
// It also shows and hides boxes, and a box shown before its layout has given it a parent would
// open as a window of its own.
SequenceNumberFields::SequenceNumberFields(
    InvoiceDefaultsForm& form, Sequence sequence, int rowWidth, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_sequence(sequence)
    , m_rowWidth(rowWidth)
{
    const InvoiceDefaultsForm::SequenceInfo& info = InvoiceDefaultsForm::info(sequence);
    setObjectName(info.base + QStringLiteral("NumberFields"));
    // An empty pattern attribute marks a sequence without a number format. For it m_pattern,
    // m_yearHint, m_nextRow, m_nextRowLayout and m_datevHint stay null.
    const bool hasPattern = !info.patternAttribute.isEmpty();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    if (!hasPattern) {
        // Customer and article numbers: "Kundennummer-Präfix" / "Artikelnummer-Präfix".
        const bool customer = sequence == Sequence::customer;
        // A patternless sequence other than customer falls to the article caption, so a further
        // one of that kind needs its own case here.
        m_prefix = new ModernTextField(customer ? QStringLiteral("Kundennummer-Präfix") : QStringLiteral("Artikelnummer-Präfix"),
            info.initialPrefix);
        m_next = new ModernTextField(info.labelKey, QStringLiteral("1"), QStringLiteral("arrow.right.circle"));
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(m_prefix, 0, Qt::AlignBottom);
        row->addWidget(m_next, 1, Qt::AlignBottom);
        column->addLayout(row);
        const InvoiceDefaultsParts::PreviewChip chip = InvoiceDefaultsParts::previewChip();
        m_preview = chip.value;
        auto* previewRow = new QHBoxLayout;
        previewRow->setSpacing(12);
        previewRow->addWidget(chip.box);
        previewRow->addStretch(1);
        column->addLayout(previewRow);
    } else {
        m_prefix = new ModernTextField(QStringLiteral("Präfix"), info.initialPrefix);
        m_pattern = new ModernTextField(QStringLiteral("Nummernformat"), QStringLiteral("{YYYY}-{NNN}"));
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(m_prefix);
        row->addWidget(m_pattern, 1);
        column->addLayout(row);

        m_yearHint = new RoundedBox(8);
        m_yearHint->setObjectName(QStringLiteral("literalYearHint"));
        m_yearHint->setFill(DesignTokens::withOpacity(DesignTokens::blue(), 0.04));
        auto* hintRow = new QHBoxLayout(m_yearHint);
        hintRow->setContentsMargins(12, 12, 12, 12);
        hintRow->setSpacing(8);
        hintRow->addWidget(new SymbolView(QStringLiteral("calendar"), { TextStyle::Subheadline }, DesignTokens::blue()),
            0, Qt::AlignTop);
        auto* hintColumn = new QVBoxLayout;
        hintColumn->setSpacing(6);
        m_yearHintText = FormPieces::wrapped(new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary()));
        hintColumn->addWidget(m_yearHintText);
        m_yearButton = SymbolCaption::makeActionButton(QStringLiteral("numberPattern.literalYear.replace"),
            [this] { m_form.replaceLiteralYear(m_sequence); }, m_yearHint);
        m_yearButton->setObjectName(QStringLiteral("replaceLiteralYear"));
        hintColumn->addWidget(m_yearButton, 0, Qt::AlignLeft);
        hintRow->addLayout(hintColumn, 1);
        column->addWidget(m_yearHint);
        column->addWidget(FormPieces::divider());

        m_next = new ModernTextField(info.labelKey, QStringLiteral("1"), QStringLiteral("arrow.right.circle"));
        // A widget around the row lets refresh() hide field and preview together. The layout is
        // kept as a member because setCompact() turns its direction.
        m_nextRow = new QWidget;
        m_nextRowLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_nextRow);
        m_nextRowLayout->setContentsMargins(0, 0, 0, 0);
        m_nextRowLayout->setSpacing(12);
        m_nextRowLayout->addWidget(m_next);
        const InvoiceDefaultsParts::PreviewChip chip = InvoiceDefaultsParts::previewChip();
        m_preview = chip.value;
        auto* chipRow = new QHBoxLayout;
        chipRow->setSpacing(8);
        chipRow->addWidget(chip.box, 0, Qt::AlignVCenter);
        chipRow->addStretch(1);
        m_nextRowLayout->addLayout(chipRow, 1);
        column->addWidget(m_nextRow);

        if (sequence == Sequence::invoice) {
            // Under daily reset and per-customer numbers only the preview stands.
            m_previewOnlyRow = new QWidget;
            auto* onlyRow = new QHBoxLayout(m_previewOnlyRow);
            onlyRow->setContentsMargins(0, 0, 0, 0);
            onlyRow->setSpacing(12);
            // The chip in m_nextRow vanishes with that row, so this row needs a second one;
            // refresh() gives both the same text.
            const InvoiceDefaultsParts::PreviewChip only = InvoiceDefaultsParts::previewChip();
            m_previewOnly = only.value;
            onlyRow->addWidget(only.box);
            onlyRow->addStretch(1);
            column->addWidget(m_previewOnlyRow);
        }
    }
    m_next->setObjectName(info.nextNumberName);
    m_prefix->setObjectName(info.prefixAttribute);
    bind(m_prefix, &SequenceValues::prefix);
    if (m_pattern) {
        m_pattern->setObjectName(info.patternAttribute);
        bind(m_pattern, &SequenceValues::pattern);
    }
    bind(m_next, &SequenceValues::nextNumberText);

    const InvoiceDefaultsParts::NoteBox warning
        = InvoiceDefaultsParts::noteBox(QStringLiteral("exclamationmark.triangle.fill"), DesignTokens::orange(), 0.08, {});
    m_warning = warning.box;
    m_warning->setObjectName(QStringLiteral("nextNumberWarning"));
    m_warningText = warning.text;
    column->addWidget(m_warning);
    if (hasPattern) {
        const InvoiceDefaultsParts::NoteBox datev = InvoiceDefaultsParts::noteBox(
            QStringLiteral("exclamationmark.triangle.fill"), DesignTokens::orange(), 0.08, {});
        m_datevHint = datev.box;
        m_datevHint->setObjectName(QStringLiteral("datevDocumentFieldHint"));
        m_datevHintText = datev.text;
        column->addWidget(m_datevHint);
    }
    setCompact(false);
    refresh();
}

// Writes an edit of `field` straight into the given member of this sequence's values: bound to
// &SequenceValues::prefix, typing "RE-" sets the prefix to "RE-". The text goes over as it
// arrives; nothing is trimmed or checked here.
void SequenceNumberFields::bind(ModernTextField* field, QString SequenceValues::* member)
{
    connect(field, &ModernTextField::textChanged, this, [this, member](const QString& text) {
        // refresh() sets texts too; without this test they would come back as edits while the
        // form's values are still being shown.
        if (m_refreshing)
            return;
        m_form.edit([&](InvoiceDefaultsForm::Values& values) { values.sequence(m_sequence).*member = text; });
    });
}

void SequenceNumberFields::setCompact(bool compact)
{
    // The narrow fields are never narrower than their caption at the current text size.
    const auto narrow = [](ModernTextField* field, int width) { return std::max(width, field->minimumSizeHint().width()); };
    // The larger width wins: a field that needs 165 gets 165, one that needs 90 gets 140. The size
    // hint is read at this moment, so a changed text size counts from the next call of
    // setCompact().
    m_prefix->setMaximumWidth(narrow(m_prefix, prefixWidth));
    // Without a number format there is no row to turn, and the prefix is the one field with a cap.
    if (!m_nextRowLayout)
        return;
    m_nextRowLayout->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_nextRowLayout->setSpacing(compact ? 10 : 12);
    // Stacked, the field may take the full width: QWIDGETSIZE_MAX lifts the cap that the wide
    // arrangement set.
    m_next->setMaximumWidth(compact ? QWIDGETSIZE_MAX : narrow(m_next, m_rowWidth));
}

void SequenceNumberFields::refresh()
{
    // Stays set until the last line. An early return in between would leave it on, and bind()
    // would then drop all later typing.
    m_refreshing = true;
    const SequenceValues& values = m_form.values().sequence(m_sequence);
    // Only a text that differs is set again, so the cursor of the field being typed in stays.
    const auto show = [](ModernTextField* field, const QString& text) {
        if (field && field->text() != text)
            field->setText(text);
    };
    show(m_prefix, values.prefix);
    show(m_pattern, values.pattern);
    show(m_next, values.nextNumberText);
    const QString preview = m_form.preview(m_sequence);
    m_preview->setText(preview);
    if (m_yearHint) {
        const std::optional<int> year = m_form.literalYear(m_sequence);
        m_yearHint->setVisible(year.has_value());
        if (year)
            m_yearHintText->setText(LocalizedStrings::format(
                QStringLiteral("numberPattern.literalYear.hint %@"), { QString::number(*year) }));
    }
    // For an invoice m_nextRow and m_previewOnlyRow take turns, so exactly one of them shows the
    // preview. For other sequences this is false and the field stays.
    const bool hidden = m_sequence == Sequence::invoice && m_form.hidesInvoiceNextNumber();
    if (m_nextRow)
        m_nextRow->setVisible(!hidden);
    if (m_previewOnlyRow) {
        m_previewOnlyRow->setVisible(hidden);
        m_previewOnly->setText(preview);
    }
    // The check may read the store (order confirmations and delivery notes): only when the number
    // or its form changed, not on every change elsewhere on the screen.
    const QStringList checked { values.prefix, values.pattern, values.nextNumberText,
        QString::number(m_form.usedNumbersRevision()) };
    // m_checked starts empty while the new list has four entries, so the first run computes the
    // warning. The revision is part of the key so that changed used numbers ask again even though
    // the three texts are the same.
    if (checked != m_checked) {
        m_checked = checked;
        m_lastWarning = m_form.nextNumberWarning(m_sequence);
    }
    // The kept warning survives while the field is hidden. If the field returns with the same
    // values, it shows again without a new check.
    const std::optional<QString> warning = hidden ? std::nullopt : m_lastWarning;
    m_warning->setVisible(warning.has_value());
    m_warningText->setText(warning.value_or(QString()));
    if (m_datevHint) {
        const std::optional<QString> datev = m_form.datevDocumentFieldHint(m_sequence);
        m_datevHint->setVisible(datev.has_value());
        m_datevHintText->setText(datev.value_or(QString()));
    }
    m_refreshing = false;
}

QString SequenceNumberFields::previewText() const
{
    return m_preview->text();
}

QString SequenceNumberFields::literalYearHint() const
{
    // isHidden() tells the box's own flag. isVisible() would also be false while the window around
    // it isn't shown, and the hint would read as empty.
    return m_yearHint && !m_yearHint->isHidden() ? m_yearHintText->text() : QString();
}

QString SequenceNumberFields::warningText() const
{
    return m_warning->isHidden() ? QString() : m_warningText->text();
}

QString SequenceNumberFields::datevDocumentFieldHint() const
{
    return m_datevHint && !m_datevHint->isHidden() ? m_datevHintText->text() : QString();
}

// Without m_nextRow nothing hides the field, so the answer is true; otherwise the row's own flag
// decides.
bool SequenceNumberFields::showsNextNumberField() const
{
    return !m_nextRow || !m_nextRow->isHidden();
}
