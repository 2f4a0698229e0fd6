// The VAT menu of one position: one of the offered rates or the exempt choice, written together
// with the VAT category so that a zero-rated and an exempt position stay apart.
#pragma once

#include "invoices/LineItemFormData.h"
#include "tax/VATChoice.h"

#include <QStringList>
#include <QWidget>

class QMenu;
class QPushButton;

class VATRateMenu : public QWidget
{
    Q_OBJECT

public:
    VATRateMenu(const LineItemFormData& line, QList<VATChoice> entries, QWidget* parent = nullptr);

    void setLine(const LineItemFormData& line);
    void setEntries(const QList<VATChoice>& entries);
    const QList<VATChoice>& entries() const { return m_entries; }
    QPushButton* button() const { return m_button; }
    // One action per entry in order, the current ones checked; choosing one writes the line.
    void populateMenu(QMenu& menu);

    // The two entries of a locked zero-rate position: 0 % taxable, then exempt.
    static QList<VATChoice> lockedZeroRateEntries();
    // The percent text of the preset within 0.001 of the rate (the rate itself without one), in the
    // interface language: "19 %", "7 %"; in English "19%".
    static QString rateText(double rate);
    static QString entryText(const VATChoice& entry);
    // The label of the line's treatment: the exempt text for category "E", else its rate's text.
    static QString label(const LineItemFormData& line);
    // Rates compare exactly here; a standard line at 0 % without category has no current entry.
    static bool isCurrent(const VATChoice& entry, const LineItemFormData& line);
    // Rate and category of the entry: "E" exempt, "Z" at 0 %, none otherwise.
    static void apply(const VATChoice& entry, LineItemFormData& line);

Q_SIGNALS:
    // The line with the chosen entry's rate and category.
    void lineChanged(const LineItemFormData& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const VATChoice& entry);
    // Every text the button may come to show.
    QStringList possibleTexts() const;
    // Keeps the button at least as wide as each of the texts; `afresh` after the font changed.
    void widenFor(const QStringList& texts, bool afresh);

    LineItemFormData m_line;
    QList<VATChoice> m_entries;
    QPushButton* m_button;
};
