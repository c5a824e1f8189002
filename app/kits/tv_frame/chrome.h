#pragma once

#include "core/json.h"
#include "kits/tv_frame/frame.h"
#include "kits/tv_frame/model/cell_records.h"
#include "kits/tv_frame/model_renderer.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/v2_items.h"

#include <QColor>
#include <QGraphicsObject>
#include <QImage>
#include <QPainterPath>

#include <QCoro/QCoroTask>

#include <array>
#include <optional>
#include <tuple>
#include <vector>

class KTimer;

/// The live dot of a view's footer: while `on`, a #1FD05F dot with a halo that grows to 8 px
/// while fading out over the first 1.4 s of every 2-second pulse (a 100 ms tick moves the phase
/// by 0.05); while off, a plain #94A3B8 dot. The tick runs for the dot's whole life and repaints
/// only the dot, and only while the halo shows or has just faded. Its origin is the dot's
/// centre; its box holds the largest halo. UI thread.
class VaduPulse final : public QGraphicsObject {
    Q_OBJECT
public:
    explicit VaduPulse(bool on, qreal size = 9, bool animate = true,
                       QGraphicsItem *parent = nullptr);

    void setOn(bool on);
    [[nodiscard]] bool isOn() const { return m_on; }
    /// In [0, 1); one pulse is 20 ticks.
    [[nodiscard]] double phase() const { return m_phase; }
    /// The halo's spread in pixels and its opacity at the present phase (0 when off).
    [[nodiscard]] double haloSpread() const;
    [[nodiscard]] double haloOpacity() const;
    /// Whether the halo paints anything now (a tick where it neither did nor does repaints
    /// nothing).
    [[nodiscard]] bool haloShows() const;

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void tick();
    /// The pulse's step now (0–19), or -1 while no halo shows.
    [[nodiscard]] int haloStep() const;
    /// The ring of a step of the pulse, cut out once.
    [[nodiscard]] const QPainterPath &ring(int step);
    /// Fills the halo's ring of `step` (none for -1) and the dot as the painter stands.
    void fill(QPainter &painter, int step);

    /// The dot as painted at one step, scale and place within the device pixel: the ring's and
    /// the dot's fills each as a layer whose pixels are what the fill lays over a clear device
    /// (its colour by the pixel's coverage). Laying them over the device in turn blends each
    /// pixel as the fills do.
    struct Layers {
        int step = -1;
        bool on = false;
        qreal scaleX = 0;
        qreal scaleY = 0;
        qreal dx = 0;
        qreal dy = 0;
        QPoint origin;
        QImage ring;
        QImage dot;
    };
    [[nodiscard]] const Layers *layers(const QTransform &device, int step);

    bool m_on;
    qreal m_size;
    bool m_animate;
    double m_phase = 0;
    KTimer *m_timer;
    /// The halo ring of each of the pulse's 20 steps, made when first painted.
    std::array<std::optional<QPainterPath>, 20> m_rings{};
    /// The layers painted so far (a pulse of 20 steps at the scale or two it is shown at).
    std::vector<Layers> m_layers;
};

/// The header clock: Japan time corrected by the server's clock offset, the time line in white
/// (size `size`, weight 900, fixed-width figures) over the date line "2025/03/03 (月) JST" in
/// #DBEAFE (size `dateSize`), right-aligned in its box from (0, 0); a 1-second tick repaints only
/// the clock. UI thread.
class VaduClock final : public QGraphicsObject {
    Q_OBJECT
public:
    VaduClock(qint64 offsetMs, QString lang, qreal size, qreal dateSize = 10.5,
              QGraphicsItem *parent = nullptr);

    /// A new offset or language shows at the next tick.
    void setOffsetMs(qint64 offsetMs) { m_offsetMs = offsetMs; }
    [[nodiscard]] qint64 offsetMs() const { return m_offsetMs; }
    void setLang(const QString &lang) { m_lang = lang; }
    /// The time's and the date's colours (white and pale blue unless set).
    void setColors(QColor time, QColor date)
    {
        m_timeColor = time;
        m_dateColor = date;
        update();
    }
    [[nodiscard]] QColor timeColor() const { return m_timeColor; }
    [[nodiscard]] QColor dateColor() const { return m_dateColor; }

