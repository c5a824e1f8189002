#pragma once

#include <QString>
#include <QWidget>

/// A record's picture, `height` high across the available width, scaled to fit whole on a
/// light ground with radius 8. An SVG address is fetched only from trusted web hosts (else a
/// placeholder stays, and nothing is requested); any other address goes through `KImage`.
/// Tapping it, when the address is not blank, pushes the full view (`KRecordImagePage`).
/// objectName "record-image". UI thread.
class KRecordImage final : public QWidget {
    Q_OBJECT
public:
    KRecordImage(QString imageUrl, int height, QString title, QWidget *parent = nullptr);

    /// The picture drawn in a box: at the box's size (the record) or at full resolution
    /// (`original`, the full view). Never null.
    [[nodiscard]] static QWidget *picture(const QString &imageUrl, const QString &title,
                                          std::optional<int> height, bool original);
    /// Whether the address names an SVG picture (its path ends with ".svg", any case).
    [[nodiscard]] static bool isSvg(const QString &imageUrl);
    /// The SVG address as fetched (http upgraded to https) when a trusted web host serves it,
    /// else nothing.
    [[nodiscard]] static std::optional<QString> trustedSvgUrl(const QString &imageUrl);

    [[nodiscard]] bool tappable() const { return !m_imageUrl.trimmed().isEmpty(); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_imageUrl;
    QString m_title;
};
