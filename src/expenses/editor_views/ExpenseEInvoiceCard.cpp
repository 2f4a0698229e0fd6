// The e-invoice card of the expense editor.
#include "expenses/editor_views/ExpenseEInvoiceCard.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

using LocalizedStrings::text;

namespace {

// The buttons and the offer line up under the title, beside the symbol.
constexpr int indent = 34;

} // namespace

// Builds a card once from finished content: symbol and texts, then the links and the supplier
// offer as far as the content asks for them. Parts not asked for stay null, and their accessors
// return null. The actions are moved into the click and toggle connections, so the card keeps none
// as a member and only reports what the user did. After that only the links' arrangement changes,
// side by side or stacked, as the card is resized.
ExpenseEInvoiceCard::ExpenseEInvoiceCard(
    const ExpenseEditorChecks::EInvoiceCardContent& content, bool createsOnSave, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_color(content.isWarning ? DesignTokens::orange() : DesignTokens::accent())
{
    setObjectName(QStringLiteral("eInvoiceCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    m_symbol = new SymbolView(content.symbol, { TextStyle::Title3 }, m_color, this);
    head->addWidget(m_symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new StyledLabel(content.title, { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary(), this);
    m_title->setObjectName(QStringLiteral("eInvoiceTitle"));
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    m_status = new StyledLabel(content.lines.join(QLatin1Char('\n')), { TextStyle::Subheadline }, DesignTokens::secondary(), this);
    m_status->setObjectName(QStringLiteral("eInvoiceStatus"));
    m_status->setWordWrap(true);
    texts->addWidget(m_status);
    head->addLayout(texts, 1);
    column->addLayout(head);

    if (content.showsDetails)
        m_details = linkButton(text(QStringLiteral("expense.eInvoice.details")), std::move(actions.showDetails));
    if (content.showsApply)
        m_apply = linkButton(text(QStringLiteral("expense.eInvoice.apply")), std::move(actions.apply));
    // Without a link there is no row at all, and arrangeButtons returns at once.
    if (m_details || m_apply) {
        m_buttons = new QWidget(this);
        m_buttons->setContentsMargins(indent, 0, 0, 0);
        auto* row = new QBoxLayout(QBoxLayout::LeftToRight, m_buttons);
        row->setContentsMargins(0, 0, 0, 0);
        for (QPushButton* button : { m_details, m_apply }) {
            if (button) {
                button->setParent(m_buttons);
                row->addWidget(button, 0, Qt::AlignLeft);
            }
        }
        row->addStretch(1);
        // Runs after the links exist, since it measures them; later resizes repeat it.
        arrangeButtons();
        column->addWidget(m_buttons);
    }

    if (content.newSupplierName) {
        auto* offer = new QWidget(this);
        offer->setObjectName(QStringLiteral("newSupplierOffer"));
        auto* lines = new QVBoxLayout(offer);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(6);
        m_createOnSave = new ModernToggle(
            QStringLiteral("expense.supplier.createOnSave"), QString(), QStringLiteral("person.badge.plus"), createsOnSave, offer);
        m_createOnSave->setObjectName(QStringLiteral("createOnSave"));
        // Connected after the initial state was passed to the toggle's constructor, so setting up
        // the card does not count as the user's choice.
        connect(m_createOnSave, &ModernToggle::isOnChanged, this, [set = std::move(actions.setCreatesOnSave)](bool on) {
            if (set)
                set(on);
        });
        // The toggle's own symbol stands under the card's, so that the card fits the narrowest
        // original pane; the link lines up under the title.
        lines->addWidget(m_createOnSave);
        m_createNow = linkButton(text(QStringLiteral("expense.supplier.createNow")), std::move(actions.createNow));
        m_createNow->setParent(offer);
        auto* link = new QHBoxLayout;
        link->setContentsMargins(indent, 0, 0, 0);
        link->addWidget(m_createNow, 0, Qt::AlignLeft);
        lines->addLayout(link);
        column->addWidget(offer);
    }
}

// Makes a flat text button that runs the action on each click; with an empty action the click does
// nothing. The button belongs to the card until the constructor moves it into the row or the
// offer.
QPushButton* ExpenseEInvoiceCard::linkButton(const QString& title, std::function<void()> action)
{
    auto* button = new QPushButton(title, this);
    button->setObjectName(title);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ScaledFont::font({ TextStyle::Subheadline, QFont::Medium }));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; text-align: left; }")
                              .arg(DesignTokens::accent().name()));
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

void ExpenseEInvoiceCard::arrangeButtons()
{
    if (!m_buttons)
        return;
    // The constructor gave this container a QBoxLayout, which the cast relies on.
    auto* row = static_cast<QBoxLayout*>(m_buttons->layout());
    // The 28 are the card's left and right margins of 14 each; each link adds its width and a gap
    // of 14. Links of 200 and 180 need 34 + 28 + 214 + 194 = 470, so a card 450 wide stacks them
    // although it is wider than 420.
    int needed = indent + 28;
    for (QPushButton* button : { m_details, m_apply }) {
        if (button)
            needed += button->sizeHint().width() + 14;
    }
    // At exactly the needed width the links still stand side by side; a width of 0 counts as not
    // laid out yet and does not stack.
    m_stacked = width() > 0 && width() < std::max(needed, int(stackedBelow));
    row->setDirection(m_stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    row->setSpacing(m_stacked ? 8 : 14);
}

void ExpenseEInvoiceCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeButtons();
}

void ExpenseEInvoiceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignTokens::withOpacity(m_color, 0.25), 1));
    painter.setBrush(DesignTokens::withOpacity(m_color, 0.07));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
