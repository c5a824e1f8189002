#pragma once

#include "core/json.h"
#include "screens/presentations/deck_media.h"
#include "screens/presentations/deck_model.h"
#include "screens/presentations/slide_rules.h"
#include "ui/modules/media_player.h"
#include "ui/runtime/ticket_source.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DxSlideClock;
class QGraphicsView;
class QMovie;
class QToolButton;
class QVariantAnimation;
class Vadu3dView;

// The views of a deck's slides. UI thread.

/// What the slide views read of their player and what lasts beyond one slide view: the media
/// fetcher, the cache of vector pictures, the decoder slot, the media views kept across
/// rebuilds of one slide, and the rises already played.
class DxSlideHost final : public QObject {
    Q_OBJECT
public:
    explicit DxSlideHost(QObject *parent = nullptr);
    ~DxSlideHost() override;

    // Inputs of the player, set before a slide view is made.
    DxDeckPage deck;
    QString lang = QStringLiteral("en");
    bool light = false;
    bool kiosk = false;
    bool showVideo = false;
    DxPalette palette;
    DxResolver resolver;
    std::function<QString(const QString &)> t;
    /// A hand on the 3D model (drag, pinch, wheel, tool).
    std::function<void()> onInteract;
    /// The model slide's video button.
    std::function<void()> onToggleVideo;
    /// Tests: the text scale factor in place of `KTextScale`'s.
    std::optional<double> textFactor;

    /// The player's slide clock (0 to 1 over the slide) and the index of the slide on show.
    QPointer<DxSlideClock> clock;
    std::function<int()> currentIndex;
    /// Moves the slide clock (never to its end) and runs it on while the deck plays in front.
    std::function<void(double)> seek;
    /// Whether the slide `index` is the one on show.
    [[nodiscard]] bool isCurrent(int index) const;
    /// The slide's length in seconds (that of the clock; 14 without one).
    [[nodiscard]] double seconds() const;

    /// Seconds of the moving stage, advancing while the deck plays.
    [[nodiscard]] double stageTime() const { return m_stageTime; }
    void setStageTime(double seconds);
    /// The program is in the foreground.
    [[nodiscard]] bool foreground() const { return m_foreground; }
    void setForeground(bool foreground);
    /// A step of the arrow keys on the slide on show (+1 down, -1 up).
    void nudge(int step) { Q_EMIT nudged(step); }

    [[nodiscard]] double textScale() const;
    [[nodiscard]] QColor ink() const;
    [[nodiscard]] QColor muted() const;

    /// The deck plays and the program is in the foreground.
    [[nodiscard]] bool playing() const { return m_playing; }
    void setPlaying(bool playing);

    /// Created on first use; `close` ends it (the player closing).
    DxPresentationMedia &media();
    void close();
    DxDecoderSlot &slot() { return m_slot; }

    /// The bytes of a vector picture, fetched once per address for the host's life (a failure
    /// included).
    class Svg;
    [[nodiscard]] std::shared_ptr<Svg> svg(const QString &loadable);
    [[nodiscard]] int svgFetches() const { return m_svgFetches; }
    /// A video of the workspace's server, fetched through `media()` once per address for the
    /// host's life into a private temporary file the player reads (a failure included).
    class Video;
    [[nodiscard]] std::shared_ptr<Video> video(const QString &loadable);

    /// Media views kept for the slide `key`: a new key forgets the old slide's.
    void beginSlide(const QString &key);
    [[nodiscard]] QWidget *take(const QString &key);
    void keep(const QString &key, QWidget *widget);
    /// Whether the rise `key` has played (it then plays no more); marks it played.
    bool risen(const QString &key);

Q_SIGNALS:
    void playingChanged(bool playing);
    void stageTimeChanged(double seconds);
    void foregroundChanged(bool foreground);
    void nudged(int step);

private:
    bool m_playing = true;
    bool m_foreground = true;
    double m_stageTime = 0;
    QPointer<DxPresentationMedia> m_media;
    bool m_closed = false;
    DxDecoderSlot m_slot;
    QHash<QString, std::shared_ptr<Svg>> m_svgs;
    int m_svgFetches = 0;
    QHash<QString, std::shared_ptr<Video>> m_videos;
    QString m_slideKey;
    QHash<QString, QPointer<QWidget>> m_kept;
    QSet<QString> m_risen;
};

/// The state of one vector picture's bytes.
class DxSlideHost::Svg final : public QObject {
    Q_OBJECT
public:
    bool done = false;
    QByteArray bytes; ///< empty when it failed
Q_SIGNALS:
    void settled();
};

