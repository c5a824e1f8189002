#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class KImage;

/// The pixel size of a person's initials in a round face `side` across: larger for one letter
/// (one grapheme) than for two.
[[nodiscard]] int kInitialsPixelSize(const QString &initials, int side);

/// A round photo of a person with the person's initials (or the person icon) as placeholder
/// and fallback. Parameters are fixed at construction. UI thread only.
class KPersonAvatar final : public QWidget {
    Q_OBJECT
public:
    KPersonAvatar(QString photo, QString name, int size, QColor color, QColor background,
                  QWidget *parent = nullptr);

    /// The photo view, or nullptr when there is no photo address.
    [[nodiscard]] KImage *image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *face();

    QString m_name;
    int m_size;
    QColor m_color;
    QColor m_background;
    KImage *m_image = nullptr;
};
