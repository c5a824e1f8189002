#pragma once

#include "ui/kit/tappable.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QPushButton;

/// Small views the report detail page is made of. UI thread.

/// A link as underlined blue text on at most two lines, cut with "…"; a tap emits `clicked`.
class RdetLinkLabel final : public KTappable {
    Q_OBJECT
public:
    explicit RdetLinkLabel(QString url, QWidget *parent = nullptr);

    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QStringList lines(int width) const;
    QString m_url;
};

/// A rounded box drawn in a fill and a border colour (painted: a long conversation of boxes
/// stays cheap to build, which style sheets are not).
class RdetBox final : public QWidget {
    Q_OBJECT
public:
    RdetBox(const QString &key, QColor fill, QColor border, int radius = 12,
            QWidget *parent = nullptr);

    [[nodiscard]] QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    int m_radius;
};

/// A box of the page: `RdetBox` as a plain widget pointer.
[[nodiscard]] inline QWidget *rdetBox(const QString &key, const QColor &fill, const QColor &border)
{
    return new RdetBox(key, fill, border);
}

/// A thin grey line between rows.
[[nodiscard]] QWidget *rdetDivider();

/// A push button of the page: filled in `colour` (white text) or outlined in it, at least
/// `minHeight` high. `label` is plain text.
[[nodiscard]] QPushButton *rdetButton(const QString &label, const QString &icon,
                                      const QColor &colour, bool filled, const QString &key,
                                      int minHeight = 40);
