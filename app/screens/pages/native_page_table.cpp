#include "screens/pages/native_page_table.h"

#include "screens/pages/native_page_table_model.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolButton>

#include <cmath>

namespace native_page_table {

constexpr int kPad = 8;
constexpr int kRowPad = 10;
constexpr int kSlot = 40;
constexpr int kCardPad = 12;
constexpr int kCardGap = 8;
constexpr int kRichBlock = 230;
constexpr int kBadgeHeight = 22;
constexpr int kProgress = 4;
constexpr int kMenuSide = 32;

QString tableText(const kjson::Value *value)
{
    return NativePageState::textOf(value);
}

QString columnKey(const kjson::Object &column)
{
    return tableText(kjson::at(column, "key"));
}

QString kindOf(const kjson::Object &column)
{
    return tableText(kjson::at(column, "kind"));
}

bool flag(const kjson::Object &map, const char *key)
{
    return kjson::isTrue(kjson::at(map, key));
}

QFont sized(QFont font, qreal px, QFont::Weight weight)
{
    font.setPixelSize(qRound(px));
    font.setWeight(weight);
    return font;
}

/// The lines `text` wraps into at `width`, at most `maxLines` (0: all), the last cut with "…".
QStringList wrapped(const QString &text, const QFont &font, double width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, width));
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    if (maxLines > 0 && lines.size() > maxLines) {
        QString last = lines.mid(maxLines - 1).join(QString());
        lines = lines.mid(0, maxLines - 1);
        lines.append(QFontMetricsF(font).elidedText(last.simplified(), Qt::ElideRight, width));
    }
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

QString initials(const QString &name)
{
    QString out;
    for (const QString &part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        out += part.at(0).toUpper();
        if (out.size() == 2)
            break;
    }
    return out;
}

} // namespace native_page_table

using namespace native_page_table;

NativePageTable::NativePageTable(QList<kjson::Object> columns, QList<kjson::Object> rows,
                                 QStringList marks, Hooks hooks, QWidget *parent)
    : QWidget(parent), m_columns(std::move(columns)), m_rows(std::move(rows)),
      m_marks(std::move(marks)), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("np-table"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_titleColumn = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (flag(m_columns[i], "primary")) {
            m_titleColumn = i;
            break;
        }
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        if (kindOf(m_columns[i]) == u"badge") {
            m_badgeColumn = i;
            break;
        }
    }
    const QFont bold = sized(font(), 13, QFont::Bold);
    for (int i = 0; i < m_columns.size(); ++i) {
        const kjson::Object &column = m_columns[i];
        auto *header = new QToolButton(this);
        header->setObjectName(QStringLiteral("np_sort_") + columnKey(column));
        header->setAutoRaise(true);
        header->setFont(bold);
        header->setToolButtonStyle(Qt::ToolButtonTextOnly);
        const kjson::Value *sortable = kjson::at(column, "sortable");
        if (sortable && sortable->is_bool() && !sortable->get_bool())
            header->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(header, &QToolButton::clicked, this, [this, i] {
            if (m_hooks.sort)
                m_hooks.sort(m_columns.at(i));
        });
        header->hide();
        m_headers.append(header);
    }
}

bool NativePageTable::actionsSlot() const
{
    for (const kjson::Object &row : m_rows)
        if (!kjson::objects(kjson::at(row, "actions")).isEmpty())
            return true;
    return false;
}

QList<double> NativePageTable::columnWidths(const QList<kjson::Object> &columns, double width,
                                            bool actionsSlot)
{
    double fixed = actionsSlot ? kSlot : 0;
    qint64 flexTotal = 0;
    QList<std::optional<double>> given;
    QList<qint64> flexes;
    for (const kjson::Object &column : columns) {
        const std::optional<double> w = kjson::number(kjson::at(column, "width"));
        given.append(w);
        qint64 flex = 1;
        if (const std::optional<double> f = kjson::number(kjson::at(column, "flex")))
            flex = std::max<qint64>(0, qint64(*f));
        flexes.append(flex);
        if (w)
            fixed += std::max(0.0, *w);
        else
            flexTotal += flex;
    }
    const double rest = std::max(0.0, width - fixed);
    QList<double> out;
    for (int i = 0; i < columns.size(); ++i) {
        if (given[i])
            out.append(std::max(0.0, *given[i]));
        else
            out.append(flexTotal > 0 ? rest * double(flexes[i]) / double(flexTotal) : 0.0);
    }
    return out;
}

