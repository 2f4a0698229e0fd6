// The document texts of quotes, order confirmations, delivery notes, payment receipts and reminders
// in the five document languages.
#include "numbering/vocabulary/DocumentTextTable.h"

// Builds the rows of the shared text table that serve follow-up documents such as quotes, receipts
// and reminders, plus the deposit lines that refer back to a quote or order. Each row holds a key
// and then the German, English, French, Polish and Dutch wording, so a text's position decides its
// language. DocumentLanguage asks the table for a key and a language, and its format methods then
// put the arguments into the slots of the text found. Callers pass one argument list whatever the
// language, so the five texts of a row must agree on the number and meaning of their slots.
QList<DocumentTextTable::Entry> DocumentTextTable::followUpEntries()
{
    // "%@" and "%lld" slots take arguments in order, while "%1" and "%2" name them. The partial
    // reminder note gets the invoice number, then the total paid: German names them in that order
    // and can use "%@" twice, English puts the total first and needs "%2" before "%1". A bare "%"
    // followed by a blank is a literal percent sign, set off by a blank in German and French as
    // percentSuffix() does. A key ending in "#one" is the singular countedString() looks for, so
    // it takes the same arguments as its plural row. Some keys are German wording themselves, so
    // rewording them changes the key.
    return {
        // ---- Titles ----
        { u"ANGEBOT", u"", u"QUOTE", u"DEVIS", u"OFERTA", u"OFFERTE" },
        { u"AUFTRAGSBESTÄTIGUNG", u"", u"ORDER CONFIRMATION", u"CONFIRMATION DE COMMANDE", u"POTWIERDZENIE ZAMÓWIENIA",
            u"ORDERBEVESTIGING" },
        { u"LIEFERSCHEIN", u"", u"DELIVERY NOTE", u"BON DE LIVRAISON", u"DOWÓD DOSTAWY", u"PAKBON" },
        { u"QUITTUNG", u"", u"RECEIPT", u"REÇU", u"POKWITOWANIE", u"KWITANTIE" },

        // ---- Quotes and order confirmations ----
        { u"pdf.laborCostIncludedQuote", u"Im Angebotsbetrag enthaltene Lohnkosten (§ 35a EStG): %@",
            u"Labour costs included in the quoted amount (Section 35a EStG): %@",
            u"Coûts de main-d'œuvre inclus dans le montant du devis (§ 35a EStG) : %@",
            u"Koszty robocizny zawarte w kwocie oferty (§ 35a EStG): %@",
            u"In het offertebedrag inbegrepen loonkosten (§ 35a EStG): %@" },

        // ---- Delivery notes ----
        { u"pdf.deliveryNote.deliveryAddress", u"Lieferanschrift:", u"Deliver to:", u"Livrer à :", u"Miejsce dostawy:",
            u"Leveradres:" },
        { u"pdf.signature.goodsReceived", u"Ware vollständig und in einwandfreiem Zustand erhalten.",
            u"Goods received complete and in good condition.", u"Marchandise reçue complète et en parfait état.",
            u"Towar otrzymano w komplecie i w nienaruszonym stanie.",
            u"Goederen volledig en in goede staat ontvangen." },

        // ---- Payment receipts ----
        { u"pdf.receipt.amount", u"Erhaltener Betrag", u"Amount received", u"Montant reçu", u"Otrzymana kwota",
            u"Ontvangen bedrag" },
        { u"pdf.receipt.receivedFrom", u"Erhalten von", u"Received from", u"Reçu de", u"Otrzymano od", u"Ontvangen van" },
        { u"pdf.receipt.purpose", u"Verwendungszweck", u"For", u"Objet", u"Tytułem", u"Betreft" },
        { u"pdf.receipt.paymentDate", u"Zahlungsdatum", u"Payment date", u"Date de paiement", u"Data płatności",
            u"Betaaldatum" },
        { u"pdf.receipt.paymentDates", u"Zahlungstage", u"Payment dates", u"Dates de paiement", u"Daty płatności",
            u"Betaaldata" },
        { u"pdf.receipt.paymentMethod", u"Zahlungsart", u"Payment method", u"Mode de paiement", u"Forma płatności",
            u"Betaalwijze" },
        { u"pdf.receipt.note", u"Der Betrag wurde für %@ dankend erhalten.",
            u"The amount was received with thanks for %@.", u"Le montant a été reçu avec nos remerciements pour %@.",
            u"Kwotę otrzymano z podziękowaniem tytułem: %@.", u"Het bedrag is met dank ontvangen voor %@." },
        // Stands over the signature: the note above already says that and how the amount came in.
        { u"pdf.receipt.received", u"Empfang bestätigt:", u"Receipt confirmed:", u"Réception confirmée :",
            u"Odbiór potwierdzono:", u"Ontvangst bevestigd:" },
        { u"Lastschrift", u"", u"Direct debit", u"Prélèvement", u"Polecenie zapłaty", u"Incasso" },

        // ---- Reminders ----
        { u"pdf.reminderNumber", u"Mahnungsnr.:", u"Reminder no.:", u"N° de relance :", u"Nr upomnienia:",
            u"Aanmaningsnr.:" },
        { u"pdf.outstandingAmount", u"Offener Betrag aus Rechnung %@", u"Outstanding amount of invoice %@",
            u"Montant impayé de la facture %@", u"Zaległa kwota z faktury %@", u"Openstaand bedrag van factuur %@" },
        { u"pdf.reminder.paidBefore", u"Bereits gezahlt: %@", u"Already paid: %@", u"Déjà réglé : %@",
            u"Już zapłacono: %@", u"Reeds betaald: %@" },
        { u"pdf.nl.collectionCosts", u"Inkassokosten (WIK)", u"Collection costs (WIK)", u"Frais de recouvrement (WIK)",
            u"Koszty windykacji (WIK)", u"Buitengerechtelijke incassokosten (WIK)" },
        { u"Mahngebühr", u"", u"Reminder fee", u"Frais de relance", u"Opłata za upomnienie", u"Aanmaningskosten" },
        { u"Verzugszinsen", u"", u"Default interest", u"Intérêts de retard", u"Odsetki za zwłokę", u"Vertragingsrente" },
        { u"pdf.interestPeriodLine", u"%@ % auf %@ vom %@ bis %@ (%lld Tage)", u"%@% on %@ from %@ to %@ (%lld days)",
            u"%@ % sur %@ du %@ au %@ (%lld jours)", u"%@% od %@ od %@ do %@ (%lld dni)",
            u"%@% over %@ van %@ tot en met %@ (%lld dagen)" },
        { u"pdf.interestPeriodLine#one", u"%@ % auf %@ vom %@ bis %@ (%lld Tag)", u"%@% on %@ from %@ to %@ (%lld day)",
            u"%@ % sur %@ du %@ au %@ (%lld jour)", u"%@% od %@ od %@ do %@ (%lld dzień)",
            u"%@% over %@ van %@ tot en met %@ (%lld dag)" },
        { u"pdf.interestRateLine", u"Zinssatz %@ % p. a.", u"Interest rate %@% p.a.", u"Taux d'intérêt %@ % par an",
            u"Stopa odsetek %@% w skali roku", u"Rentevoet %@% per jaar" },
        { u"pdf.reminderNote",
            u"Sicherlich haben Sie übersehen, unsere Rechnung %@ zu begleichen. Bitte überweisen Sie den offenen "
            u"Betrag bis zum unten genannten Datum.",
            u"You may have overlooked our invoice %@. Please pay the outstanding amount by the date given below.",
            u"Vous avez sans doute oublié de régler notre facture %@. Merci de verser le montant dû avant la date "
            u"indiquée ci-dessous.",
            u"Prawdopodobnie przeoczyli Państwo naszą fakturę %@. Prosimy o zapłatę zaległej kwoty do podanego niżej "
            u"terminu.",
            u"Wellicht heeft u onze factuur %@ over het hoofd gezien. Wij verzoeken u het openstaande bedrag vóór de "
            u"hieronder vermelde datum te voldoen." },
        { u"pdf.reminderNotePartial",
            u"Vielen Dank für Ihre Teilzahlungen auf unsere Rechnung %@ in Höhe von insgesamt %@. Bitte überweisen Sie den "
            u"noch offenen Betrag bis zum unten genannten Datum.",
            u"Thank you for your part payments of %2 in total on our invoice %1. Please pay the remaining amount by "
            u"the date given below.",
            u"Merci pour vos paiements partiels de %2 au total sur notre facture %1. Merci de verser le solde avant la "
            u"date indiquée ci-dessous.",
            u"Dziękujemy za częściowe wpłaty na naszą fakturę %1 w łącznej kwocie %2. Prosimy o zapłatę pozostałej "
            u"kwoty do podanego niżej terminu.",
            u"Hartelijk dank voor uw deelbetalingen van in totaal %2 op onze factuur %1. Wij verzoeken u het "
            u"resterende bedrag vóór de hieronder vermelde datum te voldoen." },
        { u"pdf.nl.fourteenDayNotice",
            u"Zahlen Sie den offenen Betrag nicht innerhalb von 14 Tagen nach Erhalt dieses Schreibens, berechnen "
            u"wir Ihnen Inkassokosten von %@.",
            u"If you do not pay the outstanding amount within 14 days of receiving this letter, we will charge "
            u"collection costs of %@.",
            u"Si vous ne réglez pas le montant dû dans les 14 jours suivant la réception de ce courrier, des frais de "
            u"recouvrement de %@ vous seront facturés.",
            u"Jeżeli nie zapłacą Państwo zaległej kwoty w ciągu 14 dni od otrzymania tego pisma, naliczymy koszty "
            u"windykacji w wysokości %@.",
            u"Als u het openstaande bedrag niet binnen 14 dagen na ontvangst van deze brief betaalt, brengen wij "
            u"incassokosten van %@ in rekening." },
        // ---- Invoices made from quotes: deposits ----
        { u"deposit.target.ratedServices", u"Leistungen zu %@ % MwSt.", u"services at %@% VAT",
            u"prestations à %@ % de TVA", u"usługi objęte %@% VAT", u"diensten tegen %@% btw" },
        { u"deposit.target.orderNumbered", u"Auftrag %@", u"order %@", u"commande %@", u"zamówienie %@",
            u"opdracht %@" },
        { u"deposit.target.quoteNumbered", u"Angebot %@", u"quote %@", u"devis %@", u"oferta %@", u"offerte %@" },
        { u"deposit.target.quoteDated", u"Angebot vom %@", u"quote of %@", u"devis du %@", u"oferta z dnia %@",
            u"offerte van %@" },
        { u"deposit.line.amount", u"Abschlag auf %@", u"Deposit on %@", u"Acompte sur %@", u"Zaliczka na %@",
            u"Voorschot op %@" },
        { u"deposit.line.percent", u"Abschlag %@ % auf %@", u"Deposit of %@% on %@", u"Acompte de %@ % sur %@",
            u"Zaliczka %@% na %@", u"Voorschot van %@% op %@" },
        { u"deposit.header.orderNumbered",
            u"Gemäß unserer Auftragsbestätigung %@ vom %@ berechnen wir Ihnen folgende Abschlagszahlung:",
            u"In accordance with our order confirmation %@ of %@ we invoice the following deposit:",
            u"Conformément à notre confirmation de commande %@ du %@, nous vous facturons l'acompte suivant :",
            u"Zgodnie z naszym potwierdzeniem zamówienia %@ z dnia %@ wystawiamy następującą zaliczkę:",
            u"Overeenkomstig onze orderbevestiging %@ van %@ brengen wij u het volgende voorschot in rekening:" },
        { u"deposit.header.numbered",
            u"Gemäß unserem Angebot %@ vom %@ berechnen wir Ihnen folgende Abschlagszahlung:",
            u"In accordance with our quote %@ of %@ we invoice the following deposit:",
            u"Conformément à notre devis %@ du %@, nous vous facturons l'acompte suivant :",
            u"Zgodnie z naszą ofertą %@ z dnia %@ wystawiamy następującą zaliczkę:",
            u"Overeenkomstig onze offerte %@ van %@ brengen wij u het volgende voorschot in rekening:" },
        { u"deposit.header.dated",
            u"Gemäß unserem Angebot vom %@ berechnen wir Ihnen folgende Abschlagszahlung:",
            u"In accordance with our quote of %@ we invoice the following deposit:",
            u"Conformément à notre devis du %@, nous vous facturons l'acompte suivant :",
            u"Zgodnie z naszą ofertą z dnia %@ wystawiamy następującą zaliczkę:",
            u"Overeenkomstig onze offerte van %@ brengen wij u het volgende voorschot in rekening:" },

        // ---- Payment receipts: file name ----
        { u"receipt.fileName", u"Quittung %@", u"Receipt %@", u"Reçu %@", u"Pokwitowanie %@", u"Kwitantie %@" },
    };
}
