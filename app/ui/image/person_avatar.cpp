/*
 * Shows a person as a round photo, or as initials or an icon on a coloured disc. The constructor
 * chooses the path: a blank photo address gets a bare face widget, and any other goes to a
 * `KImage` with faces as its placeholder and fallback. The avatar paints the disc itself, and its
 * children draw over it, so the transparent faces share one background.
 */
#include "ui/image/person_avatar.h"

#include "core/media.h"
#include "ui/image/image.h"
#include "ui/theme/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

int kInitialsPixelSize(const QString &initials, int side)
{
    // Counts what a reader sees as characters, not `QChar` units, so a letter with a combining
    // accent is one. The finder returns -1 past the end, which stops the loop.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, initials);
    int graphemes = 0;
    while (finder.toNextBoundary() > 0)
        ++graphemes;
    // With side 40, one character gets 17 pixels and two get 14. The lower bound of 1 matters
    // because `QFont::setPixelSize` does not accept 0.
    return std::max(1, int(std::lround(side * (graphemes == 1 ? 0.42 : 0.36))));
}

namespace {

/// The initials, or the person icon, drawn on a transparent background.
class AvatarFace final : public QWidget {
public:
    AvatarFace(QString initials, int size, QColor color, QWidget *parent)
        : QWidget(parent), m_initials(std::move(initials)), m_size(size), m_color(color)
    {
        // Lets clicks pass through to the widgets underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_initials.isEmpty()) {
            const int side = int(std::lround(m_size * 0.55));
            const QPixmap icon =
                KIcons::pixmap(QStringLiteral("person"), side, m_color, devicePixelRatioF());
            p.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), icon);
            return;
        }
        QFont f = font();
        f.setPixelSize(kInitialsPixelSize(m_initials, m_size));
        f.setWeight(QFont::ExtraBold);
        p.setFont(f);
        p.setPen(m_color);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_initials);
    }

private:
    QString m_initials;
    int m_size;
    QColor m_color;
};

} // namespace

KPersonAvatar::KPersonAvatar(QString photo, QString name, int size, QColor color, QColor background,
                             QWidget *parent)
    : QWidget(parent), m_name(std::move(name)), m_size(size), m_color(color),
      m_background(background)
{
    setFixedSize(size, size);
    // An address of spaces counts as none, so no load is started for it.
    if (photo.trimmed().isEmpty()) {
        face()->setGeometry(rect());
        return;
    }
    KImage::Options options;
    options.url = photo;
    options.width = size;
    options.height = size;
    options.fit = KImage::Fit::Cover;
    options.radius = size / 2.0; // the photo is cut to the circle
    options.resize = true;
    // Each role needs its own face: `KImage` sets the visibility of both in turn, and with a
    // shared widget hiding the fallback would also hide the placeholder while loading.
    options.placeholder = face();
    options.fallback = face();
    m_image = new KImage(std::move(options), this);
    m_image->setGeometry(rect());
}

QWidget *KPersonAvatar::face()
{
    // Creates a new widget on each call, owned by the avatar until `KImage` takes it over.
    return new AvatarFace(KMedia::initials(m_name), m_size, m_color, this);
}

void KPersonAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    p.drawEllipse(QRectF(rect()));
}