double NativePageTable::cellHeight(const kjson::Object &row, int column, double width) const
{
    const kjson::Object &col = m_columns.at(column);
    const QString key = columnKey(col);
    const kjson::Value *cell = npt::cell(row, key);
    const kjson::Object *map = kjson::obj(cell);
    const int maxLines = flag(col, "wrap") ? 0 : 2;
    const QString kind = kindOf(col);
    if (kind == u"rich_text" && map) {
        const QFont main = sized(font(), 14, QFont::Bold);
        const QFont small = sized(font(), 12, QFont::Normal);
        QString mainText = tableText(kjson::at(*map, "main_text"));
        if (mainText.isEmpty())
            mainText = tableText(kjson::at(*map, "text"));
        double h = std::max(1, int(wrapped(mainText, main, width, maxLines).size())) *
                   QFontMetricsF(main).lineSpacing();
        if (kjson::number(kjson::at(*map, "progress")))
            h += kProgress + 6;
        for (const kjson::Object &line : kjson::objects(kjson::at(*map, "lines")))
            if (!tableText(kjson::at(line, "text")).isEmpty())
                h += wrapped(tableText(kjson::at(line, "text")), small, width, maxLines).size() *
                     QFontMetricsF(small).lineSpacing();
        return h;
    }
    if (map && (kind == u"badge" || (!npt::numericKind(kind) && kjson::at(*map, "color"))))
        return kBadgeHeight;
    const QFont f = sized(font(), 13, flag(col, "bold") ? QFont::Bold : QFont::Normal);
    const qsizetype lines = wrapped(npt::cellText(row, key), f, width, maxLines).size();
    return std::max<qsizetype>(1, lines) * QFontMetricsF(f).lineSpacing();
}

int NativePageTable::arrangeWide(int width, QList<RowBox> *boxes) const
{
    const bool slot = actionsSlot();
    const QList<double> widths = columnWidths(m_columns, width, slot);
    double y = m_headerHeight;
    for (int r = 0; r < m_rows.size(); ++r) {
        const kjson::Object &row = m_rows[r];
        RowBox box;
        double x = 0;
        double h = 0;
        for (int c = 0; c < m_columns.size(); ++c) {
            const double inner = std::max(1.0, widths[c] - 2 * kPad);
            const double ch = cellHeight(row, c, inner);
            box.cells.append({c, QRectF(x + kPad, y + kRowPad, inner, ch)});
            h = std::max(h, ch);
            x += widths[c];
        }
        h += 2 * kRowPad;
        for (CellBox &cell : box.cells)
            cell.rect.setHeight(h - 2 * kRowPad);
        if (slot && !kjson::objects(kjson::at(row, "actions")).isEmpty())
            box.menu = QRectF(width - kSlot + (kSlot - kMenuSide) / 2.0, y + (h - kMenuSide) / 2.0,
                              kMenuSide, kMenuSide);
        box.rect = QRectF(0, y, width, h);
        boxes->append(box);
        y += h;
    }
    return int(std::ceil(y));
}

