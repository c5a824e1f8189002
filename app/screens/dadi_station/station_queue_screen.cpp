/*
 * Shows the work orders waiting at one production step and opens an order, or one of its step
 * actions, in the ticket screen. Opening, searching, scanning and retrying lead to loadStation,
 * which stores an accepted reply in m_page and has render rebuild the tabs and cards from it.
 * Cards know nothing of the screen: they call back into openTicket through guarded pointers. When
 * the pushed ticket screen closes, runTicket searches again, so the queue shows what changed
 * there. The bar and the search field must exist before the first render and before the scan
 * target is made.
 */
#include "screens/dadi_station/station_queue_screen.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "l10n/text_tables.h"
#include "nav/area_registry.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/dadi_station/dadi_station.h"
#include "screens/dadi_station/dadi_station_type.h"
#include "screens/dadi_ticket/model/ticket_args.h"
#include "screens/work_orders/work_orders.h"
#include "ui/image/image.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_row.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace {

constexpr QColor kStationBlue = KRole::kAccent;
constexpr QColor kStationDeepBlue = KRole::kAccentStrong;
constexpr QColor kStationSlate = KRole::kTextMuted;
constexpr QColor kStationInk = KRole::kText;
constexpr QColor kStationTileBorder = KRole::kBorderStrong;
constexpr QColor kStationCardBorder = DadiTokens::kCardEdge;
constexpr QColor kStationDanger = KRole::kFloorDanger;
constexpr int kStationWideCard = 600;
constexpr int kStationMaxAvatars = 6;

QString stationCss(const QColor &color)
{
    // The hex form carries no alpha, so a fully transparent colour would come out as solid black
    // without this case. Partly transparent colours lose their alpha and are written as opaque.
    return color.alpha() == 0 ? QStringLiteral("transparent") : color.name(QColor::HexRgb);
}

using area::dadi_station::StationHistoryEntry;
using area::dadi_station::StationPage;
using area::dadi_station::StationPerson;
using area::dadi_station::StationStep;
using area::dadi_station::StationTicket;

