#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

/// One painted part of a widget (a line of a painted list, a link of a painted table) as a
/// screen reader's child of the widget: placed by the part's rectangle, pressed through the
/// widget as a click would. A widget's own interface makes one per part index and registers
/// it; the part says whether it still exists, its texts, role and state. UI thread.
class KPaintedPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    KPaintedPartAccessible(QWidget *owner, int index) : m_owner(owner), m_index(index) {}

    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override;
    [[nodiscard]] QAccessibleInterface *parent() const override;
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    /// The part's rectangle on the screen; empty once the part is gone.
    [[nodiscard]] QRect rect() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    /// The part's rectangle in the owner's coordinates (asked only while the part is valid).
    [[nodiscard]] virtual QRect partRect() const = 0;
    /// Presses the part as a click on it would (asked only while the part is valid).
    virtual void pressPart() = 0;
    [[nodiscard]] QWidget *owner() const { return m_owner; }
    [[nodiscard]] int index() const { return m_index; }

private:
    QPointer<QWidget> m_owner;
    int m_index;
};

/// The interfaces a widget's (or a painted row's) interface makes for its children, one per
/// child index: made and registered the first time the index is asked, kept by Qt's cache and
/// deleted with this. A child whose index no longer exists stays until then; the owner decides
/// whether an index it is asked about still counts. UI thread.
class KChildInterfaces {
public:
    KChildInterfaces() = default;
    KChildInterfaces(const KChildInterfaces &) = delete;
    KChildInterfaces &operator=(const KChildInterfaces &) = delete;
    ~KChildInterfaces();

    /// The child interface of `index`, made by `make()` (a new interface) the first time.
    template <typename Make>
    QAccessibleInterface *at(int index, const Make &make)
    {
        auto it = m_ids.constFind(index);
        if (it == m_ids.cend())
            it = m_ids.insert(index, QAccessible::registerAccessibleInterface(make()));
        return QAccessible::accessibleInterface(it.value());
    }
    /// The registered id of the child of `index`, 0 when none is made yet.
    [[nodiscard]] QAccessible::Id idAt(int index) const { return m_ids.value(index); }
    /// The index `child` was made for, or -1 when it is none of these.
    [[nodiscard]] int indexOf(const QAccessibleInterface *child) const;

private:
    QHash<int, QAccessible::Id> m_ids;
};
