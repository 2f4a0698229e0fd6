// The start and end of a period as two captioned date fields with a day count below.
#include "ui/views/ModernDateRangeFields.h"

#include "store/LocalizedStrings.h"
#include "ui/DateFieldSupport.h"
#include "ui/DateFieldText.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernDateField.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
// The gap on either side of the arrow, so sideBySideWidth() counts it twice. Both spacings go into
// the layout and into the size calculation; a number changed in one place only would make the
// reported size differ from the drawn one.
constexpr int sideBySideSpacing = 8;
constexpr int stackedSpacing = 12;
} // namespace

// Builds the columns, the arrow and the footer once; arrange() later only moves them between grid
// cells. The bindings are kept as plain pointers that refreshFooter() reads, so both must live as
// long as the widget reacts to either.
ModernDateRangeFields::ModernDateRangeFields(const QString& startTitleKey, const QString& endTitleKey,
    DateBinding* start, DateBinding* end, const DateShortcuts& startShortcuts, const DateShortcuts& endShortcuts,
    QWidget* parent)
    : QWidget(parent)
    , m_start(start)
    , m_end(end)
    , m_body(new QWidget(this))
{
    ModernDateField::Options startOptions;
    startOptions.partner = end->value();
    startOptions.shortcuts = startShortcuts;
    startOptions.accessibilityTitle = LocalizedStrings::text(startTitleKey);
    // Made without a parent; column() puts the field into its box.
    m_startField = new ModernDateField(start, startOptions);
    ModernDateField::Options endOptions;
    endOptions.partner = start->value();
    endOptions.shortcuts = endShortcuts;
    endOptions.accessibilityTitle = LocalizedStrings::text(endTitleKey);
    m_endField = new ModernDateField(end, endOptions);

    auto* outer = new QVBoxLayout(m_body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    m_fields = new QGridLayout;
    m_fields->setContentsMargins(0, 0, 0, 0);
    m_startColumn = column(startTitleKey, m_startField);
    m_endColumn = column(endTitleKey, m_endField);
    m_arrow = new SymbolView(QStringLiteral("arrow.right"), { TextStyle::Subheadline }, DesignTokens::tertiary(), this);
    m_arrow->setAccessibleName(QString());
    // Joined to the layout of m_body before arrange() fills the grid, so that the columns and the
    // arrow become children of m_body when they are added.
    outer->addLayout(m_fields);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(4);
    m_warning = new SymbolView(
        QStringLiteral("exclamationmark.triangle.fill"), { TextStyle::Caption }, DesignTokens::orange(), this);
    footer->addWidget(m_warning);
    m_footerText = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary(), this);
    footer->addWidget(m_footerText, 1);
    outer->addLayout(footer);
    outer->addStretch(1);

    // Each field's popover marks the other end of the range.
    connect(start, &DateBinding::valueChanged, this, [this](const Date& value) {
        m_endField->setPartner(value);
        refreshFooter();
    });
    connect(end, &DateBinding::valueChanged, this, [this](const Date& value) {
        m_startField->setPartner(value);
        refreshFooter();
    });
    m_sideBySide = false;
    // The grid is still empty, so arrange() does not return early. The unlimited width gives the
    // side-by-side form until the first resizeEvent() brings the real one.
    arrange(QWIDGETSIZE_MAX);
    refreshFooter();
}

QWidget* ModernDateRangeFields::column(const QString& titleKey, ModernDateField* field)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(new StyledLabel(LocalizedStrings::text(titleKey), { TextStyle::Subheadline },
        DesignTokens::secondary(), box));
    field->setParent(box);
    layout->addWidget(field);
    return box;
}

bool ModernDateRangeFields::showsWarning() const
{
    // isHidden() follows the show() and hide() calls of refreshFooter(), so the answer holds even
    // while the whole widget is not on screen, when isVisible() would be false.
    return !m_warning->isHidden();
}

