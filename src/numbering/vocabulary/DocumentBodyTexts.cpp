// The document texts of the body of priced documents in the five document languages: the titles,
// the line-item table's column titles, the totals, the payments list, the payment sentences with a
// remaining amount, the signature captions and the notes of invoices.
#include "numbering/vocabulary/DocumentTextTable.h"

// Builds the rows that give the body of a priced document its wording, one row per text. A row
// starts with its key, followed by German, English, French, Polish and Dutch. Only the position
// tells the languages apart, so swapping two columns would still compile and print the wrong
// language. Some keys are the German wording itself, such as "RECHNUNG", others are dotted names
// such as "pdf.header.pos"; rewording a key of the first kind changes what callers have to look
// up. The list is returned by value and built anew at each call.
QList<DocumentTextTable::Entry> DocumentTextTable::bodyEntries()
{
    // Placeholders must survive translation. %@ carries no number, so its order has to agree
    // across languages: 19, VAT and 100.00 turn "%@% %@ on %@" into "19% VAT on 100.00", where the
    // lone % is plain text. %1, %2 and %3 are days, date and amount and may stand in any order;
    // "#one" holds the singular, "1 day" instead of "14 days". In "pdf.attachments %@" the
    // placeholder belongs to the key too. Adjacent literals are joined without a gap, so a broken
    // line needs its trailing space: "40 " and "Euro " give "40 Euro ".
    return {
        // ---- Titles of invoices and their relatives ----
        { u"RECHNUNG", u"", u"INVOICE", u"FACTURE", u"FAKTURA", u"FACTUUR" },
        { u"STORNORECHNUNG", u"", u"CANCELLATION INVOICE", u"FACTURE D'ANNULATION", u"FAKTURA ANULUJĄCA",
            u"STORNOFACTUUR" },
        { u"GUTSCHRIFT", u"", u"CREDIT NOTE", u"AVOIR", u"NOTA UZNANIOWA", u"CREDITNOTA" },
        { u"ABSCHLAGSRECHNUNG", u"", u"DEPOSIT INVOICE", u"FACTURE D'ACOMPTE", u"FAKTURA ZALICZKOWA",
            u"VOORSCHOTFACTUUR" },
        { u"SCHLUSSRECHNUNG", u"", u"FINAL INVOICE", u"FACTURE FINALE", u"FAKTURA KOŃCOWA", u"EINDFACTUUR" },
        { u"RECHNUNGSBERICHTIGUNG", u"", u"CORRECTED INVOICE", u"FACTURE RECTIFICATIVE", u"FAKTURA KORYGUJĄCA",
            u"GECORRIGEERDE FACTUUR" },

        // ---- Column titles of the line-item table ----
        { u"pdf.header.pos", u"Pos.", u"Item", u"Pos.", u"Poz.", u"Pos." },
        { u"pdf.header.description", u"Beschreibung", u"Description", u"Désignation", u"Opis", u"Omschrijving" },
        { u"pdf.header.quantity", u"Menge", u"Qty", u"Qté", u"Ilość", u"Aantal" },
        { u"pdf.header.unit", u"Einheit", u"Unit", u"Unité", u"Jedn.", u"Eenheid" },
        { u"pdf.header.unitPrice", u"Einzelpreis", u"Unit price", u"Prix unitaire", u"Cena jedn.", u"Stukprijs" },
        { u"pdf.header.unitPriceGross", u"Einzelpreis brutto", u"Unit price gross", u"Prix unit. TTC",
            u"Cena jedn. brutto", u"Stukprijs incl." },
        { u"pdf.header.vat", u"MwSt.", u"VAT", u"TVA", u"VAT", u"Btw" },
        { u"pdf.header.total", u"Gesamt", u"Total", u"Total HT", u"Wartość", u"Totaal" },
        { u"pdf.header.totalGross", u"Gesamt brutto", u"Total gross", u"Total TTC", u"Wartość brutto",
            u"Totaal incl." },

        // ---- Totals ----
        { u"Zwischensumme", u"", u"Subtotal", u"Sous-total", u"Suma częściowa", u"Subtotaal" },
        { u"Nettobetrag", u"", u"Net amount", u"Montant HT", u"Kwota netto", u"Nettobedrag" },
        { u"Gesamtbetrag", u"", u"Total amount", u"Montant TTC", u"Kwota brutto", u"Totaalbedrag" },
        { u"pdf.vatLine", u"%@ % %@ auf %@", u"%@% %@ on %@", u"%@ % %@ sur %@", u"%@% %@ od %@", u"%@% %@ over %@" },
        { u"pdf.vatIncludedLine", u"enthaltene %@ % %@ auf %@", u"incl. %@% %@ on %@", u"dont %@ % %@ sur %@",
            u"w tym %@% %@ od %@", u"waarvan %@% %@ over %@" },
        { u"pdf.vatExemptLine", u"Steuerfrei (0 %) auf %@", u"VAT exempt (0%) on %@", u"Exonéré de TVA (0 %) sur %@",
            u"Zwolnione z VAT (0%) od %@", u"Vrijgesteld van btw (0%) over %@" },

        // ---- Payments list and deductions ----
        { u"pdf.payments.payment", u"Zahlung vom %@", u"Payment of %@", u"Paiement du %@", u"Płatność z dnia %@",
            u"Betaling van %@" },
        { u"pdf.payments.skonto", u"Skonto", u"Early payment discount", u"Escompte", u"Skonto", u"Betalingskorting" },
        { u"pdf.payments.fees", u"Gebühren", u"Fees", u"Frais", u"Opłaty", u"Kosten" },
        { u"pdf.payments.writeOff", u"Ausgebucht", u"Written off", u"Passé en perte", u"Odpisano", u"Afgeboekt" },
        { u"pdf.payments.finalInvoice", u"Verrechnet mit Schlussrechnung", u"Settled by final invoice",
            u"Imputé sur la facture finale", u"Rozliczono fakturą końcową", u"Verrekend met eindfactuur" },
        { u"pdf.payments.creditNote", u"Verrechnet mit Gutschrift", u"Settled by credit note", u"Imputé sur l'avoir",
            u"Rozliczono notą uznaniową", u"Verrekend met creditnota" },
        { u"pdf.payments.total", u"Bereits bezahlt", u"Paid so far", u"Déjà réglé", u"Zapłacono", u"Reeds betaald" },
        { u"pdf.deductionsSum", u"Summe der Abschläge", u"Total of deposits", u"Total des acomptes", u"Suma zaliczek",
            u"Totaal voorschotten" },
        { u"Überweisung", u"", u"Bank transfer", u"Virement", u"Przelew", u"Overschrijving" },
        { u"Bar", u"", u"Cash", u"Espèces", u"Gotówka", u"Contant" },
        { u"Sonstige", u"", u"Other", u"Autre", u"Inne", u"Overig" },

        // ---- Payment sentences with a remaining amount ----
        { u"pdf.paymentImmediateRest", u"Bitte zahlen Sie den Restbetrag von %@ sofort ohne Abzug.",
            u"Please pay the remaining amount of %@ immediately without deduction.",
            u"Veuillez régler le solde de %@ immédiatement, sans escompte.",
            u"Prosimy o zapłatę pozostałej kwoty %@ natychmiast, bez potrąceń.",
            u"Gelieve het resterende bedrag van %@ direct zonder aftrek te betalen." },
        { u"pdf.paymentTermsRest",
            u"Bitte zahlen Sie den Restbetrag von %3 innerhalb von %1 Tagen bis zum %2 ohne Abzug.",
            u"Please pay the remaining amount of %3 within %1 days, by %2, without deduction.",
            u"Veuillez régler le solde de %3 sous %1 jours, au plus tard le %2, sans escompte.",
            u"Prosimy o zapłatę pozostałej kwoty %3 w ciągu %1 dni, do %2, bez potrąceń.",
            u"Gelieve het resterende bedrag van %3 binnen %1 dagen, uiterlijk %2, zonder aftrek te betalen." },
        { u"pdf.paymentTermsRest#one",
            u"Bitte zahlen Sie den Restbetrag von %3 innerhalb von %1 Tag bis zum %2 ohne Abzug.",
            u"Please pay the remaining amount of %3 within %1 day, by %2, without deduction.",
            u"Veuillez régler le solde de %3 sous %1 jour, au plus tard le %2, sans escompte.",
            u"Prosimy o zapłatę pozostałej kwoty %3 w ciągu %1 dnia, do %2, bez potrąceń.",
            u"Gelieve het resterende bedrag van %3 binnen %1 dag, uiterlijk %2, zonder aftrek te betalen." },
        { u"directDebit.defaultTextRest",
            u"Der Restbetrag von %@ wird per SEPA-Lastschrift von Ihrem Konto eingezogen.",
            u"The remaining amount of %@ will be collected from your account by SEPA direct debit.",
            u"Le solde de %@ sera prélevé sur votre compte par prélèvement SEPA.",
            u"Pozostała kwota %@ zostanie pobrana z Państwa konta w drodze polecenia zapłaty SEPA.",
            u"Het resterende bedrag van %@ wordt via SEPA-incasso van uw rekening afgeschreven." },
        { u"directDebit.restNote", u"Eingezogen wird der Restbetrag von %@.",
            u"The remaining amount of %@ is collected.", u"Le prélèvement porte sur le solde de %@.",
            u"Pobrana zostanie pozostała kwota %@.", u"Het resterende bedrag van %@ wordt afgeschreven." },

        // ---- Notes of invoices ----
        { u"pdf.attachments %@", u"Anlagen: %@", u"Attachments: %@", u"Pièces jointes : %@", u"Załączniki: %@",
            u"Bijlagen: %@" },
        { u"pdf.deliveryAddress", u"Lieferadresse:", u"Delivery address:", u"Adresse de livraison :", u"Adres dostawy:",
            u"Afleveradres:" },
        { u"pdf.operationNature.goods", u"Art der Umsätze: Lieferung von Gegenständen",
            u"Nature of the transactions: supply of goods", u"Nature des opérations : livraison de biens",
            u"Rodzaj transakcji: dostawa towarów", u"Aard van de handelingen: levering van goederen" },
        { u"pdf.operationNature.services", u"Art der Umsätze: Erbringung von Dienstleistungen",
            u"Nature of the transactions: supply of services", u"Nature des opérations : prestation de services",
            u"Rodzaj transakcji: świadczenie usług", u"Aard van de handelingen: verrichting van diensten" },
        { u"pdf.operationNature.mixed", u"Art der Umsätze: Lieferung von Gegenständen und Dienstleistungen",
            u"Nature of the transactions: supply of goods and services",
            u"Nature des opérations : livraison de biens et prestation de services",
            u"Rodzaj transakcji: dostawa towarów i świadczenie usług",
            u"Aard van de handelingen: levering van goederen en diensten" },
        { u"pdf.fr.vatOnDebits", u"Option für die Besteuerung nach vereinbarten Entgelten (TVA sur les débits)",
            u"Option to pay VAT on debits", u"Option pour le paiement de la TVA d'après les débits",
            u"Opcja rozliczania VAT według należności (TVA sur les débits)",
            u"Keuze voor btw-betaling op basis van facturering (TVA sur les débits)" },
        { u"pdf.fr.latePayment",
            u"Bei Zahlungsverzug werden ab dem Tag nach dem Fälligkeitsdatum Verzugszinsen in Höhe des dreifachen "
            u"gesetzlichen Zinssatzes fällig.",
            u"In the event of late payment, late-payment penalties at three times the legal interest rate are due from "
            u"the day after the due date.",
            u"En cas de retard de paiement, des pénalités de retard sont exigibles le jour suivant la date de "
            u"règlement figurant sur la facture, au taux de trois fois le taux d'intérêt légal.",
            u"W przypadku opóźnienia w płatności od dnia następującego po terminie płatności należne są odsetki "
            u"w wysokości trzykrotności odsetek ustawowych.",
            u"Bij te late betaling is vanaf de dag na de vervaldatum een boete verschuldigd van driemaal de wettelijke "
            u"rente." },
        { u"pdf.fr.recoveryIndemnity",
            u"Jeder Zahlungsverzug zieht von Rechts wegen eine Pauschalentschädigung für Beitreibungskosten von 40 "
            u"Euro "
            u"nach sich (Art. L441-10 Code de commerce).",
            u"Any late payment gives rise, by law, to a fixed indemnity for recovery costs of 40 euros (Article "
            u"L441-10 of the French Commercial Code).",
            u"Tout retard de paiement entraîne, de plein droit, une indemnité forfaitaire pour frais de recouvrement "
            u"de 40 euros (art. L441-10 du Code de commerce).",
            u"Każde opóźnienie w płatności skutkuje z mocy prawa zryczałtowanym odszkodowaniem za koszty windykacji "
            u"w wysokości 40 euro (art. L441-10 francuskiego kodeksu handlowego).",
            u"Elke te late betaling geeft van rechtswege recht op een forfaitaire vergoeding voor invorderingskosten "
            u"van 40 euro (art. L441-10 Code de commerce)." },
        { u"pdf.fr.noEarlyPaymentDiscount", u"Kein Skonto bei vorzeitiger Zahlung.", u"No discount for early payment.",
            u"Pas d'escompte pour paiement anticipé.", u"Brak skonta za wcześniejszą płatność.",
            u"Geen korting bij vervroegde betaling." },

        // ---- Signature block ----
        { u"pdf.signature.placeDate", u"Ort, Datum", u"Place, date", u"Lieu, date", u"Miejscowość, data",
            u"Plaats, datum" },
        { u"pdf.signature.signature", u"Unterschrift", u"Signature", u"Signature", u"Podpis", u"Handtekening" },
    };
}
