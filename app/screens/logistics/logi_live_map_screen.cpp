/*
 * Shows drivers on a map and in a panel of cards, and keeps both current for a chosen day. The
 * page with its texts and settings comes first, then the positions; polling, the refresh button
 * and a new date all go through refreshPositions. Answers are stored in members, and the render
 * methods rebuild toolbar, panel and map from them, so state is changed first and drawn after. The
 * map is made once, while applyMode moves the lasting parts between a wide and a narrow host.
 * Coroutines test a guard after a wait before they touch members.
 */
#include "screens/logistics/logi_live_map_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/map/tile_layer.h"
#include "foundation/parcel_tiles.h"
#include "l10n/s.h"
#include "screens/logistics/logistics_palette.h"
#include "screens/logistics/logistics_type.h"
#include "screens/logistics/model/endpoints.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/sections.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/timers/screen_periodic.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace logi_live_map {

// From this width on the panel stands beside the map; at 899 px everything is stacked in one
// scroll.
constexpr int kWideFrom = 900;
constexpr int kPanelWidth = 340;
constexpr double kFitInset = 48;
// The zoom for a single driver, who gives no extent to fit; focusDriver uses it as a lower limit.
constexpr double kFocusZoom = 13;
constexpr KLatLng kDefaultCentre{34.7692, 137.3915};

// Reads a stamp as local wall time, whatever offset it carries: setTimeSpec keeps the digits and
// only changes how they are understood. The first blank, between day and time, becomes the T that
// the ISO form has there. Malformed text gives an invalid QDateTime, which the caller has to test.
QDateTime readStamp(QString text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text[blank] = QLatin1Char('T');
    QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    if (at.isValid())
        at.setTimeSpec(Qt::LocalTime);
    return at;
}

/// The driver's pin: a teardrop with its point on the position and the name's first letter.
class DriverPin final : public QAbstractButton {
public:
    DriverPin(const QString &name, bool gps, QWidget *parent = nullptr)
        : QAbstractButton(parent), m_letter(name.isEmpty() ? QStringLiteral("?") : name.left(1)),
          m_fill((gps ? logipal::kGps : logipal::kClock).bg)
    {
        setFixedSize(34, 34);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(name.isEmpty() ? m_letter : name);
        setToolTip(name.toHtmlEscaped());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A circle with one square corner, turned so that corner points down onto the
        // position at the bottom middle of the box.
        const double r = 13.5;
        // The distance from the circle's centre to the tip is the diagonal of the square corner,
        // 13.5 * 1.414 = 19.1 px. In the 34 px box the centre lies at y = 14.9, which leaves 1.4
        // px above the circle, enough for the half of the 2 px border that falls outside the
        // shape.
        const double tip = r * std::sqrt(2.0);
        const QPointF centre(width() / 2.0, height() - tip);
        QPainterPath drop;
        drop.addEllipse(QPointF(0, 0), r, r);
        QPainterPath corner;
        corner.addRect(QRectF(-r, 0, r, r));
        drop = drop.united(corner);
        // Qt applies the later call first: the drop is turned about its own centre and then moved.
        // The turn of -45 degrees takes the corner at (-13.5, 13.5) to (0, 19.1), straight below
        // the centre.
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(-45);
        const QPainterPath shape = turn.map(drop);
        p.fillPath(shape.translated(0, 1.5), logipal::kPinShadow);
        p.fillPath(shape, m_fill);
        p.setPen(QPen(logipal::kPinBorder, 2));
        p.drawPath(shape);
        QFont font = p.font();
        font.setPointSizeF(logistics_type::kDriverPinPt * 0.9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(logipal::kPinBorder);
        // The box is that of the circle before the turn, so the letter stands upright.
        p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
    QColor m_fill;
};

/// A driver's card: filled and bordered as selected or not; a press focuses the driver.
class DriverCard final : public QWidget {
public:
    DriverCard(bool selected, std::function<void()> onPress, QWidget *parent = nullptr)
        : QWidget(parent), m_selected(selected), m_onPress(std::move(onPress))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const KToneColors &look = m_selected ? logipal::kCardSelected : logipal::kCard;
        p.setPen(QPen(look.line, 1));
        p.setBrush(look.bg);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
    // A release outside the card does nothing, so a press can be called off by dragging away.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onPress)
            m_onPress();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
             event->key() == Qt::Key_Space) &&
            m_onPress) {
            m_onPress();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool m_selected;
    std::function<void()> m_onPress;
};

/// The map's card: corners of radius 12, the map clipped to them.
class MapCard final : public QWidget {
public:
    explicit MapCard(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void setMap(QWidget *map)
    {
        m_map = map;
        layout()->addWidget(map);
    }

protected:
    // The mask is in the map's coordinates but uses the card's size; the two agree because the
    // layout has no margins. A mask knows whole pixels only, so its curve is not smoothed. m_map
    // is null until setMap and becomes null again if the map is deleted, and both cases are
    // skipped.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (!m_map)
            return;
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size())), 12, 12);
        m_map->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    QPointer<QWidget> m_map;
};