// The width from which the fields stand side by side. Fields of 120 each and an arrow of 16 give
// 120 + 16 + 120 + 2 * 8 = 272; at 271 they are stacked.
int ModernDateRangeFields::sideBySideWidth() const
{
    return m_startField->sizeHint().width() + m_arrow->sizeHint().width() + m_endField->sizeHint().width()
        + 2 * sideBySideSpacing;
}

QSize ModernDateRangeFields::sizeHint() const
{
    return { sideBySideWidth(), heightForWidth(sideBySideWidth()) };
}

QSize ModernDateRangeFields::minimumSizeHint() const
{
    const int narrow = std::max(m_startField->minimumSizeHint().width(), m_endField->minimumSizeHint().width());
    return { narrow, heightForWidth(narrow) };
}

// Must choose the form by the same test as arrange(), or the height would belong to the other
// form. The 6 is the spacing above the footer. Columns 50 high and a footer of 14 give 50 + 6 + 14
// = 70 side by side and 50 + 12 + 50 + 6 + 14 = 132 stacked.
int ModernDateRangeFields::heightForWidth(int width) const
{
    const int startHeight = m_startColumn->sizeHint().height();
    const int endHeight = m_endColumn->sizeHint().height();
    const int fields = width >= sideBySideWidth() ? std::max(startHeight, endHeight) : startHeight + stackedSpacing + endHeight;
    return fields + 6 + m_footerText->sizeHint().height();
}

void ModernDateRangeFields::arrange(int width)
{
    const bool sideBySide = width >= sideBySideWidth();
    // Runs at every resize, so an unchanged form ends here without touching the grid or asking the
    // surrounding layout for a new pass.
    if (sideBySide == m_sideBySide && m_fields->count() > 0)
        return;
    m_sideBySide = sideBySide;
    // Only frees the cells; the widgets live on and are placed anew below.
    m_fields->removeWidget(m_startColumn);
    m_fields->removeWidget(m_endColumn);
    m_fields->removeWidget(m_arrow);
    if (sideBySide) {
        m_fields->setHorizontalSpacing(sideBySideSpacing);
        m_fields->setVerticalSpacing(0);
        m_fields->addWidget(m_startColumn, 0, 0);
        // On the line of the fields, below the captions.
        m_fields->addWidget(m_arrow, 0, 1, Qt::AlignBottom);
        m_arrow->setFixedHeight(m_startField->sizeHint().height());
        m_fields->addWidget(m_endColumn, 0, 2);
        m_fields->setColumnStretch(0, 1);
        m_fields->setColumnStretch(2, 1);
        m_arrow->show();
    } else {
        m_fields->setVerticalSpacing(stackedSpacing);
        m_fields->addWidget(m_startColumn, 0, 0);
        m_fields->addWidget(m_endColumn, 1, 0);
        // A column's stretch outlasts its widgets: left at 1, the empty third column would still
        // claim width beside the stacked fields.
        m_fields->setColumnStretch(2, 0);
        m_arrow->hide();
    }
    updateGeometry();
}

void ModernDateRangeFields::resizeEvent(QResizeEvent* event)
{
    // The form is chosen first, then m_body gets its geometry by hand, because no layout of this
    // widget would do it.
    arrange(event->size().width());
    m_body->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void ModernDateRangeFields::refreshFooter()
{
    // Counted from start to end: the same day gives 0 and reads as one day, the 14th to the 1st
    // gives -13 and warns. Each branch sets symbol, text and colour, so nothing of the former
    // state remains.
    const int days = DateFieldText::dayDistance(m_start->value(), m_end->value());
    if (days < 0) {
        m_warning->show();
        m_footerText->setText(LocalizedStrings::text(QStringLiteral("dateRange.endBeforeStart")));
        m_footerText->setColor(DesignTokens::orange());
    } else {
        m_warning->hide();
        // Both end days count: the 1st to the 14th is 14 days.
        m_footerText->setText(DateFieldText::dayCount(days + 1, DateFieldSupport::localeIdentifier()));
        m_footerText->setColor(DesignTokens::secondary());
    }
}
