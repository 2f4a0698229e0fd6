// The readable view of a received e-invoice.
#include "einvoice_reading/views/EInvoiceReadableView.h"

#include "einvoice_reading/views/EInvoiceAttachments.h"
#include "einvoice_reading/views/EInvoiceChecks.h"
#include "einvoice_reading/views/EInvoiceHeader.h"
#include "einvoice_reading/views/EInvoiceLines.h"
#include "einvoice_reading/views/EInvoiceOverview.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "einvoice_reading/views/EInvoiceXMLSource.h"
#include "store/LocalizedStrings.h"
#include "ui/views/SegmentedPicker.h"

#include <QStackedWidget>
#include <QVBoxLayout>

// Shows one e-invoice reading as a header above a segmented tab bar and a stack of pages. The
// constructor fixes the offered tabs from the document; a tab's position in that list is also its
// segment, its page in the stack and its slot in m_contents, so all of them must keep the same
// order. Clicks on the bar and calls from code both go through setCurrentTab, which has
// makeContent build a page on its first visit and afterwards only switches to it.
QList<EInvoiceReadableView::Tab> EInvoiceReadableView::allTabs()
{
    return { Tab::overview, Tab::lines, Tab::checks, Tab::xml, Tab::attachments };
}

QString EInvoiceReadableView::rawValue(Tab tab)
{
    switch (tab) {
    case Tab::overview:
        return QStringLiteral("overview");
    case Tab::lines:
        return QStringLiteral("lines");
    case Tab::checks:
        return QStringLiteral("checks");
    case Tab::xml:
        return QStringLiteral("xml");
    case Tab::attachments:
        return QStringLiteral("attachments");
    }
    return {};
}

// Searches allTabs, so a tab left out of that list is not recognised here. The match is exact:
// "lines" gives Tab::lines, while "Lines" or an empty text gives none. The result may be a tab
// this document does not offer, which setCurrentTab ignores.
std::optional<EInvoiceReadableView::Tab> EInvoiceReadableView::tabFromRawValue(const QString& raw)
{
    for (const Tab tab : allTabs())
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

QString EInvoiceReadableView::title(Tab tab)
{
    switch (tab) {
    case Tab::overview:
        return LocalizedStrings::text(QStringLiteral("Übersicht"));
    case Tab::lines:
        return LocalizedStrings::text(QStringLiteral("Positionen"));
    case Tab::checks:
        return LocalizedStrings::text(QStringLiteral("Prüfung"));
    case Tab::xml:
        return QStringLiteral("XML");
    case Tab::attachments:
        return LocalizedStrings::text(QStringLiteral("Anhänge"));
    }
    return {};
}

QList<EInvoiceReadableView::Tab> EInvoiceReadableView::availableTabs(const EInvoiceDocument& document)
{
    QList<Tab> tabs { Tab::overview, Tab::lines, Tab::checks, Tab::xml };
    if (!document.attachments.isEmpty() || !document.extraEmbeddedFiles.isEmpty())
        tabs << Tab::attachments;
    return tabs;
}

// m_tabs is computed from m_reading, not from the moved-from parameter, so m_reading must stay
// declared before m_tabs in the class.
EInvoiceReadableView::EInvoiceReadableView(EInvoiceReading reading, QWidget* parent)
    : QWidget(parent)
    , m_reading(std::move(reading))
    , m_tabs(availableTabs(m_reading.document))
{
    setObjectName(QStringLiteral("eInvoiceReadableView"));
    QVBoxLayout* layout = EInvoiceViewParts::column(this, 0);
    m_header = new EInvoiceHeader(m_reading);
    m_header->setContentsMargins(16, 14, 16, 10);
    layout->addWidget(m_header);
    QStringList titles;
    for (const Tab tab : m_tabs)
        titles << title(tab);
    m_tabBar = new SegmentedPicker(titles);
    m_tabBar->setObjectName(QStringLiteral("tabBar"));
    m_tabBar->setAccessibleName(LocalizedStrings::text(QStringLiteral("einvoice.tabs")));
    auto* bar = new QWidget;
    QVBoxLayout* barLayout = EInvoiceViewParts::column(bar, 0);
    // Narrower sides than the header's: the five tabs keep their whole titles in the narrow pane of
    // the expense editor's smallest window.
    barLayout->setContentsMargins(10, 0, 10, 10);
    barLayout->addWidget(m_tabBar);
    layout->addWidget(bar);
    layout->addWidget(EInvoiceViewParts::divider());
    m_pages = new QStackedWidget;
    // A null entry marks a tab as not yet built; its empty page holds the index. Both must exist
    // for each tab before the first setCurrentTab call.
    for (qsizetype index = 0; index < m_tabs.size(); ++index) {
        m_contents << nullptr;
        m_pages->addWidget(new QWidget);
    }
    layout->addWidget(m_pages, 1);
    connect(m_tabBar, &SegmentedPicker::segmentChosen, this, [this](int index) { setCurrentTab(m_tabs.at(index)); });
    // m_tab already starts as overview, but only this call builds that page.
    setCurrentTab(Tab::overview);
}

QWidget* EInvoiceReadableView::makeContent(Tab tab)
{
    switch (tab) {
    case Tab::overview:
        return new EInvoiceOverview(m_reading);
    case Tab::lines:
        return new EInvoiceLines(m_reading.document);
    case Tab::checks:
        return new EInvoiceChecks(m_reading);
    case Tab::xml:
        return new EInvoiceXMLSource(m_reading.document);
    case Tab::attachments:
        return new EInvoiceAttachments(m_reading.document);
    }
    return new QWidget;
}

void EInvoiceReadableView::setCurrentTab(Tab tab)
{
    // -1 for a tab not offered, such as attachments for a document without files; the current tab
    // then stays.
    const qsizetype index = m_tabs.indexOf(tab);
    if (index < 0)
        return;
    m_tab = tab;
    if (!m_contents.at(index)) {
        // Each tab is built when first shown: a long XML text costs nothing until it is asked for.
        QWidget* placeholder = m_pages->widget(int(index));
        QWidget* content = makeContent(tab);
        // Inserting at 1 pushes the placeholder to 2; removing it brings the later pages back to
        // their own indexes.
        m_pages->insertWidget(int(index), content);
        m_pages->removeWidget(placeholder);
        // removeWidget only takes the page out of the stack and does not delete it.
        placeholder->deleteLater();
        m_contents[index] = content;
    }
    m_pages->setCurrentIndex(int(index));
    // Comes last, so m_tab and the page already agree if the bar reports its change.
    if (m_tabBar->currentIndex() != index)
        m_tabBar->setCurrentIndex(int(index));
}

QWidget* EInvoiceReadableView::currentContent() const
{
    return m_contents.value(m_tabs.indexOf(m_tab));
}
