// The compact chip "Anhang" that offers the first attachment in the document data card: a menu of
// the two sources. It looks like the other chips of the card.
#pragma once

#include "invoices/attachments/AttachmentSource.h"
#include "ui/views/AddFieldChip.h"

class QMenu;

class AddAttachmentChip : public AddFieldChip
{
    Q_OBJECT

public:
    explicit AddAttachmentChip(QWidget* parent = nullptr);

    // The menu a click opens below the chip.
    QMenu* menu() const { return m_menu; }

    // The two source entries, "Datei wählen …" and "Foto wählen …", calling `choose` with their source.
    static void addSourceEntries(QMenu& menu, const std::function<void(AttachmentSource)>& choose);

Q_SIGNALS:
    void sourceChosen(AttachmentSource source);

private:
    QMenu* m_menu = nullptr;
};
