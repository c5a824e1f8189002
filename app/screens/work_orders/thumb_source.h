#pragma once

#include "core/media_cache.h"
#include "ui/runtime/ticket_source.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

#include <QCoro/QCoroTask>

/// One preview picture of a tile or chip: loaded once through the picture cache, decoded at
/// the width asked for, sent with the bearer only to the workspace's own host. Keeps the
/// previous picture while a new address loads. Owned by its view; UI thread.
class KThumbSource final : public QObject {
    Q_OBJECT
public:
    enum class State { Empty, Loading, Shown, Failed };

    explicit KThumbSource(QObject *parent = nullptr);

    /// Starts loading `url` (a server path or an absolute address; made absolute with `_abs`)
    /// decoded at most `decodeWidth` pixels wide (0: full size). An empty address shows nothing.
    void load(const QString &url, int decodeWidth);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QImage &image() const { return m_image; }
    /// The absolute address being shown or loaded.
    [[nodiscard]] const QString &url() const { return m_url; }

    /// The provider for an address: absolute, with the bearer only for the own host.
    [[nodiscard]] static KCachedImage providerFor(const QString &url, int decodeWidth);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> run(KCachedImage provider, KLoadTicket ticket);

    State m_state = State::Empty;
    QImage m_image;
    QString m_url;
    KTicketSource m_tickets; ///< the picture loads
};

class QPainter;

/// Paints `image` inside `box`, scaled to fit with its proportions kept, centred.
void kPaintFitted(QPainter &p, const QRectF &box, const QImage &image);
/// Paints a small progress ring of `side` pixels (stroke 2) centred on `center`.
void kPaintSpinner(QPainter &p, const QPointF &center, qreal side, const QColor &color);
