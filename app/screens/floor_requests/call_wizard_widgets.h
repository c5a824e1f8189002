/*
 * Supplies parts that take their content, state and callbacks when built and offer no setters, so
 * a changed selection or step takes a new widget. Most of the free functions return a widget
 * without a parent, and the caller has to place it in a layout or give it one. A tap travels from
 * the card's mouse or key handler, or from the button's clicked signal, straight to the
 * std::function passed in; an empty function makes the part inert. Heights in the grid follow from
 * the width through one routine that both measures and places. To swap a part out, retire()
 * detaches it and deletes it later.
 */
#pragma once

// The small pieces the help-call wizard's views are made of: the grid of equal cells, the
// selectable card with its check badge, painted glyphs, the steps bar, avatars, buttons and the
// search field. Widgets of the UI thread, owned by their parents.

#include "screens/floor_requests/call_caches.h"
#include "screens/floor_requests/call_wizard.h"
#include "screens/floor_requests/floor_requests_style.h"

#include "screens/floor_requests/floor_requests_type.h"
#include "ui/kit/placing_layout.h"
#include "ui/theme/fa_icons.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace area::floor_requests {

namespace call_views {

/// Equal-width cells in rows: a fixed number of columns, or as many as fit `minWidth` cells
/// `gap` apart. With `stretch` the cells of a row take the height of the tallest.
class EcaGridLayout final : public KPlacingLayout {
public:
    // A positive `columns` fixes the count and leaves `minWidth` to the size hint alone. With 0
    // the count comes from the width, and then `minWidth` and `gap` must not both be 0, because
    // their sum is a divisor.
    EcaGridLayout(int columns, int minWidth, int gap, bool stretch)
        : m_columns(columns), m_minWidth(minWidth), m_gap(gap), m_stretch(stretch)
    {
    }
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    [[nodiscard]] QSize sizeHint() const override { return minimumSize(); }
    [[nodiscard]] QSize minimumSize() const override
    {
        // The height is measured at the narrowest width. When the columns are counted from the
        // width, that means one column with all cells stacked, so the hint is the tallest case.
        return QSize(m_minWidth, heightForWidth(m_minWidth));
    }
    [[nodiscard]] int columnsFor(int width) const
    {
        if (m_columns > 0)
            return m_columns;
        // n cells need n * minWidth + (n - 1) * gap, which is why one gap is added to the width
        // before dividing. With minWidth 200 and gap 12, a width of 640 gives 652 / 212 = 3
        // columns. The lower bound of 1 keeps a narrow box from yielding 0, which place() would
        // divide by and step its row loop with.
        return qBound(1, (width + m_gap) / (m_minWidth + m_gap), 99);
    }

private:
    // Measures and places with the same arithmetic, so the reported height agrees with the final
    // geometry. With `apply` false no item is moved and only the total height comes back.
    int place(const QRect &rect, bool apply) const override
    {
        const int width = rect.width();
        const QPoint origin = rect.topLeft();
        const int columns = columnsFor(width);
        // Gaps are taken off before the division: 640 wide, 3 columns and gap 12 give (640 - 24) /
        // 3 = 205, and the odd pixel stays free on the right. If the gaps alone exceed the width,
        // the cell is 0 wide instead of negative.
        const int cell = qMax(0, (width - (columns - 1) * m_gap) / columns);
        int y = 0;
        for (qsizetype row = 0; row < items().size(); row += columns) {
            // The row's tallest cell has to be known before the first one is placed, hence two
            // passes over the same items. Wrapped content is asked for its height at the cell's
            // width, other items for their hint. The last row may hold fewer items than columns.
            int height = 0;
            for (qsizetype i = row; i < qMin(row + columns, items().size()); ++i) {
                QLayoutItem *item = items()[i];
                const int h = item->hasHeightForWidth() ? item->heightForWidth(cell)
                                                        : item->sizeHint().height();
                height = qMax(height, h);
            }
            if (apply) {
                for (qsizetype i = row; i < qMin(row + columns, items().size()); ++i) {
                    QLayoutItem *item = items()[i];
                    // Without stretch each item keeps its own height and sits at the top of its
                    // row.
                    const int h = m_stretch                   ? height
                                  : item->hasHeightForWidth() ? item->heightForWidth(cell)
                                                              : item->sizeHint().height();
                    const int x = static_cast<int>(i - row) * (cell + m_gap);
                    item->setGeometry(QRect(origin + QPoint(x, y), QSize(cell, h)));
                }
            }
            y += height + m_gap;
        }
        // Each row adds a gap after itself, so the last one is taken back: rows of 40 and 60 with
        // gap 10 reach 120 and return 110. An empty grid would come to -gap and returns 0.
        return qMax(0, y - m_gap);
    }