// The button has no parent yet; the layout it is added to gives it one.
QToolButton *toolButton(const QString &objectName, const QString &icon)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(KIcons::named(icon, logipal::kInk));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    return button;
}

} // namespace logi_live_map

LogiLiveMapScreen::LogiLiveMapScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("LogiLiveMapScreen"));
    buildLayout();
}

LogiLiveMapScreen::~LogiLiveMapScreen()
{
    if (m_poll)
        m_poll->cancel();
}

// Turns the age of a stamp into words. It is measured against the server's time, so a device clock
// that runs wrong does not matter; `now` serves only when the server's stamp is unreadable. An age
// of 150 s gives "2 min" and one of 7,300 s gives "2 h", as the divisions round down. A stamp that
// cannot be read is returned as it came.
QString LogiLiveMapScreen::ago(const QString &recordedAt, const QString &server,
                               const kjson::Labels &texts, const QDateTime &now)
{
    const QDateTime at = logi_live_map::readStamp(recordedAt);
    if (!at.isValid())
        return recordedAt;
    QDateTime reference = logi_live_map::readStamp(server);
    if (!reference.isValid())
        reference = now;
    // A stamp ahead of the reference counts as 0 seconds and so reads as just now.
    const qint64 seconds = std::max<qint64>(0, at.secsTo(reference));
    if (seconds < 60)
        return texts.label(u"logi_live_map_just_now");
    QString amount;
    if (seconds < 3600)
        amount = QString::number(seconds / 60) + QStringLiteral(" min");
    else if (seconds < 86'400)
        amount = QString::number(seconds / 3600) + QStringLiteral(" h");
    else
        amount = QString::number(seconds / 86'400) + QStringLiteral(" d");
    QString pattern = texts.label(u"logi_live_map_updated_ago");
    // Only the first %s is filled; a text without it is returned unchanged, with no age in it.
    const qsizetype slot = pattern.indexOf(QLatin1String("%s"));
    if (slot >= 0)
        pattern.replace(slot, 2, amount);
    return pattern;
}

// Before the page has come, the key itself is returned.
QString LogiLiveMapScreen::t(const QString &key) const
{
    return m_page ? m_page->texts.label(key) : key;
}

// The colour follows the driver's place in m_drivers and starts over when the palette runs out. A
// uid that is not in the list takes the first colour. The route button and the line on the map
// both ask here, so they match, and after a refresh in another order they change together.
QColor LogiLiveMapScreen::routeColour(qint64 uid) const
{
    qsizetype index = 0;
    for (qsizetype i = 0; i < m_drivers.size(); ++i) {
        if (m_drivers[i].uid == uid) {
            index = i;
            break;
        }
    }
    return logipal::kRoutes[std::size_t(index) % logipal::kRoutes.size()];
}

// The pointer leads into m_routes and holds only until that list changes; null means that the
// route is not shown.
const LogiLiveMapScreen::Route *LogiLiveMapScreen::routeOf(qint64 uid) const
{
    for (const Route &route : m_routes)
        if (route.uid == uid)
            return &route;
    return nullptr;
}

// Builds the lasting parts once. The header, the panel and the map card get their place only in
// applyMode and their texts only in render, since both wait for the page; the closing call of
// render therefore just sets the title.
void LogiLiveMapScreen::buildLayout()
{
    // The map and its panels scroll themselves, so the body holds the page's own content in
    // place of a scroll.
    KScreenFrameOptions options;
    options.scroll = false;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("glm"), options);
    m_bar = frame.bar;
    m_bar->setTitle(S::t(QStringLiteral("mod_logi_live_map")));
    m_stack = frame.body;
    m_loading = frame.loading;
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("glm-content"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_content);
    loadCycle().setBusyView(m_loading);

    // The header: the page head and the toolbar.
    m_header = new QWidget;
    auto *headerColumn = new QVBoxLayout(m_header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(KTheme::kSpaceS);
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("map"), KTone::kWhite);
    hero.accent = logipal::kAccent;
    m_hero = new KPageHero(hero);
    headerColumn->addWidget(m_hero);
    auto *toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("glm-toolbar"));
    auto *row = new KFlowLayout(toolbar, KTheme::kSpaceS, KTheme::kSpaceXs);
    row->setContentsMargins(0, 0, 0, 0);
    m_dateButton =
        logi_live_map::toolButton(QStringLiteral("glm_date"), QStringLiteral("calendar_today"));
    connect(m_dateButton, &QToolButton::clicked, this, [this] { pickDate(); });
    row->addWidget(m_dateButton);
    m_autoBox = new QCheckBox;
    m_autoBox->setObjectName(QStringLiteral("glm_auto"));
    // Set before the connection is made, so this does not start polling.
    m_autoBox->setChecked(true);
    connect(m_autoBox, &QCheckBox::toggled, this, [this](bool on) {
        m_auto = on;
        schedulePolling();
    });
    row->addWidget(m_autoBox);
    m_refresh = logi_live_map::toolButton(QStringLiteral("glm_refresh"), QStringLiteral("refresh"));
    // The returned task is dropped on purpose of the signal: a QCoro task starts at once and runs
    // to its end without being held.
    connect(m_refresh, &QToolButton::clicked, this, [this] { refreshPositions(false); });
    row->addWidget(m_refresh);
    m_ring = new KLoading(16, logipal::kAccent);
    m_ring->setObjectName(QStringLiteral("glm_busy"));
    m_ring->hide();
    row->addWidget(m_ring);
    m_centre = logi_live_map::toolButton(QStringLiteral("glm_center"), QStringLiteral("place"));
    connect(m_centre, &QToolButton::clicked, this, [this] { fitAll(); });
    row->addWidget(m_centre);
    m_clearRoutes =
        logi_live_map::toolButton(QStringLiteral("glm_clear_routes"), QStringLiteral("close"));
    connect(m_clearRoutes, &QToolButton::clicked, this, [this] { clearRoutes(); });
    row->addWidget(m_clearRoutes);
    headerColumn->addWidget(toolbar);

    // The driver panel.
    const KSection panel = kCardSection(QStringLiteral("glm-panel"));
    m_panel = panel.frame;
    m_panelColumn = panel.column;

    auto *card = new logi_live_map::MapCard;
    card->setObjectName(QStringLiteral("glm-map-card"));
    m_mapCard = card;
    render();
}

