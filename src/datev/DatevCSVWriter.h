// The EXTF booking batch: header, column names and one record per booking, and the rules by which
// texts and numbers are fitted into DATEV fields (umlaut folding, the Windows-1252 repertoire,
// field lengths in user-perceived characters).
#pragma once

#include "datev/DatevBooking.h"
#include "datev/DatevKontenrahmen.h"

#include "store/Date.h"
#include "store/Result.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class DatevCSVWriter
{
public:
    DatevCSVWriter() = delete;

    struct Header
    {
        Date generatedAt;
        QString beraterNumber;
        QString mandantNumber;
        Date fiscalYearStart;
        int sachkontenLength = 4;
        Date dateFrom;
        Date dateTo;
        QString bezeichnung;
        bool festschreibung = false;
        DatevKontenrahmen kontenrahmen;
    };

    // The rendered text holds a character that Windows-1252 cannot represent.
    enum class WriteError { notEncodable };
    static QString description(WriteError error);

    // ---- File -----------------------------------------------------------------------------------
    // Header, column names and one record per booking, each line ended by CR LF.
    static QString render(const QList<DatevBooking>& bookings, const Header& header);
    static QString headerRecord(const Header& header);
    static QString bookingRecord(const DatevBooking& booking, bool festschreibung);
    // "EXTF_Buchungsstapel_20250101_20250331.csv".
    static QString fileName(const Date& dateFrom, const Date& dateTo);
    // The bytes of a rendered text: Windows-1252 without byte-order mark, never lossy.
    static Result<QByteArray, WriteError> encoded(const QString& text);

    // The 125 column names and the 84 columns (1-based) written in quotes even when empty.
    static const QStringList& columnNames();
    static const QSet<int>& quotedColumns();

    // ---- Field texts ------------------------------------------------------------------------------
    // Whole euros, a comma and two digits of cents ("1234,50"); the cents are never negative.
    static QString formatDatevAmount(qint64 cents);
    // The text in double quotes, inner double quotes doubled.
    static QString quoted(const QString& text);
    // "yyyyMMdd" of the local day.
    static QString dateText(const Date& date);
    // "yyyyMMddHHmmssSSS" in local time; milliseconds cut off, not rounded.
    static QString timestampText(const Date& date);

    // ---- Field rules ------------------------------------------------------------------------------
    // "ä" → "ae" and the like; a grapheme is compared in its composed form.
    static const QHash<QString, QString>& umlautFolds();
    // The signs besides ASCII letters and digits that DATEV accepts in Belegfeld 1; an underscore is
    // refused by the import.
    static constexpr const char* documentFieldSigns = "$&%*+-/";
    // Belegfeld 1: folds kept, ASCII letters, digits and the signs above kept, every run of other
    // characters one "-" between kept ones; at most 36 characters.
    static QString documentFieldText(const QString& text);
    // The text unchanged when Windows-1252 holds it; else per grapheme: kept when encodable, else the
    // umlaut fold, else the ICU transliteration "Any-Latin; Latin-ASCII" when encodable, else "?".
    static QString windows1252Folded(const QString& text);
    // Buchungstext: line breaks to blanks, folded, at most 60 characters.
    static QString bookingTextField(const QString& text);
    // Header field 17: folds, ASCII letters, digits and "_.-/ " kept, all else dropped; at most 30.
    static QString descriptionField(const QString& text);

    // ---- Graphemes --------------------------------------------------------------------------------
    // The user-perceived characters of a text (extended grapheme clusters).
    static QStringList graphemes(QStringView text);
    static qsizetype graphemeCount(QStringView text);
    // The first n graphemes.
    static QString leftGraphemes(const QString& text, qsizetype n);
};