    int m_columns;
    int m_minWidth;
    int m_gap;
    bool m_stretch;
};

inline QWidget *grid(const QList<QWidget *> &children, int columns, int minWidth, int gap,
                     bool stretch = true)
{
    // The layout is set on the box before the children are added, so each child becomes the box's
    // child at once and is deleted with it.
    auto *box = new QWidget;
    auto *layout = new EcaGridLayout(columns, minWidth, gap, stretch);
    box->setLayout(layout);
    for (QWidget *child : children)
        layout->addWidget(child);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Marks the box as one whose height depends on its width, as the number of rows and the
    // wrapped text inside change with it.
    policy.setHeightForWidth(true);
    box->setSizePolicy(policy);
    return box;
}

/// A selectable card: white with a thin line, or red-lined on light red with a ring and a
/// check badge when selected; drawn at 0.82 while pressed; a tap runs the action.
class EcaChoice final : public QWidget {
public:
    // An empty `onTap` gives a card for display only: arrow cursor, no keyboard focus, and no
    // reaction to press, release or keys. The selection is also published as a dynamic property,
    // which can be read through QWidget without knowing this class.
    EcaChoice(std::function<void()> onTap, bool selected, bool small, qreal radius,
              QColor accent = CallStyle::kAccent, QColor tint = CallStyle::kAccentSoft)
        : m_onTap(std::move(onTap)), m_selected(selected), m_small(small), m_radius(radius),
          m_accent(accent), m_tint(tint)
    {
        setAttribute(Qt::WA_Hover);
        setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setProperty("selected", selected);
        setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
    }
    [[nodiscard]] bool selected() const { return m_selected; }
    // Runs the same action as a click, for callers in code, without the pressed look.
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset is the same in both states, so selecting a card doesn't change its outline's
        // place, and it leaves room for the ring.
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (m_selected) {
            // The ring goes first because the card's line covers part of it. Its 3-pixel pen is
            // centred 1 pixel in and reaches to 2.5; the 2-pixel line centred at 2 starts at 1, so
            // about one pixel of ring stays visible outside.
            QColor ring = m_accent;
            ring.setAlphaF(0.18f);
            painter.setPen(QPen(ring, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius + 1,
                                    m_radius + 1);
            painter.setPen(QPen(m_accent, 2));
            painter.setBrush(m_tint);
        } else {
            painter.setPen(QPen(CallStyle::kLine, 1));
            painter.setBrush(CallStyle::kSurface);
        }
        painter.drawRoundedRect(box, m_radius, m_radius);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_onTap || event->button() != Qt::LeftButton)
            return;
        // The effect fades the card together with its child widgets, which paintEvent alone
        // couldn't do. The card owns it until the release handler removes it.
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(CallStyle::kPressedOpacity);
        setGraphicsEffect(fade);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Clearing the effect deletes it and comes before the action, whichever button was
        // released. Qt sends the release to the widget that took the press even when the pointer
        // has left it, so the position check lets a user cancel by dragging off the card.
        setGraphicsEffect(nullptr);
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->pos()))
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_onTap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
            m_onTap();
            return;
        }
        // Keys the card doesn't use go to the base class, which ignores them so that they can
        // reach the parent.
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
    bool m_selected;
    bool m_small;
    qreal m_radius;
    QColor m_accent;
    QColor m_tint;
};