// Makes the map on the first render with a page and returns at once after that, so the layers and
// the credit stay those chosen here.
void LogiLiveMapScreen::ensureMap()
{
    if (m_map)
        return;
    // The first camera: the first driver's position when there is one, else the default point.
    KLatLng centre = logi_live_map::kDefaultCentre;
    if (!m_drivers.isEmpty())
        if (const std::optional<KLatLng> first = m_drivers.first().position)
            centre = *first;
    KMapViewOptions options;
    options.centre = centre;
    options.zoom = 11;
    options.maxZoom = 20;
    KTileLayer base;
    const QString pageTiles = m_page ? m_page->tiles : QString();
    // The page's template is used only when kIsTileTemplate accepts it; otherwise the build's own
    // tiles are shown.
    base.urlTemplate = kIsTileTemplate(pageTiles) ? pageTiles : kMapTileTemplate();
    base.userAgentPackage = QStringLiteral("com.velmar.brisel");
    base.minZoom = 0;
    base.maxZoom = 20;
    base.maxNativeZoom = 19;
    base.keepBuffer = 2;
    options.layers = {base, parcelTileLayer()};
    // The credit of the tiles shown: the build's own base map's, none known for a page's.
    options.attribution = base.urlTemplate == kMapTileTemplate() ? kMapTileCredit() : QString();
    m_map = new KMapView(options);
    m_map->setObjectName(QStringLiteral("glm_map"));
    // fitAll does nothing before the map is ready, so positions that came earlier are fitted here.
    connect(m_map, &KMapView::ready, this, [this] { fitAll(); });
    // Until the user moves the map, a new size (the layout settling, the window resized)
    // fits the drivers again.
    connect(m_map, &KMapView::cameraChanged, this, [this](bool gesture) {
        if (gesture)
            m_userMoved = true;
    });
    m_map->installEventFilter(this);
    // The cast holds because buildLayout makes m_mapCard as a MapCard and nothing here replaces
    // it.
    static_cast<logi_live_map::MapCard *>(m_mapCard)->setMap(m_map);
}

