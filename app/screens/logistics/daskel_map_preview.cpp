/*
 * Shows one operation's drivers and stops on a map, with a toolbar above and a detail row below
 * for the picked point. The state is small: the last inputs, the two filter flags and the selected
 * key. Each change to it ends in `rebuild`, which takes the points that pass the filters and
 * renews toolbar, markers and detail from that one list, so the three agree. Changes of the hours
 * and refreshes go out through callbacks in the inputs, and new data comes back through
 * `setInputs`. The view moves only in `fit`, not on a rebuild.
 */
#include "screens/logistics/daskel_map_preview.h"

#include "core/config.h"
#include "core/map/tile_layer.h"
#include "screens/logistics/logistics_palette.h"
#include "screens/logistics/logistics_type.h"
#include "screens/logistics/model/endpoints.h"
#include "ui/blocks/block_chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/map/map_view.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace daskel_map_preview {

// The view before the first `fit`. It also remains when there are no points, because `fit` then
// returns without moving the map.
constexpr KLatLng kFirstCentre{35.0, 137.0};
constexpr double kFirstZoom = 7;
/// The credits of the base map (the build's), the maker's layer and the parcels.
QString attribution()
{
    return kMapTileCredit() + QStringLiteral(" · VelMap · 地番: 法務省 (CC BY 4.0)");
}

// Created without a parent; adding it to a layout gives it one. Tooltip and accessible name are
// left to the callers, since they depend on the labels.
QToolButton *toolButton(const QString &name, const QString &icon)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(KIcons::named(icon, logipal::kInk));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

/// The attribution strip along the map's bottom edge: the surface colour at 90 %.
class AttributionStrip final : public QWidget {
public:
    explicit AttributionStrip(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("daskel_attribution"));
        // Lets drags and clicks that start on the strip reach what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont type = font();
        type.setPointSizeF(logistics_type::kAttributionStripTypePt);
        setFont(type);
    }
    // Only the height counts, because `MapArea` stretches the strip over its full width.
    [[nodiscard]] QSize sizeHint() const override { return {0, fontMetrics().height() + 6}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QColor fill = KRole::kSurface;
        fill.setAlphaF(0.9);
        p.fillRect(rect(), fill);
        p.setPen(KRole::kTextMuted);
        // Elided on the left, so that in a narrow window the end of the credits stays readable.
        // The 16 matches the 8 pixels of margin on each side.
        p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignRight,
                   fontMetrics().elidedText(attribution(), Qt::ElideLeft, width() - 16));
    }
};

/// The map's area: the map filling it, the empty card along the top and the attribution strip
/// along the bottom laid over it.
class MapArea final : public QWidget {
public:
    // No layout is used, since a layout would put the three side by side instead of over each
    // other. The pointers are filled in by `DaskelMapPreview` and may be null until then.
    MapArea() = default;
    QWidget *map = nullptr;
    QWidget *empty = nullptr;
    QWidget *strip = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (map)
            map->setGeometry(rect());
        if (empty) {
            const int pad = KTheme::kSpaceM;
            // The card's text wraps, so its height depends on the width left between the pads. The
            // size hint serves as a lower bound, which also covers the -1 returned when there is
            // no height for a width.
            const int h = empty->heightForWidth(width() - 2 * pad);
            empty->setGeometry(pad, pad, width() - 2 * pad,
                               std::max(h, empty->sizeHint().height()));
        }
        if (strip) {
            const int h = strip->sizeHint().height();
            // Aligned to the bottom edge: in an area 600 high, a strip of 20 starts at 580.
            strip->setGeometry(0, height() - h, width(), h);
        }
    }
};

} // namespace daskel_map_preview

