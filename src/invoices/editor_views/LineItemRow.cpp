// One ordinary position of a document editor's position list.
#include "invoices/editor_views/LineItemRow.h"

#include "catalog/UnitVocabulary.h"
#include "format/AmountInput.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "ui/views/QuantityField.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/ItemMoveButtons.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/TypedInputCheck.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QVBoxLayout>


#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

QString span(const QString& text, const QColor& color, bool semibold = false)
{
    return QStringLiteral("<span style=\"color:%1;%2\">%3</span>")
        .arg(color.name(), semibold ? QStringLiteral("font-weight:600;") : QString(), text.toHtmlEscaped());
}

// A plain text of the compact line. A label lays its text out anew for every paint, and a list
// scrolled to a new row paints every row in view: the text keeps its layout until the text, the
// font or the wrapping width changes. It draws what the label draws; where the label would take
// another path (rich or selectable text, tabs or line breaks, right-to-left text, a margin, an
// indent, a frame, a style sheet or another style) it leaves the painting to the label.
class RowText : public StyledLabel
{
public:
    RowText(const FontSpec& font, const QColor& color, QWidget* parent)
        : StyledLabel(QString(), font, color, parent)
    { }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!paintsItself()) {
            StyledLabel::paintEvent(event);
            return;
        }
        const QString shown = text();
        if (shown.isEmpty())
            return;
        const QRect area = contentsRect();
        const bool wraps = wordWrap();
        if (!m_layout || m_laidOut != shown || m_font != font() || (wraps && m_width != area.width())) {
            m_layout.emplace(shown, font());
            QTextOption option;
            option.setTextDirection(Qt::LeftToRight);
            option.setAlignment(Qt::AlignLeft);
            m_layout->setTextOption(option);
            m_layout->setCacheEnabled(true);
            m_layout->beginLayout();
            const qreal lineWidth = wraps ? qreal(std::max(0, area.width())) : qreal(0x01000000);
            for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
                line.setLineWidth(lineWidth);
                line.setPosition(QPointF(0, 0));
            }
            m_layout->endLayout();
            m_laidOut = shown;
            m_font = font();
            m_width = area.width();
        }
        if (m_layout->lineCount() != 1) {
            // Lines below the first are placed as the label places them.
            StyledLabel::paintEvent(event);
            return;
        }
        const QTextLine line = m_layout->lineAt(0);
        const qreal height = line.ascent() + line.descent();
        const qreal width = line.naturalTextWidth();
        const Qt::Alignment align = alignment();
        qreal top = 0;
        if (align & Qt::AlignBottom)
            top = area.height() - height;
        else if (align & Qt::AlignVCenter)
            top = (area.height() - height) / 2;
        qreal boundsLeft = 0;
        qreal left = 0;
        if (align & Qt::AlignRight) {
            boundsLeft = area.width() - width;
            left = area.width() - line.horizontalAdvance();
        } else if (align & Qt::AlignHCenter) {
            boundsLeft = (area.width() - width) / 2;
            left = (area.width() - line.horizontalAdvance()) / 2;
        }
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
        const QRectF bounds(area.x() + boundsLeft, area.y() + top, width, height);
        if (!QRectF(area).contains(bounds))
            painter.setClipRect(area, Qt::IntersectClip);
        line.draw(&painter, QPointF(area.x() + left, area.y() + top));
    }
    void changeEvent(QEvent* event) override
    {
        m_layout.reset();
        StyledLabel::changeEvent(event);
    }

private:
    bool paintsItself() const
    {
        const QString shown = text();
        const bool plain = textFormat() == Qt::PlainText
            || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
        return plain && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
            && margin() == 0 && indent() <= 0 && frameWidth() == 0 && !testAttribute(Qt::WA_StyleSheet)
            && style()->name() == QLatin1String("fusion") && !shown.isRightToLeft()
            && !shown.contains(QLatin1Char('\t')) && !shown.contains(QLatin1Char('\n'))
            && !shown.contains(QLatin1Char('\r')) && !shown.contains(QChar(0x9c));
    }

    std::optional<QTextLayout> m_layout;
    QString m_laidOut;
    QFont m_font;
    int m_width = -1;
};

