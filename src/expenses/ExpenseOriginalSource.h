// An original of an expense, stored with it or received and not stored yet, behind one value that
// every view showing, previewing or saving an original works on: its identity, caption, kind and a
// way to read its bytes away from the window's context.
#pragma once

#include "receipts/PendingOriginal.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class ExpenseDocument;

class ExpenseOriginalSource
{
public:
    // Reads the bytes; safe to run on any thread, none when there are none to read.
    using BytesReader = std::function<std::optional<QByteArray>()>;

    static ExpenseOriginalSource stored(ExpenseDocument& document);
    static ExpenseOriginalSource pending(PendingOriginal original);

    bool isStored() const { return std::holds_alternative<ExpenseDocument*>(m_value); }
    // The stored document; none for a pending original.
    ExpenseDocument* document() const;
    const PendingOriginal* pendingOriginal() const { return std::get_if<PendingOriginal>(&m_value); }

    // ---- Identity and caption -------------------------------------------------------------------
    // "pending-<UUID upper case>", or "stored-<object URI>-<sha256>": it changes when the document is
    // first saved and when its digest changes, and the views then load again.
    QString id() const;
    // "Beleg.pdf · 1,2 MB": the name, a middle dot and the size in decimal units; the size alone
    // without a name.
    QString caption() const;
    std::optional<QString> fileName() const;
    // The uniform type identifier, none when not known.
    std::optional<QString> contentType() const;

    // ---- Kind -----------------------------------------------------------------------------------
    // The content type is known and conforms to XML.
    bool isXML() const;
    // Every XML original; a PDF only when its expense (or the received file) came as an e-invoice.
    bool carriesEInvoice() const;

    // ---- Bytes ----------------------------------------------------------------------------------
    // Made on the interface thread, run anywhere: a saved document is read through a connection of
    // its own, never the window's context; one not saved yet hands over its bytes as they are; a
    // pending original reads its memory or temporary file. A deleted document reads nothing.
    BytesReader bytesReader() const;

    bool operator==(const ExpenseOriginalSource& other) const;

private:
    std::variant<ExpenseDocument*, PendingOriginal> m_value;
};
