#pragma once

#include "kits/whats_new/whats_new.h"
#include "ui/runtime/load_cycle.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

/// A note's picture: a packaged one ("assets/…") or a web one through `WhatsNewImageCache`,
/// drawn contained or cropped to cover, over a placeholder in the colour of the note's kind
/// while it loads or when it cannot be shown. Painted; owned by its parent. UI thread: the
/// download and the decoding run asynchronously and are dropped when the view goes away.
class WhatsNewImage final : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Contain, Cover };
    enum class State { Empty, Loading, Offline, Picture };

    static constexpr int kMinDecodeWidth = 64;
    static constexpr int kMaxDecodeWidth = 4096;
    static constexpr int kCompactBelow = 150;

    WhatsNewImage(std::optional<QString> url, WhatsNewType type, Fit fit,
                  std::optional<QString> offlineLabel, std::optional<int> cacheWidth = {},
                  QWidget *parent = nullptr);

    void setUrl(std::optional<QString> url);
    [[nodiscard]] std::optional<QString> url() const { return m_url; }

    /// Width in device pixels to decode at: `cacheWidth` when given, else the box width times
    /// the pixel ratio, kept between 64 and 4096.
    [[nodiscard]] static int decodeWidth(std::optional<int> cacheWidth, int boxWidth, qreal ratio);

    // What the view shows, for its owners and tests.
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isCompact() const;
    [[nodiscard]] int placeholderIconSize() const { return isCompact() ? 28 : 48; }
    [[nodiscard]] bool showsSpinner() const;
    /// The text under the placeholder icon, or empty.
    [[nodiscard]] QString shownLabel() const;
    [[nodiscard]] QImage picture() const { return m_picture; }

    /// Rounds the corners of what is drawn.
    void setCornerRadius(int radius);
    /// A click emits `tapped` (with a pointing-hand cursor) when on.
    void setTappable(bool tappable);

Q_SIGNALS:
    void stateChanged();
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void start();
    QCoro::Task<void> fetch(QString url, KLoadTicket ticket);
    QCoro::Task<void> decode(KLoadTicket ticket);
    void setState(State state);
    [[nodiscard]] int wantedDecodeWidth() const;
    void paintPlaceholder(QPainter &painter);

    std::optional<QString> m_url;
    WhatsNewType m_type;
    Fit m_fit;
    std::optional<QString> m_offlineLabel;
    std::optional<int> m_cacheWidth;
    State m_state = State::Empty;
    bool m_assetMissing = false;
    QByteArray m_bytes;
    QImage m_picture;
    int m_decodedWidth = 0;
    /// Side lane "picture": a new picture (`start`) drops the fetch and the decodes of the one
    /// before; a sharper decode of the same picture runs under its ticket.
    KLoadCycle *m_cycle = nullptr;
    KLoadTicket m_pictureTicket;
    bool m_decoding = false;
    QTimer m_spin;
    int m_spinAngle = 0;
    int m_radius = 0;
    bool m_tappable = false;
};
