// The row of one document or expense in the dashboard's and the reports' lists: a coloured strip,
// title and second line, a status badge, and the amount over the date; under the pointer the row
// takes a faint background. Callers hand over ready texts; `OpenExpenseRow` fills it from an
// expense, with its payment state as a coloured line under the amount instead of a badge.
#pragma once

#include "store/Date.h"

#include <QAbstractButton>
#include <QColor>

class Expense;

class RecentDocumentRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RecentDocumentRow(QWidget* parent = nullptr);

    void setContent(const QString& title, const QString& subtitle, const QString& amount, const QString& status,
        const QColor& statusColor, const QString& date);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString amount() const { return m_amount; }
    QString status() const { return m_status; }
    QColor statusColor() const { return m_statusColor; }
    QString date() const { return m_date; }
    bool isHovered() const { return m_hovered; }

    // A compact window with a text size above the standard one stacks the row: title and amount,
    // subtitle and date, then the badge, beside a strip as high as the row.
    static bool usesStackedLayout(bool compact, double textSizeFactor);
    void setStacked(bool stacked);
    bool isStacked() const { return m_stacked; }
    // The title as drawn in that width: shrunk to 80 % first, then cut in the middle.
    static QString fittedTitle(const QString& title, double width, QFont* font = nullptr);
    // The font the title is set in: a document number in the monospaced design, an expense's name in
    // the default one.
    QFont titleFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Whether the row draws at all; an expense row of a deleted expense stays empty.
    virtual bool hasContent() const { return true; }
    // The status as a coloured line under the amount instead of a badge, with no date.
    void setStatusLine(bool statusLine) { m_statusLine = statusLine; }
    // A name rather than a document number: the default design, one line cut at its end.
    void setNameTitle(bool nameTitle) { m_nameTitle = nameTitle; }

private:
    QString m_title;
    QString m_subtitle;
    QString m_amount;
    QString m_status;
    QColor m_statusColor;
    QString m_date;
    bool m_stacked = false;
    bool m_statusLine = false;
    bool m_nameTitle = false;
    bool m_hovered = false;
};

// One open expense: title, number and category, amount and where its payment stands today.
class OpenExpenseRow : public RecentDocumentRow
{
    Q_OBJECT

public:
    OpenExpenseRow(Expense* expense, const QString& baseCurrencyCode, QWidget* parent = nullptr);

    Expense* expense() const;
    // Reads the expense again, its payment state as of the moment.
    void refresh(const Date& now);

protected:
    bool hasContent() const override;

private:
    Expense* m_expense;
    QString m_currency;
};