/// A text in at most `maxLines` lines, the last one cut with "…". Plain text.
class StationClampLabel final : public QWidget {
public:
    StationClampLabel(QString text, qreal px, QFont::Weight weight, QColor color, int maxLines,
                      QWidget *parent)
        : QWidget(parent), m_text(std::move(text)), m_px(px), m_weight(weight), m_color(color),
          m_maxLines(maxLines)
    {
        // The text is painted rather than held by a label, so it is given to assistive tools here,
        // in full even when the painted lines are cut.
        setAccessibleName(m_text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The height depends on the width, because a narrower label breaks into more lines until
        // m_maxLines is reached.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QStringList shownLines() const { return lines(width()); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return int(qMax<qsizetype>(1, lines(width).size())) * QFontMetrics(font()).lineSpacing();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(labelFont());
        // The preferred width stops at 320 px, so a long title does not push the status column off
        // the card. A text 500 px long asks for 320, one of 90 px asks for 90.
        return {qMin(metrics.horizontalAdvance(m_text), 320), heightForWidth(320)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // One line and 40 px are enough to be laid out; below the preferred width the text wraps
        // or is cut instead of widening the card.
        return {40, QFontMetrics(labelFont()).lineSpacing()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(labelFont());
        painter.setPen(m_color);
        const int step = painter.fontMetrics().lineSpacing();
        int y = 0;
        // The lines are broken again for the current width at each paint, so nothing cached has to
        // be refreshed after a resize.
        for (const QString &line : lines(width())) {
            painter.drawText(QRect(0, y, width(), step), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += step;
        }
    }
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        // Line breaks and line height follow the font, so the layout has to ask for the size
        // again.
        if (event->type() == QEvent::FontChange)
            updateGeometry();
    }

private:
    [[nodiscard]] QFont labelFont() const { return KKitStyle::font(m_px, m_weight); }
    [[nodiscard]] QStringList lines(int width) const
    {
        // The width is at least 1, because a widget may be asked for its lines while it still has
        // no width.
        return KRecordRowPaint::elidedLines(m_text, labelFont(), qMax(1, width), m_maxLines);
    }

    QString m_text;
    qreal m_px;
    QFont::Weight m_weight;
    QColor m_color;
    int m_maxLines;
};

/// A round face: the photo covering the circle when there is one, else the initials (or an
/// icon) on the fill; an optional ring around it.
class StationFace final : public QWidget {
public:
    StationFace(int side, QColor fill, std::optional<QColor> ring, QString initials, QString icon,
                const QString &photo, QWidget *parent)
        : QWidget(parent), m_fill(fill), m_ring(ring), m_initials(std::move(initials)),
          m_icon(std::move(icon))
    {
        // The size is fixed before the early return, so a face without a photo takes the same room
        // as one with a photo.
        setFixedSize(side, side);
        if (photo.isEmpty())
            return;
        // The ring is 2 px wide, so the photo is set in by the same amount to leave it visible. A
        // ringed face of 30 px gets a 26 px photo with radius 13; an unringed one of 34 px gets
        // the full 34 px with radius 17.
        const int inset = m_ring ? 2 : 0;
        KImage::Options options;
        options.url = photo;
        options.width = side - 2 * inset;
        options.height = side - 2 * inset;
        options.radius = (side - 2 * inset) / 2.0;
        // The photo's request headers come from the API object, which need not exist yet; without
        // it the photo is requested with no extra headers.
        if (DadiApi::hasInstance())
            options.headers = DadiApi::instance().imageHeaders(photo);
        options.fallback = new QWidget; // a failed photo leaves the initials showing
        m_photo = new KImage(options, this);
        m_photo->setObjectName(QStringLiteral("station-face-photo"));
        m_photo->setGeometry(inset, inset, side - 2 * inset, side - 2 * inset);
    }

    [[nodiscard]] const QString &initials() const { return m_initials; }
    [[nodiscard]] KImage *photo() const { return m_photo; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is centred on the ellipse's edge, so with a 2 px pen this 1 px margin puts
        // the ring between 0 and 2 px from the border and nothing is clipped.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setBrush(m_fill);
        painter.setPen(m_ring ? QPen(*m_ring, 2) : QPen(Qt::NoPen));
        painter.drawEllipse(box);
        // An icon replaces the initials. It takes half the face: on 34 px it is 17 px wide and
        // starts at 8.
        if (!m_icon.isEmpty()) {
            const int side = width() / 2;
            painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side),
                               KIcons::pixmap(m_icon, side, kStationBlue, devicePixelRatioF()));
            return;
        }
        // Initials are painted even when a photo is set. The photo is a child widget and covers
        // them, so they are what remains if it fails to load.
        painter.setPen(KRole::kTextBody);
        painter.setFont(KKitStyle::font(dadi_station_type::kStationFacePx, QFont::Bold));
        painter.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QColor m_fill;
    std::optional<QColor> m_ring;
    QString m_initials;
    QString m_icon;
    KImage *m_photo = nullptr;
};

/// A 30 px avatar of a person at work: the photo, else the initials; the full name as tooltip.
StationFace *stationAvatar(const StationPerson &person, QWidget *parent)
{
    const QString &name = person.name;
    // The ring colour passed here also makes the constructor set the photo in by 2 px.
    auto *face = new StationFace(30, DadiTokens::kFaceGround, kStationBlue, dadiInitials(name),
                                 QString(), person.photo, parent);
    face->setObjectName(QStringLiteral("station-avatar"));
    // A tooltip that looks like rich text is rendered as markup, so angle brackets in a name are
    // escaped to appear as written.
    face->setToolTip(name.toHtmlEscaped());
    face->setAccessibleName(name);
    return face;
}

/// One key figure: icon and label small, grey and bold, the value large in its colour.
KKpiTile *stationKpi(const QString &icon, const QString &label, QColor color, const QString &key,
                     QWidget *parent)
{
    // Only the fixed look is set here. The tile gets its value from renderFigures, which runs
    // again with each redraw.
    KKpiHead head;
    head.key = key;
    head.icon = icon;
    head.iconPx = 13;
    head.ink = kStationSlate;
    head.label = label;
    head.labelPx = dadi_station_type::kQueueLabelPx;
    head.headGap = KTheme::kSpaceXs;
    head.valuePx = dadi_station_type::kQueueValuePx;
    head.valueColor = color;
    head.ground = Qt::white;
    head.line = kStationTileBorder;
    return new KKpiTile(head, parent);
}

/// One of the two tabs: icon, text and count on its badge; the selected one in deep blue over
/// a 3 px underline.
class StationQueueTab final : public KTappable {
public:
    StationQueueTab(QString icon, QString text, qint64 count, QColor badge, bool selected,
                    QWidget *parent)
        : KTappable(parent), m_icon(std::move(icon)), m_text(std::move(text)),
          m_count(QString::number(count)), m_badge(badge), m_selected(selected)
    {
        setAccessibleName(m_text);
        // The button keeps no checked state of its own. Selection is fixed at construction, and
        // choosing the other tab rebuilds both tabs.
        setCheckable(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] const QString &count() const { return m_count; }
    [[nodiscard]] QColor badge() const { return m_badge; }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(textFont());
        // The 80 px beside the text hold the 16 px icon, two 6 px gaps and a badge of at least 22
        // px, 50 in all, and leave 30 for wider counts and margins.
        return {metrics.horizontalAdvance(m_text) + 80, 46};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {60, 46}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_selected ? kStationDeepBlue : kStationSlate;
        const QFont font = textFont();
        const QFont badgeFont =
            KKitStyle::font(dadi_station_type::kStationQueueTabBadgePx, QFont::Bold);
        const QFontMetrics metrics(font);
        const QFontMetrics badgeMetrics(badgeFont);
        // The badge grows with its number but never gets narrower than 22 px: a count 7 px wide
        // still gives 22, one 21 px wide gives 33.
        const int badgeWidth = qMax(22, badgeMetrics.horizontalAdvance(m_count) + 12);
        const int iconSide = 16;
        // The last 16 px are the two 6 px gaps and the 4 px smallest left margin. On a 200 px tab
        // with a 22 px badge, 146 px remain for the text before it is cut.
        const int available = width() - iconSide - badgeWidth - 16;
        const QString shown = metrics.elidedText(m_text, Qt::ElideRight, qMax(0, available));
        const int total = iconSide + 6 + metrics.horizontalAdvance(shown) + 6 + badgeWidth;
        // The group is centred as long as it fits. When the text was cut the margin falls back to
        // 4 px: 4 + 16 + 6 + 146 + 6 + 22 is exactly the 200 px of that tab.
        int x = qMax(4, (width() - total) / 2);
        // The centre leaves out the 3 px underline at the bottom, in both states, so the contents
        // do not jump when a tab is selected. At 46 px of height it is 21.
        const int mid = (height() - 3) / 2;
        painter.drawPixmap(QRect(x, mid - iconSide / 2, iconSide, iconSide),
                           KIcons::pixmap(m_icon, iconSide, ink, devicePixelRatioF()));
        x += iconSide + 6;
        painter.setFont(font);
        painter.setPen(ink);
        const int textWidth = metrics.horizontalAdvance(shown);
        painter.drawText(QRect(x, 0, textWidth, height() - 3), Qt::AlignVCenter | Qt::AlignLeft,
                         shown);
        x += textWidth + 6;
        const QRectF pill(x, mid - 10, badgeWidth, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_badge);
        painter.drawRoundedRect(pill, 10, 10);
        painter.setPen(Qt::white);
        painter.setFont(badgeFont);
        painter.drawText(pill, Qt::AlignCenter, m_count);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kStationBlue);
            painter.drawRect(QRect(0, height() - 3, width(), 3));
        }
        // Painted last, so the feedback lies over the finished tab, the underline included.
        paintFeedback(painter);
    }

private:
    [[nodiscard]] QFont textFont() const
    {
        return KKitStyle::font(dadi_station_type::kTextFontPx, QFont::Bold);
    }

    QString m_icon;
    QString m_text;
    QString m_count;
    QColor m_badge;
    bool m_selected;
};

