#pragma once

#include "kits/intro/intro.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <memory>

class VelmarDesktopLight;

/// A 4 × 5 colour matrix (rows red, green, blue, alpha; columns r, g, b, a, offset).
struct VelmarColourMatrix {
    std::array<double, 20> m{};

    [[nodiscard]] bool isIdentity() const;
    /// The image with every pixel passed through the matrix.
    [[nodiscard]] QImage apply(const QImage &image) const;
};

/// (1 − t) × greyscale + t × colour, per channel, alpha kept; t clamped into 0..1, identity
/// from 1 on. The splash's icon turns from grey to colour as start-up advances.
[[nodiscard]] VelmarColourMatrix velmarColourise(double t);

/// The maker's word mark at a height, four times as wide, in its light or on-dark form.
class VelmarLogo final : public QWidget {
    Q_OBJECT
public:
    VelmarLogo(int height, bool onDark, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_height;
    QImage m_image;
};

/// The product icon of the splash: filtered from grey to colour and from 55 % to full opacity
/// as the progress advances (animated over 280 ms after the first value). Accessible as the
/// product name with the progress in percent as its value. Owned by the splash.
class VelmarProgressIcon final : public QWidget {
    Q_OBJECT
public:
    VelmarProgressIcon(const QString &asset, const QString &name,
                       std::shared_ptr<VelmarIntroProgress> progress, int size, double motionFactor,
                       QWidget *parent = nullptr);

    void setIconSize(int size);
    [[nodiscard]] double shownValue() const { return m_t; }
    [[nodiscard]] double iconOpacity() const { return 0.55 + 0.45 * m_t; }
    /// The reported progress × 100, rounded, with "%".
    [[nodiscard]] QString valueText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(double value);
    void setShown(double t);

    QString m_asset;
    /// The device pixels `m_scaled` was made for.
    QSize m_scaledTo;
    QImage m_scaled;
    QImage m_filtered;
    std::shared_ptr<VelmarIntroProgress> m_progress;
    int m_size;
    double m_motionFactor;
    double m_t = 0;
    bool m_first = true;
    QVariantAnimation m_animation;
};

/// The desktop splash: the light field, the icon filling with colour, the product name, the
/// loading line and the maker's "developed by" row at the bottom. Compact below 520 logical
/// pixels on the shorter side. Owned by the intro.
class VelmarDesktopIntroView final : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        VelmarIntroStyle style;
        VelmarIntroStrings texts;
        QString appIcon;
        QString appName;
        std::shared_ptr<VelmarIntroProgress> progress;
        bool effects = true;
        double motionFactor = 1.0;
    };
    explicit VelmarDesktopIntroView(Settings settings, QWidget *parent = nullptr);

    [[nodiscard]] bool compact() const;
    [[nodiscard]] int iconSize() const { return compact() ? 88 : 120; }
    [[nodiscard]] VelmarProgressIcon *icon() const { return m_icon; }
    [[nodiscard]] VelmarDesktopLight *light() const { return m_light; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    Settings m_settings;
    VelmarDesktopLight *m_light = nullptr;
    QWidget *m_column;
    VelmarProgressIcon *m_icon;
    QLabel *m_name;
    QLabel *m_loading;
    QWidget *m_bottom;
    QLabel *m_developedBy;
    VelmarLogo *m_logo;
};

/// The intro's error view: the failure text and a retry button. Owned by the intro.
class VelmarIntroErrorView final : public QWidget {
    Q_OBJECT
public:
    VelmarIntroErrorView(const VelmarIntroStyle &style, const VelmarIntroStrings &texts,
                         QWidget *parent = nullptr);

    [[nodiscard]] QLabel *message() const { return m_message; }
    [[nodiscard]] QAbstractButton *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

private:
    QLabel *m_message;
    QAbstractButton *m_retry;
};