// Puts the header, the panel and the map card into a side-by-side or a stacked host, and rebuilds
// only when the width crosses the limit, so scroll positions survive ordinary resizes. In the
// narrow mode the map's height still has to follow the window: 55 % of the content, so 440 px of
// 800, but at least 200.
void LogiLiveMapScreen::applyMode()
{
    const bool wide = width() >= logi_live_map::kWideFrom;
    if (m_modeSet && wide == m_wide) {
        if (!m_wide)
            m_mapCard->setFixedHeight(std::max(200, int(m_content->height() * 0.55)));
        return;
    }
    m_modeSet = true;
    m_wide = wide;
    // Take the lasting parts out of the former host before it goes.
    if (m_modeHost) {
        if (auto *scroll = qobject_cast<QScrollArea *>(m_modeHost.data()))
            scroll->takeWidget();
        // Deleting a host deletes its children, so the three parts first move to m_content; the
        // next host takes them over from there.
        for (QWidget *part : {m_header, m_panel, m_mapCard})
            part->setParent(m_content);
        if (auto *panelScroll = m_modeHost->findChild<QScrollArea *>())
            panelScroll->takeWidget();
        delete m_modeHost.data();
    }
    const int pad = KTheme::kSpaceL;
    if (wide) {
        auto *host = new QWidget;
        auto *column = new QVBoxLayout(host);
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(KTheme::kSpaceM);
        column->addWidget(m_header);
        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceM);
        auto *panelScroll = new QScrollArea;
        panelScroll->setObjectName(QStringLiteral("glm-panel-scroll"));
        panelScroll->setFrameShape(QFrame::NoFrame);
        panelScroll->setWidgetResizable(true);
        panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        panelScroll->setFixedWidth(logi_live_map::kPanelWidth);
        panelScroll->setWidget(m_panel);
        row->addWidget(panelScroll);
        // Lifts the fixed height of the narrow mode, which would otherwise keep the map from
        // filling the row.
        m_mapCard->setMinimumHeight(0);
        m_mapCard->setMaximumHeight(QWIDGETSIZE_MAX);
        row->addWidget(m_mapCard, 1);
        column->addLayout(row, 1);
        m_modeHost = host;
    } else {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("glm-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *inner = new QWidget;
        auto *column = new QVBoxLayout(inner);
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(KTheme::kSpaceM);
        column->addWidget(m_header);
        column->addWidget(m_mapCard);
        column->addWidget(m_panel);
        column->addStretch(1);
        scroll->setWidget(inner);
        m_mapCard->setFixedHeight(std::max(200, int(m_content->height() * 0.55)));
        m_modeHost = scroll;
    }
    m_content->layout()->addWidget(m_modeHost);
    // setParent hides a widget, so parts taken from a former host have to be shown again.
    for (QWidget *part : {m_header, m_panel, m_mapCard})
        part->show();
}

// Fits the drivers again when the map changes size, but only after the first fit and until the
// user takes over. The wait of one event loop turn lets the map handle the resize first, since a
// filter runs before the widget itself. The user may move the map meanwhile, so the flag is tested
// again. The event is not consumed but goes on to the base class.
bool LogiLiveMapScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_map && event->type() == QEvent::Resize && !m_userMoved && m_firstFit) {
        QPointer<LogiLiveMapScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && !self->m_userMoved)
                self->fitAll();
        });
    }
    return KScreen::eventFilter(watched, event);
}

// Until the page has come there is nothing to place; render makes the first call of applyMode
// then.
void LogiLiveMapScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (m_page)
        applyMode();
}

void LogiLiveMapScreen::render()
{
    if (!m_page) {
        m_bar->setTitle(S::t(QStringLiteral("mod_logi_live_map")));
        return;
    }
    m_bar->setTitle(t(QStringLiteral("logi_live_map_page_title")));
    m_hero->setTitle(t(QStringLiteral("logi_live_map_page_title")));
    m_hero->setSubtitle(t(QStringLiteral("logi_live_map_page_subtitle")));
    // The map has to exist before renderMap, which returns without one, and sits in its card
    // before applyMode places that card.
    ensureMap();
    applyMode();
    m_stack->setCurrentWidget(m_content);
    renderToolbar();
    renderPanel();
    renderMap();
}

