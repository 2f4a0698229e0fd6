// The add-attachment chip and the source entries of the attachment menus.
#include "invoices/views/AddAttachmentChip.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QMenu>

AddAttachmentChip::AddAttachmentChip(QWidget* parent)
    : QPushButton(SymbolIcon::icon(QStringLiteral("plus"), DesignTokens::primary()),
          LocalizedStrings::text(QStringLiteral("Anhang")), parent)
{
    setObjectName(QStringLiteral("addAttachmentChip"));
    setCursor(Qt::PointingHandCursor);
    setFont(ScaledFont::font(FontSpec(TextStyle::Subheadline)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QPushButton { padding: 6px 12px; border-radius: 14px; background: %1; border: 1px "
                                 "solid %2; } QPushButton::menu-indicator { width: 0; image: none; }")
                      .arg(DesignTokens::withOpacity(DesignTokens::secondary(), 0.06).name(QColor::HexArgb),
                          DesignTokens::border().name(QColor::HexArgb)));
    auto* menu = new QMenu(this);
    addSourceEntries(*menu, [this](AttachmentSource source) { Q_EMIT sourceChosen(source); });
    setMenu(menu);
}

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