int NativePageTable::arrangeCards(int width, QList<RowBox> *boxes) const
{
    const QFont label = sized(font(), 12, QFont::Normal);
    const QFont value = sized(font(), 13, QFont::DemiBold);
    double y = 0;
    const double inner = std::max(1.0, double(width) - 2 * kCardPad);
    for (int r = 0; r < m_rows.size(); ++r) {
        const kjson::Object &row = m_rows[r];
        RowBox box;
        const bool menu = !kjson::objects(kjson::at(row, "actions")).isEmpty();
        const bool badge = m_badgeColumn >= 0 && m_badgeColumn != m_titleColumn;
        double badgeWidth = 0;
        if (badge) {
            const QString t = npt::cellText(row, columnKey(m_columns[m_badgeColumn]));
            badgeWidth =
                t.isEmpty()
                    ? 0
                    : QFontMetricsF(sized(font(), 12, QFont::Bold)).horizontalAdvance(t) + 20;
        }
        const double titleWidth =
            std::max(40.0, inner - badgeWidth - (menu ? kMenuSide + 4 : 0) - (badgeWidth ? 8 : 0));
        const double top = y + kCardPad;
        double lineH = std::max<double>(kBadgeHeight, cellHeight(row, m_titleColumn, titleWidth));
        if (m_columns.isEmpty())
            lineH = kBadgeHeight;
        else
            box.cells.append({m_titleColumn, QRectF(kCardPad, top, titleWidth, lineH)});
        if (badge && badgeWidth > 0)
            box.cells.append(
                {m_badgeColumn, QRectF(kCardPad + inner - badgeWidth - (menu ? kMenuSide + 4 : 0),
                                       top, badgeWidth, kBadgeHeight)});
        if (menu)
            box.menu = QRectF(kCardPad + inner - kMenuSide, top - 4, kMenuSide, kMenuSide);
        double cy = top + lineH + 8;
        double cx = 0;
        double rowH = 0;
        bool any = false;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (c == m_titleColumn || c == m_badgeColumn)
                continue;
            const QString key = columnKey(m_columns[c]);
            const QString t = npt::cellText(row, key);
            const bool rich =
                kindOf(m_columns[c]) == u"rich_text" && kjson::obj(npt::cell(row, key));
            if (t.isEmpty() && !rich)
                continue;
            double w;
            double h;
            if (rich) {
                w = std::min<double>(kRichBlock, inner);
                h = QFontMetricsF(label).lineSpacing() + cellHeight(row, c, w);
            } else {
                const QString l = tableText(kjson::at(m_columns[c], "label"));
                w = std::min(inner,
                             QFontMetricsF(label).horizontalAdvance(l + QStringLiteral("  ")) +
                                 QFontMetricsF(value).horizontalAdvance(t) + 2);
                h = QFontMetricsF(value).lineSpacing();
            }
            if (cx > 0 && cx + w > inner) {
                cy += rowH + 6;
                cx = 0;
                rowH = 0;
            }
            box.cells.append({c, QRectF(kCardPad + cx, cy, w, h), true});
            cx += w + 12;
            rowH = std::max(rowH, h);
            any = true;
        }
        const double bottom = (any ? cy + rowH : top + lineH) + kCardPad;
        box.rect = QRectF(0, y, width, bottom - y);
        boxes->append(box);
        y = bottom + kCardGap;
    }
    return int(std::ceil(std::max(0.0, y - kCardGap)));
}

int NativePageTable::arrange(int width, QList<RowBox> *boxes, QHash<QString, QRect> *keys) const
{
    const bool isWide = width >= kWideFrom;
    const int height = isWide ? arrangeWide(width, boxes) : arrangeCards(width, boxes);
    if (keys) {
        for (int r = 0; r < boxes->size(); ++r) {
            RowBox &box = (*boxes)[r];
            const kjson::Object &row = m_rows[r];
            QString id = tableText(kjson::at(row, "key"));
            if (id.isEmpty())
                id = tableText(kjson::at(row, "id"));
            if (id.isEmpty())
                id = QString::number(r);
            box.id = id;
            for (const CellBox &cell : box.cells) {
                const QString col = columnKey(m_columns[cell.column]);
                keys->insert(QStringLiteral("np_cell_%1_%2").arg(id, col), cell.rect.toRect());
                if (kindOf(m_columns[cell.column]) == u"rich_text")
                    keys->insert(QStringLiteral("np_rich_%1_%2").arg(id, col), cell.rect.toRect());
            }
            if (!box.menu.isEmpty()) {
                QString menuId = tableText(kjson::at(row, "id"));
                if (menuId.isEmpty())
                    menuId = QString::number(r);
                keys->insert(QStringLiteral("np_row_menu_") + menuId, box.menu.toRect());
            }
        }
    }
    return height;
}

