// Paints one expense card of the list: the payment state as a coloured stripe, the title, the chip
// and badges, "number · category" with its symbol, the date and the gross, which is never cut. Narrow
// windows get the narrow card (chips on their own wrapping lines), others the wide one with the
// category tile and the long state text under the amount.
#pragma once

#include "store/Date.h"

#include <QStyledItemDelegate>

#include <functional>

class ExpenseRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ExpenseRowDelegate(QObject* parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact) { m_compact = compact; }
    // The moment the payment state is measured on (now, unless a test fixes it).
    void setClock(std::function<Date()> now) { m_now = std::move(now); }
    // The base currency the amounts are shown in.
    void setBaseCurrencyCode(const QString& code) { m_baseCurrencyCode = code; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_compact = false;
    std::function<Date()> m_now;
    QString m_baseCurrencyCode = QStringLiteral("EUR");
};
