#pragma once

#include "kits/mail/common_views.h"
#include "kits/mail/util.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <QWidget>

class QPushButton;

// Small pieces the settings pages share.
namespace settings_pages_detail {

using velmail::sized;
/// The kit's text of `key`.
[[nodiscard]] QString t(const char *key);
/// A gap of `height` pixels in a column.
[[nodiscard]] QWidget *gap(int height, QWidget *parent);
/// An outlined button with a line icon (the ink colour, or `ink`).
[[nodiscard]] QPushButton *outlined(const QString &iconName, const QString &text,
                                    const QString &key, QWidget *parent, QColor ink = {});

/// The Google card's ground: the soft fill with a line border.
[[nodiscard]] inline velmail::TokenCard *softCard(QWidget *parent)
{
    return new velmail::TokenCard(&velmail::Tokens::soft, &velmail::Tokens::line, 12, parent);
}

} // namespace settings_pages_detail
