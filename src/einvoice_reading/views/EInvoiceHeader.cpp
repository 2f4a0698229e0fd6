// The head of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceHeader.h"

#include "einvoice_reading/views/EInvoiceAdaptiveRow.h"
#include "einvoice_reading/views/EInvoiceBadge.h"
#include "einvoice_reading/views/EInvoicePresentation.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// The badges scroll sideways when the row is narrower than they are, without a visible bar; the
// strip is as tall as its badges at every text size.
class BadgeStrip : public QScrollArea
{
public:
    explicit BadgeStrip(QWidget* strip)
    {
        setObjectName(QStringLiteral("badgeLine"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll area stretches the strip to the viewport but does not shrink it below its
        // minimum size. Because a badge's minimum is its full size hint, a narrow row leaves the
        // strip wider than the viewport, and that surplus is what scrolls.
        setWidgetResizable(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        strip->setAutoFillBackground(false);
        setWidget(strip);
        strip->installEventFilter(this);
    }

    // The height comes from the strip and not from the scroll area's own hint; with the fixed
    // vertical policy this is exactly the height the row gets.
    QSize sizeHint() const override { return { QScrollArea::sizeHint().width(), widget()->sizeHint().height() }; }
    // A minimum width of 0 lets the surrounding layout make the row narrower than its badges. The
    // height may not give way, since the vertical bar is switched off.
    QSize minimumSizeHint() const override { return { 0, widget()->sizeHint().height() }; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The strip's layout asks for a new pass when a badge changes size, for instance after a
        // change of text size. The outer layout does not see that through a scroll area, so
        // updateGeometry() makes it read the two size hints again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // The event still has to reach the base class, which watches the same widget to keep its
        // scroll range and the strip's size up to date.
        return QScrollArea::eventFilter(watched, event);
    }
};

QWidget* badgeLine(const QList<EInvoiceBadge*>& badges)
{
    auto* strip = new QWidget;
    QHBoxLayout* layout = EInvoiceViewParts::row(strip, 6);
    for (EInvoiceBadge* badge : badges)
        layout->addWidget(badge, 0, Qt::AlignVCenter);
    // Keeps the badges together at the leading edge when the strip is wider than they are.
    layout->addStretch(1);
    return new BadgeStrip(strip);
}

} // namespace

QString EInvoiceHeader::amountText(const EInvoiceDocument& document)
{
    // What counts is whether a due amount is present, not its value: a due of 0 beside a gross
    // total of 119 shows 0. If both are missing, centsText() receives an empty optional.
    const std::optional<Decimal>& shown = document.totals.due ? document.totals.due : document.totals.grossTotal;
    return EInvoicePresentation::centsText(shown, EInvoicePresentation::currencyCode(document));
}

// A due date takes precedence and gives the dated caption whichever amount is shown. Without one,
// the caption makes the same test on totals.due as amountText(), so the two must change together
// or the caption names the wrong amount.
QString EInvoiceHeader::amountCaption(const EInvoiceDocument& document)
{
    if (document.dueDate)
        return LocalizedStrings::format(
            QStringLiteral("einvoice.header.dueOn"), { EInvoicePresentation::dateText(document.dueDate) });
    return text(document.totals.due ? QStringLiteral("Fälliger Betrag") : QStringLiteral("Gesamtbetrag"));
}

EInvoiceHeader::EInvoiceHeader(const EInvoiceReading& reading, QWidget* parent)
    : QWidget(parent)
{
    const EInvoiceDocument& document = reading.document;
    // One count decides the text and the colour of the third badge, so 0 gives the checked text in
    // green and 2 gives the plural text in orange.
    const int warnings = reading.warningCount();
    m_badges << new EInvoiceBadge(EInvoicePresentation::typeCodeLabel(document), DesignTokens::accent())
             << new EInvoiceBadge(EInvoicePresentation::profileLabel(document), DesignTokens::secondary())
             << new EInvoiceBadge(warnings == 0
                        ? text(QStringLiteral("einvoice.header.checked"))
                        : LocalizedStrings::plural(QStringLiteral("einvoice.header.warnings %lld"), warnings),
                    warnings == 0 ? DesignTokens::green() : DesignTokens::orange());
    // Relies on the check badge being appended last; a badge added after it would take over this
    // object name.
    m_badges.last()->setObjectName(QStringLiteral("checkBadge"));

    auto* identity = new QWidget;
    QVBoxLayout* identityColumn = EInvoiceViewParts::column(identity, 5);
    identityColumn->addWidget(badgeLine(m_badges));
    m_title = EInvoiceViewParts::text(document.number
            ? LocalizedStrings::format(QStringLiteral("einvoice.header.number"), { *document.number })
            : text(QStringLiteral("einvoice.header.noNumber")),
        { TextStyle::Title3, QFont::Bold }, DesignTokens::primary(), { .selectable = true });
    m_title->setObjectName(QStringLiteral("headerTitle"));
    identityColumn->addWidget(m_title);
    m_parties = new QWidget;
    m_parties->setObjectName(QStringLiteral("partiesLine"));
    QHBoxLayout* partiesRow = EInvoiceViewParts::row(m_parties, 6);
    const FontSpec partiesFont(TextStyle::Subheadline);
    if (document.seller.name)
        partiesRow->addWidget(EInvoiceViewParts::text(*document.seller.name, partiesFont, DesignTokens::secondary()));
    // The arrow needs a name on both sides. With only a seller or only a buyer that name stands
    // alone, and with neither the row holds nothing but its stretch.
    if (document.seller.name && document.buyer.name) {
        auto* arrow = new SymbolView(QStringLiteral("arrow.right"), { TextStyle::Caption2 }, DesignTokens::secondary());
        arrow->setObjectName(QStringLiteral("partiesArrow"));
        partiesRow->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    if (document.buyer.name)
        partiesRow->addWidget(EInvoiceViewParts::text(*document.buyer.name, partiesFont, DesignTokens::secondary()));
    partiesRow->addStretch(1);
    identityColumn->addWidget(m_parties);

    auto* amounts = new QWidget;
    QVBoxLayout* amountColumn = EInvoiceViewParts::column(amounts, 2);
    m_amount = EInvoiceViewParts::text(amountText(document), { TextStyle::Title3, QFont::Bold, true },
        DesignTokens::primary(), { .selectable = true });
    m_amount->setObjectName(QStringLiteral("headerAmount"));
    m_caption = EInvoiceViewParts::text(amountCaption(document), { TextStyle::Caption }, DesignTokens::secondary());
    m_caption->setObjectName(QStringLiteral("headerCaption"));
    amountColumn->addWidget(m_amount);
    amountColumn->addWidget(m_caption);

    m_row = new EInvoiceAdaptiveRow(identity, amounts, { .wide = 12, .gap = 8, .narrow = 8 }, this);
    m_row->setObjectName(QStringLiteral("headerArrangement"));
    QVBoxLayout* layout = EInvoiceViewParts::column(this, 0);
    layout->addWidget(m_row);
    // The amount column lines its texts up at its own trailing edge while it stands at the right.
    const auto align = [this, amountColumn](bool wide) {
        // QBoxLayout::setAlignment() finds only widgets already in the layout, so this has to run
        // after both texts were added to amountColumn.
        for (QWidget* text : { static_cast<QWidget*>(m_amount), static_cast<QWidget*>(m_caption) })
            amountColumn->setAlignment(text, wide ? Qt::AlignTrailing : Qt::AlignLeading);
    };
    // The row already has an arrangement before the connection is made, so the first alignment is
    // applied directly and the signal takes care of the later ones.
    align(m_row->isWide());
    connect(m_row, &EInvoiceAdaptiveRow::arrangementChanged, this, align);
}
