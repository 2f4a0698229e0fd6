// One company in the company lists: its monogram, its name over "Hauptfirma"/"Weitere Firma" (or
// "Archiviert") and its city, a check mark for the active company and an optional chevron; the
// whole row is the click target.
#pragma once

#include "company/CompanyEntry.h"

#include <QAbstractButton>

class CompanyMonogram;
class StyledLabel;
class SymbolView;

class CompanyRowLabel : public QAbstractButton
{
    Q_OBJECT

public:
    CompanyRowLabel(const CompanyEntry& entry, bool isActive, bool showsChevron, QWidget* parent = nullptr);

    const CompanyEntry& entry() const { return m_entry; }
    bool isActive() const { return m_isActive; }
    bool showsCheckmark() const;
    QString nameText() const;
    QString subtitleText() const;

    // The subtitle of an entry: "company.archived" alone for an archived one; else main or
    // additional, and " · " with the city when there is one.
    static QString subtitle(const CompanyEntry& entry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CompanyEntry m_entry;
    bool m_isActive;
    StyledLabel* m_name;
    StyledLabel* m_subtitle;
    SymbolView* m_check = nullptr;
};
