/*
 * Turns key figures into tiles and lays them out as one card. cellStack() describes a tile's look,
 * tasksKpiCell() builds the tile from that description and renews it when the text scale changes,
 * and the strip puts the cells in a row and passes taps on as toggled(key). The selected key is
 * used only while the strip is built, so a tap by itself does not move the tint.
 */
#include "screens/tasks/tasks_kpi.h"

#include "screens/tasks/model/tasks_model.h"
#include "screens/tasks/tasks_palette.h"
#include "screens/tasks/tasks_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>

QString tasksKpiIcon(const QString &key, bool filled)
{
    if (key == u"overdue")
        return filled ? QStringLiteral("error") : QStringLiteral("error_outline");
    if (key == u"today")
        return filled ? QStringLiteral("watch_later") : QStringLiteral("schedule");
    if (key == u"next7")
        return filled ? QStringLiteral("event") : QStringLiteral("calendar_today");
    // "done" ends here, and so does any key not named above.
    return filled ? QStringLiteral("check_circle") : QStringLiteral("check_circle_outline");
}

namespace tasks_kpi {

KKpiStack cellStack(const tasks::TasksFigure &figure, bool selected)
{
    const QColor tone = taskspal::toneColour(figure.tone);
    KKpiStack stack;
    // The ground takes the tone at half the badge's strength (0.06 against 0.12), so the badge
    // still stands out on a selected cell.
    stack.ground = selected ? taskspal::withAlpha(tone, 0.06) : taskspal::kCard;
    stack.radius = 0;
    stack.pad = 10;
    stack.badge = KKpiBadge{.icon = KIcons::named(tasksKpiIcon(figure.key, true), tone),
                            .iconInset = 9,
                            .left = 14,
                            .size = 38,
                            .radius = qreal(KTheme::kRadiusSmall),
                            .fill = taskspal::withAlpha(tone, 0.12),
                            .wholePixels = true,
                            .gap = 11};
    // The label's box starts just above the badge, the value's overlaps it by two pixels.
    stack.badgeTop = -2;
    stack.lines = {
        {.text = figure.label,
         .font = KKitStyle::font(tasks_type::kTasksKpiCellLabelPx, QFont::DemiBold),
         .color = taskspal::kMuted,
         .height = 18,
         .gapBelow = -2},
        {.text = figure.value,
         .font = KKitStyle::font(tasks_type::kTasksKpiCellPx, QFont::Bold),
         .color = taskspal::kDark,
         .height = 28},
    };
    stack.size = {160, 76};
    stack.minimum = {90, 76};
    // Keep this in step with the strip's constructor, which connects no click for "done".
    stack.tappable = figure.key != u"done";
    stack.accessibleName = figure.label + QStringLiteral(": ") + figure.value;
    return stack;
}

} // namespace tasks_kpi

KKpiTile *tasksKpiCell(const tasks::TasksFigure &figure, bool selected, QWidget *parent)
{
    auto *cell = new KKpiTile(tasks_kpi::cellStack(figure, selected), parent);
    cell->setObjectName(QStringLiteral("tasks_kpi_") + figure.key);
    // The lambda holds copies of the figure and the flag, because it can run long after the
    // caller's reference has ended.
    KKitStyle::followTextScale(
        cell, [cell, figure, selected] { cell->setStack(tasks_kpi::cellStack(figure, selected)); });
    return cell;
}

TasksKpiStrip::TasksKpiStrip(const QList<tasks::TasksFigure> &figures, const QString &selected,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tasks_kpi_strip"));
    auto *row = new QHBoxLayout(this);
    // The one-pixel margin and spacing keep the cells off the card's border and leave a column
    // free for each divider.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    for (const tasks::TasksFigure &figure : figures) {
        const QString &key = figure.key;
        // An empty selection tints no cell, even one whose key is empty.
        auto *cell = tasksKpiCell(figure, !selected.isEmpty() && key == selected, this);
        if (key != u"done")
            connect(cell, &KKpiTile::clicked, this, [this, key] { Q_EMIT toggled(key); });
        row->addWidget(cell, 1);
        m_cells.append(cell);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TasksKpiStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintBox(p, rect(), taskspal::kCard, taskspal::kBorder, KTheme::kRadiusCard);
    // The lines between the cells.
    for (int i = 1; i < m_cells.size(); ++i) {
        // A cell whose left edge is 161 gives x = 160, the gap column; adding 0.5 centres the line
        // on that pixel.
        const int x = m_cells[i]->geometry().left() - 1;
        p.drawLine(QPointF(x + 0.5, 10), QPointF(x + 0.5, height() - 10));
    }
}