/// A square-cornered step action button, 38 px high and at least 40 wide.
QPushButton *stationActButton(const QString &icon, const QString &label, QColor background,
                              QColor foreground, bool bordered, const QString &action,
                              std::function<void()> onTap, QWidget *parent)
{
    auto *button = new QPushButton(kPlainButtonText(label), parent);
    // The action's name becomes part of the object name, so the same action has the same name on
    // different cards.
    button->setObjectName(QStringLiteral("station-act-") + action);
    button->setIcon(KIcons::named(icon, foreground));
    button->setIconSize(QSize(13, 13));
    button->setCursor(Qt::PointingHandCursor);
    // A button with an icon alone has no text to announce, so the action's name stands in.
    if (label.isEmpty())
        button->setAccessibleName(action);
    // Darkening a transparent background would give no visible change, so such a button takes the
    // danger tint when hovered or pressed.
    const QColor pressed = background.alpha() == 0 ? KRole::kDangerTint : background.darker(112);
    // The order of the arg calls matters: the first fills %1 to %3 together, and each later call
    // fills the lowest number left. Both paddings lead to the same 40 px minimum, 16 + 2 × 12
    // without a label and 14 + 2 × 13 with one, as min-width covers the content only.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: %3; border-radius: 0; "
                       "padding: 0 %4px; min-height: 38px; max-height: 38px; min-width: %5px; "
                       "font-weight: bold; }\n"
                       "QPushButton:hover, QPushButton:pressed { background: %6; }")
            .arg(stationCss(background), stationCss(foreground),
                 bordered ? QStringLiteral("1px solid %1").arg(stationCss(kStationDanger))
                          : QStringLiteral("none"))
            .arg(label.isEmpty() ? 12 : 13)
            .arg(label.isEmpty() ? 16 : 14)
            .arg(stationCss(pressed)));
    // The callback is moved into the connection and lives as long as the button. It may be empty,
    // which calling a std::function would answer with an exception, hence the test.
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return button;
}

/// One work order of the queue: its drawing, code, title, subtitle and business case, the
/// step's status and time spent, the step actions that fit the status, and the people at work
/// with the open link. The action buttons stand to the right from 600 px of width and wrap
/// under the information below it. Clicking the card opens the work order.
class StationTicketCard final : public QWidget {
public:
    using Act = std::function<void(const QString &stepKey, const QString &action)>;

    StationTicketCard(const StationTicket &ticket, const DadiS &texts, std::function<void()> open,
                      Act act, QWidget *parent)
        : QWidget(parent), m_open(std::move(open))
    {
        setObjectName(QStringLiteral("station-card"));
        setAccessibleName(ticket.ref);
        // The hand cursor is shown only when a click on the card does something; a ticket without
        // a usable id comes with no callback.
        if (m_open)
            setCursor(Qt::PointingHandCursor);
        const StationStep &step = ticket.step;
        // Key and status are stored before addActions runs, because it chooses the buttons by
        // m_status and copies m_stepKey into their callbacks.
        m_stepKey = step.key;
        m_status = step.status;

        m_column = new QVBoxLayout(this);
        // The left margin is the 5 px coloured stripe drawn in paintEvent plus the 12 px used on
        // the other sides.
        m_column->setContentsMargins(5 + 12, 12, 12, 12);
        m_column->setSpacing(10);
        m_top = new QHBoxLayout;
        m_top->setSpacing(10);
        m_top->addWidget(buildInfo(ticket, texts), 1, Qt::AlignTop);
        m_top->addWidget(buildStatus(ticket, step), 0, Qt::AlignTop | Qt::AlignRight);
        m_column->addLayout(m_top);

        // The buttons start in the column under the information, which matches m_wide being false;
        // setWide moves them once the card is wide enough.
        m_actions = new QWidget(this);
        m_actions->setObjectName(QStringLiteral("station-card-actions"));
        auto *flow = new KFlowLayout(m_actions, 7, 7);
        flow->setContentsMargins(0, 0, 0, 0);
        addActions(flow, texts, std::move(act));
        // An empty row is hidden, so the column does not spend spacing on it. This is the case for
        // a finished step.
        m_actions->setVisible(flow->count() > 0);
        m_column->addWidget(m_actions);

        m_column->addLayout(buildPeople(step, texts));
    }

    [[nodiscard]] const QString &stepKey() const { return m_stepKey; }
    [[nodiscard]] const QString &status() const { return m_status; }
    [[nodiscard]] QWidget *actions() const { return m_actions; }
    [[nodiscard]] bool wide() const { return m_wide; }
    [[nodiscard]] bool opens() const { return bool(m_open); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The stripe width of 5 has to agree with the left margin set in the constructor, or the
        // contents would sit on the stripe or too far from it.
        dadiPaintStripedCard(painter, *this, 8,
                             m_pressed ? KRole::kSurfaceMuted : QColor(Qt::white), kStationBlue, 5,
                             kStationCardBorder);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The card's own width decides, not the window's: at 640 px the buttons stand beside the
        // status, at 599 px under the information.
        setWide(width() >= kStationWideCard);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Other buttons, and cards that open nothing, leave the press to the default handling, so
        // m_pressed is set only for a click that can open the order.
        if (event->button() != Qt::LeftButton || !m_open)
            return QWidget::mousePressEvent(event);
        m_pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Without a press that began on this card the release is not a click of its own.
        if (!m_pressed)
            return QWidget::mouseReleaseEvent(event);
        m_pressed = false;
        update();
        // Letting go outside the card cancels the click. The pressed look is cleared before this
        // test, so it disappears in both cases.
        if (rect().contains(event->position().toPoint()) && m_open)
            m_open();
    }

private:
    void setWide(bool wide)
    {
        // Most resizes do not cross the limit; returning here spares the layouts a needless change
        // in the middle of a resize.
        if (wide == m_wide)
            return;
        m_wide = wide;
        if (wide) {
            // The widget leaves one layout before it enters the other, so it belongs to a single
            // layout at any time. Its parent stays the card throughout.
            m_column->removeWidget(m_actions);
            m_top->addWidget(m_actions, 0, Qt::AlignTop | Qt::AlignRight);
        } else {
            m_top->removeWidget(m_actions);
            // Index 1 is the place it had at construction, between the top row at 0 and the people
            // row.
            m_column->insertWidget(1, m_actions);
        }
    }

