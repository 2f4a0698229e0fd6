// A window and a store for the payment view tests: invoices in German, alerts caught.
#pragma once

#include "PaymentsTestSupport.h"

#include "LocalTimeZone.h"

#include "model/InvoicePayment.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"

#include <QApplication>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWidget>

class PaymentViewsTest : public PaymentsTest
{
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        m_saveFailures.clear();
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_saveFailures.append(title + QLatin1Char('|') + message);
        });
    }
    void TearDown() override
    {
        setSaveFailureAlertPresenter({});
        m_window.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        PaymentsTest::TearDown();
    }

    // Shows the widget alone in a window of the given width.
    template <typename W>
    W* showInWindow(W* widget, int width = 520)
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(widget);
        layout->addStretch(1);
        m_window->resize(width, 200);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        TestSupport::waitUntil([this] { return m_window->isVisible(); });
        return widget;
    }

    QWidget* window() const { return m_window.get(); }

    // From now on every save of the view context is refused by a rule: it also tries to change the
    // attachments of an issued invoice.
    void refuseSaves()
    {
        Invoice* frozen = invoice(10);
        ASSERT_SAVED(view());
        view().addWillSaveHook([frozen](ObjectContext&) { frozen->setAttachmentsData(QByteArray("x")); });
    }

    // The visible message box whose headline or message is the given one, if any.
    static QMessageBox* visibleAlert(const QString& text = {})
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible() && (text.isEmpty() || box->text() == text || box->informativeText() == text))
                return box;
        }
        return nullptr;
    }

    static QString euro(double amount) { return CurrencyStore::format(amount); }

    QStringList m_saveFailures;
    std::unique_ptr<QWidget> m_window;
    LocalTimeZone m_zone { "Europe/Berlin" };
};
