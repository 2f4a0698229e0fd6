// The delivery notes of a quote or invoice on its detail screen: the newest one with preview,
// export, mail and "another", the earlier ones newest first behind a disclosure; only a text when
// the stored list cannot be read.
#pragma once

#include "einvoice/archive/DocumentArchiveList.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

class DeliveryNotesCard : public QWidget
{
    Q_OBJECT

public:
    explicit DeliveryNotesCard(QWidget* parent = nullptr);
    // The card of the source's notes (oldest first; none when the stored list does not read),
    // drawn once with whether another note may be made now.
    DeliveryNotesCard(const std::optional<DocumentArchiveList>& archive, bool canCreate, QWidget* parent = nullptr);
    ~DeliveryNotesCard() override;

    // The source's notes, oldest first; none when the stored list does not read.
    void setArchive(const std::optional<DocumentArchiveList>& archive);
    // Whether another note may be made now (DeliveryNoteService::Source::allowsDeliveryNote).
    void setCanCreate(bool canCreate);
    // Overrides whether mail is offered (tests); by default the desktop is asked once.
    void setCanComposeMail(bool canCompose);

    void setCreateHandler(std::function<void()> handler);
    void setPreviewHandler(std::function<void(const DocumentArchiveList::Entry&)> handler);
    // By default the PDF is attached to a new message of the desktop's mail program.
    void setEmailHandler(std::function<void(const DocumentArchiveList::Entry&)> handler);
    // By default a save dialog offers "<number>.pdf" (cleaned) and writes the PDF there.
    void setExportHandler(std::function<void(const DocumentArchiveList::Entry&)> handler);

    // Saves the PDF under the cleaned "<number>.pdf" (or hands it to the export handler).
    void exportPDF(const DocumentArchiveList::Entry& entry);
    void sendByMail(const DocumentArchiveList::Entry& entry);
    bool offersMail() const;

private:
    void rebuild();
    // The newest note with its actions, then the earlier ones behind a disclosure.
    void addCurrentNote(QVBoxLayout* column, const DocumentArchiveList::Entry& current);
    void addEarlierNotes(QVBoxLayout* column, const QList<DocumentArchiveList::Entry>& entries);
    QWidget* earlierNoteRow(const DocumentArchiveList::Entry& entry);

    struct State;
    std::unique_ptr<State> d;
};
