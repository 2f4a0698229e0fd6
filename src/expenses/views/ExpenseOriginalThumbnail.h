// A picture of an original's first page at a fixed height, with the "E-Rechnung" badge for originals
// that carry an e-invoice and a placeholder for XML e-invoices, which have no page to draw. Drawn off
// the interface thread at 900 pixels; a result for an earlier original is dropped.
#pragma once

#include "expenses/ExpenseOriginalSource.h"

#include <QImage>
#include <QWidget>

#include <optional>

class ExpenseOriginalThumbnail : public QWidget
{
    Q_OBJECT

public:
    ExpenseOriginalThumbnail(const ExpenseOriginalSource& source, int height, QWidget* parent = nullptr);

    void setSource(const ExpenseOriginalSource& source);
    const ExpenseOriginalSource& source() const { return m_source; }

    // ---- State (tests) -------------------------------------------------------------------------
    bool showsXMLPlaceholder() const { return m_source.isXML(); }
    bool showsBadge() const { return !m_image.isNull() && m_source.carriesEInvoice(); }
    bool isLoading() const { return !m_source.isXML() && m_image.isNull() && !m_failed; }
    bool failed() const { return m_failed; }
    const QImage& image() const { return m_image; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    ExpenseOriginalSource m_source;
    std::optional<QString> m_loadedKey;
    quint64 m_generation = 0;
    QImage m_image;
    bool m_failed = false;
};