    /// Moves the clock by one second on `beat` (the owner's one-second timer, which then also
    /// drives what else the owner shows each second) instead of on a timer of its own.
    void tickWith(KTimer *beat);

    /// "HH:MM:SS" of the instant `utcMs` (ms since the epoch) plus `offsetMs`, in Japan time.
    [[nodiscard]] static QString timeText(qint64 utcMs, qint64 offsetMs);
    /// "YYYY/MM/DD (weekday) JST" of that instant; weekday names by `lang` ("jp", "pt", "en",
    /// "tl"; English for any other).
    [[nodiscard]] static QString dateText(qint64 utcMs, qint64 offsetMs, const QString &lang);

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    /// A second's repaint: the time line's glyphs that changed, and the whole clock when the
    /// day, offset or language changed since the last one.
    void tick();
    /// The date line of the instant `utcMs`, formatted again only when its day, the offset or
    /// the language changed.
    [[nodiscard]] const QString &shownDate(qint64 utcMs) const;

    qint64 m_offsetMs;
    QString m_lang;
    qreal m_size;
    qreal m_dateSize;
    KTimer *m_timer;
    /// What the last tick showed: the day (in Japan, with the offset), offset and language.
    std::optional<std::tuple<qint64, qint64, QString>> m_ticked;
    /// The instant of the last tick, which every paint until the next one shows.
    std::optional<qint64> m_tickedMs;
    /// The date line and what it was formatted for (day, offset, language).
    mutable QString m_date;
    mutable std::optional<std::tuple<qint64, qint64, QString>> m_dateFor;
    /// The box, measured once: the scene asks for it at every paint.
    mutable std::optional<QRectF> m_box;
    QColor m_timeColor = Qt::white;
    QColor m_dateColor = QColor(tv_frame_style::kMDateColorLavender);
};

/// A round avatar of a person (`name`, `photo`, `initial` read from `person`): an icon when one
/// is given, else the photo (through `vaduPhoto`, loaded without credentials at twice its size,
/// the initial while it fails), else the initial, else the person icon. A white 2-px border and a
/// 1-px `ring` outside it; hovering shows the name. Its box is the circle's square from (0, 0).
/// UI thread.
class VaduAvatar final : public QGraphicsObject, public VaduPaintKeyed {
    Q_OBJECT
public:
    struct Options {
        QColor ring = QColor(tv_frame_style::kRingLavender);
        std::optional<VaduIcon> icon;
        std::optional<QColor> background;
        double opacity = 1;
        bool greyed = false;
    };

    VaduAvatar(const VaduPerson &person, qreal size, Options options,
               QGraphicsItem *parent = nullptr);
    VaduAvatar(const VaduPerson &person, qreal size, QGraphicsItem *parent = nullptr)
        : VaduAvatar(person, size, Options{}, parent)
    {
    }
    /// The person read from a map (`VaduPerson::fromJson`); none shows the person icon.
    VaduAvatar(const kjson::Object *person, qreal size, Options options,
               QGraphicsItem *parent = nullptr);
    VaduAvatar(const kjson::Object *person, qreal size, QGraphicsItem *parent = nullptr)
        : VaduAvatar(person, size, Options{}, parent)
    {
    }

    /// What the avatar shows.
    enum class Content { Icon, Photo, Initial, PersonIcon };
    [[nodiscard]] Content content() const;
    /// The letter of the initial ("" when none).
    [[nodiscard]] const QString &letter() const { return m_letter; }
    [[nodiscard]] const QString &photoUrl() const { return m_photoUrl; }
    /// The decode width asked of the photo.
    [[nodiscard]] int photoWidth() const;
    /// True once the photo has loaded.
    [[nodiscard]] bool hasPhoto() const { return !m_photo.isNull(); }

    /// The letter shown for a name: its first grapheme cluster, case kept.
    [[nodiscard]] static QString firstGrapheme(const QString &text);

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    bool paintKey(V2PaintKey &key) const override;

Q_SIGNALS:
    /// The photo has loaded or failed.
    void photoSettled();

private:
    QCoro::Task<void> loadPhoto();
    void paintFace(QPainter &painter) const;

    QString m_name;
    QString m_photoUrl;
    QString m_letter;
    qreal m_size;
    Options m_options;
    QImage m_photo;
};
