/*
 * Builds the black full-screen view of one picture: a bar with a close button and the title, and
 * below it a zoom area that takes the remaining height. The picture comes from
 * KRecordImage::picture(), so the choice between SVG, image and placeholder is the same as in the
 * record.
 */
#include "screens/common/record_image_page.h"

#include "screens/common/record_image.h"
#include "ui/image/zoom_image_view.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

KRecordImagePage::KRecordImagePage(const QString &imageUrl, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("record-image-page"));
    // Needed for the black palette colour to be painted at all.
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    setPalette(dark);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setFixedHeight(KTheme::kAppBarHeight);
    bar->setStyleSheet(QStringLiteral("background:black;"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceL, 0);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("record-image-close"));
    close->setAutoRaise(true);
    close->setIcon(KIcons::named(QStringLiteral("close"), Qt::white));
    close->setIconSize(QSize(24, 24));
    connect(close, &QToolButton::clicked, this, [this] {
        // The navigator is looked up at the click; without one the button does nothing.
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->pop();
    });
    row->addWidget(close);
    auto *label = new QLabel(title, bar);
    // Keeps markup in a title from being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color:white;"));
    KTheme::setRole(label, KTheme::Type::Title);
    row->addWidget(label, 1);
    column->addWidget(bar);

    // No height and `original` set: the picture is not tied to a box.
    m_zoom = new KZoomImageView(KRecordImage::picture(imageUrl, title, std::nullopt, true), this);
    m_zoom->setZoomRange(0.25, 8.0);
    column->addWidget(m_zoom, 1);
}
