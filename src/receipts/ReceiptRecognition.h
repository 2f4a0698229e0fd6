// The application's side of the receipt text analysis: the company's own identity, the switch that
// turns recognition off, the languages and page limit of the analysis, and the recognition run itself.
//
// The identity is a value handed to every call, never a process-wide store that windows overwrite: the
// expense editor passes its company's identity, the intake windows and the batch creation the active
// company's. Nothing read is kept for the process: the draft read at intake travels with its pending
// original to the batch, the review and the editor, and an expense opened later from the list is read
// again, under the reader helper's limits.
#pragma once

#include "receipts/ReceiptOwnIdentity.h"
#include "receipts/ReceiptRecognitionDraft.h"

#include "Murello/Murello.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CompanyProfile;
class UserDefaults;

namespace ReceiptRecognition {

// The user default that switches recognition on or off (absent or not a Boolean: on).
inline constexpr char recognizeReceiptsKey[] = "expenses.recognizeReceipts";
// Text recognition reads at most this many pages of a file.
inline constexpr int maximumRecognizedPages = 4;

// The own names of one company: company name, owner name (first and last, without title) and account
// holder, each trimmed, those of more than 2 characters.
QStringList ownNames(const CompanyProfile& profile);
// The identity for the company: the names and identifiers of the company and of all companies (so
// that no company of the user is ever taken for the seller); country, currency and rates of the
// company alone. The empty identity without a company. Main thread (reads stored objects).
OwnIdentity ownIdentity(const CompanyProfile* company, const QList<CompanyProfile*>& companies);

// Whether recognition is on, read once per call.
bool recognizesReceipts();
bool recognizesReceipts(const UserDefaults& defaults);
// The languages of text recognition for the interface language ("de", "en", "fr", "pl"; any other
// gives the German order).
QStringList recognitionLanguages();
QStringList recognitionLanguages(const QString& interfaceLanguage);

// The analysis context for the identity: now as reference, the Gregorian calendar, the company's
// country, the recognition languages, text recognition on, at most four pages, no language correction.
Murello::MurelloContext context(const OwnIdentity& identity, const QDateTime& now = QDateTime::currentDateTime());
// Reads the bytes (PDF or image) with the identity. Blocks: the analysis runs in the package's reader
// helper under memory and time limits, so a hostile file costs the reading, not the application. Call
// it off the interface thread. A PDF that gave nothing usable gives none; a photo gives the draft that
// says nothing was read (`ReceiptRecognitionDraft::nothingRead`).
std::optional<ReceiptRecognitionDraft> recognize(const QByteArray& data, const OwnIdentity& identity,
    const Murello::TextExtraction& extraction = Murello::TextExtraction::isolated());
} // namespace ReceiptRecognition