    QWidget *buildInfo(const StationTicket &ticket, const DadiS &texts)
    {
        auto *info = new QWidget(this);
        auto *row = new QHBoxLayout(info);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        const QString &ref = ticket.ref;
        auto *thumb = new DrawingThumb(ticket.drawing, 52, {}, texts.lang(), ref, info);
        thumb->setObjectName(QStringLiteral("station-card-drawing"));
        row->addWidget(thumb, 0, Qt::AlignTop);

        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto *code =
            new KKitLabel(ref, dadi_station_type::kQueueCodePx, QFont::Bold, kStationSlate, info);
        code->setObjectName(QStringLiteral("station-card-ref"));
        code->setLetterSpacing(0.6);
        lines->addWidget(code);
        // The title may take two lines and the subtitle below one, which bounds the height of a
        // card whatever the length of its texts.
        auto *title = new StationClampLabel(ticket.title, dadi_station_type::kQueueTitlePx,
                                            QFont::Bold, kStationInk, 2, info);
        title->setObjectName(QStringLiteral("station-card-title"));
        lines->addWidget(title);
        const QString subtitle = subtitleOf(ticket, texts);
        if (!subtitle.isEmpty()) {
            auto *sub = new StationClampLabel(subtitle, dadi_station_type::kQueueSubPx,
                                              QFont::Normal, kStationSlate, 1, info);
            sub->setObjectName(QStringLiteral("station-card-subtitle"));
            lines->addWidget(sub);
        }
        // The business case line exists only when the reply held a map for it; the optional is
        // dereferenced under this test.
        if (ticket.gyoumu)
            lines->addWidget(new DadiGyoumuLine(*ticket.gyoumu, info));
        row->addLayout(lines, 1);
        return info;
    }

    static QString subtitleOf(const StationTicket &ticket, const DadiS &texts)
    {
        // Collecting the present parts and joining them keeps a bullet from standing at either end
        // or twice in a row when one is missing.
        QStringList parts;
        if (!ticket.client.isEmpty())
            parts << ticket.client;
        if (!ticket.pieceQuantity.isEmpty())
            parts << ticket.pieceQuantityLabel + QStringLiteral(": ") + ticket.pieceQuantity;
        // A copy, because replace changes the string in place and the ticket is read-only here.
        // "2024-03-07" becomes "2024/03/07"; a text without hyphens is shown as it came.
        QString due = ticket.dueDate;
        if (!due.isEmpty())
            parts << texts.due() + QStringLiteral(": ") +
                         due.replace(QLatin1Char('-'), QLatin1Char('/'));
        return parts.join(QStringLiteral(" • "));
    }

    QWidget *buildStatus(const StationTicket &ticket, const StationStep &step)
    {
        auto *status = new QWidget(this);
        auto *column = new QVBoxLayout(status);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        const QString &label = step.statusLabel;
        // The pill depends on the label, not on the status key, so a step that came without a
        // label shows no pill even though its buttons still follow the status.
        if (!label.isEmpty()) {
            const KToneColors tone = kDadiStationTones.of(step.tone);
            auto *pill = dadiRoundPill(label, tone.fg, tone.bg, 11.5, status);
            pill->setObjectName(QStringLiteral("station-card-status"));
            column->addWidget(pill, 0, Qt::AlignRight);
        }
        const QString &duration = ticket.durationLabel;
        if (!duration.isEmpty()) {
            auto *chip = new QFrame(status);
            chip->setObjectName(QStringLiteral("station-card-duration"));
            chip->setStyleSheet(QStringLiteral(
                "QFrame#station-card-duration { background: " KCSS_SURFACE_SUBTLE "; "
                "border: 1px solid " KCSS_BORDER "; border-radius: 10px; }"));
            auto *row = new QHBoxLayout(chip);
            row->setContentsMargins(8, 2, 8, 2);
            row->setSpacing(KTheme::kSpaceXs);
            row->addWidget(new KIconView(KIcons::named(QStringLiteral("timer"), kStationSlate), 12,
                                         kStationSlate, chip));
            row->addWidget(new KKitLabel(duration, dadi_station_type::kQueueDurationPx,
                                         QFont::DemiBold, KRole::kTextBody, chip));
            column->addWidget(chip, 0, Qt::AlignRight);
        }
        // Takes up the spare height, so pill and duration stay together at the top.
        column->addStretch(1);
        return status;
    }

    void addActions(KFlowLayout *flow, const DadiS &texts, Act act)
    {
        const QColor white(Qt::white);
        const QColor blue = KRole::kFloorAccent;
        const QColor green = KRole::kFloorSuccess;
        // Builds the click callback of one action. With no act it returns an empty function, which
        // stationActButton tests for before calling.
        const auto tap = [this, act](const QString &action) -> std::function<void()> {
            if (!act)
                return {};
            // Act, key and action are captured by value, so the callback does not refer back to
            // the card.
            return [act, key = m_stepKey, action] { act(key, action); };
        };
        // A finished step offers no action; the constructor then hides the empty row.
        if (m_status == QLatin1String("done"))
            return;
        // Work in progress can be paused, completed or reported as a problem. This is the one
        // status that shows the problem button.
        if (m_status == QLatin1String("in_progress")) {
            flow->addWidget(stationActButton(
                QStringLiteral("pause"), texts.pauseStep(), KRole::kFloorWarning, Qt::black, false,
                QStringLiteral("pause"), tap(QStringLiteral("pause")), m_actions));
            flow->addWidget(stationActButton(QStringLiteral("check"), texts.completeStep(), green,
                                             white, false, QStringLiteral("complete"),
                                             tap(QStringLiteral("complete")), m_actions));
            flow->addWidget(stationActButton(KIcons::kWarning, QString(), QColor(Qt::transparent),
                                             kStationDanger, true, QStringLiteral("problem"),
                                             tap(QStringLiteral("problem")), m_actions));
            return;
        }
        // Resuming sends the same "start" action as a first start; only the button's text differs.
        if (m_status == QLatin1String("paused")) {
            flow->addWidget(stationActButton(QStringLiteral("play_arrow"), texts.resumeStep(), blue,
                                             white, false, QStringLiteral("start"),
                                             tap(QStringLiteral("start")), m_actions));
            flow->addWidget(stationActButton(QStringLiteral("check"), texts.completeStep(), green,
                                             white, false, QStringLiteral("complete"),
                                             tap(QStringLiteral("complete")), m_actions));
            return;
        }
        // Reached for "not_started" and for any status not named above, so an unknown status still
        // offers to start the step.
        flow->addWidget(stationActButton(QStringLiteral("play_arrow"), texts.startStep(), blue,
                                         white, false, QStringLiteral("start"),
                                         tap(QStringLiteral("start")), m_actions));
    }

