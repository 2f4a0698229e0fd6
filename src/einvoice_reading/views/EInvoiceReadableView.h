// A received e-invoice read as a document instead of XML: the header with its identity, parties and
// amount, a tab bar, and the selected tab (overview, lines, checks, XML and, when the document
// carries files, attachments). The expense screens host it for an original that is an e-invoice.
#pragma once

#include "receipts/EInvoiceReading.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class EInvoiceHeader;
class QStackedWidget;
class SegmentedPicker;

class EInvoiceReadableView : public QWidget
{
    Q_OBJECT

public:
    enum class Tab { overview, lines, checks, xml, attachments };
    static QList<Tab> allTabs();
    static QString rawValue(Tab tab);
    static std::optional<Tab> tabFromRawValue(const QString& raw);
    // The tab bar's title: looked up, except "XML", which reads the same in every language.
    static QString title(Tab tab);
    // Overview, lines, checks and XML always; attachments when the document lists or carries files.
    static QList<Tab> availableTabs(const EInvoiceDocument& document);

    // Opens on the overview.
    explicit EInvoiceReadableView(EInvoiceReading reading, QWidget* parent = nullptr);

    Tab currentTab() const { return m_tab; }
    // Chooses a tab the view offers; another one changes nothing.
    void setCurrentTab(Tab tab);
    QList<Tab> tabs() const { return m_tabs; }
    const EInvoiceReading& reading() const { return m_reading; }

    EInvoiceHeader* header() const { return m_header; }
    SegmentedPicker* tabBar() const { return m_tabBar; }
    // The selected tab's content, built when the tab is first shown.
    QWidget* currentContent() const;

private:
    QWidget* makeContent(Tab tab);

    EInvoiceReading m_reading;
    QList<Tab> m_tabs;
    Tab m_tab = Tab::overview;
    EInvoiceHeader* m_header;
    SegmentedPicker* m_tabBar;
    QStackedWidget* m_pages;
    QList<QWidget*> m_contents;
};
