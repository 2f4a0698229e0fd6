// The compact chip "Anhang" that offers the first attachment in the document data card: a menu of
// the two sources.
#pragma once

#include "invoices/attachments/AttachmentSource.h"

#include <QPushButton>

class QMenu;

class AddAttachmentChip : public QPushButton
{
    Q_OBJECT

public:
    explicit AddAttachmentChip(QWidget* parent = nullptr);

    // The two source entries, "Datei wählen …" and "Foto wählen …", calling `choose` with their source.
    static void addSourceEntries(QMenu& menu, const std::function<void(AttachmentSource)>& choose);

Q_SIGNALS:
    void sourceChosen(AttachmentSource source);
};
