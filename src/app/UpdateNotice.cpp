// The notices of the update check.
#include "app/UpdateNotice.h"

#include "store/LocalizedStrings.h"
#include "ui/views/HouseAlert.h"

#include <QMessageBox>
#include <QPushButton>

namespace UpdateNotice {

// Builds a message box for the outcome of an update check, opens it without blocking and returns
// it. Each outcome kind sets its own icon, texts and buttons; only an available update offers a
// choice, and its download button passes the address to openURL. The box deletes itself when
// closed, so a caller that keeps the pointer must expect it to become invalid.
QMessageBox* present(QWidget* parent, const UpdateChecker::Outcome& outcome, const QString& currentVersion,
    std::function<void(const QUrl&)> openURL)
{
    using Kind = UpdateChecker::Outcome::Kind;
    auto* box = new HouseAlert(parent);
    box->setObjectName(QStringLiteral("updateNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(LocalizedStrings::text(QStringLiteral("Nach Updates suchen")));
    switch (outcome.kind) {
    case Kind::available: {
        // The offer is dereferenced unchecked: an outcome of this kind must carry one.
        const UpdateChecker::Offer& offer = *outcome.offer;
        box->setIcon(QMessageBox::Information);
        box->setText(LocalizedStrings::format(QStringLiteral("update.available %@"), { offer.version }));
        QString details = LocalizedStrings::format(QStringLiteral("update.available.details %@"), { currentVersion });
        // Release notes follow the details after a blank line; without notes no empty gap is left.
        if (!offer.notes.isEmpty())
            details += QStringLiteral("\n\n") + offer.notes;
        box->setInformativeText(details);
        QPushButton* download
            = box->addButton(LocalizedStrings::text(QStringLiteral("update.download")), QMessageBox::AcceptRole);
        download->setObjectName(QStringLiteral("download"));
        box->addButton(LocalizedStrings::text(QStringLiteral("update.later")), QMessageBox::RejectRole);
        // Enter starts the download, while Escape takes the reject button.
        box->setDefaultButton(download);
        // Address and callback are copied into the handler, since the click comes after this
        // function has returned and the outcome may be gone.
        QObject::connect(download, &QPushButton::clicked, box, [url = offer.downloadURL, openURL] {
            if (openURL)
                openURL(url);
        });
        break;
    }
    case Kind::upToDate:
        box->setIcon(QMessageBox::Information);
        box->setText(LocalizedStrings::text(QStringLiteral("update.current")));
        box->setInformativeText(LocalizedStrings::format(QStringLiteral("update.current.details %@"), { currentVersion }));
        box->addButton(QMessageBox::Ok);
        break;
    case Kind::noFeed:
        box->setIcon(QMessageBox::Information);
        box->setText(LocalizedStrings::text(QStringLiteral("update.noFeed")));
        box->setInformativeText(LocalizedStrings::text(QStringLiteral("update.noFeed.details")));
        box->addButton(QMessageBox::Ok);
        break;
    case Kind::failed:
        box->setIcon(QMessageBox::Warning);
        box->setText(LocalizedStrings::text(QStringLiteral("update.failed")));
        // The reason is shown exactly as the outcome carries it, without a lookup in the localized
        // strings.
        box->setInformativeText(outcome.reason);
        box->addButton(QMessageBox::Ok);
        break;
    }
    box->open();
    return box;
}

} // namespace UpdateNotice