// A figure column, which wraps a long unit under its number. The row's layout asks a wrapping
// label's height for a width on every pass, and a label lays its text out anew for each answer: the
// cell keeps its answers for the text it shows.
class FigureCell : public RowText
{
public:
    FigureCell(const FontSpec& font, QWidget* parent)
        : RowText(font, DesignTokens::primary(), parent)
    { }

    int heightForWidth(int width) const override
    {
        if (text() != m_measured) {
            m_heights.clear();
            m_measured = text();
        }
        for (const auto& [knownWidth, height] : m_heights) {
            if (knownWidth == width)
                return height;
        }
        const int height = StyledLabel::heightForWidth(width);
        if (m_heights.size() == remembered)
            m_heights.removeFirst();
        m_heights.append({ width, height });
        return height;
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // The font, the style or the margins may have changed.
        m_heights.clear();
        RowText::changeEvent(event);
    }

private:
    static constexpr qsizetype remembered = 4;
    mutable QString m_measured;
    mutable QList<std::pair<int, int>> m_heights;
};

StyledLabel* cell(int width, const FontSpec& font, QWidget* parent)
{
    auto* label = new FigureCell(font, parent);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

// The column's width, or more when one word of the text (a long number) does not fit in it.
void fitToWords(StyledLabel* label, int width)
{
    const QFontMetrics metrics(label->font());
    int widest = width;
    for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word) + 2);
    label->setFixedWidth(widest);
}

// The first box of the line that holds a refused text: its caption, what it expects, and why the
// text is refused, read as the box of the edit form reads it.
struct Refusal
{
    QString caption;
    TypedInputCheck::Expected expected;
    AmountInput::Problem problem;
};

std::optional<Refusal> firstRefusal(const LineItemFormData& line, bool pricesIncludeVat)
{
    using Box = LineItemFormData::Box;
    using Expected = TypedInputCheck::Expected;
    const AmountInput::Notation notation = CurrencyStore::notation();
    for (auto it = line.refusedTexts.cbegin(); it != line.refusedTexts.cend(); ++it) {
        Refusal refusal { QString(), Expected::amount, AmountInput::Problem::notANumber };
        AmountInput::Limits limits = AmountInput::amountLimits(true, false);
        switch (it.key()) {
        case Box::quantity:
            refusal = { LocalizedStrings::text(QStringLiteral("Menge")), Expected::quantity, refusal.problem };
            limits = AmountInput::quantityLimits();
            break;
        case Box::unitPrice:
            refusal.caption = LocalizedStrings::text(LineItemEditForm::priceLabel(pricesIncludeVat));
            break;
        case Box::discount:
            refusal.caption = LocalizedStrings::text(QStringLiteral("Rabatt"));
            refusal.expected = line.discountIsPercentage ? Expected::percent : Expected::amount;
            limits = line.discountIsPercentage ? AmountInput::percentLimits() : AmountInput::amountLimits(false);
            break;
        case Box::purchasePrice:
            refusal.caption = LocalizedStrings::text(QStringLiteral("Einkaufspreis je Einheit (intern)"));
            limits = AmountInput::amountLimits(false);
            break;
        }
        const AmountInput::Problem problem = AmountInput::read(it.value(), limits, notation).problem;
        if (problem != AmountInput::Problem::none)
            refusal.problem = problem;
        return refusal;
    }
    return std::nullopt;
}

} // namespace

