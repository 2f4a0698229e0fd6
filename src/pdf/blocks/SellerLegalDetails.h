// The seller's legal information printed on documents and written into e-invoices: legal form,
// registered seat, register, and for German companies with limited liability the management.
#pragma once

#include "pdf/blocks/PDFFooterEntry.h"

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;

struct SellerLegalDetails
{
    // "managingDirectors", "executiveBoard" or "generalPartnerManagingDirectors".
    std::optional<QString> disclosure;
    std::optional<QString> owner;
    std::optional<QString> furtherManagers;
    std::optional<bool> ownerChairsBoard;
    std::optional<QString> supervisoryBoardChair;
    std::optional<QString> generalPartnerName;
    std::optional<QString> generalPartnerSeat;
    std::optional<QString> generalPartnerRegisterCourt;
    std::optional<QString> generalPartnerRegisterNumber;
    std::optional<QString> registeredSeat;
    std::optional<QString> legalForm;
    std::optional<QString> registerText;
    std::optional<QString> kvkNumber;

    struct LegalFormSuffix
    {
        QString text;
        bool parenthesized = false;
    };

    // ---- Derived from a company profile -----------------------------------------------------
    // German and Dutch companies carry details; those of the other countries are empty.
    static SellerLegalDetails of(const CompanyProfile& company);
    static SellerLegalDetails dutchDetails(const CompanyProfile& company);
    // The legal form printed after the company name, unless the name already ends with it.
    static std::optional<LegalFormSuffix> legalFormSuffix(const CompanyProfile& company);
    // Whether the name ends with the legal form, ignoring case, blanks and dots; the form must stand
    // as a word of its own (at the start, or after white space or a comma).
    static bool nameEndsWith(const QString& name, const QString& legalForm);
    // The name with no-break spaces inside "& Co. KG", "(haftungsbeschränkt)" and "e. K.".
    static QString nonBreakingCompanyName(const QString& name);

    // ---- Footer lines ------------------------------------------------------------------------
    std::optional<PDFFooterEntry> seatEntry(std::optional<DocumentLanguage> language) const;
    // Management lines (general partner first where there is one) and the supervisory board chair.
    QList<PDFFooterEntry> legalEntries(std::optional<DocumentLanguage> language) const;
    std::optional<PDFFooterEntry> generalPartnerEntry(std::optional<DocumentLanguage> language) const;
    // Names entered with commas, semicolons or line breaks as one ", "-separated text.
    static QString cleanedNameList(const std::optional<QString>& names);
    // "Label names": a name never breaks inside itself, the list may break after each comma.
    static PDFFooterEntry namesEntry(const QString& label, const QString& names);

    // The legal information as one text for e-invoices, or none when there is none.
    std::optional<QString> legalFormLine() const;

    // ---- Stored form -------------------------------------------------------------------------
    // The present fields only, keyed by their names ("register" for the register text).
    QJsonObject toJson() const;
    // None when a known key holds a value of the wrong type (the enclosing archive is unreadable).
    static std::optional<SellerLegalDetails> fromJson(const QJsonObject& object);

    bool operator==(const SellerLegalDetails&) const = default;
};