/// The state of one fetched video: its local copy, removed with the last holder.
class DxSlideHost::Video final : public QObject {
    Q_OBJECT
public:
    ~Video() override;
    bool done = false;
    QString file; ///< the local copy's path; empty when the fetch failed
Q_SIGNALS:
    void settled();
};

/// Plain text in one font and colour, wrapped to its width, at most `maxLines` lines (the
/// last cut with an ellipsis), each line `lineHeight` × the font's pixel size apart (0: the
/// font's own spacing).
class DxText final : public QWidget {
    Q_OBJECT

public:
    DxText(QString text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
    void setMaxLines(int lines);
    void setLineHeight(double factor);
    void setAlignment(Qt::Alignment alignment);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QColor colour() const { return m_colour; }
    /// The lines as painted at the current width.
    [[nodiscard]] QStringList lines() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    [[nodiscard]] QList<std::pair<QString, double>> layoutLines(double width) const;
    [[nodiscard]] double lineStep() const;

    QString m_text;
    QColor m_colour;
    int m_maxLines = 0;
    double m_lineHeight = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

/// One QR code: the modules of its text (error correction L, no quiet zone) as black squares
/// on white, filling the widget. Accessible as "qr code".
class DxQrCode final : public QWidget {
    Q_OBJECT

public:
    DxQrCode(const QString &text, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] int modules() const { return m_modules.width(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QImage m_modules;
};

/// A deck picture: a vector picture (the local copy or the host's fetched bytes, drawn in a
/// worker at the view's size), an animated picture (playing while the deck plays, frozen on
/// its frame otherwise), or a still one (the network through the picture cache, or the local
/// copy decoded in a worker). Every failure shows the placeholder (nothing for cover fit).
class DxImageView final : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Contain, Cover };
    enum class State { Loading, Ready, Failed };

    DxImageView(DxSlideHost *host, const QString &address, Fit fit = Fit::Contain,
                int cacheWidth = 1600, QWidget *parent = nullptr);
    ~DxImageView() override;

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QString &loadable() const { return m_loadable; }
    [[nodiscard]] bool animated() const { return m_movie != nullptr; }
    /// The animated picture is running (not frozen).
    [[nodiscard]] bool running() const;
    [[nodiscard]] int frameNumber() const;
    void setCornerRadius(double radius) { m_radius = radius; }
    void setOpacity(double opacity) { m_opacity = opacity; }

Q_SIGNALS:
    void settled();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QCoro::Task<void> loadStill(QString loadable, int width);
    QCoro::Task<void> loadMovie(QString loadable);
    void startSvg(QByteArray bytes);
    void rasterise();
    void fail();
    void ready(QImage image);
    void syncMovie();

    QPointer<DxSlideHost> m_host;
    QString m_address;
    QString m_loadable;
    Fit m_fit;
    int m_cacheWidth;
    State m_state = State::Loading;
    QImage m_image;
    QByteArray m_svg;
    QSize m_svgSize;
    /// The rasters of the drawing: only the one for the size asked for last is taken (a
    /// picture, so the language, account and workspace do not matter).
    KTicketSource m_rasters;
    QMovie *m_movie = nullptr;
    std::shared_ptr<QByteArray> m_movieBytes;
    double m_radius = 0;
    double m_opacity = 1;
    QWidget *m_spinner = nullptr;
};

/// What the deck's video views share: a mute looping media player (`KMediaPlayer`) over
/// its poster, which shows until the first frame, holding the host's decoder slot while it has
/// a player; a claim by another video evicts it (the poster again), a failure frees the slot
/// for good (the poster). Plays while the host's deck plays. UI thread.
class DxVideoBase : public QWidget {
    Q_OBJECT
public:
    ~DxVideoBase() override;

    [[nodiscard]] bool hasPlayer() const { return m_player != nullptr; }
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] bool failed() const { return m_failed; }
    /// The media module's player (a QMediaPlayer; null without a player or the module).
    [[nodiscard]] QObject *player() const { return m_player ? m_player->object() : nullptr; }
    [[nodiscard]] QWidget *poster() const { return m_poster; }
    /// The poster is what shows (no frame of a ready player).
    [[nodiscard]] bool showsPoster() const;
    void setCornerRadius(double radius) { m_radius = radius; }

Q_SIGNALS:
    void changed();

protected:
    /// `loadable` empty: the asset was refused, no player is made.
    DxVideoBase(DxSlideHost *host, QString loadable, QWidget *poster, QWidget *parent);

    /// Makes the player, claims the slot, loads the address.
    void start();
    /// Drops the player (the slot stays as it is).
    void dropPlayer();
    virtual void placeChildren();
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;

    QPointer<DxSlideHost> m_host;
    QString m_loadable;
    QWidget *m_poster;
    KMediaPlayer *m_player = nullptr;
    bool m_ready = false;
    bool m_failed = false;

private:
    void evict();
    void fail(KMediaPlayer *player);
    void syncPlaying();

    /// Plays `file` (a local copy) in `player`, the view's player still.
    void play(KMediaPlayer *player, const QString &file);

    KVideoPicture m_frame;
    double m_radius = 0;
    std::shared_ptr<DxSlideHost::Video> m_video;
};

/// A deck video: it starts after it is first shown, and on failure shows the poster with,
/// outside kiosk mode, the fallback bar and its open button. Once evicted it stays on its
/// poster.
class DxVideoView final : public DxVideoBase {
    Q_OBJECT
public:
    DxVideoView(DxSlideHost *host, QString loadable, QWidget *poster, QString fallback,
                QString openLabel, std::function<void()> onOpen, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *bar() const { return m_bar; }

protected:
    void showEvent(QShowEvent *) override;
    void placeChildren() override;

private:
    QString m_fallback;
    QString m_openLabel;
    std::function<void()> m_onOpen;
    bool m_started = false;
    QWidget *m_bar = nullptr;
};

/// The showcase's preview of the featured product over its poster: it starts after it is first
/// shown while the program is in the foreground, lets its decoder go when the program goes to
/// the background and starts again when it is back in front (also after an eviction). A
/// preview that fails keeps its poster for the rest of its life.
class DxPreviewVideo final : public DxVideoBase {
    Q_OBJECT
public:
    /// `loadable` empty: no preview, the poster alone.
    DxPreviewVideo(DxSlideHost *host, QString loadable, QWidget *poster, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *) override;

private:
    void schedule();
    void release();

