#pragma once

#include "core/json.h"
#include "core/json_shape.h"
#include "screens/reports/report_card_actions.h"
#include "screens/reports/reports_palette.h"
#include "ui/kit/file_size.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QString>
#include <QWidget>

class KFaIcon;
class KImage;

/// The small pieces every report screen shares: the colour and size readers of the report pages,
/// the size label of files, and two stateless views (initial avatar, Font Awesome icon); a
/// status pill is a `KChipLabel` in `reportspal::kStatusPill`. The functions are pure and may run
/// on any thread; the views belong to the UI thread and keep nothing but what they were made with.

/// A server colour text ("#1e5dc8", "#abc", "rgb(…)", "rgba(…)") as a colour; `fallback` for
/// an empty or unreadable one.
[[nodiscard]] QColor reportColor(const kjson::Value *value, QColor fallback = reportspal::kSlate);

/// `fmtSize` (ui/kit/file_size.h) of a server value: numbers are used as they are; any other
/// value is read as decimal text (unreadable: none).
[[nodiscard]] QString fmtSize(const kjson::Value *value);

/// "ReportAuthorKind." and the value's name.
[[nodiscard]] QString reportAuthorKindText(ReportAuthorKind kind);

/// A chat bubble's surface in `fill`: corners rounded by 14, the lower one on the speaker's
/// side by 4 (lower right when `right`). Painted, so long conversations stay cheap.
class RChatBubble final : public QWidget {
    Q_OBJECT
public:
    RChatBubble(QColor fill, bool right, QWidget *parent = nullptr);

    [[nodiscard]] QColor fill() const { return m_fill; }
    [[nodiscard]] bool right() const { return m_right; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    bool m_right;
};

/// The first letter (grapheme) of a trimmed name in upper case; "?" for a blank name.
[[nodiscard]] QString rInitial(const QString &name);

/// A person as a pale blue circle of `radius` with the name's initial in blue; the photo, when
/// its address is not empty, is loaded through the picture cache and drawn over the initial
/// (which stays when the photo cannot be had). An empty address loads nothing.
class RAvatar final : public QWidget {
    Q_OBJECT
public:
    RAvatar(QString name, QString photoUrl, int radius, QWidget *parent = nullptr);

    [[nodiscard]] const QString &initial() const { return m_initial; }
    /// The photo view; null without a photo address.
    [[nodiscard]] KImage *photo() const { return m_photo; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_initial;
    int m_radius;
    KImage *m_photo = nullptr;
};

/// The icon table name of a Font Awesome name: names that begin with "fa" as they are
/// ("fa-bell", "fas fa-bell", "fax"), any other with "fa-" in front.
[[nodiscard]] QString rFaName(const QString &name);

/// A Font Awesome icon by name (`rFaName`), drawn by the floor module's icon table; a name the
/// table does not know shows the solid circle.
class RFa final : public QWidget {
    Q_OBJECT
public:
    RFa(const QString &name, int size, QColor color, QWidget *parent = nullptr);

    [[nodiscard]] KFaIcon *icon() const { return m_icon; }

private:
    KFaIcon *m_icon;
};
