// The add-attachment chip and the source entries of the attachment menus.
#include "invoices/views/AddAttachmentChip.h"

#include "store/LocalizedStrings.h"
#include "ui/views/SymbolIcon.h"

#include <QMenu>

// Opens a menu with two attachment sources below the chip when clicked and reports the chosen one
// through sourceChosen. The menu is built once and belongs to the chip; its entries come from a
// static function that can fill other menus as well.
AddAttachmentChip::AddAttachmentChip(QWidget* parent) : AddFieldChip(QStringLiteral("Anhang"), parent)
{
    setObjectName(QStringLiteral("addAttachmentChip"));
    m_menu = new QMenu(this);
    addSourceEntries(*m_menu, [this](AttachmentSource source) { Q_EMIT sourceChosen(source); });
    connect(this, &QAbstractButton::clicked, this, [this] { m_menu->popup(mapToGlobal(rect().bottomLeft())); });
}

// Each action holds its own copy of `choose`, and the connections end with the menu. Whatever
// `choose` refers to must therefore live as long as the menu does.
void AddAttachmentChip::addSourceEntries(QMenu& menu, const std::function<void(AttachmentSource)>& choose)
{
    QAction* files = menu.addAction(SymbolIcon::icon(QStringLiteral("doc")), LocalizedStrings::text(QStringLiteral("Datei wählen …")));
    files->setObjectName(QStringLiteral("chooseFiles"));
    QObject::connect(files, &QAction::triggered, &menu, [choose] { choose(AttachmentSource::files); });
    QAction* photos = menu.addAction(
        SymbolIcon::icon(QStringLiteral("photo.on.rectangle")), LocalizedStrings::text(QStringLiteral("Foto wählen …")));
    photos->setObjectName(QStringLiteral("choosePhotos"));
    QObject::connect(photos, &QAction::triggered, &menu, [choose] { choose(AttachmentSource::photos); });
}
