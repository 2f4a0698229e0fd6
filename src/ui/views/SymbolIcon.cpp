// The one icon table of the application.
#include "ui/views/SymbolIcon.h"

#include "tax/CurrencyStore.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStandardPaths>

#include <cmath>

namespace SymbolIcon {

namespace {

// Turns the application's symbol names into icons and draws them in a wanted colour. A name passes
// through currencySymbol and then this table, which yields either a path in the Qt resources or a
// name in the desktop's icon theme. The plain icon function loads that, pixmap recolours it at the
// device's resolution, and the coloured icons and paint build on pixmap. The theme has to be set
// up before the first lookup, so icon calls installIconTheme itself if that has not happened yet.
// An unknown symbol gives a null icon or pixmap, and paint then draws nothing.
const QHash<QString, QString>& table()
{
    // Built on the first call and kept until the program ends, so handing out a reference is fine.
    // The form of the value decides how it is loaded: a value starting with ":/" is a file in the
    // resources and looks the same on every desktop, while a bare name follows the user's icon
    // theme. Several symbols may share one value, as "plus", "plus.circle" and "plus.circle.fill"
    // do, so a value cannot be traced back to one symbol. A key entered twice would keep just the
    // later value.
    static const QHash<QString, QString> entries = {
        { QStringLiteral("checkmark"), QStringLiteral("object-select-symbolic") },
        { QStringLiteral("plus"), QStringLiteral("list-add-symbolic") },
        { QStringLiteral("minus"), QStringLiteral("list-remove-symbolic") },
        // Removing a row or an entry, and an error; the theme's clearing glyph is a backspace key.
        { QStringLiteral("xmark.circle.fill"), QStringLiteral(":/icons/xmark-circle-fill-symbolic.svg") },
        { QStringLiteral("chevron.up.chevron.down"), QStringLiteral("pan-down-symbolic") },
        { QStringLiteral("chevron.down"), QStringLiteral("go-down-symbolic") },
        { QStringLiteral("chevron.left"), QStringLiteral("go-previous-symbolic") },
        { QStringLiteral("chevron.right"), QStringLiteral("go-next-symbolic") },
        { QStringLiteral("arrow.right"), QStringLiteral("go-next-symbolic") },
        { QStringLiteral("magnifyingglass"), QStringLiteral("edit-find-symbolic") },
        { QStringLiteral("doc.on.doc"), QStringLiteral("edit-copy-symbolic") },
        { QStringLiteral("doc.on.doc.fill"), QStringLiteral("edit-copy-symbolic") },
        { QStringLiteral("exclamationmark.circle"), QStringLiteral("emblem-important-symbolic") },
        { QStringLiteral("questionmark.square.dashed"), QStringLiteral("dialog-question-symbolic") },
        { QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning-symbolic") },
        { QStringLiteral("square.and.arrow.down.fill"), QStringLiteral("document-save-symbolic") },
        { QStringLiteral("doc.badge.plus"), QStringLiteral("document-new-symbolic") },
        { QStringLiteral("lock.fill"), QStringLiteral("changes-prevent-symbolic") },
        { QStringLiteral("lock.shield"), QStringLiteral("security-high-symbolic") },
        { QStringLiteral("doc.badge.checkmark"), QStringLiteral("emblem-documents-symbolic") },
        { QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("emblem-important-symbolic") },
        { QStringLiteral("arrow.up.left.and.arrow.down.right"), QStringLiteral("view-fullscreen-symbolic") },
        { QStringLiteral("externaldrive.badge.exclamationmark"), QStringLiteral("drive-harddisk-symbolic") },
        // The date controls and the country field.
        { QStringLiteral("calendar"), QStringLiteral("x-office-calendar-symbolic") },
        { QStringLiteral("keyboard"), QStringLiteral("input-keyboard-symbolic") },
        { QStringLiteral("return"), QStringLiteral("mail-reply-sender-symbolic") },
        // The theme's only globe is a browser mark with a pointer, which reads as a missing icon.
        { QStringLiteral("globe"), QStringLiteral(":/icons/globe-symbolic.svg") },
        // The menu commands.
        { QStringLiteral("person.badge.plus"), QStringLiteral("contact-new-symbolic") },
        { QStringLiteral("macwindow.badge.plus"), QStringLiteral("window-new-symbolic") },
        { QStringLiteral("power"), QStringLiteral("application-exit-symbolic") },
        { QStringLiteral("textformat.size.larger"), QStringLiteral("zoom-in-symbolic") },
        { QStringLiteral("textformat.size.smaller"), QStringLiteral("zoom-out-symbolic") },
        // An "i" in a circle: the theme's information icon is a light bulb, the symbol of a tip.
        { QStringLiteral("info.circle"), QStringLiteral("help-about-symbolic") },
        // The sections of the sidebar.
        { QStringLiteral("house"), QStringLiteral("go-home-symbolic") },
        { QStringLiteral("chart.bar.doc.horizontal"), QStringLiteral("x-office-spreadsheet-symbolic") },
        { QStringLiteral("doc.text"), QStringLiteral("text-x-generic-symbolic") },
        { QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("document-properties-symbolic") },
        { QStringLiteral("tray.and.arrow.down"), QStringLiteral("folder-download-symbolic") },
        { QStringLiteral("tray"), QStringLiteral("folder-documents-symbolic") },
        { QStringLiteral("tray.full.fill"), QStringLiteral("folder-documents-symbolic") },
        { QStringLiteral("person.2"), QStringLiteral("system-users-symbolic") },
        { QStringLiteral("truck.box"), QStringLiteral("package-x-generic-symbolic") },
        { QStringLiteral("list.bullet.rectangle.portrait"), QStringLiteral("view-list-ordered-symbolic") },
        { QStringLiteral("arrow.clockwise"), QStringLiteral("view-refresh-symbolic") },
        { QStringLiteral("tablecells"), QStringLiteral("x-office-spreadsheet-symbolic") },
        { QStringLiteral("trash"), QStringLiteral("user-trash-symbolic") },
        { QStringLiteral("bubble.left.and.text.bubble.right"), QStringLiteral("mail-message-new-symbolic") },
        { QStringLiteral("gear"), QStringLiteral("preferences-system-symbolic") },
        // Units of measure and their settings.
        { QStringLiteral("ruler"), QStringLiteral(":/icons/ruler-symbolic.svg") },
        { QStringLiteral("list.bullet"), QStringLiteral("view-list-bullet-symbolic") },
        { QStringLiteral("xmark"), QStringLiteral("window-close-symbolic") },
        { QStringLiteral("chevron.up"), QStringLiteral("go-up-symbolic") },
        // The company profile form and the company views.
        // An office building for a company, where the theme's house already stands for the overview.
        { QStringLiteral("building.2"), QStringLiteral(":/icons/building-symbolic.svg") },
        { QStringLiteral("building.2.fill"), QStringLiteral(":/icons/building-symbolic.svg") },
        { QStringLiteral("building.2.crop.circle"), QStringLiteral(":/icons/building-symbolic.svg") },
        // Banks, courts and authorities.
        { QStringLiteral("building.columns"), QStringLiteral(":/icons/building-columns-symbolic.svg") },
        { QStringLiteral("mappin.circle"), QStringLiteral("mark-location-symbolic") },
        { QStringLiteral("mappin"), QStringLiteral("mark-location-symbolic") },
        { QStringLiteral("mappin.and.ellipse"), QStringLiteral("mark-location-symbolic") },
        { QStringLiteral("map"), QStringLiteral("find-location-symbolic") },
        { QStringLiteral("envelope"), QStringLiteral("mail-unread-symbolic") },
        { QStringLiteral("envelope.fill"), QStringLiteral("mail-unread-symbolic") },
        { QStringLiteral("phone"), QStringLiteral("call-start-symbolic") },
        { QStringLiteral("percent"), QStringLiteral(":/icons/percent-symbolic.svg") },
        { QStringLiteral("banknote"), QStringLiteral(":/icons/banknote-symbolic.svg") },
        { QStringLiteral("photo"), QStringLiteral("image-x-generic-symbolic") },
        { QStringLiteral("photo.badge.plus"), QStringLiteral("insert-image-symbolic") },
        { QStringLiteral("lock.doc"), QStringLiteral("changes-prevent-symbolic") },
        { QStringLiteral("text.cursor"), QStringLiteral("format-text-plaintext-symbolic") },
        { QStringLiteral("person"), QStringLiteral("avatar-default-symbolic") },
        { QStringLiteral("person.crop.circle"), QStringLiteral("avatar-default-symbolic") },
        { QStringLiteral("person.crop.square"), QStringLiteral("avatar-default-symbolic") },
        { QStringLiteral("list.bullet.rectangle"), QStringLiteral("view-list-symbolic") },
        { QStringLiteral("doc.zipper"), QStringLiteral("package-x-generic-symbolic") },
        { QStringLiteral("person.crop.circle.badge.plus"), QStringLiteral("contact-new-symbolic") },
        // Numbers of documents, customers and registers: the theme has only a character table.
        { QStringLiteral("number"), QStringLiteral(":/icons/number-symbolic.svg") },
        { QStringLiteral("arrow.right.circle"), QStringLiteral("go-next-symbolic") },
        { QStringLiteral("number.circle"), QStringLiteral(":/icons/number-symbolic.svg") },
        { QStringLiteral("eurosign.circle"), QStringLiteral(":/icons/eurosign-circle-symbolic.svg") },
        { QStringLiteral("francsign.circle"), QStringLiteral(":/icons/francsign-circle-symbolic.svg") },
        // A seal with a tick: confirmed, checked, final. The theme's certificate reads as a screen.
        { QStringLiteral("checkmark.seal"), QStringLiteral(":/icons/checkmark-seal-symbolic.svg") },
        { QStringLiteral("person.2.badge.gearshape"), QStringLiteral("system-users-symbolic") },
        { QStringLiteral("xmark.octagon.fill"), QStringLiteral("dialog-error-symbolic") },
        { QStringLiteral("doc.badge.gearshape"), QStringLiteral(":/icons/doc-badge-gearshape-symbolic.svg") },
        { QStringLiteral("globe.europe.africa"), QStringLiteral(":/icons/globe-symbolic.svg") },
        { QStringLiteral("lightbulb"), QStringLiteral("emoji-objects-symbolic") },
        // The PDF design screen.
        { QStringLiteral("rectangle.3.group"), QStringLiteral("view-grid-symbolic") },
        { QStringLiteral("textformat"), QStringLiteral("font-x-generic-symbolic") },
        { QStringLiteral("paintpalette"), QStringLiteral("applications-graphics-symbolic") },
        { QStringLiteral("eyedropper"), QStringLiteral("color-select-symbolic") },
        { QStringLiteral("square.and.arrow.up"), QStringLiteral("document-send-symbolic") },
        { QStringLiteral("flag"), QStringLiteral("emoji-flags-symbolic") },
        { QStringLiteral("bolt"), QStringLiteral(":/icons/bolt-symbolic.svg") },
        { QStringLiteral("shield.checkered"), QStringLiteral("security-high-symbolic") },
        { QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning-symbolic") },
        { QStringLiteral("plus.circle.fill"), QStringLiteral("list-add-symbolic") },
        { QStringLiteral("plus.circle"), QStringLiteral("list-add-symbolic") },
        { QStringLiteral("arrow.up.arrow.down"), QStringLiteral("view-sort-ascending-symbolic") },
        { QStringLiteral("minus.circle.fill"), QStringLiteral("list-remove-symbolic") },
        { QStringLiteral("hourglass"), QStringLiteral("content-loading-symbolic") },
        { QStringLiteral("photo.on.rectangle"), QStringLiteral("image-x-generic-symbolic") },
        { QStringLiteral("checkmark.circle.fill"), QStringLiteral("emblem-ok-symbolic") },
        // A card for payment and bank details, where the theme's smart card reads as a book.
        { QStringLiteral("creditcard"), QStringLiteral(":/icons/creditcard-symbolic.svg") },
        { QStringLiteral("qrcode"), QStringLiteral(":/icons/qrcode-symbolic.svg") },
        // The partner editors and pickers, and the expense categories.
        { QStringLiteral("clock"), QStringLiteral("document-open-recent-symbolic") },
        { QStringLiteral("clock.arrow.circlepath"), QStringLiteral("document-open-recent-symbolic") },
        // A card with a person, whose salutation or advisor number it is; the theme's person with a plus adds one.
        { QStringLiteral("person.text.rectangle"), QStringLiteral(":/icons/person-text-rectangle-symbolic.svg") },
        // A signed paper: receipts and mandates, where the theme has only a pencil.
        { QStringLiteral("signature"), QStringLiteral(":/icons/doc-signature-symbolic.svg") },
        { QStringLiteral("paperplane"), QStringLiteral("mail-send-symbolic") },
        { QStringLiteral("number.square"), QStringLiteral(":/icons/number-symbolic.svg") },
        // The shared number server and its full storage.
        { QStringLiteral("icloud"), QStringLiteral("network-server-symbolic") },
        { QStringLiteral("exclamationmark.icloud.fill"), QStringLiteral("network-error-symbolic") },
        // Money coming in: an arrow into a tray, where the theme's down chevron read as a fold-out.
        { QStringLiteral("arrow.down.circle"), QStringLiteral(":/icons/tray-arrow-down-symbolic.svg") },
        { QStringLiteral("slider.horizontal.3"), QStringLiteral(":/icons/sliders-symbolic.svg") },
        { QStringLiteral("note.text"), QStringLiteral("document-edit-symbolic") },
        { QStringLiteral("pencil"), QStringLiteral("document-edit-symbolic") },
        { QStringLiteral("square.and.pencil"), QStringLiteral("document-edit-symbolic") },
        { QStringLiteral("info.circle.fill"), QStringLiteral("help-about-symbolic") },
        { QStringLiteral("questionmark.circle"), QStringLiteral("dialog-question-symbolic") },
        // The theme's clearing glyph is a backspace key, and its delete icon may be a bin.
        { QStringLiteral("xmark.circle"), QStringLiteral(":/icons/xmark-circle-symbolic.svg") },
        { QStringLiteral("square.grid.2x2"), QStringLiteral("view-grid-symbolic") },
        { QStringLiteral("shippingbox"), QStringLiteral("package-x-generic-symbolic") },
        { QStringLiteral("shippingbox.fill"), QStringLiteral("package-x-generic-symbolic") },
        { QStringLiteral("checklist"), QStringLiteral("view-list-symbolic") },
        { QStringLiteral("desktopcomputer"), QStringLiteral("computer-symbolic") },
        { QStringLiteral("paperclip"), QStringLiteral("mail-attachment-symbolic") },
        // Expense categories the theme has no picture for; a mail, a flask, a lamp, a rain cloud and a ball stood in.
        { QStringLiteral("megaphone"), QStringLiteral(":/icons/megaphone-symbolic.svg") },
        { QStringLiteral("airplane"), QStringLiteral("airplane-mode-symbolic") },
        { QStringLiteral("car"), QStringLiteral("emoji-travel-symbolic") },
        { QStringLiteral("graduationcap"), QStringLiteral(":/icons/graduationcap-symbolic.svg") },
        { QStringLiteral("briefcase"), QStringLiteral(":/icons/briefcase-symbolic.svg") },
        { QStringLiteral("umbrella"), QStringLiteral(":/icons/umbrella-symbolic.svg") },
        { QStringLiteral("printer"), QStringLiteral("printer-symbolic") },
        { QStringLiteral("cart"), QStringLiteral(":/icons/cart-symbolic.svg") },
        { QStringLiteral("fork.knife"), QStringLiteral("emoji-food-symbolic") },
        { QStringLiteral("gift"), QStringLiteral(":/icons/gift-symbolic.svg") },
        // The desktop actions and typed shortcuts of the desktop search.
        { QStringLiteral("doc.viewfinder"), QStringLiteral("scanner-symbolic") },
        { QStringLiteral("clock.badge.exclamationmark"), QStringLiteral("alarm-symbolic") },
        // The onboarding and the company management.
        { QStringLiteral("doc.text.fill"), QStringLiteral("x-office-document-symbolic") },
        { QStringLiteral("chart.bar"), QStringLiteral("x-office-spreadsheet-symbolic") },
        { QStringLiteral("arrow.counterclockwise"), QStringLiteral("edit-undo-symbolic") },
        { QStringLiteral("arrow.left.arrow.right"), QStringLiteral("system-switch-user-symbolic") },
        { QStringLiteral("archivebox"), QStringLiteral("package-x-generic-symbolic") },
        { QStringLiteral("tray.and.arrow.up"), QStringLiteral("document-revert-symbolic") },
        { QStringLiteral("iphone"), QStringLiteral("phone-apple-iphone-symbolic") },
        { QStringLiteral("ipad"), QStringLiteral("computer-apple-ipad-symbolic") },
        // The payment views.
        { QStringLiteral("checkmark.seal.fill"), QStringLiteral("emblem-ok-symbolic") },
        { QStringLiteral("equal.circle"), QStringLiteral(":/icons/equal-circle-symbolic.svg") },
        { QStringLiteral("arrow.uturn.backward"), QStringLiteral("edit-undo-symbolic") },
        { QStringLiteral("arrow.uturn.backward.circle"), QStringLiteral("edit-undo-symbolic") },
        { QStringLiteral("trash.slash"), QStringLiteral("edit-delete-symbolic") },
        { QStringLiteral("hand.raised"), QStringLiteral("channel-secure-symbolic") },
        { QStringLiteral("arrow.up.right"), QStringLiteral("send-to-symbolic") },
        { QStringLiteral("externaldrive"), QStringLiteral("drive-harddisk-symbolic") },
        { QStringLiteral("square.and.arrow.down"), QStringLiteral("document-open-symbolic") },
        // The dashboard's figure cards.
        { QStringLiteral("eurosign.circle.fill"), QStringLiteral(":/icons/eurosign-circle-symbolic.svg") },
        { QStringLiteral("francsign.circle.fill"), QStringLiteral(":/icons/francsign-circle-symbolic.svg") },
        { QStringLiteral("chart.bar.fill"), QStringLiteral("x-office-spreadsheet-symbolic") },
        { QStringLiteral("tray.and.arrow.down.fill"), QStringLiteral("folder-download-symbolic") },
        { QStringLiteral("chart.bar.xaxis"), QStringLiteral("x-office-spreadsheet-symbolic") },
        // The recognition card of received receipts.
        { QStringLiteral("text.viewfinder"), QStringLiteral("edit-find-symbolic") },
        { QStringLiteral("viewfinder"), QStringLiteral("zoom-fit-best-symbolic") },
        { QStringLiteral("plusminus.circle.fill"), QStringLiteral(":/icons/plusminus-circle-symbolic.svg") },
        { QStringLiteral("calendar.badge.exclamationmark"), QStringLiteral("x-office-calendar-symbolic") },
        { QStringLiteral("clock.fill"), QStringLiteral("document-open-recent-symbolic") },
        // The CSV import's row cards and their overview.
        { QStringLiteral("checkmark.square.fill"), QStringLiteral("checkbox-checked-symbolic") },
        { QStringLiteral("square"), QStringLiteral("checkbox-symbolic") },
        { QStringLiteral("list.bullet.clipboard"), QStringLiteral("view-list-bullet-symbolic") },
        { QStringLiteral("doc.richtext"), QStringLiteral("x-office-document-symbolic") },
        { QStringLiteral("exclamationmark.arrow.triangle.2.circlepath"), QStringLiteral("emblem-synchronizing-symbolic") },
        { QStringLiteral("minus.circle"), QStringLiteral("list-remove-symbolic") },
        // The document lists.
        { QStringLiteral("arrow.down.doc"), QStringLiteral("document-save-as-symbolic") },
        // A reminder: a speech bubble that urges, not the warning triangle.
        { QStringLiteral("exclamationmark.bubble"), QStringLiteral(":/icons/exclamationmark-bubble-symbolic.svg") },
        { QStringLiteral("checkmark.circle"), QStringLiteral("emblem-ok-symbolic") },
        { QStringLiteral("plus.square.on.square"), QStringLiteral("edit-copy-symbolic") },
        { QStringLiteral("eye"), QStringLiteral("view-reveal-symbolic") },
        { QStringLiteral("eye.slash"), QStringLiteral("view-conceal-symbolic") },
        { QStringLiteral("line.3.horizontal.decrease.circle"), QStringLiteral("format-justify-center-symbolic") },
        { QStringLiteral("doc.badge.arrow.up"), QStringLiteral("document-new-symbolic") },
        // Turning a quote into an invoice makes a new document, as on the quote's own screen; it sends nothing.
        { QStringLiteral("arrow.right.doc.on.clipboard"), QStringLiteral("document-new-symbolic") },
        // The catalog: item kinds, groups, filter and export.
        { QStringLiteral("text.alignleft"), QStringLiteral("format-justify-left-symbolic") },
        { QStringLiteral("cube"), QStringLiteral("package-x-generic-symbolic") },
        { QStringLiteral("scalemass"), QStringLiteral(":/icons/scalemass-symbolic.svg") },
        { QStringLiteral("folder"), QStringLiteral("folder-symbolic") },
        { QStringLiteral("square.stack"), QStringLiteral("view-grid-symbolic") },
        { QStringLiteral("tag"), QStringLiteral(":/icons/tag-symbolic.svg") },
        { QStringLiteral("line.3.horizontal.decrease.circle.fill"), QStringLiteral("format-justify-center-symbolic") },
        { QStringLiteral("ellipsis.circle"), QStringLiteral("view-more-horizontal-symbolic") },
        { QStringLiteral("folder.badge.minus"), QStringLiteral("list-remove-symbolic") },
        { QStringLiteral("circle"), QStringLiteral("radio-symbolic") },
        // The recurring invoices.
        { QStringLiteral("repeat"), QStringLiteral("media-playlist-repeat-symbolic") },
        { QStringLiteral("calendar.badge.clock"), QStringLiteral("alarm-symbolic") },
        { QStringLiteral("calendar.badge.plus"), QStringLiteral("appointment-new-symbolic") },
        { QStringLiteral("person.fill"), QStringLiteral("avatar-default-symbolic") },
        { QStringLiteral("text.quote"), QStringLiteral("format-justify-left-symbolic") },
        { QStringLiteral("list.number"), QStringLiteral("view-list-ordered-symbolic") },
        { QStringLiteral("paperplane.fill"), QStringLiteral("mail-send-symbolic") },
        { QStringLiteral("arrow.down.circle.fill"), QStringLiteral(":/icons/tray-arrow-down-symbolic.svg") },
        { QStringLiteral("play.circle"), QStringLiteral("media-playback-start-symbolic") },
        { QStringLiteral("pause.circle"), QStringLiteral("media-playback-pause-symbolic") },
        { QStringLiteral("arrow.down.to.line"), QStringLiteral("go-bottom-symbolic") },
        // The PDF preview.
        { QStringLiteral("doc"), QStringLiteral("text-x-generic-symbolic") },
        { QStringLiteral("arrow.up.forward.app"), QStringLiteral("document-open-symbolic") },
        // The invoice detail's actions.
        { QStringLiteral("exclamationmark.arrow.circlepath"), QStringLiteral("view-refresh-symbolic") },
        { QStringLiteral("arrow.uturn.backward.circle.fill"), QStringLiteral("edit-undo-symbolic") },
        { QStringLiteral("pencil.circle"), QStringLiteral("document-edit-symbolic") },
        { QStringLiteral("pencil.circle.fill"), QStringLiteral("document-edit-symbolic") },
        { QStringLiteral("bell"), QStringLiteral("preferences-system-notifications-symbolic") },
        { QStringLiteral("bell.fill"), QStringLiteral("preferences-system-notifications-symbolic") },
        { QStringLiteral("exclamationmark.bubble.fill"),
            QStringLiteral(":/icons/exclamationmark-bubble-fill-symbolic.svg") },
        // The quote detail's lock note and status card.
        { QStringLiteral("lock"), QStringLiteral("system-lock-screen-symbolic") },
        { QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("emblem-synchronizing-symbolic") },
        // The invoice editor's cards and position controls.
        // The expense editor's fields and review bar.
        { QStringLiteral("doc.plaintext"), QStringLiteral("text-x-generic-symbolic") },
        { QStringLiteral("character.cursor.ibeam"), QStringLiteral("insert-text-symbolic") },
        { QStringLiteral("tray.full"), QStringLiteral("folder-documents-symbolic") },
        // A currency, not a calculator.
        { QStringLiteral("coloncurrencysign.circle"), QStringLiteral(":/icons/banknote-symbolic.svg") },
    };
    return entries;
}

// Tells icon whether the theme setup has run. It is read and written without a lock, which fits
// the GUI thread, where pixmaps are made as well.
bool themeInstalled = false;

} // namespace

// Prepares Qt's theme lookup: a theme name, a fallback theme and the folders to search. These are
// settings of the whole process, so they also affect icons that other code takes from the theme. A
// second call does no harm, since the names are set to the same values and folders already listed
// are not added again.
void installIconTheme()
{
    // Set before the work, so that a later call of icon does not repeat the setup after the
    // application has run it at start-up.
    themeInstalled = true;
    // Without a desktop the platform names no theme at all and Qt then looks nowhere; the
    // freedesktop base theme keeps the lookup going to the fallback.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    // Qt turns to this theme when the current one has no icon of the wanted name. It leaves the
    // user's own theme in first place and fills just its gaps.
    QIcon::setFallbackThemeName(QString::fromLatin1(fallbackThemeName));
    // Starts from the paths Qt already knows, because setThemeSearchPaths replaces the whole list.
    // Beginning with an empty list would lose the platform's own folders and the resource path.
    QStringList paths = QIcon::themeSearchPaths();
    // Finds every existing folder called "icons" below the generic data locations, with the user's
    // own location ahead of the system's. LocateDirectory is needed because locateAll looks for
    // files by default and would pass over the folders.
    const QStringList dataFolders = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString& folder : dataFolders) {
        // Appending keeps the order Qt had, so a folder found here is searched after the ones
        // known before. A folder that is already in the list stays where it is.
        if (!paths.contains(folder))
            paths.append(folder);
    }
    QIcon::setThemeSearchPaths(paths);
}

// Gives the table's value as it stands, which may be a resource path as well as a theme name. The
// company's currency plays no part here: "eurosign.circle" gives the euro file even when the books
// are in francs, unless the caller runs currencySymbol first, as icon does.
QString themeName(const QString& symbol)
{
    // QHash::value returns an empty string for a missing key and does not insert it. That empty
    // string is how icon recognises an unknown symbol.
    return table().value(symbol);
}

QStringList symbols()
{
    QStringList names = table().keys();
    // A QHash hands out its keys in no fixed order, which can differ from one run to the next.
    // Sorting gives callers the same list each time.
    names.sort();
    return names;
}

// Swaps the euro for the franc by exchanging the front of the name and keeping the rest, so the
// shape and fill stay the same. With francs as the currency, "eurosign.circle.fill" loses its nine
// leading characters and becomes "francsign.circle.fill". Each euro symbol in the table therefore
// needs a franc entry with the same ending, or the swapped name finds nothing and no icon appears.
QString currencySymbol(const QString& symbol)
{
    // The amount cards name the euro sign; a company that keeps its books in francs sees its own.
    static const QString euro = QStringLiteral("eurosign.");
    // The dot belongs to the prefix, so a bare "eurosign" is left alone. The currency is asked for
    // at each call: a symbol painted afresh follows a change of currency, while a QIcon built
    // earlier keeps the sign it was made with.
    if (symbol.startsWith(euro) && CurrencyStore::current() == Currency::chf)
        return QStringLiteral("francsign.") + symbol.mid(euro.size());
    return symbol;
}

// Loads the icon in the colours of its file or theme, without tinting. The result is null for a
// symbol the table does not hold, and pixmap relies on that to stop early.
QIcon icon(const QString& symbol)
{
    // Tests and tools that draw controls without the application's start-up get the same icons.
    if (!themeInstalled)
        installIconTheme();
    // The currency comes first, since the table has separate entries for the euro and the franc
    // and the lookup must see the final name.
    const QString name = themeName(currencySymbol(symbol));
    // A resource path has to be opened as a file. Passed to fromTheme it would be taken for the
    // name of a theme icon and not be found.
    if (name.startsWith(QLatin1String(":/")))
        return QIcon(name);
    // The empty name is answered here with a null icon, so the theme is not searched for a symbol
    // that has no entry.
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// Renders a symbol as a square of the given edge in one colour. The edge is in logical units,
// while the work is done in device pixels: an edge of 16 at a ratio of 1.5 gives a pixmap of 24 by
// 24 pixels that still takes up 16 by 16 units when drawn. The result is null when the symbol is
// unknown, the edge is zero or negative, or the icon yields no picture, so callers test for that
// before using it.
QPixmap pixmap(const QString& symbol, int edge, const QColor& color, double devicePixelRatio)
{
    const QIcon source = icon(symbol);
    if (source.isNull() || edge <= 0)
        return {};
    // Rounds to whole pixels, so an edge of 15 at a ratio of 1.25 is 18.75 and becomes 19. The
    // lower bound of 1 keeps a tiny edge at a small ratio from asking for an empty pixmap.
    const int device = std::max(1, int(std::lround(edge * devicePixelRatio)));
    // Asks for the device size as if it were logical, because the ratio is already worked into it.
    // Qt may still answer with another size: a smaller one if the icon has no larger picture, or a
    // larger one on a scaled display. The size check further down evens that out.
    QPixmap tinted = source.pixmap(QSize(device, device));
    if (tinted.isNull())
        return {};
    // The size of a pixmap counts device pixels whatever its ratio, so this compares like with
    // like. Scaling is skipped when the size already fits, which keeps a picture made for exactly
    // this size sharp.
    if (tinted.size() != QSize(device, device))
        tinted = tinted.scaled(device, device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Qt may have put a ratio of its own on the pixmap, and a painter would scale its coordinates
    // by it. At 1.0 a painter unit is one pixel, so the fill below matches the pixmap's rect
    // exactly.
    tinted.setDevicePixelRatio(1.0);
    // Symbolic icons are one shape in one grey: its coverage, filled with the wanted colour.
    QPainter painter(&tinted);
    // SourceIn keeps the colour just where the pixmap already has coverage and multiplies the two
    // alphas. A pixel with alpha 128 filled with an opaque red becomes red with alpha 128, and a
    // clear pixel stays clear, so smooth edges survive. The icon's own colours are lost, and an
    // icon with no transparency would turn into a plain square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    // Ends the painting before the ratio is changed and the pixmap is returned, because a pixmap
    // should not be altered or copied while a painter is active on it.
    painter.end();
    // Now the wanted ratio goes on, which turns the pixels back into the logical edge: 24 pixels
    // at 1.5 count as 16 units.
    tinted.setDevicePixelRatio(devicePixelRatio);
    return tinted;
}

// Makes a QIcon for widgets that take one instead of painting themselves, with the symbol tinted
// in advance at several sizes. The colour is fixed in the pixmaps, so a caller whose colour
// changes has to build the icon again. For an unknown symbol no pixmap is added and the icon stays
// null.
QIcon icon(const QString& symbol, const QColor& color)
{
    QIcon result;
    // A QIcon made of pixmaps shrinks a larger one to the size asked for but does not enlarge: a
    // request for 20 is served from 22, and one for 64 gets no more than the 48. A view that shows
    // bigger icons needs a bigger size in this list.
    for (int size : { 16, 22, 24, 32, 48 }) {
        const QPixmap sized = pixmap(symbol, size, color);
        if (!sized.isNull())
            result.addPixmap(sized);
    }
    return result;
}

// Like the icon in one colour, with a second set for the selected state, as item views ask for on
// a highlighted row. Without that set Qt would derive the selected picture from the normal one,
// and the colour would not be the caller's choice.
QIcon icon(const QString& symbol, const QColor& color, const QColor& selectedColor)
{
    QIcon result = icon(symbol, color);
    // The same sizes as for the normal state, so that a row does not change the sharpness or size
    // of its symbol when it is selected.
    for (int size : { 16, 22, 24, 32, 48 }) {
        const QPixmap sized = pixmap(symbol, size, selectedColor);
        if (!sized.isNull())
            result.addPixmap(sized, QIcon::Selected);
    }
    return result;
}

// Gives the side of the square a symbol takes beside text in this font. A line height of 20 gives
// 18; a height of 8 gives 7.2, which rounds to 7 and is raised to 8. SymbolButton::sizeHint and
// paint both use this function, so the room a button asks for and the glyph drawn in it change
// together.
int edge(const QFont& font)
{
    // A little less than a line of the text, the size symbols take beside text.
    return std::max(8, int(std::lround(QFontMetricsF(font).height() * 0.9)));
}

// Draws the symbol around the centre of the rect. The font alone sets its size: the rect neither
// shrinks nor stretches it, so a rect smaller than the edge is overdrawn unless the painter clips.
// In a rect of 36 by 32 at the origin, an edge of 18 covers 9 to 27 across and 7 to 25 down. A
// positive rotation turns clockwise about the same centre. The pixmap is tinted anew at each call.
void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QFont& font, const QColor& color,
    double rotationDegrees)
{
    const int side = edge(font);
    // Takes the ratio from the device being painted on, so the symbol is sharp on a scaled screen.
    // A painter without an active device counts as 1.0.
    const QPixmap drawn = pixmap(symbol, side, color, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    // Returns before the painter's state is saved, so save and restore stay paired on both ways
    // out.
    if (drawn.isNull())
        return;
    painter.save();
    // A rotated symbol, or one whose corner falls between two pixels, has to be resampled, and
    // without this hint its edges would look jagged. The restore at the end takes the hint back
    // together with the moved origin.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = rect.center();
    // Moves the origin to the centre before turning, because a painter rotates about its origin.
    // In the other order the symbol would swing around the old origin and land elsewhere.
    painter.translate(centre);
    if (rotationDegrees != 0)
        painter.rotate(rotationDegrees);
    // The target is in logical units and the source in device pixels: at a ratio of 2 an edge of
    // 18 draws a source of 36 by 36 into 18 by 18. Dividing by 2.0 keeps the half for an odd edge,
    // so 15 starts at -7.5 and stays centred, where whole numbers would give -7.
    painter.drawPixmap(QRectF(-side / 2.0, -side / 2.0, side, side), drawn, QRectF(drawn.rect()));
    painter.restore();
}

} // namespace SymbolIcon
