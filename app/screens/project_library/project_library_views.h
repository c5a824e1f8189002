#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class KAppBar;
class QLabel;
class QScrollArea;

/// Small views shared by the project library's screens. Owned by their parents; UI thread.
namespace plib {

/// The title of a screen's page bar, named "<prefix>-title"; a long title is cut.
[[nodiscard]] QLabel *barTitle(KAppBar *bar, const QString &prefix);
/// An icon of `side` pixels in `color`.
[[nodiscard]] QLabel *iconLabel(const QString &icon, const QColor &color, int side);
/// A file-type badge: light blue when `on`, grey otherwise.
[[nodiscard]] QWidget *badge(const QString &label, bool on);

/// Plain text in at most `maxLines` lines, the last one cut with "…".
class LinesLabel final : public QWidget {
public:
    LinesLabel(QString text, int maxLines, QColor color, int px, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QStringList lines(int width) const;

    QString m_text;
    int m_maxLines;
    QColor m_color;
};

} // namespace plib