LineItemRow::LineItemRow(const LineItemFormData& line, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_line(line)
    , m_inputs(std::move(inputs))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_compact = new QWidget(this);
    m_compact->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(m_compact);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    m_moves = PositionRowParts::makeMoveButtons(m_inputs.moves, m_compact);
    row->addWidget(m_moves);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new RowText(FontSpec(TextStyle::Subheadline), DesignTokens::primary(), m_compact);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setMinimumWidth(40);
    texts->addWidget(m_name);
    m_description = new RowText(FontSpec(TextStyle::Caption), DesignTokens::secondary(), m_compact);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setMinimumWidth(40);
    texts->addWidget(m_description);
    m_badges = new StyledLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary(), m_compact);
    m_badges->setTextFormat(Qt::RichText);
    // One line: a wrapping label would make every row of a long list answer height-for-width
    // questions on each change of the list's height.
    m_badges->setMinimumWidth(40);
    texts->addWidget(m_badges);
    row->addLayout(texts, 1);

    m_quantity = cell(quantityColumnWidth, FontSpec(TextStyle::Subheadline, std::nullopt, true), m_compact);
    row->addWidget(m_quantity);
    m_price = cell(amountColumnWidth, FontSpec(TextStyle::Subheadline, std::nullopt, true), m_compact);
    row->addWidget(m_price);
    m_total = cell(amountColumnWidth, FontSpec(TextStyle::Subheadline, QFont::Medium, true), m_compact);
    row->addWidget(m_total);
    column->addWidget(m_compact);

    m_delete = PositionRowParts::makeDeleteSlot(m_inputs.amountsLocked, TextStyle::Caption, [this] {
        if (m_inputs.onDelete)
            m_inputs.onDelete();
    }, m_compact);
    row->addWidget(m_delete);

    updateCompactLine();
    updateEditing();
}

void LineItemRow::setLine(const LineItemFormData& line)
{
    if (line == m_line)
        return;
    // The position is not shown: a line that only moved keeps its compact line as it is.
    m_line.position = line.position;
    const bool shownChanged = line != m_line;
    m_line = line;
    if (shownChanged)
        updateCompactLine();
    if (m_form)
        m_form->setLine(line);
}

void LineItemRow::setPlace(int number, bool canMoveUp, bool canMoveDown)
{
    if (number != m_inputs.number) {
        m_inputs.number = number;
        if (m_line.name.isEmpty())
            m_name->setText(displayName(m_line, number));
        // A refusal names the position by its number.
        if (m_line.holdsRefusedText())
            updateCompactLine();
    }
    if (canMoveUp != m_inputs.moves.canMoveUp || canMoveDown != m_inputs.moves.canMoveDown) {
        m_inputs.moves.canMoveUp = canMoveUp;
        m_inputs.moves.canMoveDown = canMoveDown;
        m_moves->upButton()->setEnabled(canMoveUp);
        m_moves->downButton()->setEnabled(canMoveDown);
    }
}

void LineItemRow::setInputs(Inputs inputs)
{
    const bool lockChanged = inputs.amountsLocked != m_inputs.amountsLocked;
    m_inputs = std::move(inputs);
    PositionRowParts::updateMoveButtons(m_moves, m_inputs.moves);
    if (lockChanged) {
        auto* row = static_cast<QHBoxLayout*>(m_compact->layout());
        QWidget* replacement = PositionRowParts::makeDeleteSlot(m_inputs.amountsLocked, TextStyle::Caption, [this] {
            if (m_inputs.onDelete)
                m_inputs.onDelete();
        }, m_compact);
        delete row->replaceWidget(m_delete, replacement);
        delete m_delete;
        m_delete = replacement;
    }
    updateCompactLine();
    updateEditing();
}