// While a request runs, the refresh button is disabled and gives up its icon to the ring. Nothing
// watches m_busy, so whoever changes it has to call this or render afterwards.
void LogiLiveMapScreen::renderToolbar()
{
    if (!m_page)
        return;
    m_dateButton->setText(t(QStringLiteral("logi_live_map_date")) + QStringLiteral("  ") + m_date);
    m_autoBox->setText(t(QStringLiteral("logi_live_map_auto_refresh")));
    m_refresh->setText(t(QStringLiteral("logi_live_map_refresh")));
    m_refresh->setEnabled(!m_busy);
    m_refresh->setIcon(m_busy ? QIcon() : KIcons::named(QStringLiteral("refresh"), logipal::kInk));
    m_ring->setVisible(m_busy);
    m_centre->setText(t(QStringLiteral("logi_live_map_center")));
    m_clearRoutes->setText(t(QStringLiteral("logi_live_map_clear_routes")));
    m_clearRoutes->setVisible(!m_routes.isEmpty());
}

void LogiLiveMapScreen::renderPanel()
{
    // A fresh column each time: the old cards go with their container.
    while (QLayoutItem *item = m_panelColumn->takeAt(0)) {
        // The press that leads here can come from a card or a button in this very panel, through
        // focusDriver or toggleRoute. deleteLater keeps it alive until its handler has returned; a
        // plain delete would destroy it beneath the running code.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    auto *heading = new QWidget;
    auto *headRow = new QHBoxLayout(heading);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(KTheme::kSpaceS);
    headRow->addWidget(
        new KIconView(KIcons::named(QStringLiteral("local_shipping")), 18, logipal::kAccent));
    auto *title =
        new KKitLabel(t(QStringLiteral("logi_live_map_active_drivers")),
                      logistics_type::kLogiLiveMapTitlePx, QFont::DemiBold, logipal::kInk);
    headRow->addWidget(title, 1);
    auto *pill =
        new KKitLabel(QString::number(m_drivers.size()), logistics_type::kLogiLiveMapPillPx,
                      QFont::DemiBold, logipal::kAccent);
    pill->setObjectName(QStringLiteral("glm_count"));
    pill->setAlignment(Qt::AlignCenter);
    pill->setMinimumWidth(28);
    pill->setStyleSheet(QStringLiteral("#glm_count { background: %1; border-radius: 10px; "
                                       "padding: 2px 8px; }")
                            .arg(logipal::kCardSelected.bg.name()));
    headRow->addWidget(pill);
    m_panelColumn->addWidget(heading);

    if (m_drivers.isEmpty()) {
        auto *none =
            new KKitLabel(t(QStringLiteral("logi_live_map_no_drivers")),
                          logistics_type::kLogiLiveMapNonePx, QFont::Normal, logipal::kMuted);
        none->setObjectName(QStringLiteral("glm_no_drivers"));
        none->setWordWrap(true);
        m_panelColumn->addWidget(none);
        return;
    }
    const kjson::Labels &texts = m_page->texts;
    for (const area::logistics::LogiLiveMapDriver &driver : std::as_const(m_drivers)) {
        const qint64 uid = driver.uid;
        // Compared by uid, so the selection outlasts a refresh that replaces the driver objects.
        const bool selected = m_selected && *m_selected == uid;
        QPointer<LogiLiveMapScreen> self(this);
        // The card keeps its own copy of the driver because the next refresh replaces m_drivers.
        auto *card = new logi_live_map::DriverCard(selected, [self, driver] {
            if (self)
                self->focusDriver(driver);
        });
        card->setObjectName(QStringLiteral("glm_driver_") + QString::number(uid));
        const QString &name = driver.name;
        card->setAccessibleName(name);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(6);
        auto *nameLabel = new KKitLabel(name, logistics_type::kLogiLiveMapNameLabelPx, QFont::Bold,
                                        logipal::kInk);
        nameLabel->setWordWrap(true);
        column->addWidget(nameLabel);
        auto *factsHost = new QWidget;
        auto *facts = new KFlowLayout(factsHost, 8, 4);
        facts->setContentsMargins(0, 0, 0, 0);
        const auto fact = [](const QString &icon, QWidget *label) {
            auto *pair = new QWidget;
            auto *line = new QHBoxLayout(pair);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(4);
            line->addWidget(new KIconView(KIcons::named(icon), 14, logipal::kMuted));
            line->addWidget(label);
            return pair;
        };
        const QString &vehicle = driver.vehicle;
        if (!vehicle.isEmpty())
            facts->addWidget(fact(QStringLiteral("local_shipping"),
                                  new KKitLabel(vehicle, logistics_type::kLogiLiveMapVehiclePx,
                                                QFont::Normal, logipal::kMuted)));
        // The age is fixed when the card is built and moves on only with the next rebuild of the
        // panel.
        auto *when =
            new KKitLabel(ago(driver.recordedAt, m_server, texts, QDateTime::currentDateTime()),
                          logistics_type::kLogiLiveMapWhenPx, QFont::Normal, logipal::kMuted);
        when->setObjectName(QStringLiteral("glm_ago_") + QString::number(uid));
        facts->addWidget(fact(QStringLiteral("schedule"), when));
        const bool gps = driver.gps;
        auto *badge = new KKitLabel(t(gps ? QStringLiteral("logi_live_map_source_gps")
                                          : QStringLiteral("logi_live_map_source_clock")),
                                    logistics_type::kLogiLiveMapBadgePx, QFont::DemiBold,
                                    (gps ? logipal::kGps : logipal::kClock).fg);
        badge->setObjectName(QStringLiteral("glm_badge"));
        QColor soft = (gps ? logipal::kGps : logipal::kClock).bg;
        soft.setAlphaF(0.12);
        // HexArgb keeps the alpha of 0.12; the default form of name() would drop it and give a
        // solid badge.
        badge->setStyleSheet(
            QStringLiteral("#glm_badge { background: %1; border-radius: 8px; padding: 1px 6px; }")
                .arg(soft.name(QColor::HexArgb)));
        facts->addWidget(badge);
        column->addWidget(factsHost);
        auto *routeButton = new QToolButton;
        routeButton->setObjectName(QStringLiteral("glm_route_") + QString::number(uid));
        routeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        routeButton->setAutoRaise(true);
        routeButton->setCursor(Qt::PointingHandCursor);
        const Route *route = routeOf(uid);
        // With a shown route the button takes the colour of its line on the map, otherwise the
        // first of the palette.
        const QColor colour = route ? routeColour(uid) : logipal::kRoutes[0];
        routeButton->setIcon(KIcons::named(QStringLiteral("route"), colour));
        routeButton->setText(route ? t(QStringLiteral("logi_live_map_hide_route")) +
                                         QStringLiteral(" · ") +
                                         QString::number(route->points.size()) + QLatin1Char(' ') +
                                         t(QStringLiteral("logi_live_map_route_points"))
                                   : t(QStringLiteral("logi_live_map_show_route")));
        routeButton->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(colour.name()));
        connect(routeButton, &QToolButton::clicked, this, [this, uid] { toggleRoute(uid); });
        column->addWidget(routeButton, 0, Qt::AlignLeft);
        m_panelColumn->addWidget(card);
    }
}