int NativePageTable::heightForWidth(int width) const
{
    QList<RowBox> boxes;
    return arrange(width, &boxes, nullptr);
}

QSize NativePageTable::sizeHint() const
{
    const int w = width() > 0 ? width() : 600;
    return {w, heightForWidth(w)};
}

void NativePageTable::relayout()
{
    m_boxes.clear();
    m_keys.clear();
    arrange(width(), &m_boxes, &m_keys);
    const bool isWide = wide();
    const QList<double> widths = columnWidths(m_columns, width(), actionsSlot());
    double x = 0;
    for (int c = 0; c < m_headers.size(); ++c) {
        QToolButton *header = m_headers[c];
        header->setVisible(isWide);
        const int w = std::max(0, int(widths[c]));
        // The mark stays whole; only the label gives way.
        const QString mark = m_marks.value(c);
        const QFontMetrics fm(header->font());
        QString shown = fm.elidedText(tableText(kjson::at(m_columns[c], "label")), Qt::ElideRight,
                                      std::max(0, w - 2 * kPad - fm.horizontalAdvance(mark)));
        header->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")) + mark);
        header->setAccessibleName(tableText(kjson::at(m_columns[c], "label")));
        if (!isWide)
            continue;
        header->setGeometry(int(x), 0, w, m_headerHeight);
        header->setStyleSheet(
            QStringLiteral("QToolButton { text-align: %1; padding: 0 %2px; }")
                .arg(npt::alignment(m_columns[c]) & Qt::AlignRight     ? QStringLiteral("right")
                     : npt::alignment(m_columns[c]) & Qt::AlignHCenter ? QStringLiteral("center")
                                                                       : QStringLiteral("left"))
                .arg(kPad));
        x += widths[c];
    }
}

void NativePageTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
    updateGeometry();
}

QRect NativePageTable::keyRect(const QString &key) const
{
    return m_keys.value(key);
}

