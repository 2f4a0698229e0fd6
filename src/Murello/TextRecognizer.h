// Text recognition with Tesseract and QR codes with zxing-cpp on page images, with the script score that
// chooses between two image sizes.
#pragma once

#include "Murello/Deadline.h"
#include "Murello/Rect.h"
#include "Murello/TextPage.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Murello {

struct FoundCode
{
    QString payload;
    // Normalised image coordinates, origin top-left.
    Rect box;

    friend bool operator==(const FoundCode &, const FoundCode &) = default;
};

struct Recognition
{
    QList<TextWord> words;
    QList<FoundCode> codes;
    // The quarter turns clockwise that stood the print upright; the boxes stand on the image as given.
    int quarterTurns = 0;
    // The paper found on the image, in the boxes' coordinates; the whole image when none stood out.
    Rect paper { 0, 0, 1, 1 };
};

// Words (when recognizeText) and QR codes of an upright image. The languages are tags such as "de-DE";
// each maps to an installed model, unknown ones are dropped, and without any English is read. Language
// correction switches the models' word lists on. Recognition stops at the deadline with what it has.
Recognition recognize(const QImage &image, const QStringList &languages, bool recognizeText,
    bool usesLanguageCorrection, const Deadline &deadline = Deadline());

// Starts loading the engine that reads these languages with this setting on a thread of its own, so that the
// models are ready by the time a page needs them; the first thread to read with them takes the engine over.
void preloadRecognition(const QStringList &languages, bool usesLanguageCorrection);

// The Tesseract models for the tags, in order and without repeats, or "eng" when none is installed.
QStringList recognitionModels(const QStringList &languages);
// Whether the engine that reads these languages with this setting loads the models' word lists.
bool recognitionUsesWordLists(const QStringList &languages, bool usesLanguageCorrection);
// The models installed on this machine, asked once per process.
const QSet<QString> &supportedRecognitionLanguages();

// How many words hold letters of a script the languages do not lead one to expect; 0 when a requested
// language is written in a non-Latin script.
int foreignScriptScore(const QList<TextWord> &words, const QStringList &languages);
bool hasNonLatinLetter(const QString &text);
bool expectsLatinScript(const QString &language);

// Recognises images made at each size in turn and keeps the one with the lowest script score; stops at the
// first attempt that scores 0. Nothing when no image could be made.
std::optional<Recognition> recognizeAtSizes(const std::function<std::optional<QImage>(int)> &makeImage,
    const QList<int> &sizes, const QStringList &languages, bool usesLanguageCorrection,
    const Deadline &deadline = Deadline());

} // namespace Murello
