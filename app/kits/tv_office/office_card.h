#pragma once

// The info card of the V3 office's selection and the feed box at the bottom left: the small
// services behind them (absolute addresses, product badges, photos, status lines, the avatar
// disc), their plain models (tested without pixels), their painters, and the pictures they
// show, loaded once per address with the session's credentials only for the workspace's own
// origin. UI thread.

#include "core/media_cache.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QString>

#include <deque>
#include <optional>

class AiOfficeV2View;
class QPainter;

namespace office_world {
struct OActor;
} // namespace office_world

namespace ai_office {

/// The badge file of a product key ("brisel_home" → "brisel-home"), none outside the table.
[[nodiscard]] std::optional<QString> v3BadgeFile(const QString &product);
/// An address made absolute: "" unchanged; "http://…" and "https://…" unchanged; any other
/// path gets `base`, then "/" unless the path starts with one.
[[nodiscard]] QString v3Abs(const QString &base, const QString &path);
/// The badge address of a room key: "saas:<product>" its product's, "lobby", "hub" and
/// "server" Brisel's; none for any other key or a product outside the table.
[[nodiscard]] std::optional<QString> v3LogoOf(const QString &base, const QString &roomKey);
/// The photo address of an actor, or none: a presence person's own photo (none when
/// anonymous), else the world answer's `avatars` entry under its uid (an attendant's record
/// uid, else the id of an agent or person).
[[nodiscard]] std::optional<QString> v3PhotoOf(const AiOfficeV2View &view,
                                               const office_world::OActor *actor);
/// The status line of an actor's card (possibly empty).
[[nodiscard]] QString v3StatusOf(const AiOfficeV2View &view, const office_world::OActor &actor);

/// The disc that stands for an actor (none: the plain "▣" disc).
struct AiOfficeAvatar {
    QColor disc;
    QString initial;
    QColor ring;
    std::optional<QString> photo;
    /// The atlas place of the actor's face (down, standing) when it is drawn instead of the
    /// photo.
    std::optional<QRect> face;
};
[[nodiscard]] AiOfficeAvatar v3AvatarOf(const AiOfficeV2View &view,
                                        const office_world::OActor *actor);
/// Paints `avatar` as a circle in `box`: the face, else the photo when it is loaded
/// (`photo` not null), else the initial.
void paintV3Avatar(QPainter &painter, const AiOfficeAvatar &avatar, const QImage &atlas,
                   const QImage *photo, const QRectF &box);

/// The info card of the selection.
struct AiOfficeCardModel {
    bool shown = false;
    QString title;
    QString status;
    QColor accent;
    /// A room with a product badge: its address (the avatar then stands in when it fails).
    std::optional<QString> badge;
    AiOfficeAvatar avatar;
};
[[nodiscard]] AiOfficeCardModel v3CardOf(const AiOfficeV2View &view);

/// One line of the feed box.
struct AiOfficeFeedBoxRow {
    QString time;
    QString text;
    QColor edge;
};
/// The feed box's lines: the three newest, newest first, "HH:MM" in Japan time.
[[nodiscard]] QList<AiOfficeFeedBoxRow> v3FeedRows(const AiOfficeV2View &view);

/// Appends a latency sample, keeping the newest 60, and writes the debug line
/// "[ov3-perf] <label> <ms> ms" (one decimal).
void v3AddSample(std::deque<double> &samples, double ms, const QString &label);

/// The pictures of the card and the windows, one load per address for the view's life.
class AiOfficePictures final : public QObject {
    Q_OBJECT
public:
    enum class State { Loading, Shown, Failed };
    using QObject::QObject;

    /// The picture at `url` once it is loaded (null until then or on failure); the first
    /// request starts the load.
    const QImage *picture(const QString &url);
    [[nodiscard]] std::optional<State> state(const QString &url) const;
    /// The headers of a picture request: the bearer only for the workspace's own origin.
    [[nodiscard]] static KMediaHeaders headersFor(const QString &url);

Q_SIGNALS:
    /// A picture loaded or failed.
    void settled();

private:
    QCoro::Task<void> load(QString url);
    struct Entry {
        State state = State::Loading;
        QImage image;
    };
    QHash<QString, Entry> m_entries;
};

/// Paints the card into `box` (its own rectangle, from `v3CardBox`) at scale `s`; a badge
/// that failed or is still loading shows the plain disc in its place.
void paintV3Card(QPainter &painter, const AiOfficeCardModel &model, const QRectF &box, double s,
                 const QImage &atlas, AiOfficePictures &pictures, double dpr);
/// Where the card goes in a view of `width` at scale `s` (52 s from the top, or 6 s under a
/// head-up display reaching lower, to `barBottom`), its height from the model's texts, and its
/// close button.
struct AiOfficeCardPlace {
    QRectF box;
    QRectF close;
};
[[nodiscard]] AiOfficeCardPlace v3CardPlace(const AiOfficeCardModel &model, double width, double s,
                                            double barBottom = 0);
/// The feed box's rectangle (view `size`, scale `s`), empty without rows, and its painter.
[[nodiscard]] QRectF v3FeedBoxRect(const QList<AiOfficeFeedBoxRow> &rows, QSizeF size, double s);
void paintV3FeedBox(QPainter &painter, const QList<AiOfficeFeedBoxRow> &rows, const QRectF &box,
                    double s);

} // namespace ai_office
