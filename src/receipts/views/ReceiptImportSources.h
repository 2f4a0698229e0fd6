// The sources through which a screen brings receipt files in besides a drop: the file dialog, the
// photo dialog (image files from the pictures folder, the photo library of this platform), and the
// menu command's open dialog. An inbox target hands the files to the receipt inbox with the window's
// receiver, so they come back to the same window as a delivery; a single target loads one file right
// there for one open editor. The scanner and a phone's camera have no counterpart here.
#pragma once

#include "receipts/ReceiptFileLoader.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/intake/ReceiptImportTarget.h"

#include <optional>

class QFileDialog;
class QWidget;

namespace ReceiptImportSources {

// The raw value of a source ("files", "photos", "scanner") and back; none for any other text.
QString rawValue(ReceiptImportSource source);
std::optional<ReceiptImportSource> fromRawValue(const QString& raw);

// Opens the source's dialog on the anchor's window; the scanner opens nothing. What is picked is read
// for the company of the anchor's window, or as a single target's reading says. Returns the dialog
// shown (null for the scanner); it deletes itself when closed.
QFileDialog* open(ReceiptImportSource source, QWidget* anchor, ReceiptImportTarget target, ReceiptInbox& inbox);
// What a closed dialog's chosen paths do: nothing for none; the inbox or the single load otherwise.
// Photos and single files are read as `reading` says (the window's company and the recognition switch).
void chosen(ReceiptImportSource source, const QStringList& paths, const ReceiptImportTarget& target, ReceiptInbox& inbox,
    const ReceiptFileLoader::Reading& reading);

// The menu command "Beleg importieren …": an open dialog for several receipts, as a sheet on the
// active window, or as an application-modal dialog when that window already shows one; the files go
// to the inbox without a preferred receiver. Returns the dialog shown.
QFileDialog* presentOpenPanel(ReceiptInbox& inbox);

} // namespace ReceiptImportSources