// Replaces the pins and the lines. A driver without a position keeps a card in the panel but gets
// no pin.
void LogiLiveMapScreen::renderMap()
{
    if (!m_map)
        return;
    m_map->clearMarkers();
    for (const area::logistics::LogiLiveMapDriver &driver : std::as_const(m_drivers)) {
        const std::optional<KLatLng> &at = driver.position;
        if (!at)
            continue;
        auto *pin = new logi_live_map::DriverPin(driver.name, driver.gps);
        pin->setObjectName(QStringLiteral("glm_pin_") + QString::number(driver.uid));
        QPointer<LogiLiveMapScreen> self(this);
        connect(pin, &QAbstractButton::clicked, this, [self, driver] {
            if (self)
                self->showInfo(driver);
        });
        m_map->addMarker(pin, *at, KMapAnchor::Above);
    }
    QList<KMapPolyline> lines;
    for (const Route &route : std::as_const(m_routes)) {
        // One point makes no line. The route stays in m_routes all the same, so the panel still
        // shows its count and can hide it.
        if (route.points.size() < 2)
            continue;
        QColor colour = routeColour(route.uid);
        colour.setAlphaF(0.8);
        lines.append(KMapPolyline{route.points, colour, 3, {}});
    }
    // Passed on even when the list is empty, so that hidden routes leave the map.
    m_map->setPolylines(lines);
}