DaskelMapMarker::DaskelMapMarker(const DaskelMapPoint &point, const QColor &colour, QWidget *parent)
    : QToolButton(parent), m_colour(colour), m_driver(point.driver)
{
    setObjectName(QStringLiteral("daskel_point_") + point.key);
    setFixedSize(44, 44);
    // Tooltips render text that looks like HTML, so the label is escaped to appear literally. The
    // accessible name is plain text and must stay unescaped.
    setToolTip(point.label.toHtmlEscaped());
    setAccessibleName(point.label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void DaskelMapMarker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The button is 44 wide for easy tapping, the disc only 34. The spare 5 on each side hold the
    // shadow, shifted down by 1.5, and the ring, which widens from 2 to 3 with keyboard focus.
    const QRectF disc = QRectF(rect()).adjusted(5, 5, -5, -5);
    p.setPen(Qt::NoPen);
    p.setBrush(logipal::kPinShadow);
    // Drawn before the disc, which covers all of it but the lower rim.
    p.drawEllipse(disc.translated(0, 1.5));
    p.setBrush(m_colour);
    p.setPen(QPen(logipal::kMarkerRing, hasFocus() ? 3 : 2));
    p.drawEllipse(disc);
    const QIcon icon =
        KIcons::named(m_driver ? QStringLiteral("local_shipping") : QStringLiteral("location_on"),
                      logipal::kMarkerRing);
    // An inset of 7 on each side leaves 20 of the disc's 34 for the icon.
    icon.paint(&p, disc.adjusted(7, 7, -7, -7).toRect());
}

DaskelMapPreview::DaskelMapPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DaskelMapPreview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("daskel_toolbar"));
    auto *row = new KFlowLayout(toolbar, KTheme::kSpaceS, KTheme::kSpaceXs);
    row->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, KTheme::kSpaceS);
    m_driversChip = kBlockChip(QString());
    m_driversChip->setObjectName(QStringLiteral("daskel_drivers"));
    m_driversChip->setChecked(true);
    // The new value comes from the stored flag, not from the chip's own checked state;
    // `rebuildToolbar` then sets the chip to match the flag.
    connect(m_driversChip, &KChipButton::clicked, this,
            [this] { setFilter(true, !m_showDrivers); });
    row->addWidget(m_driversChip);
    m_stopsChip = kBlockChip(QString());
    m_stopsChip->setObjectName(QStringLiteral("daskel_stops"));
    m_stopsChip->setChecked(true);
    connect(m_stopsChip, &KChipButton::clicked, this, [this] { setFilter(false, !m_showStops); });
    row->addWidget(m_stopsChip);
    m_hours = new QComboBox;
    m_hours->setObjectName(QStringLiteral("daskel_hours"));
    // The items start without text because their unit is a label that comes with the inputs. The
    // span is kept as item data, from which `rebuildToolbar` writes the text.
    for (const int span : kSpans)
        m_hours->addItem(QString(), span);
    // `activated` fires only on a user's choice, so the setCurrentIndex in `rebuildToolbar` does
    // not request data again.
    connect(m_hours, &QComboBox::activated, this, [this](int index) {
        const int span = m_hours->itemData(index).toInt();
        if (m_inputs.hours && span > 0)
            m_inputs.hours(span);
    });
    row->addWidget(m_hours);
    m_refresh =
        daskel_map_preview::toolButton(QStringLiteral("daskel_refresh"), QStringLiteral("refresh"));
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        // The callback may be unset, as it is before the first `setInputs`.
        if (m_inputs.refresh)
            m_inputs.refresh();
    });
    row->addWidget(m_refresh);
    m_fit = daskel_map_preview::toolButton(QStringLiteral("daskel_fit"),
                                           QStringLiteral("zoom_out_map"));
    connect(m_fit, &QToolButton::clicked, this, [this] { fit(); });
    row->addWidget(m_fit);
    column->addWidget(toolbar);

    KMapViewOptions options;
    options.centre = daskel_map_preview::kFirstCentre;
    options.zoom = daskel_map_preview::kFirstZoom;
    options.maxZoom = 20;
    KTileLayer base;
    base.urlTemplate = kMapTileTemplate();
    base.userAgentPackage = QStringLiteral("com.velmar.brisel");
    base.minZoom = 0;
    base.maxZoom = 20;
    base.maxNativeZoom = 19;
    base.keepBuffer = 2;
    KTileLayer velmap;
    velmap.urlTemplate = area::logistics::endpoints::kVelmapTiles.url() +
                         QStringLiteral("?l=all&z={z}&x={x}&y={y}&r=2");
    velmap.userAgentPackage = QStringLiteral("com.velmar.brisel");
    // The layer's range starts at 15, far above the first zoom of 7, so it plays no part in the
    // opening view.
    velmap.minZoom = 15;
    velmap.maxZoom = 20;
    velmap.maxNativeZoom = 20;
    velmap.keepBuffer = 1;
    options.layers = {base, velmap};
    auto *area = new daskel_map_preview::MapArea;
    area->setObjectName(QStringLiteral("daskel_map_area"));
    m_map = new KMapView(options, area);
    m_map->setObjectName(QStringLiteral("daskel_map"));
    // `fit` does nothing until the map is ready, so the first one has to wait for this signal.
    connect(m_map, &KMapView::ready, this, [this] { fit(); });
    area->map = m_map;

    // Created after the map and before the strip: later siblings lie on top, which gives the
    // overlay its order.
    m_empty = new QWidget(area);
    m_empty->setObjectName(QStringLiteral("daskel_empty"));
    // Without a filled background the map would show through the card.
    m_empty->setAutoFillBackground(true);
    QPalette emptyPalette = m_empty->palette();
    emptyPalette.setColor(QPalette::Window, KRole::kSurface);
    m_empty->setPalette(emptyPalette);
    auto *emptyRow = new QHBoxLayout(m_empty);
    emptyRow->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM,
                                 KTheme::kSpaceS);
    m_emptyText = new KKitLabel(QString(), logistics_type::kDaskelMapPreviewEmptyTextPx,
                                QFont::Medium, logipal::kMuted);
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setWordWrap(true);
    emptyRow->addWidget(m_emptyText, 1);
    m_empty->hide();
    area->empty = m_empty;
    m_attribution = new daskel_map_preview::AttributionStrip(area);
    area->strip = m_attribution;
    column->addWidget(area, 1);

    m_detail = new QWidget;
    m_detail->setObjectName(QStringLiteral("daskel_detail"));
    m_detailColumn = new QVBoxLayout(m_detail);
    m_detailColumn->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceXs, KTheme::kSpaceS,
                                       KTheme::kSpaceXs);
    m_detailColumn->setSpacing(0);
    m_detail->hide();
    column->addWidget(m_detail);
    // Must come last, as it touches every widget made above.
    rebuild();
}