void NativePageTable::paintCell(QPainter &p, const kjson::Object &row, int column,
                                const QRectF &rect) const
{
    const kjson::Object &col = m_columns.at(column);
    const QString key = columnKey(col);
    const QString kind = kindOf(col);
    const kjson::Object *map = kjson::obj(npt::cell(row, key));
    const Qt::Alignment align = npt::alignment(col);
    const int maxLines = flag(col, "wrap") ? 0 : 2;
    auto drawLines = [&](const QStringList &lines, const QFont &f, const QColor &color, double top,
                         double left, double width) {
        p.setFont(f);
        p.setPen(color);
        const double ls = QFontMetricsF(f).lineSpacing();
        for (const QString &line : lines) {
            p.drawText(QRectF(left, top, width, ls), int(align | Qt::AlignVCenter), line);
            top += ls;
        }
        return top;
    };
    if (kind == u"rich_text" && map) {
        const QColor toneColor = kjson::at(*map, "tone")
                                     ? npt::tone(tableText(kjson::at(*map, "tone")))
                                     : QColor(KTone::kSlate900);
        QString mainText = tableText(kjson::at(*map, "main_text"));
        if (mainText.isEmpty())
            mainText = tableText(kjson::at(*map, "text"));
        const QFont main = sized(font(), 14, QFont::Bold);
        double left = rect.left();
        double width = rect.width();
        const double ls = QFontMetricsF(main).lineSpacing();
        if (flag(*map, "avatar")) {
            const QRectF circle(left, rect.top() + (ls - 22) / 2, 22, 22);
            p.setPen(Qt::NoPen);
            p.setBrush(KTheme::kNeutralFill);
            p.drawEllipse(circle);
            p.setPen(KTheme::kSlate);
            p.setFont(sized(font(), 10, QFont::Bold));
            p.drawText(circle, Qt::AlignCenter, initials(mainText));
            left += 28;
            width -= 28;
        }
        double top = drawLines(wrapped(mainText, main, width, maxLines), main, toneColor,
                               rect.top(), left, width);
        if (const std::optional<double> progress = kjson::number(kjson::at(*map, "progress"))) {
            const double value = std::clamp(*progress, 0.0, 1.0);
            const QRectF track(rect.left(), top + 3, rect.width(), kProgress);
            p.setPen(Qt::NoPen);
            p.setBrush(KTheme::kNeutralFill);
            p.drawRoundedRect(track, 2, 2);
            p.setBrush(kjson::at(*map, "tone") ? toneColor : QColor(KTone::kChosen));
            p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * value, kProgress),
                              2, 2);
            top += kProgress + 6;
        }
        const QFont small = sized(font(), 12, QFont::Normal);
        for (const kjson::Object &line : kjson::objects(kjson::at(*map, "lines"))) {
            const QString t = tableText(kjson::at(line, "text"));
            if (!t.isEmpty())
                top = drawLines(wrapped(t, small, rect.width(), maxLines), small, KTheme::kMuted,
                                top, rect.left(), rect.width());
        }
        return;
    }
    if (map && (kind == u"badge" || (!npt::numericKind(kind) && kjson::at(*map, "color")))) {
        const QString t = npt::cellText(row, key);
        const kjson::Value *c = kjson::at(*map, "color");
        const QColor color =
            npt::tone(c && !c->is_null() ? tableText(c) : tableText(kjson::at(*map, "tone")));
        const QFont f = sized(font(), 12, QFont::Bold);
        const double w = std::min(rect.width(), QFontMetricsF(f).horizontalAdvance(t) + 20);
        double left = rect.left();
        if (align & Qt::AlignRight)
            left = rect.right() - w;
        else if (align & Qt::AlignHCenter)
            left = rect.center().x() - w / 2;
        const QRectF pill(left, rect.top(), w, kBadgeHeight);
        QColor fill = color;
        fill.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(pill, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        p.setPen(color);
        p.setFont(f);
        p.drawText(pill.adjusted(10, 0, -10, 0), Qt::AlignCenter,
                   QFontMetricsF(f).elidedText(t, Qt::ElideRight, pill.width() - 20));
        return;
    }
    QColor color = KTone::kSlate900;
    if (map && npt::hasLink(*map))
        color = KTone::kChosen;
    else if (const std::optional<QColor> c = npt::cellColor(row, key))
        color = *c;
    const QFont f = sized(font(), 13, flag(col, "bold") ? QFont::Bold : QFont::Normal);
    drawLines(wrapped(npt::cellText(row, key), f, rect.width(), maxLines), f, color, rect.top(),
              rect.left(), rect.width());
}