// Fetches the page and shows it at once, without waiting for the positions, which follow in a
// second request. An error from the page request is not caught here and goes to whoever awaits the
// load.
QCoro::Task<void> LogiLiveMapScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::logistics::endpoints::kLogiLiveMapPage.url());
    const kjson::Object answer = co_await std::move(pending);
    if (!ticket)
        co_return;
    m_page = area::logistics::LogiLiveMapPage::fromJson(answer);
    m_date = m_page->today;
    render();
    loadCycle().setHasContent(true);
    QPointer<LogiLiveMapScreen> self(this);
    QCoro::Task<void> positions = refreshPositions(true);
    co_await std::move(positions);
    if (!self || !ticket)
        co_return;
    // Polling starts only after the first positions request has ended. A failure of that request
    // is dealt with in refreshPositions and does not keep the timer from starting.
    schedulePolling();
}

// Cancels the running timer before anything else, so there is never more than one, and a call with
// auto refresh off just stops it. The interval comes from the page, hence no timer without a page.
void LogiLiveMapScreen::schedulePolling()
{
    if (m_poll)
        m_poll->cancel();
    m_poll = nullptr;
    if (!m_auto || !m_page)
        return;
    QPointer<LogiLiveMapScreen> self(this);
    m_poll =
        screenPeriodic(this, std::chrono::seconds(m_page->pollSeconds), [self](KScreenTimer *) {
            if (self)
                self->refreshPositions(false);
        });
}

// Fetches the drivers for m_date. With `supersede` false the call is dropped while another request
// runs, which keeps poll ticks from piling up; with true it goes ahead and takes a new ticket
// under the same name.
QCoro::Task<void> LogiLiveMapScreen::refreshPositions(bool supersede)
{
    if (!m_page || (m_busy && !supersede))
        co_return;
    const KLoadTicket ticket = loadCycle().side(QStringLiteral("positions"));
    m_busy = true;
    renderToolbar();
    QPointer<LogiLiveMapScreen> self(this);
    kjson::Object query;
    query["action"] = "positions";
    query["date"] = kjson::jstr(m_date);
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::logistics::endpoints::kLogiLiveMapPage.url(), std::move(query));
    const KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(pending));
    // A superseded request leaves m_busy alone: the newer one has set it and will clear it.
    if (!self || !ticket)
        co_return;
    // On failure the former drivers stay on screen and no message is shown.
    if (!outcome) {
        m_busy = false;
        renderToolbar();
        co_return;
    }
    area::logistics::LogiLiveMapPositions positions =
        area::logistics::LogiLiveMapPositions::fromJson(*outcome);
    m_drivers = std::move(positions.drivers);
    m_server = positions.server;
    m_busy = false;
    render();
    // Only the first answer for a day moves the camera, so later refreshes leave the view alone.
    // The fit waits one event loop turn for the layout; if the map is not ready by then, its ready
    // signal does the fit.
    if (!m_firstFit) {
        m_firstFit = true;
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->fitAll();
        });
    }
}

// Drivers without a position are left out, and with none remaining the camera stays where it is. A
// single point has no extent to fit, so it is centred at zoom 13 instead.
void LogiLiveMapScreen::fitAll()
{
    if (!m_map || !m_map->isReady())
        return;
    QList<KLatLng> points;
    for (const area::logistics::LogiLiveMapDriver &driver : std::as_const(m_drivers))
        if (driver.position)
            points.append(*driver.position);
    if (points.isEmpty())
        return;
    if (points.size() == 1)
        m_map->moveTo(points.first(), logi_live_map::kFocusZoom);
    else
        m_map->fitBounds(KLatLngBounds::around(points), logi_live_map::kFitInset);
}

// `driver` refers to the copy held by the pressed card, so that card must still exist after
// renderPanel; it does, because old cards are deleted later. The zoom is raised but not lowered:
// 11 becomes 13, while 16 stays 16.
void LogiLiveMapScreen::focusDriver(const area::logistics::LogiLiveMapDriver &driver)
{
    m_selected = driver.uid;
    renderPanel();
    const std::optional<KLatLng> &at = driver.position;
    if (at && m_map && m_map->isReady())
        m_map->moveTo(*at, std::max(m_map->zoom(), logi_live_map::kFocusZoom));
}