void LineItemRow::updateCompactLine()
{
    const bool editing = m_inputs.isEditing;
    m_name->setText(displayName(m_line, m_inputs.number));
    const QColor nameColor = m_line.name.isEmpty() ? DesignTokens::secondary() : DesignTokens::primary();
    if (m_name->color() != nameColor)
        m_name->setColor(nameColor);

    // A refused text shows as typed, in red, where the number would stand; the line's sum is withheld.
    using Box = LineItemFormData::Box;
    const auto shownOr = [this](Box box, const QString& figure) {
        return m_line.refusedTexts.contains(box) ? m_line.refusedTexts.value(box) : figure;
    };
    const auto colourOf = [this](Box box, const QColor& color) {
        return m_line.refusedTexts.contains(box) ? DesignTokens::red() : color;
    };
    QStringList badges;
    std::optional<QString> badge = discountBadge(m_line);
    if (m_line.isStandard() && m_line.refusedTexts.contains(Box::discount))
        badge = m_line.refusedTexts.value(Box::discount);
    const QColor badgeColor = colourOf(Box::discount, DesignTokens::accent());
    const bool laborCost = m_inputs.offersLaborCost && m_line.isLaborCost;
    const bool exempt = isExemptLine(m_line, m_inputs.taxMode);
    if (m_inputs.showsColumns) {
        if (badge)
            badges.append(
                span(LocalizedStrings::text(QStringLiteral("Rabatt")) + QLatin1Char(' ') + *badge, badgeColor));
    } else {
        badges.append(
            span(shownOr(Box::quantity, quantityText(m_line)), colourOf(Box::quantity, DesignTokens::secondary())));
        badges.append(span(QStringLiteral("×"), DesignTokens::tertiary()));
        badges.append(span(shownOr(Box::unitPrice, CurrencyStore::formatUnitPrice(m_line.unitPrice)),
            colourOf(Box::unitPrice, DesignTokens::secondary())));
        if (badge)
            badges.append(span(*badge, badgeColor));
    }
    if (laborCost)
        badges.append(span(QStringLiteral("§ 35a"), DesignTokens::secondary()));
    if (exempt)
        badges.append(span(LocalizedStrings::text(QStringLiteral("vat.exempt.short")), DesignTokens::secondary()));
    if (m_line.notOrdered)
        badges.append(span(LocalizedStrings::text(QStringLiteral("nicht beauftragt")), DesignTokens::orange(), true));
    m_badges->setText(badges.join(QStringLiteral("&nbsp;&nbsp;")));

    const bool showsDescription = m_inputs.showsColumns && !editing && !m_line.itemDescription.isEmpty();
    m_description->setText(m_line.itemDescription.section(QLatin1Char('\n'), 0, 0));
    m_description->setVisible(showsDescription);
    m_badges->setVisible(!editing && !badges.isEmpty());
    m_quantity->setText(shownOr(Box::quantity, quantityText(m_line)));
    m_quantity->setColor(colourOf(Box::quantity, DesignTokens::primary()));
    m_price->setText(shownOr(Box::unitPrice, CurrencyStore::formatUnitPrice(m_line.unitPrice)));
    m_price->setColor(colourOf(Box::unitPrice, DesignTokens::primary()));
    // The unit goes under the number rather than the number under the next column.
    fitToWords(m_quantity, quantityColumnWidth);
    fitToWords(m_price, amountColumnWidth);
    m_total->setText(m_line.holdsRefusedText() ? TypedInputCheck::withheldFigure()
                                               : CurrencyStore::format(m_line.discountedTotal()));
    // The closed line stands for its boxes: the form's figures and its actions find the mark here.
    const std::optional<Refusal> refusal = editing ? std::nullopt : firstRefusal(m_line, m_inputs.pricesIncludeVat);
    if (refusal) {
        TypedInputCheck::setBoxName(m_total,
            LocalizedStrings::format(QStringLiteral("input.unreadable.position %@ %@"),
                { QString::number(m_inputs.number), refusal->caption }));
        TypedInputCheck::mark(m_total, refusal->expected, refusal->problem);
    } else {
        TypedInputCheck::mark(m_total, std::nullopt);
    }
    m_quantity->setVisible(m_inputs.showsColumns && !editing);
    m_price->setVisible(m_inputs.showsColumns && !editing);
    m_total->setVisible(!editing);
}

