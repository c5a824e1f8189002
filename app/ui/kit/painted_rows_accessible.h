#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

class QAbstractItemView;

/// What a painted list (a `QListView` whose rows a delegate paints) shows a screen reader: one
/// list item per row, named by the row's accessible text and pressed as a click on the row
/// would, and inside it one child per part a user can activate on its own (a check box, a
/// translation switch, a tag chip, a trailing button), each with its own name and its press
/// (and toggle) action. A view takes this shape by also deriving from `KPaintedRowsAccess`;
/// the kit's accessibility factory then builds its interface in place of Qt's table. UI thread.
class KPaintedRowsAccess {
public:
    /// A part of a row a user can activate.
    struct Part {
        QString name; ///< what a screen reader reads
        QRect rect;   ///< in viewport coordinates
        bool checkable = false;
        bool checked = false;
    };

    virtual ~KPaintedRowsAccess() = default;

    /// The view itself (the rows' rectangles are in its viewport).
    [[nodiscard]] virtual QAbstractItemView *accessibleView() const = 0;
    /// The activatable parts of row `row`, in reading order.
    [[nodiscard]] virtual QList<Part> accessibleParts(int row) const = 0;
    /// Whether pressing row `row` itself does something.
    [[nodiscard]] virtual bool accessibleRowPressable(int row) const
    {
        Q_UNUSED(row);
        return true;
    }
    /// Presses row `row` (`part` -1) or its part `part` (an index into `accessibleParts`), as a
    /// click on it would.
    virtual void accessiblePress(int row, int part) = 0;
};
