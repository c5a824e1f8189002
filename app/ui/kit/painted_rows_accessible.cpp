/*
 * Builds the accessibility tree of a painted list on demand: the view's interface makes one
 * interface per row and a row makes one per activatable part, each registered with Qt and kept in
 * its maker's child table. Rows and parts store only indexes and ids; names, rectangles and states
 * are read anew from the model and from KPaintedRowsAccess, so an interface whose index is gone
 * turns invalid. A press goes the other way and ends in accessiblePress() with the row and part
 * index. A factory installed at start-up hooks the tree into Qt.
 */
#include "ui/kit/painted_rows_accessible.h"

#include "ui/kit/painted_part_accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <optional>

namespace paintedrowsaccessible {

// The rows' owner as long as the view lives.
class Owner {
public:
    // The cast goes sideways, from the view to its other base class, so it needs dynamic_cast and
    // gives null for a view that lacks that base.
    explicit Owner(QAbstractItemView *view)
        : m_view(view), m_access(dynamic_cast<KPaintedRowsAccess *>(view))
    {
    }
    [[nodiscard]] QAbstractItemView *view() const { return m_view; }
    // m_access is a plain pointer into the same object as the view, so it is handed out only while
    // the guarded m_view still holds.
    [[nodiscard]] KPaintedRowsAccess *access() const { return m_view ? m_access : nullptr; }
    [[nodiscard]] int rowCount() const
    {
        // Rows are counted under the view's root index, the same parent index() uses, so row
        // numbers agree between the two. Without a view or a model there are 0 rows, which makes
        // every row and part invalid.
        return m_view && m_view->model() ? m_view->model()->rowCount(m_view->rootIndex()) : 0;
    }
    [[nodiscard]] QModelIndex index(int row) const
    {
        return m_view && m_view->model() ? m_view->model()->index(row, 0, m_view->rootIndex())
                                         : QModelIndex();
    }
    [[nodiscard]] QRect toScreen(const QRect &inViewport) const
    {
        if (!m_view || inViewport.isEmpty())
            return {};
        return QRect(m_view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }
    [[nodiscard]] QWindow *window() const
    {
        return m_view ? m_view->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *viewInterface() const
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    // Whether `inViewport` shows in the viewport at all.
    [[nodiscard]] bool shows(const QRect &inViewport) const
    {
        // A partial overlap is enough: in a viewport 400 pixels high, a row covering y 390 to 429
        // shows, while one starting at y 400 does not.
        return m_view && m_view->isVisible() && inViewport.intersects(m_view->viewport()->rect());
    }

private:
    QPointer<QAbstractItemView> m_view;
    KPaintedRowsAccess *m_access;
};

// One activatable part of a row.
class PartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The row is named by its registered id, not by a pointer, so parent() looks it up in Qt's
    // cache and gets null once the row's interface is deleted.
    PartAccessible(Owner owner, QAccessible::Id row, int rowIndex, int part)
        : m_owner(owner), m_row(row), m_rowIndex(rowIndex), m_part(part)
    {
    }

    // Fetches the part afresh on each call, since the row may have changed since the last one. The
    // row is checked first, so accessibleParts() is not asked about a row the model no longer has.
    // If a row shrinks from three parts to two, the interface made for part 2 answers nullopt from
    // then on.
    [[nodiscard]] std::optional<KPaintedRowsAccess::Part> part() const
    {
        KPaintedRowsAccess *access = m_owner.access();
        if (!access || m_rowIndex >= m_owner.rowCount())
            return std::nullopt;
        const QList<KPaintedRowsAccess::Part> parts = access->accessibleParts(m_rowIndex);
        if (m_part >= parts.size())
            return std::nullopt;
        return parts.at(m_part);
    }

    [[nodiscard]] bool isValid() const override { return part().has_value(); }
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override { return m_owner.window(); }
    [[nodiscard]] QAccessibleInterface *parent() const override
    {
        return QAccessible::accessibleInterface(m_row);
    }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        const auto shown = part();
        return shown && kind == QAccessible::Name ? shown->name : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override
    {
        const auto shown = part();
        return shown ? m_owner.toScreen(shown->rect) : QRect();
    }
    [[nodiscard]] QAccessible::Role role() const override
    {
        const auto shown = part();
        // A part that is gone still has to give some role and answers Button; its state reports it
        // as invisible.
        return shown && shown->checkable ? QAccessible::CheckBox : QAccessible::Button;
    }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        const auto shown = part();
        if (!shown) {
            state.invisible = true;
            return state;
        }
        state.invisible = !m_owner.shows(shown->rect);
        state.checkable = shown->checkable;
        state.checked = shown->checked;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        const auto shown = part();
        if (!shown)
            return {};
        QStringList names{pressAction()};
        if (shown->checkable)
            names << toggleAction();
        return names;
    }
    void doAction(const QString &name) override
    {
        // actionNames() is empty for a part that is gone and lists the toggle only for a checkable
        // one, so this one test covers validity and the action's name.
        if (!actionNames().contains(name))
            return;
        // Press and toggle share this call: the view is told which part was activated, not by
        // which action.
        if (KPaintedRowsAccess *access = m_owner.access())
            access->accessiblePress(m_rowIndex, m_part);
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    Owner m_owner;
    QAccessible::Id m_row;
    int m_rowIndex;
    int m_part;
};

// One painted row: a list item that holds its parts.
class RowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(Owner owner, int row) : m_owner(owner), m_row(row) {}
    // Set once registered: the parts name their row by it.
    void setId(QAccessible::Id id) { m_id = id; }

