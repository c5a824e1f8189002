#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

/// A label whose plain text stays on its line (no word wrap, no picture, no text selection):
/// its size hints are what QLabel gives such a label, worked out with one measure of its text
/// and kept until its text, font, margins, indent, alignment or minimum size change. QLabel
/// measures a label three times for its hints (their widths, a one-line width and a word's),
/// which come to the same for one line. Any other label measures as QLabel does. Owned by its
/// parent; UI thread.
class KLineLabel final : public QLabel {
    Q_OBJECT
public:
    explicit KLineLabel(const QString &text = {}, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    /// Whether the label is one plain line that one measure of its text gives the hints of.
    [[nodiscard]] bool measuresAsOneLine() const;
    /// The size QLabel gives the one-line label, taken again only when what it reads changed.
    [[nodiscard]] QSize lineSize() const;

    /// What the kept size was measured with.
    struct Measure {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        int frame = 0;
        QSize minimum;
        Qt::Alignment alignment;
        bool operator==(const Measure &) const = default;
    };
    mutable Measure m_measure;
    mutable QSize m_size;
};
