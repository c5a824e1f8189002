#pragma once

#include "core/media_cache.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

/// A sized picture from an image address (upload path, absolute URL …): loaded through
/// `KMedia` and `KCachedImage`, decoded at the size it is shown at, with a placeholder until
/// the first frame, a fallback (or the image-not-supported icon) on failure, and rounded
/// corners. Its parameters are fixed at construction; it starts loading when first shown.
/// Every failure ends in the fallback, never in an exception. UI thread only.
class KImage final : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Cover, Contain };

    struct Options {
        QString url;
        std::optional<double> width;  ///< logical width of the box
        std::optional<double> height; ///< logical height of the box
        Fit fit = Fit::Cover;
        double radius = 0;
        QWidget *placeholder = nullptr; ///< taken over; shown until the first frame
        QWidget *fallback = nullptr;    ///< taken over; shown when there is no picture
        bool resize = true;             ///< decode at the shown size
        KMediaHeaders headers;          ///< added to those of `KMedia::of`
        QColor background;              ///< behind placeholder and fallback icon
        QString semanticLabel;
        double devicePixelRatio = 0; ///< 0: the widget's own
        /// Load `url` exactly as given, with `headers` only: never through the media endpoint
        /// and without the session's credentials (pictures that server texts name).
        bool direct = false;
    };

    explicit KImage(Options options, QWidget *parent = nullptr);

    enum class State { Idle, Loading, Shown, Failed };
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QImage &picture() const { return m_picture; }
    /// The logical width the picture is decoded for (before the device pixel ratio).
    [[nodiscard]] double decodeLogicalWidth() const;
    /// Side of the image-not-supported icon of the error view, in logical pixels.
    [[nodiscard]] int fallbackIconSize() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    /// Emitted once the picture is shown or has failed.
    void settled();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> startLoad();
    bool makeProvider(KCachedImage *provider) const;
    void setState(State state);
    [[nodiscard]] double ratio() const;

    Options m_options;
    State m_state = State::Idle;
    QImage m_picture;
    bool m_started = false;
};
