// The band above a scrolling form that opens without moving the form.
#include "ui/views/FormNoticeBand.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

FormNoticeBand::FormNoticeBand(QScrollArea& form, int sideMargin, int columnWidth, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("formNoticeBand"));
    m_row = new QHBoxLayout(this);
    m_row->setSpacing(0);
    // Centred as the form's column, no wider.
    m_columnWidget = new QWidget(this);
    m_columnWidget->setMaximumWidth(columnWidth);
    m_column = new QVBoxLayout(m_columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_row->addStretch(0);
    m_row->addWidget(m_columnWidget, 1);
    m_row->addStretch(0);
    setSideMargin(sideMargin);
    m_form.verticalScrollBar()->installEventFilter(this);
    m_form.installEventFilter(this);
    // Nothing to say yet: the band takes no room.
    QWidget::setVisible(false);
}

void FormNoticeBand::setSideMargin(int sideMargin)
{
    m_sideMargin = sideMargin;
    // The form's column is centred beside its scroll bar: the band's, beside as much room; a held
    // form gave that room from its own margin already.
    const QScrollBar* bar = m_form.verticalScrollBar();
    const int beside = bar->isVisibleTo(&m_form) && m_marginGiven == 0 ? bar->sizeHint().width() : 0;
    m_row->setContentsMargins(sideMargin, 12, sideMargin + beside, 8);
}

void FormNoticeBand::add(QWidget* banner)
{
    m_column->addWidget(banner);
    banner->installEventFilter(this);
    keepFormInPlace();
}

void FormNoticeBand::addFirst(QWidget* banner)
{
    m_column->insertWidget(0, banner);
    banner->installEventFilter(this);
    keepFormInPlace();
}

void FormNoticeBand::standOverForm(std::function<void(int height)> place)
{
    m_place = std::move(place);
    keepFormInPlace();
}

void FormNoticeBand::placeOverForm(bool wanted)
{
    if (!m_place)
        return;
    const int width = m_form.width();
    const int height = !wanted ? 0 : hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    setGeometry(0, 0, width, height);
    raise();
    m_place(height);
}

void FormNoticeBand::watchLate(QWidget* banner)
{
    m_late.append(banner);
    banner->installEventFilter(this);
}

void FormNoticeBand::takeWhenLate(QWidget* banner)
{
    if (!m_formShown || !m_late.contains(banner))
        return;
    // It would push the form down from where the user sees it: the band shows it instead.
    m_late.removeAll(banner);
    m_column->addWidget(banner);
}

bool FormNoticeBand::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    // A banner's text changed its height.
    if (event->type() == QEvent::LayoutRequest && isVisible() && heightForWidth(width()) != m_height)
        keepFormInPlace();
    return result;
}

bool FormNoticeBand::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (watched == m_form.verticalScrollBar()) {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            setSideMargin(m_sideMargin);
        return false;
    }
    switch (event->type()) {
    case QEvent::Resize:
        // Standing over the form, the band follows its width.
        if (watched == &m_form && m_place)
            keepFormInPlace();
        break;
    case QEvent::Show:
        // The form is filled as it first shows; what appears after that has come late.
        if (watched == &m_form && !m_formShown)
            QTimer::singleShot(0, this, [this] {
                m_formShown = true;
                // What the band holds as the form opens is no late arrival: the form opens at its top.
                m_height = isVisible() ? height() : 0;
            });
        break;
    case QEvent::Paint:
        // Drawn in its own place: it stays there, and keeps its room there by its own rule.
        m_late.removeAll(widget);
        break;
    case QEvent::ShowToParent:
        if (widget && widget->parent() == m_columnWidget)
            keepFormInPlace();
        break;
    case QEvent::HideToParent:
        if (widget && widget->parent() == m_columnWidget) {
            // The band closes behind the form, which is scrolled back by as much: no room is kept.
            QSizePolicy policy = widget->sizePolicy();
            policy.setRetainSizeWhenHidden(false);
            widget->setSizePolicy(policy);
            keepFormInPlace();
        }
        break;
    default:
        break;
    }
    return false;
}

void FormNoticeBand::holdForm(bool hold)
{
    QWidget* page = m_form.widget();
    if (!page || hold == m_holdsForm)
        return;
    m_holdsForm = hold;
    QLayout* pageLayout = page->layout();
    // The scroll bar that comes with the held height takes its room from the form's right margin,
    // so that no field narrows or shifts.
    const int bar = m_form.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_form.verticalScrollBar());
    if (hold) {
        m_formMinimumHeight = page->minimumHeight();
        page->setMinimumHeight(page->height());
        if (pageLayout && pageLayout->contentsMargins().right() >= bar) {
            QMargins margins = pageLayout->contentsMargins();
            margins.setRight(margins.right() - bar);
            pageLayout->setContentsMargins(margins);
            m_marginGiven = bar;
        }
    } else {
        page->setMinimumHeight(m_formMinimumHeight);
        if (pageLayout && m_marginGiven > 0) {
            QMargins margins = pageLayout->contentsMargins();
            margins.setRight(margins.right() + m_marginGiven);
            pageLayout->setContentsMargins(margins);
        }
        m_marginGiven = 0;
    }
}

void FormNoticeBand::keepFormInPlace()
{
    if (m_fitting)
        return;
    m_fitting = true;
    const QObjectList& banners = m_columnWidget->children();
    const bool wanted = std::any_of(banners.cbegin(), banners.cend(), [](const QObject* child) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        return widget && !widget->isHidden();
    });
    if (!m_formShown) {
        QWidget::setVisible(wanted);
        placeOverForm(wanted);
        m_fitting = false;
        return;
    }
    QScrollBar* bar = m_form.verticalScrollBar();
    // A form that fits its view would shrink with it; held at its height it scrolls by the band's.
    if (wanted && bar->maximum() == 0)
        holdForm(true);
    else if (!wanted)
        holdForm(false);
    // Taken before the layout below, which may already clamp it to a shorter range.
    const int scrolled = bar->value();
    QWidget::setVisible(wanted);
    // Laid out at once, so that the form is scrolled before it is drawn in its new place.
    if (m_place) {
        placeOverForm(wanted);
    } else if (QLayout* around = parentWidget() ? parentWidget()->layout() : nullptr) {
        around->invalidate();
        around->activate();
    }
    if (QWidget* page = m_form.widget(); page && page->layout())
        page->layout()->activate();
    const int shown = wanted ? height() : 0;
    const int delta = shown - m_height;
    m_height = shown;
    if (delta != 0)
        bar->setValue(scrolled + delta);
    m_fitting = false;
}