    QHBoxLayout *buildPeople(const StationStep &step, const DadiS &texts)
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceS);
        // The people wrap on a narrow card; the link keeps the row's right end.
        auto *crew = new QWidget(this);
        auto *flow = new KFlowLayout(crew, 4, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        const QList<StationPerson> &people = step.activePeople;
        // With nobody at work the area stays empty but keeps its stretch, which holds the link at
        // the right end.
        if (!people.isEmpty()) {
            auto *label = new KKitLabel(texts.workingNow(), dadi_station_type::kQueueWorkingNowPx,
                                        QFont::Bold, kStationDeepBlue, crew);
            label->setObjectName(QStringLiteral("station-card-working"));
            // The label is as high as a 30 px avatar, so text and faces line up in the same row.
            label->setMinimumHeight(30);
            flow->addWidget(label);
            // Six faces at most: with eight people at work the last two are left out, without a
            // sign that there are more.
            for (qsizetype i = 0; i < people.size() && i < kStationMaxAvatars; ++i)
                flow->addWidget(stationAvatar(people.at(i), crew));
        }
        row->addWidget(crew, 1, Qt::AlignVCenter);
        auto *link = new QPushButton(texts.openDemand(), this);
        link->setObjectName(QStringLiteral("station-open-demand"));
        link->setIcon(KIcons::named(QStringLiteral("open_in_new"), kStationSlate));
        link->setIconSize(QSize(14, 14));
        // The reversed direction puts the icon after the text instead of before it.
        link->setLayoutDirection(Qt::RightToLeft);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; color: " KCSS_TEXT_MUTED "; "
                           "border: none; font-weight: bold; padding: 4px 2px; }"));
        // The link takes its own clicks, so they do not reach the card's mouse handlers and it has
        // to run m_open itself. The test covers cards that open nothing.
        connect(link, &QPushButton::clicked, this, [this] {
            if (m_open)
                m_open();
        });
        row->addWidget(link);
        return row;
    }

    std::function<void()> m_open;
    QString m_stepKey;
    QString m_status;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_top = nullptr;
    QWidget *m_actions = nullptr;
    bool m_wide = false;
    bool m_pressed = false;
};

/// One entry of the recent history in a floor panel: the actor's photo (else a person icon)
/// beside who did what, where, the order's title, the notes and when; tappable with `onTap`.
QWidget *stationHistoryTile(const StationHistoryEntry &entry, std::function<void()> onTap,
                            QWidget *parent)
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceM);
    const QString &photo = entry.actorPhoto;
    // The icon is passed only when there is no photo, and the initials are empty in both cases. A
    // photo that fails therefore leaves the plain soft circle.
    auto *face =
        new StationFace(34, KRole::kAccentSoft, std::nullopt, QString(),
                        photo.isEmpty() ? QStringLiteral("person") : QString(), photo, body);
    face->setObjectName(QStringLiteral("station-history-face"));
    row->addWidget(face, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    // Adds one wrapped line to the column. The lambda captures by reference and is used only
    // within this function.
    const auto line = [&](const QString &value, qreal px, QFont::Weight weight, QColor color,
                          const QString &key) {
        auto *label = new KKitLabel(value, px, weight, color, body);
        label->setObjectName(key);
        label->setWordWrap(true);
        lines->addWidget(label);
    };
    const QString sep = QStringLiteral("  ·  ");
    // The first two lines and the last are added whatever they contain, with their separators;
    // only title and notes below are left out when empty.
    line(entry.actor + sep + entry.actionLabel, dadi_station_type::kQueueActorSepPx, QFont::Bold,
         kStationInk, QStringLiteral("station-history-who"));
    line(entry.step + sep + entry.ticket, dadi_station_type::kQueueStepSepPx, QFont::Normal,
         kStationSlate, QStringLiteral("station-history-where"));
    if (!entry.title.isEmpty())
        line(entry.title, dadi_station_type::kQueueTitleNormalPx, QFont::Normal, kStationInk,
             QStringLiteral("station-history-title"));
    if (!entry.notes.isEmpty())
        line(entry.notes, dadi_station_type::kQueueNotesPx, QFont::Normal, kStationInk,
             QStringLiteral("station-history-notes"));
    line(entry.atLabel + QStringLiteral("  ") + entry.source, dadi_station_type::kQueueAtLabelPx,
         QFont::Normal, kStationSlate, QStringLiteral("station-history-when"));
    row->addLayout(lines, 1);
    // With an empty onTap, as the queue's own history passes it, the panel is given nothing to run
    // on a click.
    auto *panel =
        new DadiPanel(body, QMargins(12, 12, 12, 12), std::move(onTap), std::nullopt, parent);
    panel->setObjectName(QStringLiteral("station-history"));
    return panel;
}

/// The white square of the bar with the industrial robot in it.
class StationRobotBox final : public QWidget {
public:
    explicit StationRobotBox(QWidget *parent) : QWidget(parent) { setFixedSize(38, 38); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        kFillBox(painter, rect(), kStationDeepBlue, 6);
        // The ground is deep blue and the icon white; 9 px on each side centre the 20 px icon in
        // the 38 px box.
        painter.drawPixmap(QRect(9, 9, 20, 20),
                           KIcons::pixmap(QStringLiteral("precision_manufacturing"), 20, Qt::white,
                                          devicePixelRatioF()));
    }
};

