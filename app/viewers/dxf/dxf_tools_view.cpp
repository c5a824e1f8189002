/*
 * Shows a loaded drawing with two tabs, a toolbar, an information panel and corner cards, and lets
 * the user measure by tapping. User actions change a few state members (tab, measuring, dimensions
 * on, picked points or circle) and then call `refresh`, which replaces the affected child widgets
 * with new ones built from that state. Taps travel from the drawing view to `tapAt`, which turns
 * view pixels into drawing units and stores a snap point or a circle; the marks, measuring cards
 * and facts read that selection back. Marks and taps share one fit and one pan and zoom, so they
 * agree on where a drawing point lies.
 */
#include "viewers/dxf/dxf_tools_view.h"

#include "core/detach.h"
#include "ui/kit/kit_label.h"
#include "viewers/cad_format.h"
#include "viewers/dxf/dxf_transform.h"
#include "viewers/dxf/dxf_view.h"
#include "viewers/viewer_info.h"
#include "viewers/viewer_palette.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace dxf_tools {

// The marks of the measuring selection over the drawing: the picked circle with its centre,
// the measured line, and a marker per point by its kind. Paints only; clicks pass through to
// the drawing below.
class Marks final : public QWidget {
public:
    // Keeps a plain pointer to the view and copies no state: the selection, the fit and the pan
    // and zoom are read afresh at each paint, so a change needs no more than an `update`.
    explicit Marks(const DxfToolsView *source) : m_source(source)
    {
        setObjectName(QStringLiteral("vw-dxf-tap"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (width() <= 0 || height() <= 0)
            return;
        const KDxfFit fit = m_source->fit();
        const QTransform m = m_source->transform()->value();
        // Drawing point to view pixel: the fit comes first, then the pan and zoom. `tapAt` undoes
        // the two in the opposite order, so a change to one needs the same change in the other.
        const auto screen = [&](QPointF p) { return m.map(fit.map(p)); };
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        if (const auto &c = m_source->circle()) {
            const QPointF centre = screen(c->center);
            // The radius in pixels is measured between two mapped points, so it takes in both the
            // fit's scale and the zoom. The painter itself stays untransformed, which keeps pen
            // widths and marker sizes the same at any zoom.
            const QPointF rim = screen(c->center + QPointF(c->radius, 0));
            const double r = std::hypot(rim.x() - centre.x(), rim.y() - centre.y());
            p.setPen(QPen(viewpal::kMeasureStroke, 3));
            p.drawEllipse(centre, r, r);
            p.setPen(Qt::NoPen);
            p.setBrush(viewpal::kMeasureStroke);
            p.drawEllipse(centre, 3, 3);
        }
        const auto &first = m_source->first();
        const auto &second = m_source->second();
        // The line needs both points; after the first tap there is just the marker drawn below.
        if (first && second) {
            p.setPen(QPen(viewpal::kMeasureStroke, 2));
            p.drawLine(screen(first->point), screen(second->point));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(viewpal::kMeasureMarker);
        for (const std::optional<DxfSnap> &snap : {first, second}) {
            if (!snap)
                continue;
            const QPointF at = screen(snap->point);
            switch (snap->kind) {
            case DxfSnap::Kind::center:
                p.drawEllipse(at, 6, 6);
                break;
            case DxfSnap::Kind::mid: {
                QPainterPath triangle;
                triangle.moveTo(at.x(), at.y() - 7);
                triangle.lineTo(at.x() + 7, at.y() + 5);
                triangle.lineTo(at.x() - 7, at.y() + 5);
                triangle.closeSubpath();
                p.drawPath(triangle);
                break;
            }
            case DxfSnap::Kind::end:
                // Half of 11 is 5.5, so the square is centred on the point.
                p.drawRect(QRectF(at.x() - 5.5, at.y() - 5.5, 11, 11));
                break;
            }
        }
    }

private:
    const DxfToolsView *m_source;
};

// The number of a length without its unit.
QString bare(const QString &lang, double value)
{
    QString text = cadMm(lang, value);
    // "12.5 mm" becomes "12.5"; a text with another ending is returned as it is.
    if (text.endsWith(QStringLiteral(" mm")))
        text.chop(3);
    return text;
}

// Hides the widget at once, so it does not show beside its replacement, and leaves the deletion to
// the event loop. Null is accepted, since nothing has been built yet on the first call. Retiring
// the same widget again before it is deleted is harmless: Qt deletes it once.
void retire(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

} // namespace dxf_tools

namespace dt = dxf_tools;

// The order matters: the area must exist before the marks and the layout that are put in it, and
// `refresh` uses the marks, the layout and the column.
DxfToolsView::DxfToolsView(KDxfLoaded drawing, QString name, ViewerStrings strings,
                           std::optional<qint64> attachmentId, std::function<void()> onFullscreen,
                           QWidget *parent)
    : QWidget(parent), m_drawing(std::move(drawing)), m_name(std::move(name)),
      m_strings(std::move(strings)), m_attachmentId(attachmentId),
      m_onFullscreen(std::move(onFullscreen)), m_transform(new KDxfTransform(this))
{
    setObjectName(QStringLiteral("vw-dxf-tools"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("vw-dxf-area"));
    // A plain child widget does not fill itself with its palette's window colour unless this is
    // set.
    m_area->setAutoFillBackground(true);
    QPalette palette = m_area->palette();
    palette.setColor(QPalette::Window, viewpal::kDrawingGround);
    m_area->setPalette(palette);
    // The area's size differs from this widget's, as tabs and toolbar take their share, so its own
    // resize events are watched; they set the stage size that `fit` and `tapAt` work with.
    m_area->installEventFilter(this);
    m_marks = new dt::Marks(this);
    m_marks->setParent(m_area);
    m_marks->hide();
    // Marker positions are computed while painting, so a pan or zoom has to trigger a repaint to
    // keep them on the drawing.
    connect(m_transform, &KDxfTransform::changed, m_marks, qOverload<>(&QWidget::update));

    m_layout =
        new VwInfoLayout(m_area, new ViewerInfoPanel(m_name, m_attachmentId, m_strings, facts()));
    m_column->addWidget(m_layout, 1);
    // The first view is made explicitly because `refresh` makes one only when the dimension state
    // differs from the one last built.
    rebuildView();
    refresh();
}

DxfToolsView::~DxfToolsView() = default;

bool DxfToolsView::hasOverlayContent() const
{
    if (!m_drawing.drawing)
        return false;
    return !m_drawing.dims.isEmpty() || !m_drawing.drawing->fileDims().isEmpty() ||
           !m_drawing.drawing->texts().isEmpty();
}

// Depends on whether dimensions show, so switching them can move the whole drawing on screen. A
// drawing with nothing to overlay keeps 16 even with dimensions on. Without a drawing the bounds
// are an empty rectangle.
KDxfFit DxfToolsView::fit() const
{
    const QRectF bounds = m_drawing.drawing ? m_drawing.drawing->bounds() : QRectF();
    return KDxfFit::of(bounds, QSizeF(m_stage), showDims() && hasOverlayContent() ? 90 : 16);
}

DxfView *DxfToolsView::drawingView() const
{
    return m_view;
}

QString DxfToolsView::t(const char *key) const
{
    return m_strings.t(QString::fromLatin1(key));
}

// A key other than "dim" selects "2d". Measuring and its points are left alone, so they are there
// again when the user comes back from the dimensions tab.
void DxfToolsView::selectTab(const QString &tab)
{
    m_tab = tab == u"dim" ? QStringLiteral("dim") : QStringLiteral("2d");
    refresh();
}

// Switching off also drops the selection, so the next measurement starts empty.
void DxfToolsView::setMeasuring(bool on)
{
    m_measuring = on;
    if (!on) {
        m_first.reset();
        m_second.reset();
        m_circle.reset();
    }
    refresh();
}

void DxfToolsView::setDimsOn(bool on)
{
    m_dimsOn = on;
    refresh();
}

// With an identity pan and zoom, the fit alone places the drawing.
void DxfToolsView::fitNow()
{
    m_transform->setValue(QTransform());
}

void DxfToolsView::clear()
{
    m_first.reset();
    m_second.reset();
    m_circle.reset();
    refresh();
}

// Looks for a snap point first and for a circle only when no point is in reach. A stored point
// clears the circle and the reverse, so the two are not held together. A tap that hits neither
// leaves the earlier selection as it was.
void DxfToolsView::tapAt(QPointF local)
{
    if (m_stage.width() <= 0 || m_stage.height() <= 0 || !m_drawing.drawing)
        return;
    bool invertible = false;
    const QTransform m = m_transform->value();
    const QPointF q = m.inverted(&invertible).map(local);
    // Qt returns an identity matrix when there is no inverse, so the point mapped above would be
    // wrong and must not be used.
    if (!invertible)
        return;
    const KDxfFit f = fit();
    const double z = std::max(m_transform->scale(), 1e-9);
    const QPointF p = f.unmap(q);
    // Converts the reach from pixels to drawing units, so it feels the same at any zoom. With a
    // fit scale of 2 and a zoom of 4, one unit covers 8 pixels and the reach is `kSnapPixels` / 8
    // units. The lower bound on the zoom prevents a division by zero.
    const double tol = kSnapPixels / (f.k() * z);
    if (const std::optional<DxfSnap> snap = dxfNearestSnap(m_drawing.snaps, p, tol)) {
        m_circle.reset();
        // Taps A, B, C: A becomes the first point, B the second, and C starts a new pair with the
        // second point emptied. The second point is therefore never set without a first.
        if (!m_first || m_second) {
            m_first = snap;
            m_second.reset();
        } else {
            m_second = snap;
        }
    } else if (const std::optional<DxfPickedCircle> c = dxfCircleAt(*m_drawing.drawing, p, tol)) {
        m_circle = c;
        m_first.reset();
        m_second.reset();
    } else {
        return;
    }
    refresh();
}

// Holds at most one card, as `tapAt` stores either a circle or points; a single point gives none.
// From (0, 0) to (3, -4) the distance is 5, dx 3 and dy 4, both without sign, while the angle is
// given the points in tapping order.
QList<VwMeasureCard> DxfToolsView::cards() const
{
    const QString lang = m_strings.lang();
    QList<VwMeasureCard> out;
    if (m_circle) {
        out.append({m_circle->isCircle ? QStringLiteral("radio_button_checked")
                                       : QStringLiteral("architecture"),
                    {{t("diameter"), QStringLiteral("Ø") + cadMm(lang, 2 * m_circle->radius)},
                     {t("radius"), QStringLiteral("R") + cadMm(lang, m_circle->radius)}},
                    viewpal::kMeasureAccent});
    }
    if (m_first && m_second) {
        const double dx = m_second->point.x() - m_first->point.x();
        const double dy = m_second->point.y() - m_first->point.y();
        out.append({QStringLiteral("straighten"),
                    {{t("distance"), cadMm(lang, std::hypot(dx, dy))},
                     {t("dx"), cadMm(lang, std::abs(dx))},
                     {t("dy"), cadMm(lang, std::abs(dy))},
                     {t("angle"), cadDeg(lang, dxfLineAngle(m_first->point, m_second->point))}},
                    viewpal::kMeasureAccent});
    }
    return out;
}

// Rows for the information panel, taken from the selection at the time of the call; a panel
// already built does not follow later taps, which is why `rebuildChrome` makes a new one.
QList<std::pair<QString, QString>> DxfToolsView::facts() const
{
    const QString lang = m_strings.lang();
    QList<std::pair<QString, QString>> out;
    if (m_circle)
        out.append({t("hole"), QStringLiteral("Ø") + cadMm(lang, 2 * m_circle->radius)});
    if (m_first && m_second) {
        const QPointF d = m_second->point - m_first->point;
        out.append({t("distance"), cadMm(lang, std::hypot(d.x(), d.y()))});
    }
    return out;
}

// `summaryCard` styles these lines by position, so the order is a contract: 0 and 2 are headings,
// 1 is the size, then one line per hole diameter or a single "no holes" line, and last the radii,
// joined in one line and left out when there are none. Two diameters and some radii give six
// lines, the radii at index 5.
QStringList DxfToolsView::summaryLines() const
{
    const QString lang = m_strings.lang();
    const QRectF outline = m_drawing.outline;
    QStringList out;
    out << t("width") + QStringLiteral(" × ") + t("height");
    out << cadMm(lang, outline.width()) + QStringLiteral(" × ") + cadMm(lang, outline.height());
    out << t("holes");
    if (m_drawing.summary.holes.isEmpty())
        out << t("noHoles");
    for (const auto &[diameter, count] : m_drawing.summary.holes)
        out << QStringLiteral("Ø") + dt::bare(lang, diameter) + QStringLiteral(" × ") +
                   QString::number(count);
    QStringList radii;
    for (const double r : m_drawing.summary.radii)
        radii << QStringLiteral("R") + dt::bare(lang, r);
    if (!radii.isEmpty())
        out << radii.join(QStringLiteral("  "));
    return out;
}

// Returns the card without a parent and not yet shown; the caller must do both.
QWidget *DxfToolsView::summaryCard() const
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("vw-dxf-dim-card"));
    // The selector names this one frame, so the border does not spread to frames inside it. The
    // ARGB form keeps the background's transparency, which the plain colour name would drop.
    card->setStyleSheet(QStringLiteral("QFrame#vw-dxf-dim-card{background:%1;border:1px solid %2;"
                                       "border-radius:10px;}")
                            .arg(viewpal::kSummaryCard.bg.name(QColor::HexArgb),
                                 viewpal::kSummaryCard.line.name()));
    card->setMaximumWidth(260);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    const QStringList lines = summaryLines();
    const bool radiusLine = !m_drawing.summary.radii.isEmpty();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool heading = i == 0 || i == 2;
        const bool size = i == 1;
        auto *label = new KKitLabel(lines.at(i), size ? 15 : 13, size ? QFont::Bold : QFont::Normal,
                                    heading ? viewpal::kSummaryCard.fg : viewpal::kInk);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setObjectName(heading ? QStringLiteral("vw-dxf-dim-heading")
                                     : QStringLiteral("vw-dxf-dim-line"));
        if (i == 2)
            column->addSpacing(8);
        // The last line is the radii line only when there are radii; otherwise it belongs to the
        // holes and gets no extra gap.
        if (radiusLine && i == lines.size() - 1)
            column->addSpacing(6);
        column->addWidget(label);
    }
    return card;
}

void DxfToolsView::openInfoSheet()
{
    // The sheet shows the panel as it is now.
    kDetach(vwShowInfoSheet(this, new ViewerInfoPanel(m_name, m_attachmentId, m_strings, facts())),
            QStringLiteral("showing a drawing's information"));
}

// The view comes first because `rebuildOverlays` gives the current view its tap handler and its
// place below the marks; a view replaced afterwards would have no handler.
void DxfToolsView::refresh()
{
    if (m_viewShowsDims != showDims())
        rebuildView();
    rebuildChrome();
    rebuildOverlays();
}

void DxfToolsView::rebuildView()
{
    // A new drawing view for every change of the overlay: it lays its dimensions out afresh;
    // the pan and zoom stay with this view.
    dt::retire(m_view);
    m_viewShowsDims = showDims();
    auto *view = new DxfView(m_drawing, m_viewShowsDims, m_transform, m_area);
    view->setObjectName(m_viewShowsDims ? QStringLiteral("dxf-true") : QStringLiteral("dxf-false"));
    const QString lang = m_strings.lang();
    // The language is captured by value, so the hint does not depend on this widget.
    view->setHint([lang](int hidden) { return DxfView::hiddenHint(lang, hidden); });
    view->setGeometry(m_area->rect());
    view->show();
    // A new child starts on top of its siblings and would cover the marks and the corner cards.
    view->lower();
    m_view = view;
}

void DxfToolsView::rebuildChrome()
{
    auto *tabs =
        new VwTabs({{QStringLiteral("2d"), t("tab2d")}, {QStringLiteral("dim"), t("tabDim")}},
                   m_tab, [this](const QString &key) { selectTab(key); });
    QList<QWidget *> tools;
    // Measuring and the dimension switch are offered on the "2d" tab only. Each button gets its on
    // or off state when it is made, so a change of state needs a new toolbar.
    if (m_tab == u"2d") {
        auto *measure = new VwToolButton(QStringLiteral("straighten"), t("measure"), m_measuring,
                                         [this] { setMeasuring(!m_measuring); });
        measure->setObjectName(QStringLiteral("vw-dxf-measure"));
        tools << measure;
        auto *dims = new VwToolButton(QStringLiteral("square_foot"), t("dims"), m_dimsOn,
                                      [this] { setDimsOn(!m_dimsOn); });
        dims->setObjectName(QStringLiteral("vw-dxf-dims"));
        tools << dims;
    }
    auto *fitButton =
        new VwToolButton(QStringLiteral("fit_screen"), t("fit"), false, [this] { fitNow(); });
    fitButton->setObjectName(QStringLiteral("vw-dxf-fit"));
    tools << fitButton;
    auto *full = new VwToolButton(QStringLiteral("fullscreen"), t("full"), false, [this] {
        if (m_onFullscreen)
            m_onFullscreen();
    });
    full->setObjectName(QStringLiteral("vw-dxf-full"));
    tools << full;
    // Remembered so that `resizeEvent` can tell when the width class changes and the information
    // button must appear or go.
    m_wideShown = isWide();
    if (!m_wideShown) {
        auto *info =
            new VwToolButton(QStringLiteral("info"), t("info"), false, [this] { openInfoSheet(); });
        info->setObjectName(QStringLiteral("vw-tool-info"));
        tools << info;
    }
    auto *toolbar = new VwToolbar(tools);
    // Replaced widgets may be running one of their own taps: they go from the event loop.
    dt::retire(m_tabs);
    dt::retire(m_toolbar);
    // The retired widgets can still be in the column until the event loop deletes them. Inserting
    // at 0 and 1 puts the new ones ahead of them, and hidden widgets take no room in the layout.
    m_column->insertWidget(0, tabs);
    m_column->insertWidget(1, toolbar);
    m_tabs = tabs;
    m_toolbar = toolbar;
    m_layout->setPanel(new ViewerInfoPanel(m_name, m_attachmentId, m_strings, facts()));
}

void DxfToolsView::rebuildOverlays()
{
    dt::retire(m_panel);
    dt::retire(m_summary);
    const bool marking = m_tab == u"2d" && m_measuring;
    m_marks->setVisible(marking);
    // Set on each pass, since the view may be a new one; outside measuring, an empty function
    // removes the handler.
    if (m_view)
        m_view->setTapHandler(marking
                                  ? std::function<void(QPointF)>([this](QPointF at) { tapAt(at); })
                                  : std::function<void(QPointF)>());
    if (marking) {
        // Stays empty while nothing is selected. Checking the first point is enough, as a second
        // one implies it.
        std::function<void()> onClear;
        if (m_first || m_circle)
            onClear = [this] { clear(); };
        auto *panel = new VwMeasurePanel(
            t("measureTitle"), t("measureHintDxf"), t("close"), t("clear"), cards(),
            [this] { setMeasuring(false); }, std::move(onClear), m_area);
        panel->show();
        m_panel = panel;
    }
    if (m_tab == u"dim") {
        QWidget *card = summaryCard();
        card->setParent(m_area);
        card->show();
        m_summary = card;
    }
    // Stacking from the bottom: drawing, marks, then the corner card, so markers never cover its
    // text or buttons.
    m_marks->raise();
    if (m_panel)
        m_panel->raise();
    if (m_summary)
        m_summary->raise();
    placeOverlays();
    // Once shown, with their style's fonts, the corners measure again.
    QMetaObject::invokeMethod(
        this, [this] { placeOverlays(); }, Qt::QueuedConnection);
    // A tap can change the selection without changing any geometry, so the repaint is requested
    // explicitly.
    m_marks->update();
}

void DxfToolsView::placeOverlays()
{
    const QRect area = m_area->rect();
    if (m_view)
        m_view->setGeometry(area);
    m_marks->setGeometry(area);
    for (QWidget *corner : {m_panel.data(), m_summary.data()}) {
        if (!corner)
            continue;
        // Wrapped lines need the height of the width the corner gets.
        // The measured height is that of the width the corner really gets: its size hint may
        // ask for more than its maximum (the measuring panel's 320 px), and the lines of a
        // narrower corner wrap more.
        const QSize hint = corner->sizeHint();
        // Leaves 8 px on either side: in an area 200 px wide, a hint of 320 gives at most 184. An
        // area narrower than 16 px gives 0, not a negative width.
        const int w =
            std::min({hint.width(), corner->maximumWidth(), std::max(0, area.width() - 16)});
        corner->ensurePolished();
        QLayout *inner = corner->layout();
        if (inner) {
            // Drops the sizes the layout has cached, which may stem from before the style's fonts
            // were applied.
            inner->invalidate();
            inner->activate();
        }
        const int h =
            inner && inner->hasHeightForWidth() ? inner->totalHeightForWidth(w) : hint.height();
        corner->setGeometry(8, 8, w, std::min(h, std::max(0, area.height() - 16)));
    }
}

// The toolbar is rebuilt only when the width class flips, not at every step of a resize.
void DxfToolsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isWide() != m_wideShown)
        rebuildChrome();
}

bool DxfToolsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        // The stage size is stored before the overlays are placed, and the event is then passed
        // on, so the area still handles its own resize.
        m_stage = m_area->size();
        placeOverlays();
    }
    return QWidget::eventFilter(watched, event);
}