    bool m_shown = false;
};

/// The 3D model slide's body: the kit's model view (or, with the host's `showVideo`, the
/// video) and, when there is a video, the button between them.
class DxModelBody final : public QWidget {
    Q_OBJECT

public:
    DxModelBody(DxSlideHost *host, const QString &model, QWidget *parent = nullptr);
    /// Shows the video view `video` (owned from then on) or, with null, the model again.
    void setVideo(QWidget *video, bool hasVideo, const QString &label, bool showing);
    [[nodiscard]] Vadu3dView *model() const { return m_model; }
    [[nodiscard]] QGraphicsView *modelView() const { return m_view; }
    [[nodiscard]] QWidget *video() const { return m_video; }
    [[nodiscard]] QToolButton *button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void place();

    QGraphicsView *m_view = nullptr;
    Vadu3dView *m_model = nullptr;
    QPointer<QWidget> m_video;
    QToolButton *m_button = nullptr;
};

/// One slide's view, built from the space it is given (rebuilt when that changes its shape:
/// wide or not, heading beside or above), with the kept media of its host.
class DxSlideView final : public QWidget {
    Q_OBJECT

public:
    DxSlideView(DxSlideHost *host, DxSlide slide, int index, QSize size, QWidget *parent = nullptr);
    [[nodiscard]] dxslide::Body body() const { return m_body; }
    [[nodiscard]] int index() const { return m_index; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    struct Shape {
        bool wide = false;
        bool split = false;
        friend bool operator==(const Shape &, const Shape &) = default;
    };
    [[nodiscard]] Shape shapeFor(QSize size) const;
    void build(QSize size);

    // Parts of a slide.
    QWidget *heading(bool wide);
    QWidget *rise(int order, QWidget *child);
    QWidget *statement(bool wide);
    QWidget *cover();
    QWidget *bodyFor(const DxMedia &media);
    QWidget *itemsText();
    QWidget *cards(const QList<DxCard> &entries, bool metric);
    QWidget *qrs(const QList<dxslide::Qr> &entries, double max = 240);
    QWidget *coupon();
    QWidget *couponBand(const DxCoupon &coupon, double size);
    QWidget *card(QWidget *child);
    QWidget *product();
    QWidget *products();
    QWidget *contact();
    QWidget *bezel(QWidget *child);
    QWidget *image(const QString &address, DxImageView::Fit fit = DxImageView::Fit::Contain);
    QWidget *video(const DxMedia &media);
    QWidget *modelBody(const DxMedia &media);
    QWidget *kept(const QString &key, const std::function<QWidget *()> &make);
    [[nodiscard]] QFont font(double size, int weight, double spacing = 0) const;
    /// `local` in the host's language.
    [[nodiscard]] QString text(const DxLocal &local) const;

    QPointer<DxSlideHost> m_host;
    DxSlide m_slide;
    int m_index;
    QString m_type;
    dxslide::Body m_body = dxslide::Body::Items;
    std::optional<Shape> m_shape;
    QWidget *m_content = nullptr;
    QList<QPointer<QWidget>> m_kept;
};
