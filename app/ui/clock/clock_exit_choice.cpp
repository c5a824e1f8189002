/*
 * Builds one large choice as a push button with no text of its own: a row layout places an icon
 * tile and a wrapping label inside it. The colours are read from the Look at construction and the
 * Look is not kept.
 */
#include "ui/clock/clock_exit_choice.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>

KClockExitChoice::KClockExitChoice(const QString &key, const QString &icon, const QString &label,
                                   Look look, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(key);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(64);
    // The visible label is a child widget, so the button needs its name set for assistive tools.
    setAccessibleName(label);
    // The selector matches the object name set above, so `key` must also be usable as a style
    // sheet id.
    setStyleSheet(QStringLiteral("QPushButton#%1{background:%2;border:1.5px solid %3;"
                                 "border-radius:14px;}"
                                 "QPushButton#%1:hover{background:%4;}")
                      .arg(key, look.background.name(), look.border.name(),
                           look.background.darker(104).name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, KTheme::kSpaceM);
    row->setSpacing(KTheme::kSpaceM);
    auto *tile = new QLabel(this);
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(KIcons::pixmap(icon, 22, look.text, devicePixelRatioF()));
    tile->setStyleSheet(
        QStringLiteral("background:%1;border-radius:10px;").arg(look.iconTile.name()));
    // Lets presses on the tile reach the button underneath; the text label needs the same.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile);
    auto *text = new QLabel(label, this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setStyleSheet(QStringLiteral("background:transparent;color:%1;font-size:%2px;"
                                       "font-weight:700;")
                            .arg(look.text.name())
                            .arg(KTheme::px(16)));
    row->addWidget(text, 1);
}