/// The search row: field and Search in one line with Scan demand beside them when there is
/// room, under them otherwise.
class StationSearchPanel final : public QWidget {
public:
    explicit StationSearchPanel(QWidget *parent) : QWidget(parent)
    {
        m_box = new QBoxLayout(QBoxLayout::TopToBottom, this);
        m_box->setContentsMargins(0, 0, 0, 0);
        m_box->setSpacing(KTheme::kSpaceS);
    }
    [[nodiscard]] QBoxLayout *box() const { return m_box; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The same box serves both arrangements, so nothing is rebuilt: at 560 px and above the
        // scan button stands beside the field, below that it goes under it.
        m_box->setDirection(width() >= 560 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }

private:
    QBoxLayout *m_box;
};

QString stationFigure(const QString &text)
{
    // Only an empty text becomes the dash. A "0" from the server is a real figure and is shown.
    return text.isEmpty() ? QStringLiteral("–") : text;
}

} // namespace

StationQueueScreen::StationQueueScreen(DadiApi &api, DadiS texts, QString step, QString label,
                                       QWidget *parent)
    : KScreen(parent), m_api(api), m_texts(std::move(texts)), m_step(std::move(step)),
      m_label(std::move(label))
{
    setObjectName(QStringLiteral("StationQueueScreen"));
    const KPageFrame frame = kPageFrame(this, QStringLiteral("station-queue"));
    // fillBar sets m_title, and buildContent below sets the figures, the field and the column. The
    // render at the end of this constructor uses all of them.
    fillBar(frame.bar);
    frame.scroll->setWidget(buildContent());

    // The 2D reader's codes go to the search while the queue is on top.
    HidScanTarget::Options target;
    target.id = QStringLiteral("station-queue");
    for (const char *code : {"pt", "jp", "en"}) {
        const QString lang = QString::fromLatin1(code);
        // A language whose table lacks the text gets an empty label instead of no entry.
        target.labels.insert(lang, KTextTables::shared()
                                       .handText(lang, QStringLiteral("dadi.station.scanTarget"))
                                       .value_or(QString()));
    }
    target.priority = 0;
    target.field = m_field;
    // A scanned code is shown in the field and searched at once, without waiting for Enter. The
    // field keeps the code, so a later reload searches for it again.
    m_scanTarget = new HidScanTarget(this, target, [this](QString text, ScanRead) {
        m_field->setText(text);
        loadWith(text);
    });
    render();
}

StationQueueScreen::~StationQueueScreen() = default;

void StationQueueScreen::fillBar(KAppBar *bar)
{
    bar->addLeading(new StationRobotBox(bar));
    auto *titles = new QWidget(bar);
    auto *column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Kept as a member because the text can change: with no label of its own the screen takes over
    // the station's label once a page arrives.
    m_title = new KKitLabel(m_label, dadi_station_type::kQueueTitleBoldPx, QFont::Bold,
                            DadiTokens::kBarText, titles);
    m_title->setObjectName(QStringLiteral("station-queue-title"));
    column->addWidget(m_title);
    auto *product = new KKitLabel(QStringLiteral("BRISEL"), dadi_station_type::kQueueProductPx,
                                  QFont::Normal, kStationSlate, titles);
    product->setObjectName(QStringLiteral("station-queue-product"));
    column->addWidget(product);
    bar->addLeading(titles);
    bar->addTrailing(new HidScanButton(bar));
}

QWidget *StationQueueScreen::buildSearch()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    auto *panel = new StationSearchPanel(body);
    auto *lineRow = new QHBoxLayout;
    lineRow->setSpacing(0);
    m_field = new QLineEdit(body);
    m_field->setObjectName(QStringLiteral("station-search-field"));
    m_field->setPlaceholderText(m_texts.demandCode());
    m_field->setMinimumHeight(40);
    m_field->setClearButtonEnabled(true);
    // Enter and the search button lead to the same slot, which reads the field when it runs.
    connect(m_field, &QLineEdit::returnPressed, this, &StationQueueScreen::search);
    lineRow->addWidget(m_field, 1);
    auto *find = new QPushButton(m_texts.search(), body);
    find->setObjectName(QStringLiteral("station-search"));
    find->setIcon(KIcons::named(QStringLiteral("search"), Qt::white));
    find->setStyleSheet(QStringLiteral(
        "QPushButton { background: " KCSS_BRAND "; color: white; border: none; border-radius: 0; "
        "min-height: 40px; padding: 0 14px; font-weight: bold; }\n"
        "QPushButton:hover, QPushButton:pressed { background: " KCSS_BRAND_HOVER "; }"));
    connect(find, &QPushButton::clicked, this, &StationQueueScreen::search);
    lineRow->addWidget(find);
    // The stretch gives the field's row the spare width when the scan button stands beside it.
    panel->box()->addLayout(lineRow, 1);
    auto *scan = new QPushButton(m_texts.scanDemand(), body);
    scan->setObjectName(QStringLiteral("station-scan-demand"));
    scan->setIcon(KIcons::named(QStringLiteral("qr_code_2"), KRole::kFloorAccent));
    scan->setStyleSheet(QStringLiteral(
        "QPushButton { background: white; color: " KCSS_FLOOR_ACCENT
        "; border: 1px solid " KCSS_FLOOR_ACCENT "; "
        "border-radius: 0; min-height: 38px; padding: 0 14px; font-weight: bold; }\n"
        "QPushButton:hover, QPushButton:pressed { background: " KCSS_ACCENT_SOFT "; }"));
    // A clicked signal cannot wait for a coroutine, so the scan is detached under a description of
    // what it was doing.
    connect(scan, &QPushButton::clicked, this,
            [this] { kDetach(scanDemand(), QStringLiteral("scanning a work order")); });
    panel->box()->addWidget(scan);
    column->addWidget(panel);
    auto *hint = new KKitLabel(m_texts.lookupHint(), dadi_station_type::kQueueHintPx, QFont::Normal,
                               kStationSlate, body);
    hint->setObjectName(QStringLiteral("station-search-hint"));
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto *card = new DadiPanel(body, QMargins(12, 12, 12, 12));
    card->setObjectName(QStringLiteral("station-search-panel"));
    return card;
}