void LineItemRow::updateEditing()
{
    if (!m_inputs.isEditing) {
        if (m_form) {
            // Leaving, a field may still report what was typed in it.
            m_form->hide();
            LineItemEditForm* form = std::exchange(m_form, nullptr);
            disconnect(form, nullptr, this, nullptr);
            layout()->removeWidget(form);
            if (m_inputs.spareForm)
                m_inputs.spareForm->keep(form);
            else
                form->deleteLater();
        }
        update();
        return;
    }
    LineItemEditForm::Inputs formInputs { m_inputs.taxMode, m_inputs.showsColumns, m_inputs.vatChoices,
        m_inputs.pricesIncludeVat, m_inputs.amountsLocked, m_inputs.offersLaborCost, m_inputs.customUnits,
        m_inputs.onCreateUnit };
    if (!m_form) {
        m_form = m_inputs.spareForm ? m_inputs.spareForm->take(m_line, formInputs, this)
                                    : new LineItemEditForm(m_line, formInputs, this);
        layout()->addWidget(m_form);
        connect(m_form, &LineItemEditForm::lineChanged, this, &LineItemRow::lineEdited);
        // A kept form was hidden; like a new one it shows once the row's layout has taken it in.
        if (m_form->isHidden()) {
            QMetaObject::invokeMethod(m_form, [form = m_form, row = QPointer<LineItemRow>(this)] {
                if (row && row->m_form == form)
                    form->show();
            }, Qt::QueuedConnection);
        }
    } else {
        m_form->setInputs(formInputs);
    }
    // The focus request is taken when the form is shown, not while the row stays closed.
    if (m_inputs.requestsFocus) {
        m_inputs.requestsFocus = false;
        m_form->takeFocusRequest(m_inputs.onFocusRequestHandled);
    }
    update();
}

void LineItemRow::lineEdited(const LineItemFormData& line)
{
    if (line == m_line)
        return;
    m_line = line;
    updateCompactLine();
    Q_EMIT lineChanged(line);
}

void LineItemRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_compact->geometry().contains(event->position().toPoint())
        && m_inputs.onTap)
        m_inputs.onTap();
    QWidget::mouseReleaseEvent(event);
}

void LineItemRow::paintEvent(QPaintEvent*)
{
    if (!m_inputs.isEditing)
        return;
    QPainter painter(this);
    // The open row is tall: filled in bands, its tint needs no worker threads.
    const QColor tint = DesignTokens::withOpacity(DesignTokens::accent(), 0.04);
    FieldFrame::paintInBands(painter, rect(), [&] { painter.fillRect(rect(), tint); });
}

QString LineItemRow::displayName(const LineItemFormData& line, int number)
{
    if (!line.name.isEmpty())
        return line.name;
    return LocalizedStrings::text(QStringLiteral("Position")) + QLatin1Char(' ') + QString::number(number);
}

std::optional<QString> LineItemRow::discountBadge(const LineItemFormData& line)
{
    if (!line.isStandard() || !(line.discountValue > 0))
        return std::nullopt;
    const QString minus = QStringLiteral("\u2212");
    if (!line.discountIsPercentage)
        return minus + CurrencyStore::format(line.discountValue);
    // Whole percentages of any size are written in full, so no cast to an integer can overflow.
    const bool whole = std::isfinite(line.discountValue) && std::floor(line.discountValue) == line.discountValue;
    QString number = whole ? QString::number(line.discountValue, 'f', 0)
                           : AmountInput::percentText(Money::roundedToDecimals(line.discountValue, 1), CurrencyStore::notation());
    return minus + number + QStringLiteral(" %");
}

bool LineItemRow::isExemptLine(const LineItemFormData& line, TaxMode taxMode)
{
    return taxMode == TaxMode::regular && line.vatCategoryRaw == QStringLiteral("E");
}

QString LineItemRow::quantityText(const LineItemFormData& line)
{
    // The company's number form, whatever the machine's locale.
    const QString number = QuantityField::format(line.quantity);
    const QString unit = UnitVocabulary::inflectedName(line.unit, line.quantity, std::nullopt);
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}