void NativePageTable::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QIcon more = KIcons::named(QStringLiteral("more_vert"), KTheme::kSlate);
    if (wide()) {
        p.setPen(QPen(KTheme::kCardBorder, 1));
        for (const RowBox &box : m_boxes)
            p.drawLine(QPointF(0, box.rect.top() + 0.5), QPointF(width(), box.rect.top() + 0.5));
    }
    const QFont label = sized(font(), 12, QFont::Normal);
    const QFont value = sized(font(), 13, QFont::DemiBold);
    for (int r = 0; r < m_boxes.size(); ++r) {
        const RowBox &box = m_boxes[r];
        const kjson::Object &row = m_rows[r];
        if (!wide()) {
            p.setPen(QPen(KTheme::kCardBorder, 1));
            p.setBrush(KTheme::kSurface);
            p.drawRoundedRect(box.rect.adjusted(0.5, 0.5, -0.5, -0.5), KTheme::kRadiusSmall,
                              KTheme::kRadiusSmall);
        }
        for (const CellBox &cell : box.cells) {
            const kjson::Object &col = m_columns[cell.column];
            if (!cell.pair) {
                if (!wide() && cell.column == m_titleColumn && kindOf(col) != u"rich_text") {
                    const QFont bold = sized(font(), 14, QFont::Bold);
                    p.setFont(bold);
                    p.setPen(KTone::kSlate900);
                    p.drawText(cell.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                               npt::cellText(row, columnKey(col)));
                    continue;
                }
                paintCell(p, row, cell.column, cell.rect);
                continue;
            }
            const QString l = tableText(kjson::at(col, "label"));
            if (kindOf(col) == u"rich_text") {
                p.setFont(label);
                p.setPen(KTheme::kMuted);
                const double ls = QFontMetricsF(label).lineSpacing();
                p.drawText(QRectF(cell.rect.left(), cell.rect.top(), cell.rect.width(), ls),
                           Qt::AlignLeft | Qt::AlignVCenter, l);
                paintCell(p, row, cell.column, cell.rect.adjusted(0, ls, 0, 0));
                continue;
            }
            p.setFont(label);
            p.setPen(KTheme::kMuted);
            const QString lead = l + QStringLiteral("  ");
            p.drawText(cell.rect, Qt::AlignLeft | Qt::AlignVCenter, lead);
            const double lw = QFontMetricsF(label).horizontalAdvance(lead);
            p.setFont(value);
            const std::optional<QColor> c = npt::cellColor(row, columnKey(col));
            p.setPen(c ? *c : QColor(KTone::kSlate900));
            const QRectF rest = cell.rect.adjusted(lw, 0, 0, 0);
            p.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(value).elidedText(npt::cellText(row, columnKey(col)),
                                                       Qt::ElideRight, rest.width()));
        }
        if (!box.menu.isEmpty())
            more.paint(&p, box.menu.toRect().adjusted(6, 6, -6, -6));
    }
}

void NativePageTable::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = event->position().toPoint();
    event->accept();
}

void NativePageTable::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (event->button() != Qt::LeftButton ||
        (at.toPoint() - m_pressAt).manhattanLength() > QApplication::startDragDistance())
        return;
    for (int r = 0; r < m_boxes.size(); ++r) {
        const RowBox &box = m_boxes[r];
        if (!box.rect.contains(at))
            continue;
        if (box.menu.contains(at)) {
            popMenu(r);
            return;
        }
        const kjson::Object &row = m_rows[r];
        for (const CellBox &cell : box.cells) {
            if (!cell.rect.contains(at))
                continue;
            const kjson::Object *map =
                kjson::obj(npt::cell(row, columnKey(m_columns[cell.column])));
            if (map && npt::hasLink(*map)) {
                if (m_hooks.open)
                    m_hooks.open(*map);
                return;
            }
        }
        if (npt::hasLink(row) && m_hooks.open)
            m_hooks.open(row);
        return;
    }
}

void NativePageTable::openMenu(const QString &key)
{
    for (int r = 0; r < m_boxes.size(); ++r) {
        if (!m_boxes[r].menu.isEmpty() && m_keys.value(key) == m_boxes[r].menu.toRect()) {
            popMenu(r);
            return;
        }
    }
}

void NativePageTable::popMenu(int row)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("np-row-menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<kjson::Object> actions = kjson::objects(kjson::at(m_rows[row], "actions"));
    for (int i = 0; i < actions.size(); ++i) {
        QString label = tableText(kjson::at(actions[i], "label"));
        QAction *entry = menu->addAction(label.replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setObjectName(QStringLiteral("np_row_action_%1").arg(i));
        // A danger entry carries a red mark (a menu entry has no text colour of its own).
        if (tableText(kjson::at(actions[i], "tone")) == u"red")
            entry->setIcon(KIcons::named(QStringLiteral("warning"), KTone::kRed700));
        const kjson::Object action = actions[i];
        connect(entry, &QAction::triggered, this, [this, action] {
            if (m_hooks.act)
                m_hooks.act(action);
        });
    }
    menu->popup(mapToGlobal(m_boxes[row].menu.bottomLeft().toPoint()));
}