DaskelMapPreview::~DaskelMapPreview() = default;

QString DaskelMapPreview::t(const QString &key) const
{
    // A key without a label is shown as itself, so text is never blank merely because a
    // translation is absent.
    return m_inputs.labels.value(key, key);
}

QList<DaskelMapPoint> DaskelMapPreview::currentPoints() const
{
    // Markers, detail, `fit` and the empty card all depend on this list, so a filtered-out point
    // counts as absent for each of them.
    return m_inputs.page.points(m_showDrivers, m_showStops);
}

// A refresh of the same operation keeps the selection; another operation clears it. Pages without
// an operation key never count as the same. The map is not moved, so the user's view survives a
// refresh.
void DaskelMapPreview::setInputs(Inputs inputs)
{
    // Compared before the move below, which overwrites the old page and empties the new one.
    const bool sameOperation = m_inputs.page.operationKey && inputs.page.operationKey &&
                               *m_inputs.page.operationKey == *inputs.page.operationKey;
    m_inputs = std::move(inputs);
    if (!sameOperation)
        m_selected.reset();
    rebuild();
}

void DaskelMapPreview::setBusy(bool busy)
{
    m_busy = busy;
    // The attribute covers the children too, so map, chips and markers get no mouse input. It does
    // not stop the keyboard, which is why `select` tests `m_busy` itself.
    setAttribute(Qt::WA_TransparentForMouseEvents, busy);
}

void DaskelMapPreview::fit()
{
    if (!m_map->isReady())
        return;
    const QList<DaskelMapPoint> shown = currentPoints();
    if (shown.isEmpty())
        return;
    // A single point has no extent to fit, so it is centred at a fixed zoom.
    if (shown.size() == 1) {
        m_map->moveTo(shown.first().position, kSinglePointZoom);
        return;
    }
    QList<KLatLng> positions;
    for (const DaskelMapPoint &point : shown)
        positions.append(point.position);
    // The zoom limit matters for points close together, whose tiny bounds would otherwise call for
    // an extreme zoom.
    m_map->fitBounds(KLatLngBounds::around(positions), kFitInset, kFitMaxZoom);
}

// An empty key clears the selection, which is how the detail's close button works.
void DaskelMapPreview::select(const std::optional<QString> &key)
{
    if (m_busy)
        return;
    m_selected = key;
    rebuild();
}

void DaskelMapPreview::setFilter(bool drivers, bool on)
{
    (drivers ? m_showDrivers : m_showStops) = on;
    // Dropped on either filter, even if the selected point would still be shown.
    m_selected.reset();
    rebuild();
}

void DaskelMapPreview::rebuild()
{
    const QList<DaskelMapPoint> shown = currentPoints();
    // Done before the three rebuilds, which read the selection: a key no longer among the shown
    // points would otherwise linger and come back with a later page.
    if (m_selected && std::none_of(shown.begin(), shown.end(), [this](const DaskelMapPoint &p) {
            return p.key == *m_selected;
        }))
        m_selected.reset();
    rebuildToolbar(shown);
    rebuildMarkers(shown);
    rebuildDetail(shown);
    m_emptyText->setText(t(QStringLiteral("empty")));
    m_empty->setVisible(shown.isEmpty());
    if (!shown.isEmpty())
        return;
    // The order matters: the card goes above the map, then the strip above the card, so that the
    // credits stay visible.
    m_empty->raise();
    m_attribution->raise();
}