QWidget *StationQueueScreen::buildContent()
{
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(KTheme::kSpaceM);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(KTheme::kSpaceS);
    m_queueFigure = stationKpi(QStringLiteral("layers"), m_texts.openQueue(), KRole::kAccent,
                               QStringLiteral("station-kpi-queue"), content);
    m_progressFigure =
        stationKpi(QStringLiteral("play_arrow"), m_texts.inProgressShort(), DadiTokens::kRoutine.fg,
                   QStringLiteral("station-kpi-progress"), content);
    m_resultsFigure = stationKpi(QStringLiteral("checklist"), m_texts.results(), kStationInk,
                                 QStringLiteral("station-kpi-results"), content);
    figures->addWidget(m_queueFigure, 1);
    figures->addWidget(m_progressFigure, 1);
    figures->addWidget(m_resultsFigure, 1);
    m_column->addLayout(figures);
    m_column->addWidget(buildSearch());
    // The stretch has to remain the last item: render inserts the tab contents just before it, and
    // it keeps a short page at the top.
    m_column->addStretch(1);
    return content;
}

void StationQueueScreen::renderFigures()
{
    // Queue and progress are the server's own texts, so they can differ from the number of cards.
    // A search that finds 3 orders in a queue of 14 may show 14 here and 3 as the results.
    m_queueFigure->setValue(stationFigure(m_page ? m_page->queueCount : QString()));
    m_progressFigure->setValue(stationFigure(m_page ? m_page->inProgressCount : QString()));
    m_resultsFigure->setValue(m_page ? QString::number(m_page->tickets.size())
                                     : QStringLiteral("–"));
    QString title = m_label;
    // The label the screen was opened with wins; the station's label is used only when that one is
    // empty and the reply had a station.
    if (title.isEmpty() && m_page && m_page->hasStation)
        title = m_page->label;
    m_title->setText(title);
}

void StationQueueScreen::render()
{
    renderFigures();
    // A shared empty page gives the references below something lasting to point to before the
    // first answer, with no page copied.
    static const StationPage kNone;
    const QList<StationTicket> &tickets = (m_page ? *m_page : kNone).tickets;
    const QList<StationHistoryEntry> &history = (m_page ? *m_page : kNone).history;

    // Rebuilt whole: the tabs and what they show (tens of cards at a station).
    // Taken out at once (so nothing finds the old views), deleted later: a tab or a retry
    // button of the old views may be what asked for this redraw.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("station-tab-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *tabs = new QWidget(content);
    tabs->setObjectName(QStringLiteral("station-tabs"));
    tabs->setAutoFillBackground(true);
    QPalette palette = tabs->palette();
    palette.setColor(QPalette::Window, Qt::white);
    tabs->setPalette(palette);
    auto *tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    // The counts come from the stored page, so both badges keep their numbers while a new load is
    // running.
    auto *queueTab = new StationQueueTab(QStringLiteral("checklist"), m_texts.stationQueueTitle(),
                                         tickets.size(), KRole::kFloorSuccess, !m_historyTab, tabs);
    queueTab->setObjectName(QStringLiteral("station-tab-queue"));
    connect(queueTab, &QAbstractButton::clicked, this, [this] { showHistory(false); });
    auto *historyTab = new StationQueueTab(QStringLiteral("history"), m_texts.recentHistoryTab(),
                                           history.size(), KRole::kFloorMuted, m_historyTab, tabs);
    historyTab->setObjectName(QStringLiteral("station-tab-history"));
    connect(historyTab, &QAbstractButton::clicked, this, [this] { showHistory(true); });
    tabRow->addWidget(queueTab, 1);
    tabRow->addWidget(historyTab, 1);
    column->addWidget(tabs);

    // Adds a centred notice for an empty list; object name and text are the only differences
    // between the two uses.
    const auto centred = [&](const QString &text, const QString &key) {
        auto *label = new KKitLabel(text, dadi_station_type::kQueueLabelNormalPx, QFont::Normal,
                                    kStationSlate, content);
        label->setObjectName(key);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setContentsMargins(0, 24, 0, 24);
        column->addWidget(label);
    };
    // The error view keeps this callback, so it holds a guarded pointer instead of the screen
    // itself. A retry searches for what the field contains at that moment.
    const auto retry = [self = QPointer<StationQueueScreen>(this)] {
        if (self)
            self->search();
    };
    // While loading, the spinner takes the place of the cards and of any error. The figures above
    // stay as the last page left them.
    if (m_loading) {
        auto *spinner = new KLoading(content);
        spinner->setObjectName(QStringLiteral("station-loading"));
        column->addWidget(spinner);
    } else {
        // A refusal is shown above the cards of an earlier page, not instead of them, because the
        // branch for the page follows separately.
        if (m_error) {
            column->addWidget(dadiLoadErrorView(m_texts, *m_error, retry, content));
        } else if (!m_page) {
            // With neither a message nor a page, a failed request shows the error view with an
            // empty text, so that a retry is offered.
            column->addWidget(dadiLoadErrorView(m_texts, QString(), retry, content));
        }
        if (m_page && !m_historyTab) {
            if (tickets.isEmpty())
                centred(m_texts.noTickets(), QStringLiteral("station-no-tickets"));
            for (const StationTicket &ticket : tickets) {
                std::function<void()> open;
                StationTicketCard::Act act;
                // Only a ticket with an id gets callbacks; for the others both functions stay
                // empty and the card and its buttons do nothing when clicked.
                if (const std::optional<qint64> id = ticket.id) {
                    const QPointer<StationQueueScreen> self(this);
                    open = [self, id = *id] {
                        if (self)
                            self->openTicket(id);
                    };
                    // The step key comes from the card while the id is captured here, so the
                    // ticket screen learns which sub-step of which order the action is for.
                    act = [self, id = *id](const QString &stepKey, const QString &action) {
                        if (self)
                            self->openTicket(id, action, stepKey);
                    };
                }
                column->addWidget(new StationTicketCard(ticket, m_texts, std::move(open),
                                                        std::move(act), content));
            }
        } else if (m_page) {
            if (history.isEmpty())
                centred(m_texts.empty(), QStringLiteral("station-no-history"));
            for (const StationHistoryEntry &entry : history)
                column->addWidget(stationHistoryTile(entry, {}, content));
        }
    }
    m_content = content;
    // The old contents have already left the layout, so it holds figures, search and stretch:
    // count 3 gives index 2, right before the stretch.
    m_column->insertWidget(m_column->count() - 1, content);
}

