// Pushes a destination screen onto a navigation stack while an optional item is set, and keeps
// showing the last item while the destination is being left. The navigation is a stacked widget
// whose first page is the content; the destination is the page above it.
#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <optional>

template <typename Item> class PresentedItemDestinationModifier
{
public:
    using Destination = std::function<QWidget*(const Item&)>;

    // The stack holds the content as its current page; itemChanged is the item's binding, told
    // when the navigation clears the item.
    PresentedItemDestinationModifier(QStackedWidget* stack, Destination destination,
        std::function<void(const std::optional<Item>&)> itemChanged = {})
        : m_stack(stack)
        , m_content(stack->currentWidget())
        , m_destination(std::move(destination))
        , m_itemChanged(std::move(itemChanged))
    { }

    const std::optional<Item>& item() const { return m_item; }
    const std::optional<Item>& lastItem() const { return m_lastItem; }
    // Presented exactly while an item is set.
    bool isPresented() const { return m_item.has_value(); }
    // The item the destination shows: the item, or while leaving the last one.
    std::optional<Item> shownItem() const { return m_item ? m_item : m_lastItem; }
    QWidget* destinationView() const { return m_destinationView; }

    void setItem(const std::optional<Item>& item)
    {
        if (item == m_item)
            return;
        const bool wasPresented = isPresented();
        m_item = item;
        if (m_item) {
            m_lastItem = m_item;
            rebuildDestination();
            if (!wasPresented)
                m_stack->setCurrentWidget(m_destinationView);
        } else {
            // The outgoing destination keeps the last item.
            m_stack->setCurrentWidget(m_content);
        }
    }
    // The navigation leaves the destination (the back button): the item becomes none.
    void goBack()
    {
        if (!m_item)
            return;
        setItem(std::nullopt);
        if (m_itemChanged)
            m_itemChanged(m_item);
    }

private:
    void rebuildDestination()
    {
        QWidget* view = m_destination(*m_item);
        if (m_destinationView) {
            m_stack->removeWidget(m_destinationView);
            m_destinationView->deleteLater();
        }
        m_destinationView = view;
        if (view)
            m_stack->addWidget(view);
        if (view && isPresented())
            m_stack->setCurrentWidget(view);
    }

    QPointer<QStackedWidget> m_stack;
    QPointer<QWidget> m_content;
    Destination m_destination;
    std::function<void(const std::optional<Item>&)> m_itemChanged;
    std::optional<Item> m_item;
    std::optional<Item> m_lastItem;
    QPointer<QWidget> m_destinationView;
};
