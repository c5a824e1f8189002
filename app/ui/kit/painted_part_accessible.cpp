/*
 * Answers a screen reader's questions about a painted part from its live owner widget, held by a
 * guarded pointer, so the window and the parent turn null once that widget is destroyed. The
 * rectangle and the press ask isValid() first, which a subclass answers.
 */
#include "ui/kit/painted_part_accessible.h"

#include <QWindow>

QWindow *KPaintedPartAccessible::window() const
{
    return m_owner ? m_owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface *KPaintedPartAccessible::parent() const
{
    return m_owner ? QAccessible::queryAccessibleInterface(m_owner) : nullptr;
}

QRect KPaintedPartAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect local = partRect();
    return QRect(m_owner->mapToGlobal(local.topLeft()), local.size());
}

void *KPaintedPartAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                : nullptr;
}

void KPaintedPartAccessible::doAction(const QString &name)
{
    if (name == pressAction() && isValid())
        pressPart();
}

KChildInterfaces::~KChildInterfaces()
{
    // The hash holds ids, not objects: Qt's cache owns the interfaces, so they have to be deleted
    // through it.
    for (QAccessible::Id id : std::as_const(m_ids))
        QAccessible::deleteAccessibleInterface(id);
}

int KChildInterfaces::indexOf(const QAccessibleInterface *child) const
{
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}