void DaskelMapPreview::rebuildToolbar(const QList<DaskelMapPoint> &shown)
{
    m_driversChip->setChipText(t(QStringLiteral("drivers")));
    m_driversChip->setChecked(m_showDrivers);
    // The chip's width changes with its text, and this makes the flow layout measure it again.
    m_driversChip->updateGeometry();
    m_stopsChip->setChipText(t(QStringLiteral("stops")));
    m_stopsChip->setChecked(m_showStops);
    m_stopsChip->updateGeometry();
    const QString unit = t(QStringLiteral("hours"));
    // A span of 24 with the unit "h" reads "24 h".
    for (int i = 0; i < m_hours->count(); ++i)
        m_hours->setItemText(i, QString::number(m_hours->itemData(i).toInt()) + u' ' + unit);
    m_hours->setPlaceholderText(unit);
    // Remains -1 when the page gives no hours or a value that is not offered; the box then shows
    // the unit as its placeholder. Comparing as double keeps 5.5 from matching a span of 5.
    int index = -1;
    if (const std::optional<double> hours = m_inputs.page.hours) {
        const double value = *hours;
        for (int i = 0; i < m_hours->count(); ++i)
            if (double(m_hours->itemData(i).toInt()) == value)
                index = i;
    }
    m_hours->setCurrentIndex(index);
    m_refresh->setToolTip(t(QStringLiteral("refresh")).toHtmlEscaped());
    m_refresh->setAccessibleName(t(QStringLiteral("refresh")));
    m_fit->setToolTip(t(QStringLiteral("fit")).toHtmlEscaped());
    m_fit->setAccessibleName(t(QStringLiteral("fit")));
    // Mirrors the early return of `fit` for an empty list.
    m_fit->setEnabled(!shown.isEmpty());
}

void DaskelMapPreview::rebuildMarkers(const QList<DaskelMapPoint> &shown)
{
    // Markers are made anew each time rather than updated, so colour and position cannot be left
    // over from an earlier page.
    m_map->clearMarkers();
    for (const DaskelMapPoint &point : shown) {
        QColor colour = point.driver ? (point.live ? logipal::kDriverLive : logipal::kDriverOlder)
                                     : logipal::kStop;
        // The selection overrides the driver and stop colours. With nothing selected the empty
        // optional equals no key.
        if (m_selected == point.key)
            colour = logipal::kPicked;
        auto *marker = new DaskelMapMarker(point, colour);
        // A copy for the handler, which runs long after the list of points is gone.
        const QString key = point.key;
        connect(marker, &QToolButton::clicked, this, [this, key] { select(key); });
        // The middle of the marker, not its lower tip, lies on the position, as suits a round
        // disc.
        m_map->addMarker(marker, point.position, KMapAnchor::Centre);
    }
}

void DaskelMapPreview::rebuildDetail(const QList<DaskelMapPoint> &shown)
{
    // A layout item does not own its widget, so both are freed here. The widget goes through
    // deleteLater because this may run inside the click of the row's own close button.
    while (QLayoutItem *item = m_detailColumn->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    bool any = false;
    for (const DaskelMapPoint &point : shown) {
        // With no selection every point is skipped. The loop does not stop at a match, so points
        // sharing a key would each get a row.
        if (point.key != m_selected)
            continue;
        any = true;
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("daskel_detail_row"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(KTheme::kSpaceS);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *title = new KKitLabel(point.label, logistics_type::kDaskelMapPreviewTitlePx,
                                    QFont::DemiBold, logipal::kInk);
        title->setTextFormat(Qt::PlainText);
        title->setObjectName(QStringLiteral("daskel_detail_title"));
        texts->addWidget(title);
        // Only drivers are told apart by age, with the same `live` flag that picks their marker
        // colour; a stop has one fixed text.
        const QString state = point.driver
                                  ? t(point.live ? QStringLiteral("live") : QStringLiteral("older"))
                                  : t(QStringLiteral("stop"));
        auto *subtitle = new KKitLabel(state, logistics_type::kDaskelMapPreviewSubtitlePx,
                                       QFont::Normal, logipal::kMuted);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setObjectName(QStringLiteral("daskel_detail_subtitle"));
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        QToolButton *close = daskel_map_preview::toolButton(QStringLiteral("daskel_detail_close"),
                                                            QStringLiteral("close"));
        close->setToolTip(t(QStringLiteral("close")).toHtmlEscaped());
        close->setAccessibleName(t(QStringLiteral("close")));
        connect(close, &QToolButton::clicked, this, [this] { select(std::nullopt); });
        line->addWidget(close);
        m_detailColumn->addWidget(row);
    }
    // Without a row the panel is hidden, and the map takes its space.
    m_detail->setVisible(any);
}