void StationQueueScreen::showHistory(bool history)
{
    // A click on the tab already shown would otherwise rebuild all the cards for nothing.
    if (history == m_historyTab)
        return;
    m_historyTab = history;
    // Both lists come with the same reply, so switching tabs only redraws and sends no request.
    render();
}

void StationQueueScreen::loadWith(const QString &q)
{
    // The text is copied into the starter, because the caller's string may be gone by the time the
    // load runs.
    reloadWith([this, q](KLoadTicket ticket) { return loadStation(ticket, q); });
}

void StationQueueScreen::search()
{
    loadWith(m_field->text().trimmed());
}

QCoro::Task<void> StationQueueScreen::load(KLoadTicket ticket)
{
    // The opening load (the field is empty then) and F5 / Ctrl+R, which searches the field.
    return loadStation(ticket, m_field->text().trimmed());
}

QCoro::Task<void> StationQueueScreen::loadStation(KLoadTicket ticket, QString q)
{
    // The first redraw happens before the request is sent, so the spinner appears at once and an
    // old error is gone. m_page is left alone, which is what lets an earlier page return if this
    // load fails.
    m_loading = true;
    m_error.reset();
    render();
    // The step is always sent; label and search text only when they are not empty.
    DadiPairs query{{QStringLiteral("step"), m_step}};
    if (!m_label.isEmpty())
        query.append({QStringLiteral("label"), m_label});
    if (!q.isEmpty())
        query.append({QStringLiteral("q"), q});
    try {
        QCoro::Task<kjson::Object> getting = m_api.getJson(QString::fromLatin1(kPath), query);
        kjson::Object reply = co_await std::move(getting);
        // The wait may have outlasted this load. A ticket that tests false ends it before any
        // member is touched, so its answer does not change the screen.
        if (!ticket)
            co_return;
        // Cleared before the branches, since each of them redraws and would otherwise show the
        // spinner again.
        m_loading = false;
        // Only a literal true counts as accepted. A refusal keeps the earlier page and adds the
        // server's message.
        if (!kjson::isTrue(kjson::at(reply, "ok"))) {
            m_error = dadiMsgOf(reply, m_texts);
            render();
            co_return;
        }
        const qint64 resolved = kjson::integer(kjson::at(reply, "resolved_ticket_id"));
        if (resolved > 0) {
            // The search named one work order: open it, keep the page as it was.
            m_field->clear();
            render();
            // The material id is taken from the search text, not from the reply, so a scanned
            // material code can lead to that material within its order. Clearing the field first
            // means the reload after closing the order asks for the whole queue.
            openTicket(resolved, QString(), QString(), dadiQrMaterialId(q));
            co_return;
        }
        m_page = StationPage::fromJson(reply);
        // Reported only once a page was read and stored; a refusal or a resolved order does not
        // get here.
        loadCycle().setHasContent(true);
        render();
    } catch (...) {
        // A failed request of an outdated load must be as silent as its answer, so the same test
        // comes first here.
        if (!ticket)
            co_return;
        // No message for a failed request: the earlier page stays, else the load-error view.
        m_loading = false;
        m_error.reset();
        render();
    }
}

void StationQueueScreen::openTicket(qint64 id, const QString &action, const QString &stepKey,
                                    qint64 focusMaterialId)
{
    // Callers are click handlers and a load that is ending, and neither waits for the ticket
    // screen to close. The coroutine therefore runs detached.
    kDetach(runTicket(id, action, stepKey, focusMaterialId),
            QStringLiteral("opening a work order from the station"));
}

QCoro::Task<void> StationQueueScreen::runTicket(qint64 id, QString action, QString stepKey,
                                                qint64 focusMaterialId)
{
    // The pushed screen can stay open for long and the queue may be destroyed meanwhile. Members
    // are read only before the wait, and afterwards the queue is reached through this pointer
    // alone.
    QPointer<StationQueueScreen> self(this);
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    DadiTicketArgs args;
    args.lang = m_texts.lang();
    args.ticketId = id;
    args.step = m_step;
    // Set only for a real action, so opening an order by its card leaves the argument at its
    // default.
    if (!action.isEmpty())
        args.action = action;
    args.stepKey = stepKey;
    args.focusMaterialId = focusMaterialId;
    QWidget *screen = kMakeScreen(args);
    if (!screen)
        co_return;
    QCoro::Task<QVariant> pushing = navigator->push(dadiThemed(screen));
    // The push is awaited until the ticket screen has been closed; its result is not used.
    co_await std::move(pushing);
    // The order may have been started, paused or completed there, so the queue is asked for again
    // with whatever the field holds now.
    if (self)
        self->search();
}

QCoro::Task<void> StationQueueScreen::scanDemand()
{
    QPointer<StationQueueScreen> self(this);
    QCoro::Task<std::optional<QString>> asking = scanQr(self.data(), m_texts, m_texts.scanOs());
    const std::optional<QString> code = co_await std::move(asking);
    // Two reasons to stop: the screen was destroyed while the scanner was open, or no code came
    // back.
    if (!self || !code)
        co_return;
    // After the wait members are reached through the checked pointer. The code goes into the field
    // as well, so a retry searches for the same one.
    self->m_field->setText(*code);
    self->loadWith(*code);
}

QWidget *dadiHistoryTile(const kjson::Object &entry, std::function<void()> onTap, QWidget *parent)
{
    // Other screens hold raw history maps, so the entry is read here first; the queue has its
    // entries parsed already and calls stationHistoryTile directly.
    return stationHistoryTile(StationHistoryEntry::fromJson(entry), std::move(onTap), parent);
}

void registerStationQueueScreen(KAreaRegistry &registry)
{
    addDadiScreen(registry, QStringLiteral("StationQueueScreen"),
                  [](DadiApi &api, const DadiS &texts, const kjson::Object &values) -> QWidget * {
                      // A missing label arrives as an empty text, which makes the screen use the
                      // station's own label from the reply.
                      return new StationQueueScreen(api, texts,
                                                    kjson::str(kjson::at(values, "step")),
                                                    kjson::str(kjson::at(values, "label")));
                  });
}