/// The check badge in a selected card's top right corner.
class EcaCheck final : public QWidget {
public:
    EcaCheck(int size, QWidget *parent) : QWidget(parent)
    {
        setFixedSize(size, size);
        // Clicks on the badge fall through to the card below, so its corner stays tappable.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CallStyle::kAccent);
        painter.drawEllipse(rect());
        KFaIcons::paintSolid(painter, u"fa-check", rect(), width() * 0.55, CallStyle::kOnAccent);
    }
};

// Wraps `content` in a card that takes ownership of it through the layout. The badge is a free
// child outside that layout, so it takes no room from the content.
inline QWidget *choice(QWidget *content, std::function<void()> onTap, bool selected,
                       bool small = false, qreal radius = 14)
{
    auto *card = new EcaChoice(std::move(onTap), selected, small, radius);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(small ? 6 : 10, small ? 6 : 10, small ? 6 : 10, small ? 6 : 10);
    layout->addWidget(content);
    if (selected) {
        // The check badge follows the card's top right corner.
        auto *check = new EcaCheck(small ? 18 : 22, card);
        // Keeps the badge in the corner by watching the card's resize events. The filter is the
        // badge's child and the badge is the card's, so all three go together. The cast holds
        // because the filter is installed on the card alone.
        struct Follow final : QObject {
            QWidget *badge;
            explicit Follow(QWidget *shown) : QObject(shown), badge(shown) {}
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Resize) {
                    auto *host = static_cast<QWidget *>(watched);
                    // For a 200-pixel card and a 22-pixel badge x is 200 - 22 - 6 = 172. Raising
                    // it keeps it above the content, and returning false lets the card handle the
                    // resize itself.
                    badge->move(host->width() - badge->width() - 6, 6);
                    badge->raise();
                }
                return false;
            }
        };
        card->installEventFilter(new Follow(check));
    }
    return card;
}

inline QLabel *text(const QString &value, int size, int weight, const QColor &color,
                    bool wrap = true)
{
    auto *label = new QLabel(value);
    // Plain text keeps Qt from detecting markup, so names or messages with angle brackets appear
    // as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    QFont font = label->font();
    font.setPixelSize(size);
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

/// A Font Awesome glyph painted in a box.
class EcaGlyph final : public QWidget {
public:
    EcaGlyph(QString icon, int size, QColor color, QColor ground = {}, int box = 0,
             qreal radius = 8)
        : m_icon(std::move(icon)), m_size(size), m_color(color), m_ground(ground), m_radius(radius)
    {
        // Without a box the side is a quarter larger than the glyph: size 16 gives 20. An explicit
        // box sets the side alone and leaves the glyph's size as it is.
        const int side = box > 0 ? box : qRound(size * 1.25);
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A default QColor is invalid, which here means no tile behind the glyph; the radius then
        // has no effect.
        if (m_ground.isValid()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_ground);
            painter.drawRoundedRect(rect(), m_radius, m_radius);
        }
        KFaIcons::paintSolid(painter, m_icon, rect(), m_size, m_color);
    }

private:
    QString m_icon;
    int m_size;
    QColor m_color;
    QColor m_ground;
    qreal m_radius;
};

