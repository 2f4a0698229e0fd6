// The one icon table of the application.
#include "ui/views/SymbolIcon.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace SymbolIcon {

namespace {

struct Entry
{
    QString themeName;
    QString glyph;
};

const QHash<QString, Entry>& table()
{
    static const QHash<QString, Entry> entries = {
        { QStringLiteral("checkmark"), { QStringLiteral("object-select-symbolic"), QStringLiteral("\u2713") } },
        { QStringLiteral("plus"), { QStringLiteral("list-add-symbolic"), QStringLiteral("+") } },
        { QStringLiteral("minus"), { QStringLiteral("list-remove-symbolic"), QStringLiteral("\u2212") } },
        { QStringLiteral("xmark.circle.fill"), { QStringLiteral("edit-clear-symbolic"), QStringLiteral("\u2715") } },
        { QStringLiteral("chevron.up.chevron.down"),
            { QStringLiteral("pan-down-symbolic"), QStringLiteral("\u2195") } },
        { QStringLiteral("chevron.right"), { QStringLiteral("go-next-symbolic"), QStringLiteral("\u203a") } },
        { QStringLiteral("magnifyingglass"), { QStringLiteral("edit-find-symbolic"), QStringLiteral("\u2315") } },
        { QStringLiteral("doc.on.doc"), { QStringLiteral("edit-copy-symbolic"), QStringLiteral("\u29c9") } },
        { QStringLiteral("exclamationmark.triangle.fill"),
            { QStringLiteral("dialog-warning-symbolic"), QStringLiteral("\u26a0") } },
        { QStringLiteral("square.and.arrow.down.fill"),
            { QStringLiteral("document-save-symbolic"), QStringLiteral("\u2913") } },
        { QStringLiteral("doc.badge.plus"), { QStringLiteral("document-new-symbolic"), QStringLiteral("+") } },
        { QStringLiteral("lock.fill"), { QStringLiteral("changes-prevent-symbolic"), QStringLiteral("\U0001F512") } },
        { QStringLiteral("externaldrive.badge.exclamationmark"),
            { QStringLiteral("drive-harddisk-symbolic"), QStringLiteral("\u26a0") } },
        // The sections of the sidebar.
        { QStringLiteral("house"), { QStringLiteral("go-home-symbolic"), QStringLiteral("\u2302") } },
        { QStringLiteral("chart.bar.doc.horizontal"),
            { QStringLiteral("x-office-spreadsheet-symbolic"), QStringLiteral("\u2261") } },
        { QStringLiteral("doc.text"), { QStringLiteral("text-x-generic-symbolic"), QStringLiteral("\u2630") } },
        { QStringLiteral("doc.text.magnifyingglass"),
            { QStringLiteral("document-properties-symbolic"), QStringLiteral("\u2315") } },
        { QStringLiteral("tray.and.arrow.down"),
            { QStringLiteral("mail-inbox-symbolic"), QStringLiteral("\u2913") } },
        { QStringLiteral("person.2"), { QStringLiteral("system-users-symbolic"), QStringLiteral("\u263a") } },
        { QStringLiteral("truck.box"), { QStringLiteral("package-x-generic-symbolic"), QStringLiteral("\u25a4") } },
        { QStringLiteral("list.bullet.rectangle.portrait"),
            { QStringLiteral("view-list-symbolic"), QStringLiteral("\u2630") } },
        { QStringLiteral("arrow.clockwise"), { QStringLiteral("view-refresh-symbolic"), QStringLiteral("\u21bb") } },
        { QStringLiteral("tablecells"), { QStringLiteral("x-office-spreadsheet-symbolic"), QStringLiteral("\u25a6") } },
        { QStringLiteral("trash"), { QStringLiteral("user-trash-symbolic"), QStringLiteral("\u2716") } },
        { QStringLiteral("bubble.left.and.text.bubble.right"),
            { QStringLiteral("mail-message-new-symbolic"), QStringLiteral("\u2709") } },
        { QStringLiteral("gear"), { QStringLiteral("preferences-system-symbolic"), QStringLiteral("\u2699") } },
        // The partner editors and pickers, and the expense categories.
        { QStringLiteral("building.2"), { QStringLiteral("go-home-symbolic"), QStringLiteral("\u2302") } },
        { QStringLiteral("mappin.circle"), { QStringLiteral("mark-location-symbolic"), QStringLiteral("\u25ce") } },
        { QStringLiteral("map"), { QStringLiteral("mark-location-symbolic"), QStringLiteral("\u25ce") } },
        { QStringLiteral("envelope"), { QStringLiteral("mail-unread-symbolic"), QStringLiteral("\u2709") } },
        { QStringLiteral("phone"), { QStringLiteral("call-start-symbolic"), QStringLiteral("\u260e") } },
        { QStringLiteral("number.circle"), { QStringLiteral(""), QStringLiteral("#") } },
        { QStringLiteral("number"), { QStringLiteral(""), QStringLiteral("#") } },
        { QStringLiteral("creditcard"), { QStringLiteral(""), QStringLiteral("\u25ad") } },
        { QStringLiteral("building.columns"), { QStringLiteral(""), QStringLiteral("\u2302") } },
        { QStringLiteral("clock"), { QStringLiteral(""), QStringLiteral("\u231a") } },
        { QStringLiteral("slider.horizontal.3"), { QStringLiteral(""), QStringLiteral("\u2261") } },
        { QStringLiteral("note.text"), { QStringLiteral(""), QStringLiteral("\u270e") } },
        { QStringLiteral("info.circle.fill"), { QStringLiteral("dialog-information-symbolic"), QStringLiteral("\u2139") } },
        { QStringLiteral("xmark.circle"), { QStringLiteral("edit-clear-symbolic"), QStringLiteral("\u2715") } },
        { QStringLiteral("checkmark.circle.fill"), { QStringLiteral("object-select-symbolic"), QStringLiteral("\u2714") } },
        { QStringLiteral("square.grid.2x2"), { QStringLiteral("view-grid-symbolic"), QStringLiteral("\u25a6") } },
        { QStringLiteral("shippingbox"), { QStringLiteral("package-x-generic-symbolic"), QStringLiteral("\u25a4") } },
        { QStringLiteral("desktopcomputer"), { QStringLiteral("computer-symbolic"), QStringLiteral("\u25a3") } },
        { QStringLiteral("paperclip"), { QStringLiteral("mail-attachment-symbolic"), QStringLiteral("\u2398") } },
        { QStringLiteral("megaphone"), { QStringLiteral(""), QStringLiteral("\u266b") } },
        { QStringLiteral("airplane"), { QStringLiteral(""), QStringLiteral("\u2708") } },
        { QStringLiteral("car"), { QStringLiteral(""), QStringLiteral("\u25b6") } },
        { QStringLiteral("graduationcap"), { QStringLiteral(""), QStringLiteral("\u2605") } },
        { QStringLiteral("briefcase"), { QStringLiteral(""), QStringLiteral("\u25a0") } },
        { QStringLiteral("umbrella"), { QStringLiteral(""), QStringLiteral("\u2602") } },
        { QStringLiteral("printer"), { QStringLiteral("printer-symbolic"), QStringLiteral("\u2399") } },
        { QStringLiteral("cart"), { QStringLiteral(""), QStringLiteral("\u25a1") } },
        { QStringLiteral("fork.knife"), { QStringLiteral(""), QStringLiteral("\u2615") } },
        { QStringLiteral("gift"), { QStringLiteral(""), QStringLiteral("\u2740") } },
    };
    return entries;
}

} // namespace

QString themeName(const QString& symbol)
{
    return table().value(symbol).themeName;
}

QString glyph(const QString& symbol)
{
    const auto it = table().constFind(symbol);
    return it != table().cend() ? it->glyph : QStringLiteral("\u25cf");
}

QIcon icon(const QString& symbol, const QColor& color)
{
    const QString name = themeName(symbol);
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font;
    font.setPixelSize(24);
    paint(painter, QRectF(0, 0, 32, 32), symbol, font, color);
    painter.end();
    return QIcon(pixmap);
}

void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QFont& font, const QColor& color)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, glyph(symbol));
    painter.restore();
}

} // namespace SymbolIcon
