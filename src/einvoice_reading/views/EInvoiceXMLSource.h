// The XML tab of the readable e-invoice view: where the XML came from, a copy of the whole text, a
// save of the received bytes, and the text itself, cut after 200,000 characters with a note.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"

#include <QWidget>

class EInvoiceCopyButton;
class QPlainTextEdit;
class QToolButton;
class StyledLabel;

class EInvoiceXMLSource : public QWidget
{
    Q_OBJECT

public:
    // User-perceived characters (grapheme clusters), not bytes.
    static constexpr qsizetype displayLimit = 200000;

    explicit EInvoiceXMLSource(const EInvoiceDocument& document, QWidget* parent = nullptr);

    // The bytes decoded in the encoding the XML declaration (or a byte-order mark) names, UTF-8 when
    // it names none or one the converter does not know; malformed sequences become U+FFFD. Never fails.
    static QString decodedText(const QByteArray& xml);
    // The first `limit` grapheme clusters of the text; whether it was cut.
    static QPair<QString, bool> shownText(const QString& text, qsizetype limit = displayLimit);
    // The received file's name when it ends in ".xml" (any case), else the number with "/" as "-"
    // and ".xml", else a fixed name.
    static QString proposedFileName(const EInvoiceDocument& document);

    EInvoiceCopyButton* copyButton() const { return m_copy; }
    QToolButton* saveButton() const { return m_save; }
    QPlainTextEdit* textView() const { return m_text; }
    // The note under a cut text; none when the whole text shows.
    StyledLabel* truncationNote() const { return m_note; }

private:
    void save();

    QByteArray m_xml;
    QString m_fileName;
    EInvoiceCopyButton* m_copy;
    QToolButton* m_save;
    QPlainTextEdit* m_text;
    StyledLabel* m_note = nullptr;
};
