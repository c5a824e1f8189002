#pragma once

#include "kits/profile/profile.h"
#include "ui/runtime/load_cycle.h"
#include "ui/theme/chip_style.h"

#include <QImage>
#include <QWidget>

#include <QCoro/QCoroTask>

class KLoading;
class QLabel;

#include <functional>

namespace velmar_profile {

/// A status pill (`kStatusChip`): the status icon and label in the status colour on a 12 %
/// tint (view key "kp-status-chip"). Owned by `parent`; UI thread.
[[nodiscard]] KChipLabel *statusChip(ProfileStatus status, const ProfileStrings &strings,
                                     QWidget *parent = nullptr);

/// A tinted notice box: an icon and a wrapping text in `color` at 8 %. Owned by `parent`.
[[nodiscard]] QWidget *notice(const QString &icon, const QColor &color, const QString &text,
                              QWidget *parent = nullptr);

/// A short message bar over the window of `anyInWindow`; nothing when it has no window shown.
void showInfo(QWidget *anyInWindow, const QString &text);

/// An icon as a fixed-size label.
[[nodiscard]] QWidget *iconLabel(const QString &name, const QColor &color, int size,
                                 QWidget *parent = nullptr);

/// A rounded picture tile of a fixed aspect (width to height): a border in the secondary
/// outline colour, a 40 % container fill, its content (a picture, a placeholder) filling it.
/// Clicks reach `onTap` while it is enabled. Owned by its parent; UI thread.
class Tile final : public QWidget {
    Q_OBJECT
public:
    Tile(qreal aspect, qreal radius, QWidget *parent = nullptr);
    /// Puts `content` into the tile (under the badge, over the fill), replacing the last one.
    void setContent(QWidget *content);
    /// A label in the top-left corner (white on black at 54 %).
    void setBadge(const QString &text);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    [[nodiscard]] QWidget *content() const { return m_content; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    qreal m_aspect;
    qreal m_radius;
    QWidget *m_content = nullptr;
    QLabel *m_badge = nullptr;
    std::function<void()> m_onTap;
};

/// A centred icon over a short text (placeholders of tiles).
[[nodiscard]] QWidget *placeholder(const QString &icon, const QColor &color, const QString &text,
                                   int iconSize = 30, QWidget *parent = nullptr);

} // namespace velmar_profile

/// A picture of the profile: a stored image fetched through the client by its server path (kept
/// in one process-wide cache, path → bytes, emptied by `clear`, by every profile load and when
/// the signed-in user changes), or a local file. The bytes are decoded off the UI thread; while
/// nothing is decoded it shows a spinner, a broken-image icon when the download failed. Owned by
/// its parent; UI thread.
class PrivateImage final : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Cover, Contain };

    PrivateImage(ProfileCtx ctx, QString path, Fit fit = Fit::Cover, QWidget *parent = nullptr);
    /// A file on this device (a picture taken on this screen).
    [[nodiscard]] static PrivateImage *local(const QString &filePath, Fit fit = Fit::Cover,
                                             QWidget *parent = nullptr);

    [[nodiscard]] const QString &path() const { return m_path; }
    void setPath(const QString &path);
    [[nodiscard]] bool isFailed() const { return m_failed; }
    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }

    /// Empties the process-wide cache.
    static void clear();
    /// Drops one path from the cache.
    static void forget(const QString &path);
    [[nodiscard]] static bool isCached(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PrivateImage(std::optional<ProfileCtx> ctx, QString path, bool local, Fit fit, QWidget *parent);
    QCoro::Task<void> fetch(QString path, KLoadTicket ticket);
    void placeSpinner();

    std::optional<ProfileCtx> m_ctx;
    QString m_path;
    bool m_local = false;
    Fit m_fit;
    QImage m_image;
    bool m_failed = false;
    bool m_started = false;
    KLoadCycle *m_cycle = nullptr; ///< side lane "image": only the newest path's picture shows
    KLoading *m_spinner = nullptr;
};
