// What the parent and the reader helper process send each other: a request (the command, the file and the
// context's recognition settings, pages to complete) and the extracted text, in QDataStream form.
#pragma once

#include "Murello/ExtractedText.h"
#include "Murello/MurelloContext.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace Murello::ReaderProtocol {

enum class Command : quint8 { extract = 1, complete = 2 };

struct Request
{
    Command command = Command::extract;
    QByteArray file;
    QStringList recognitionLanguages;
    bool allowsTextRecognition = false;
    qint64 maximumRecognizedPages = 0;
    bool usesLanguageCorrection = false;
    // How long the helper may take before it hands back what it has.
    qint64 timeBudgetMilliseconds = 0;
    // The pages to complete with recognised words (complete only).
    QList<TextPage> pages;
};

QByteArray encode(const Request &request);
std::optional<Request> decodeRequest(const QByteArray &data);
// Nothing extracted is sent as an empty reply, distinct from an extraction without pages.
QByteArray encode(const std::optional<ExtractedText> &text);
// Outer nothing: the reply is damaged or cut off; inner nothing: the helper extracted nothing.
std::optional<std::optional<ExtractedText>> decodeReply(const QByteArray &data);

// A context carrying the request's recognition settings; the company fields are not needed to extract text.
MurelloContext contextOf(const Request &request);
Request requestFor(
    Command command, const QByteArray &file, const MurelloContext &context, qint64 timeBudgetMilliseconds);

} // namespace Murello::ReaderProtocol
