// The scrolling page of a tab of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceScroll.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

EInvoiceScroll::EInvoiceScroll(QWidget* parent)
    : QScrollArea(parent)
    , m_column(new QWidget)
    , m_columnLayout(new QVBoxLayout(m_column))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* page = new QWidget;
    page->setBackgroundRole(QPalette::Base);
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(16, 16, 16, 16);
    centring->setSpacing(0);
    m_column->setMaximumWidth(maximumColumnWidth);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(14);
    m_columnLayout->addStretch(1);
    centring->addStretch(0);
    centring->addWidget(m_column, 1);
    centring->addStretch(0);
    setWidget(page);
}

void EInvoiceScroll::addSection(QWidget* section)
{
    // Sections stand above the closing stretch, so a short page keeps them at the top.
    m_columnLayout->insertWidget(m_columnLayout->count() - 1, section);
}