    [[nodiscard]] bool isValid() const override { return m_row < m_owner.rowCount(); }
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override { return m_owner.window(); }
    [[nodiscard]] QAccessibleInterface *parent() const override { return m_owner.viewInterface(); }
    [[nodiscard]] int childCount() const override
    {
        KPaintedRowsAccess *access = m_owner.access();
        return access && isValid() ? int(access->accessibleParts(m_row).size()) : 0;
    }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The part copies m_id when it is made, so the id must be set before the first part is
        // asked for; ListAccessible::child() sees to that before it returns the row.
        return m_parts.at(index, [&] { return new PartAccessible(m_owner, m_id, m_row, index); });
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int part = m_parts.indexOf(child);
        // A stranger's -1 passes through unchanged. A kept part past the present count also
        // becomes -1: part 2 is no child of a row that now has two parts.
        return part < childCount() ? part : -1;
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        // Both the point and the parts' rectangles are in screen coordinates. Where parts overlap,
        // the first in reading order wins; a point on the row but outside its parts gives null,
        // which leaves the row itself as the hit.
        for (int i = 0, n = childCount(); i < n; ++i) {
            QAccessibleInterface *part = child(i);
            if (part && part->rect().contains(x, y))
                return part;
        }
        return nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        const QModelIndex index = m_owner.index(m_row);
        const QString spoken = index.data(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? index.data(Qt::DisplayRole).toString() : spoken;
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override
    {
        // A valid row implies a live view, because rowCount() is 0 without one, so view() needs no
        // null test here or in state().
        return isValid() ? m_owner.toScreen(m_owner.view()->visualRect(m_owner.index(m_row)))
                         : QRect();
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::ListItem; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        const QModelIndex index = m_owner.index(m_row);
        state.focusable = true;
        // Both tests are needed: a view keeps its current index while the keyboard focus is
        // elsewhere.
        state.focused = m_owner.view()->hasFocus() && m_owner.view()->currentIndex() == index;
        state.invisible = !m_owner.shows(m_owner.view()->visualRect(index));
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        KPaintedRowsAccess *access = m_owner.access();
        return access && isValid() && access->accessibleRowPressable(m_row)
                   ? QStringList{pressAction()}
                   : QStringList();
    }
    void doAction(const QString &name) override
    {
        // A name found in actionNames() proves that access() is not null and that the row exists
        // and can be pressed. The -1 stands for the row itself, not one of its parts.
        if (actionNames().contains(name))
            m_owner.access()->accessiblePress(m_row, -1);
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    Owner m_owner;
    int m_row;
    // Stays 0 until setId(), as the id exists only after the constructed row has been registered.
    QAccessible::Id m_id = 0;
    // Mutable because the const child() fills it on first request. Destroying the row deletes its
    // parts' interfaces too.
    mutable KChildInterfaces m_parts;
};

// The view: a list whose children are its painted rows.
class ListAccessible final : public QAccessibleWidget {
public:
    explicit ListAccessible(QAbstractItemView *view)
        : QAccessibleWidget(view, QAccessible::List), m_owner(view)
    {
    }
    [[nodiscard]] int childCount() const override { return m_owner.rowCount(); }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A row reads its index's data; its parts name it by its id once it is registered.
        QAccessibleInterface *row =
            m_rows.at(index, [&] { return new RowAccessible(m_owner, index); });
        // The cast holds because m_rows is filled only by the lambda above. Setting the id on
        // every call changes nothing after the first, since an index keeps its id.
        static_cast<RowAccessible *>(row)->setId(m_rows.idAt(index));
        return row;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int row = m_rows.indexOf(child);
        // As with parts, a row kept from before the model shrank is reported as -1.
        return row < childCount() ? row : -1;
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        QAbstractItemView *view = m_owner.view();
        if (!view)
            return nullptr;
        // indexAt() expects viewport coordinates, while the screen reader asks in screen
        // coordinates.
        const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    Owner m_owner;
    mutable KChildInterfaces m_rows;
};

// Returning null lets Qt go on to its other factories, so views without KPaintedRowsAccess keep
// their usual interface.
QAccessibleInterface *paintedRowsFactory(const QString &className, QObject *object)
{
    // Asked once per class of the object's chain, most derived first: answer at the first.
    if (!object || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (!view || !dynamic_cast<KPaintedRowsAccess *>(object))
        return nullptr;
    return new ListAccessible(view);
}

void installPaintedRowsFactory()
{
    QAccessible::installFactory(paintedRowsFactory);
}
// Runs the installer during static initialisation; no other code has to call it.
Q_CONSTRUCTOR_FUNCTION(installPaintedRowsFactory)

} // namespace paintedrowsaccessible
