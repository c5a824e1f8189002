#pragma once

#include "core/timers.h"

#include <QEasingCurve>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMatrix4x4>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

// The deck player's slide area and control-bar text. UI thread.

/// The slide area: one slide item per slide key in a graphics scene over the stage. When the
/// key changes the old slide leaves and the new one enters together, each drawn through a
/// projective transform about its centre (turned about the vertical axis, moved sideways, up
/// and back, seen in perspective) at the opacity of its way; the outgoing slide takes no input.
/// The same key puts the new content in the standing item at once.
class DxSlideSwitcher final : public QGraphicsView {
public:
    static constexpr qint64 kFlightMs = 1000;

    explicit DxSlideSwitcher(QWidget *parent = nullptr) : QGraphicsView(parent)
    {
        m_timer = KTimers::make(this);
        m_timer->setInterval(std::chrono::milliseconds(16));
        connect(m_timer, &KTimer::timeout, this, [this] {
            const double progress =
                std::min(1.0, double(KTimers::now() - m_start) / double(kFlightMs));
            if (progress >= 1)
                m_timer->stop();
            setFlight(progress);
        });
        setObjectName(QStringLiteral("dx-slides"));
        setScene(new QGraphicsScene(this));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setBackgroundBrush(Qt::NoBrush);
        setStyleSheet(QStringLiteral("QGraphicsView{background:transparent;border:none;}"));
        viewport()->setAutoFillBackground(false);
        setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTransformationAnchor(QGraphicsView::NoAnchor);
    }

    [[nodiscard]] QGraphicsProxyWidget *current() const { return m_current; }
    [[nodiscard]] QGraphicsProxyWidget *outgoing() const { return m_outgoing; }
    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] bool flying() const { return m_outgoing != nullptr; }

    /// Shows `slide` under `key`; a new key with `fly`, over a slide shown, starts a flight in
    /// `direction`.
    void present(QWidget *slide, const QString &key, int direction, bool fly)
    {
        // A slide is drawn over the stage: no window ground of its own.
        slide->setAttribute(Qt::WA_TranslucentBackground);
        slide->setAutoFillBackground(false);
        QPalette clear = slide->palette();
        clear.setColor(QPalette::Window, Qt::transparent);
        slide->setPalette(clear);
        auto *item = scene()->addWidget(slide);
        // Painted from its own cache (at the screen's pixel density): the stage moving
        // beneath repaints no slide.
        item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        item->setGeometry(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
        if (key == m_key && m_current) {
            // The same slide: its new content in place, its flight going on.
            item->setTransform(m_current->transform());
            item->setOpacity(m_current->opacity());
            item->setZValue(1);
            drop(m_current);
            m_current = item;
            return;
        }
        const bool over = m_current && m_fly;
        m_key = key;
        m_fly = fly;
        m_direction = direction;
        drop(m_outgoing);
        m_outgoing = nullptr;
        if (fly && over) {
            m_outgoing = m_current;
            m_outgoing->setZValue(0);
            m_outgoing->setAcceptedMouseButtons(Qt::NoButton);
            m_outgoing->setAcceptHoverEvents(false);
            m_outgoing->setFlag(QGraphicsItem::ItemIsFocusable, false);
            m_outgoing->widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_start = KTimers::now();
            m_timer->start();
        } else {
            drop(m_current);
        }
        m_current = item;
        m_current->setZValue(1);
        if (!m_outgoing)
            m_timer->stop();
        setFlight(m_outgoing ? 0 : 1);
    }

    /// The flight at `progress` (0 to 1 over its second); at 1 the outgoing slide goes.
    void setFlight(double progress)
    {
        const double t = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(progress);
        if (m_current)
            place(m_current, 1 - t, m_direction);
        if (m_outgoing) {
            if (progress >= 1) {
                drop(m_outgoing);
                m_outgoing = nullptr;
            } else {
                place(m_outgoing, t, -m_direction);
            }
        }
    }

    /// The transform of a slide `v` of its way out (0 in place, 1 gone) in direction `d`, for a
    /// slide of `size` on a screen `width` wide.
    [[nodiscard]] static QTransform flightTransform(double v, int d, QSizeF size, double width)
    {
        QMatrix4x4 m;
        m(3, 2) = 0.0009;
        m.translate(d * v * width * 0.42, -18 * v, 420 * v);
        m.rotate(float(-d * v * 0.55 * 180 / std::numbers::pi), 0, 1, 0);
        const QPointF c(size.width() / 2, size.height() / 2);
        return QTransform::fromTranslate(-c.x(), -c.y()) * m.toTransform() *
               QTransform::fromTranslate(c.x(), c.y());
    }
    [[nodiscard]] static double flightOpacity(double v)
    {
        return std::clamp(1 - 1.25 * v, 0.0, 1.0);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QGraphicsView::resizeEvent(event);
        scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
        for (QGraphicsProxyWidget *item : {m_current, m_outgoing}) {
            if (item)
                item->setGeometry(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
        }
    }

private:
    void place(QGraphicsProxyWidget *item, double v, int d)
    {
        item->setOpacity(flightOpacity(v));
        item->setTransform(v <= 0 ? QTransform()
                                  : flightTransform(v, d, item->size(), window()->width()));
    }
    static void drop(QGraphicsProxyWidget *item)
    {
        // The slide may be running one of its own handlers: it goes from the event loop.
        if (!item)
            return;
        item->hide();
        item->deleteLater();
    }

    QPointer<QGraphicsProxyWidget> m_current;
    QPointer<QGraphicsProxyWidget> m_outgoing;
    QString m_key;
    bool m_fly = false;
    int m_direction = 1;
    KTimer *m_timer = nullptr;
    qint64 m_start = 0;
};

/// A one-line label whose text is cut with an ellipsis at its width (the control bar's slide
/// counter and title).
class DxElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;
    /// The text as painted.
    [[nodiscard]] QString shown() const
    {
        return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shown());
    }
};
