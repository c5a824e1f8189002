#pragma once

#include "ui/kit/tappable.h"

#include <QColor>
#include <QString>

/// One button of the rail: a line icon over a fitted short label, a red count badge over the
/// icon's corner, and the light blue selection with a bar on its left edge. Its tooltip and
/// accessible name are the full label. Owned by the rail; UI thread.
class KRailButton final : public KTappable {
    Q_OBJECT
public:
    KRailButton(const QString &icon, const QString &shortLabel, const QString &fullLabel,
                bool selected, qint64 badge, bool compact, QWidget *parent = nullptr);
    [[nodiscard]] QString shownLabel() const { return m_shown; }
    [[nodiscard]] QString badgeText() const;
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    [[nodiscard]] QRectF box() const;
    QString m_icon;
    QString m_label;
    QString m_shown;
    bool m_selected;
    qint64 m_badge;
    bool m_compact;
};

/// The rail's avatar: the profile photo, else the name's first letter on a light blue disc,
/// with a selection ring and a green presence dot. Owned by the rail; UI thread.
class KRailAvatar final : public KTappable {
    Q_OBJECT
public:
    KRailAvatar(int size, bool selected, const QString &photoUrl, const QString &name,
                QWidget *parent = nullptr);
    [[nodiscard]] QString letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    int m_size;
    bool m_selected;
    QString m_letter;
};