// Called from a pin, whose copy of the driver stays good because only the panel is rebuilt here,
// not the markers.
void LogiLiveMapScreen::showInfo(const area::logistics::LogiLiveMapDriver &driver)
{
    m_selected = driver.uid;
    renderPanel();
    QStringList lines{driver.name};
    const QString &vehicle = driver.vehicle;
    if (!vehicle.isEmpty())
        lines << t(QStringLiteral("logi_live_map_vehicle")) + QStringLiteral(": ") + vehicle;
    lines << t(driver.gps ? QStringLiteral("logi_live_map_source_gps")
                          : QStringLiteral("logi_live_map_source_clock"));
    if (driver.accuracy)
        lines << t(QStringLiteral("logi_live_map_accuracy")) + QStringLiteral(": ±") +
                     *driver.accuracy + QStringLiteral("m");
    const QString &recorded = driver.recordedAt;
    lines << t(QStringLiteral("logi_live_map_last_update")) + QStringLiteral(": ") + recorded +
                 QStringLiteral(" (") +
                 ago(recorded, m_server, m_page->texts, QDateTime::currentDateTime()) +
                 QLatin1Char(')');
    KSnackBar::hide(this);
    KSnackBar::show(this, lines.join(QLatin1Char('\n')));
}

void LogiLiveMapScreen::clearRoutes()
{
    m_routes.clear();
    renderToolbar();
    renderPanel();
    renderMap();
}

// Hides the route if it is shown, otherwise fetches it. The points are not kept after hiding, so
// showing the route again makes a new request. m_routeLoading holds the uids being fetched, and a
// second press for the same driver is ignored until the answer has come.
QCoro::Task<void> LogiLiveMapScreen::toggleRoute(qint64 uid)
{
    for (qsizetype i = 0; i < m_routes.size(); ++i) {
        if (m_routes[i].uid == uid) {
            m_routes.removeAt(i);
            renderToolbar();
            renderPanel();
            renderMap();
            co_return;
        }
    }
    if (m_routeLoading.contains(uid))
        co_return;
    m_routeLoading.insert(uid);
    QPointer<LogiLiveMapScreen> self(this);
    // Kept apart from m_date, which can change during the wait; the answer is checked against this
    // day.
    const QString date = m_date;
    kjson::Object query;
    query["action"] = "route";
    query["uid"] = uid;
    query["date"] = kjson::jstr(date);
    try {
        QCoro::Task<kjson::Object> pending = KApi::instance().get(
            area::logistics::endpoints::kLogiLiveMapPage.url(), std::move(query));
        kjson::Object answer = co_await std::move(pending);
        if (!self)
            co_return;
        // The uid has to be taken out after a failure as well, or the driver's button would ignore
        // presses from then on.
        m_routeLoading.remove(uid);
        // A route of another day than the one now shown is of no use.
        if (date != m_date || routeOf(uid))
            co_return;
        Route route{uid, area::logistics::logiRouteOf(answer)};
        m_routes.append(route);
        renderToolbar();
        renderPanel();
        renderMap();
        if (route.points.size() >= 2 && m_map && m_map->isReady())
            m_map->fitBounds(KLatLngBounds::around(route.points), logi_live_map::kFitInset);
    } catch (const KApiError &error) {
        if (!self)
            co_return;
        m_routeLoading.remove(uid);
        // An error for a day that is no longer shown is dropped without a message.
        if (date == m_date)
            KSnackBar::show(this, error.message());
    } catch (...) {
        if (!self)
            co_return;
        m_routeLoading.remove(uid);
    }
}

// Plain entry for the button. Nobody awaits the task, so pickDateTask catches its errors itself.
void LogiLiveMapScreen::pickDate()
{
    pickDateTask();
}

QCoro::Task<void> LogiLiveMapScreen::pickDateTask()
{
    QPointer<LogiLiveMapScreen> self(this);
    KDatePickerOptions options;
    const QDate current = QDate::fromString(m_date, Qt::ISODate);
    options.initial = current.isValid() ? current : QDate::currentDate();
    options.minimum = QDate(2024, 1, 1);
    // The latest day is the one 24 hours from now, so at three in the afternoon tomorrow can still
    // be picked.
    options.maximum = QDateTime::currentDateTime().addSecs(24 * 3600).date();
    options.objectName = QStringLiteral("glm-date-picker");
    try {
        QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
        const std::optional<KDatePick> picked = co_await std::move(picking);
        if (!self || !picked)
            co_return;
        m_date = picked->date.toString(QStringLiteral("yyyy-MM-dd"));
        // The routes belong to the former day. Clearing both flags lets the new positions be
        // fitted again, even if the user had moved the map before.
        m_routes.clear();
        m_firstFit = false;
        m_userMoved = false;
        render();
        // The new day supersedes a positions request still running for the former one.
        QCoro::Task<void> positions = refreshPositions(true);
        co_await std::move(positions);
    } catch (...) {
    }
}