inline QWidget *avatar(DadiApi &api, const QString &name, const QString &photo, int size,
                       bool group)
{
    // A group gets a tile with a glyph of half its size, 25 in a tile of 50, and the name, photo
    // and api go unused.
    if (group) {
        auto *tile = new EcaGlyph(QStringLiteral("fa-users"), size / 2, CallStyle::kOnAccent,
                                  CallStyle::kAccent, size, 12);
        return tile;
    }
    const QString initials = ecaInitials(name);
    // The initials are captured by value because the painter callback can run after this function
    // has returned. Their font scales with the box, 18 pixels for a height of 50, and doesn't drop
    // below 8.
    auto *photoView = new EcaPhoto(api, photo, CallStyle::kPersonDecode,
                                   [initials](QPainter &painter, const QRectF &box) {
                                       painter.fillRect(box, CallStyle::kAccentSoft);
                                       QFont font = painter.font();
                                       font.setPixelSize(qMax(8, qRound(box.height() * 0.36)));
                                       font.setBold(true);
                                       painter.setFont(font);
                                       painter.setPen(CallStyle::kAccentDeep);
                                       painter.drawText(box, Qt::AlignCenter, initials);
                                   });
    photoView->setRound(true);
    photoView->setFixedSize(size, size);
    return photoView;
}

inline bool matches(const QString &haystack, const QString &query)
{
    // An empty query matches everything, so a cleared search shows the full list. Otherwise it is
    // a substring test without regard to case; spaces in the query count.
    return query.isEmpty() || haystack.toLower().contains(query.toLower());
}

inline QPushButton *button(const QString &label, const QString &icon, bool primary,
                           std::function<void()> onTap, bool iconAfter = false)
{
    auto *pushed = new QPushButton(label);
    pushed->setMinimumHeight(CallStyle::kButtonHeight);
    if (primary)
        pushed->setMinimumWidth(CallStyle::kPrimaryMinWidth);
    // A missing action shows as a disabled button, and no click is connected further down.
    pushed->setEnabled(static_cast<bool>(onTap));
    pushed->setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty()) {
        // The pixmap has 36 by 36 real pixels at ratio 2, so the painting below works in 18 by 18
        // logical units and stays sharp on dense screens.
        QPixmap glyph(QSize(18, 18) * 2);
        glyph.setDevicePixelRatio(2);
        glyph.fill(Qt::transparent);
        QPainter painter(&glyph);
        painter.setRenderHint(QPainter::Antialiasing);
        KFaIcons::paintSolid(painter, icon, QRectF(0, 0, 18, 18), 14,
                             primary ? CallStyle::kOnAccent : CallStyle::kText);
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        pushed->setIcon(QIcon(glyph));
        // Reversing the direction of this one button puts the icon after the label.
        if (iconAfter)
            pushed->setLayoutDirection(Qt::RightToLeft);
    }
    const QColor ground = primary ? CallStyle::kAccent : CallStyle::kSurface;
    const QColor ink = primary ? CallStyle::kOnAccent : CallStyle::kText;
    const QColor line = primary ? CallStyle::kAccent : CallStyle::kLine;
    pushed->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 12px; padding: 0 18px; font-weight: 700; }"
                       "QPushButton:disabled { background: %4; color: %5; border-color: %6; }")
            .arg(ground.name(), ink.name(), line.name(),
                 primary ? CallStyle::kAccentLine.name() : CallStyle::kIdle.name(),
                 primary ? CallStyle::kOnAccent.name() : CallStyle::kMuted.name(),
                 primary ? CallStyle::kAccentLine.name() : CallStyle::kLine.name()));
    // The button is also the connection's context, so the copied action is released with it.
    if (onTap)
        QObject::connect(pushed, &QPushButton::clicked, pushed, [onTap] { onTap(); });
    return pushed;
}

