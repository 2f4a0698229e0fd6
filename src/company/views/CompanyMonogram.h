// The square badge with a company's initials in white on the company's colour, beside its name
// wherever companies are listed.
#pragma once

#include "company/CompanyEntry.h"

#include <QWidget>

class CompanyMonogram : public QWidget
{
    Q_OBJECT

public:
    CompanyMonogram(const CompanyEntry& entry, double size, QWidget* parent = nullptr);

    const CompanyEntry& entry() const { return m_entry; }
    void setEntry(const CompanyEntry& entry);
    double edge() const { return m_size; }
    // The corner radius, 0.28 of the edge.
    double cornerRadius() const { return m_size * 0.28; }
    // The point size of the initials at the standard text size: half the edge for one letter,
    // 0.4 of it for two.
    double baseFontSize() const;
    // The font the initials are drawn in: the declared one, made smaller where the initials would
    // otherwise reach the square's edges (two wide letters at the larger text sizes).
    QFont drawnFont() const;
    // The room the initials may take across the square.
    int textRoom() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void declareFont();

    CompanyEntry m_entry;
    double m_size;
};