/// The steps bar: four segments, current (red), done (light red, green badge) or to do.
class EcaStepsBar final : public QWidget {
public:
    // `step` counts from 1: with 3, the first two segments are done, the third is current and the
    // fourth is to do. A value above 4 draws them all as done.
    EcaStepsBar(QStringList labels, int step, bool compact)
        : m_labels(std::move(labels)), m_step(step), m_compact(compact)
    {
        setFixedHeight(compact ? 64 : 52);
        setObjectName(QStringLiteral("eca-steps"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        static const char *const icons[] = {"fa-user", "fa-location-dot", "fa-users",
                                            "fa-paper-plane"};
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Four pixels stay free at each end: a bar of 808 gives segments of 200 starting at 4,
        // 204, 404 and 604.
        const qreal width = (this->width() - 8.0) / 4.0;
        for (int i = 0; i < 4; ++i) {
            const int n = i + 1;
            const QRectF cell(4 + i * width, 0, width, height());
            const bool current = n == m_step;
            const bool done = n < m_step;
            const QColor tile = current ? CallStyle::kAccent
                                : done  ? CallStyle::kAccentSoft
                                        : CallStyle::kIdle;
            const QColor glyph = current ? CallStyle::kOnAccent
                                 : done  ? CallStyle::kAccent
                                         : CallStyle::kMuted;
            QRectF icon;
            QRectF label;
            // Compact puts the icon above a centred label; otherwise the label stands to its right
            // and ends 4 pixels before the segment does.
            if (m_compact) {
                icon = QRectF(cell.center().x() - 15, 4, 30, 30);
                label = QRectF(cell.left() + 2, 36, cell.width() - 4, 22);
            } else {
                icon = QRectF(cell.left() + 6, (height() - 32) / 2.0, 32, 32);
                label = QRectF(icon.right() + 8, 0, cell.right() - icon.right() - 12, height());
            }
            // Resets the pen that the previous segment's text left behind, which would otherwise
            // outline the tile.
            painter.setPen(Qt::NoPen);
            painter.setBrush(tile);
            painter.drawRoundedRect(icon, 9, 9);
            KFaIcons::paintSolid(painter, QString::fromLatin1(icons[i]), icon, 14, glyph);
            const QRectF badge(icon.right() - 9, icon.top() - 4, 14, 14);
            painter.setBrush(current ? CallStyle::kText
                             : done  ? CallStyle::kDone
                                     : CallStyle::kLine);
            painter.drawEllipse(badge);
            QFont font = painter.font();
            font.setPixelSize(floor_requests_type::kEcaStepsBarPx);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(current || done ? CallStyle::kOnAccent : CallStyle::kMuted);
            painter.drawText(badge, Qt::AlignCenter, QString::number(n));
            font.setPixelSize(floor_requests_type::kEcaStepsBarPx2);
            font.setBold(current);
            painter.setFont(font);
            painter.setPen(current ? CallStyle::kText : CallStyle::kMuted);
            // Measured after the font is set, because the current step's bold label is wider. A
            // missing label comes back from value() as an empty string, and a segment too narrow
            // for text gives width 0.
            const QString shown = painter.fontMetrics().elidedText(
                m_labels.value(i), Qt::ElideRight, qMax(0, qRound(label.width())));
            painter.drawText(
                label, (m_compact ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, shown);
            if (current) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(CallStyle::kAccent);
                painter.drawRoundedRect(QRectF(cell.left() + 4, height() - 3, cell.width() - 8, 3),
                                        1.5, 1.5);
            }
        }
    }

private:
    QStringList m_labels;
    int m_step;
    bool m_compact;
};

inline QLineEdit *searchField(QWidget *parent, const QString &name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setClearButtonEnabled(true);
    field->setMinimumHeight(44);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 12px;"
                                        " padding: 0 12px; background: %2; }")
                             .arg(CallStyle::kLine.name(), CallStyle::kSurface.name()));
    return field;
}

// Takes the pointer by reference and sets it to null, so a second call does nothing. Deletion
// waits for the event loop, which lets a widget's own tap handler retire it while that handler is
// still running. It is hidden before losing its parent, since a widget without one counts as a
// window.
inline void retire(QWidget *&widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
    widget = nullptr;
}

} // namespace call_views

} // namespace area::floor_requests
