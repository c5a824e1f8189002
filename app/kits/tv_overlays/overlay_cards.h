#pragma once

#include "kits/tv_overlays/overlay_look.h"
#include "kits/tv_overlays/overlay_states.h"

#include <QList>
#include <QObject>
#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;

/// A card of the overlay, painted, not a widget tree: it lays itself out for a screen size
/// (sizes from the screen's own width and height) and paints with `QPainter` at a card time,
/// the milliseconds since the card first showed, on which its entrance, timed bar and other
/// motion run. The overlay layer owns its place and repaints what `motionRects` names.
/// Owned by the layer (or a test); UI thread.
class VudCard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Lays the card out for a screen of `screen` logical pixels.
    virtual void layout(const QSizeF &screen) = 0;
    /// The card's own size after `layout`.
    [[nodiscard]] QSizeF size() const { return m_size; }
    /// Paints the card with its top-left corner at the painter's origin.
    virtual void paint(QPainter &painter, qint64 ms) const = 0;
    /// The parts of the card (its own coordinates) that change after card time `ms`: the
    /// whole card while it enters or leaves, a timed bar, bell or flash alone; empty at rest.
    [[nodiscard]] virtual QList<QRectF> motionRects(qint64 ms) const = 0;

Q_SIGNALS:
    /// A photo arrived: the card wants one repaint.
    void changed();

protected:
    /// A photo of this card whose arrival repaints it (none for an empty URL).
    VudPhoto *photo(const QString &url, KMediaHeaders headers, int decodeWidth);

    QSizeF m_screen;
    QSizeF m_size;
};

/// The greeting punch card: action and time, avatar, place and name, the spoken phrase, the
/// closing notes as chips, and a footer, with a timed bar over the card's display time.
class VudPunchCard final : public VudCard {
    Q_OBJECT
public:
    explicit VudPunchCard(std::shared_ptr<const VudPunchState> state, QObject *parent = nullptr);

    void layout(const QSizeF &screen) override;
    void paint(QPainter &painter, qint64 ms) const override;
    [[nodiscard]] QList<QRectF> motionRects(qint64 ms) const override;

    [[nodiscard]] bool compact() const { return m_compact; }
    [[nodiscard]] QColor actionColor() const { return m_color; }
    [[nodiscard]] const QString &headerText() const { return m_header; }
    [[nodiscard]] const QStringList &chips() const { return m_chips; }
    [[nodiscard]] qreal avatarSize() const { return m_avatar; }
    [[nodiscard]] qreal nameSize() const { return m_nameSize; }
    [[nodiscard]] int phraseMaxLines() const { return m_phraseMax; }
    [[nodiscard]] const VudText &phrase() const { return m_phrase; }
    /// The footer's preview mark ("" when none shows).
    [[nodiscard]] const QString &demoMark() const { return m_demoMark; }
    [[nodiscard]] QRectF barRect() const;

    /// The chips of an event: for "out" thanks, overtime (phrase "out_overtime"), report;
    /// otherwise the action's text; empty texts left out.
    [[nodiscard]] static QStringList chipsOf(const TvOverlayPunch &event,
                                             const TvOverlayPunchCopy &copy);

private:
    std::shared_ptr<const VudPunchState> m_state;
    VudPhoto *m_photo = nullptr;
    bool m_compact = false;
    QColor m_color;
    QString m_header, m_time, m_location, m_name, m_footer, m_demoMark;
    QStringList m_chips;
    qreal m_avatar = 0, m_nameSize = 0, m_pad = 0, m_gap = 0;
    int m_phraseMax = 6;
    VudText m_headerText, m_timeText, m_locationText, m_nameText, m_phrase, m_footerText,
        m_demoText;
    QList<std::pair<QRectF, VudText>> m_chipBoxes;
    qreal m_personTop = 0, m_phraseTop = 0, m_footerTop = 0;
};

/// A small punch card of badge mode: avatar, name, action and time, a strip of the action
/// colour; it slides left and fades while leaving.
class VudPunchBadge final : public VudCard {
    Q_OBJECT
public:
    explicit VudPunchBadge(std::shared_ptr<const VudPunchBadgeState> state,
                           QObject *parent = nullptr);
    /// Replaces the state of the same event (its leaving copy); `ms` is the card time now.
    void setState(std::shared_ptr<const VudPunchBadgeState> state, qint64 ms);

    void layout(const QSizeF &screen) override;
    void paint(QPainter &painter, qint64 ms) const override;
    [[nodiscard]] QList<QRectF> motionRects(qint64 ms) const override;

    [[nodiscard]] QColor stripColor() const { return m_color; }
    [[nodiscard]] const QString &demoPill() const { return m_pill; }
    [[nodiscard]] bool compact() const { return m_compact; }

private:
    std::shared_ptr<const VudPunchBadgeState> m_state;
    VudPhoto *m_photo = nullptr;
    std::optional<qint64> m_leftAt;
    bool m_compact = false;
    QColor m_color;
    QString m_pill;
    qreal m_avatar = 44, m_pad = 10;
    VudText m_name, m_action, m_time, m_pillText;
};

/// The short note after a punch card: the name, small and muted, above the message.
class VudPunchCorner final : public VudCard {
    Q_OBJECT
public:
    VudPunchCorner(QString name, QString message, QObject *parent = nullptr);

    void layout(const QSizeF &screen) override;
    void paint(QPainter &painter, qint64 ms) const override;
    [[nodiscard]] QList<QRectF> motionRects(qint64 ms) const override;

private:
    QString m_nameSource, m_messageSource;
    VudText m_name, m_message;
};

/// The material card: kind, item and quantity, details, the order table, the requester and
/// the recent movements, with a timed bar over the card's nine seconds.
class VudMaterialCard final : public VudCard {
    Q_OBJECT
public:
    explicit VudMaterialCard(std::shared_ptr<const VudMaterialState> state,
                             QObject *parent = nullptr);

    void layout(const QSizeF &screen) override;
    void paint(QPainter &painter, qint64 ms) const override;
    [[nodiscard]] QList<QRectF> motionRects(qint64 ms) const override;

    [[nodiscard]] bool compact() const { return m_compact; }
    [[nodiscard]] QColor kindColor() const { return m_color; }
    [[nodiscard]] VaduIcon kindIcon() const { return m_icon; }
    [[nodiscard]] const QString &title() const { return m_title; }
    /// The table rows (label, value) in order; empty without `os`, `po` and `supplier`.
    [[nodiscard]] const QList<std::pair<QString, QString>> &tableRows() const { return m_rows; }
    /// The ids of the recent entries shown.
    [[nodiscard]] QStringList recentIds() const;
    [[nodiscard]] qreal requesterAvatar() const { return m_avatar; }
    [[nodiscard]] QRectF barRect() const;

private:
    std::shared_ptr<const VudMaterialState> m_state;
    VudPhoto *m_photo = nullptr;
    bool m_compact = false;
    QColor m_color;
    VaduIcon m_icon;
    QString m_title, m_pill, m_time, m_requester, m_requesterLabel, m_recentTitle;
    QList<std::pair<QString, QString>> m_rows;
    QList<TvOverlayMaterial> m_recent;
    qreal m_avatar = 40, m_pad = 18, m_gap = 12, m_iconSize = 16;
    VudText m_titleText, m_pillText, m_timeText, m_item, m_details, m_requesterText,
        m_requesterLabelText, m_recentTitleText;
    QList<std::pair<VudText, VudText>> m_table;
    qreal m_labelWidth = 0;
    QList<std::pair<VudText, QString>> m_recentLines; ///< (line, time prefix)
    QList<qreal> m_tops;                              ///< section tops, in paint order
};

/// A process badge: avatar, name and time, the action pill and the process pill, the service
/// order; a strip of the process colour; it slides right and fades while leaving.
class VudProcessBadge final : public VudCard {
    Q_OBJECT
public:
    explicit VudProcessBadge(std::shared_ptr<const VudProcessBadgeState> state,
                             QObject *parent = nullptr);
    void setState(std::shared_ptr<const VudProcessBadgeState> state, qint64 ms);

    void layout(const QSizeF &screen) override;
    void paint(QPainter &painter, qint64 ms) const override;
    [[nodiscard]] QList<QRectF> motionRects(qint64 ms) const override;

    [[nodiscard]] bool compact() const { return m_compact; }
    [[nodiscard]] QColor actionColor() const { return m_actionColor; }
    [[nodiscard]] VaduIcon actionIcon() const { return m_actionIcon; }
    [[nodiscard]] QColor processColor() const { return m_processColor; }
    [[nodiscard]] VaduIcon processIcon() const { return m_processIcon; }
    /// The pills' labels as drawn (the process label possibly cut with "…").
    [[nodiscard]] const VudText &actionLabel() const { return m_actionText; }
    [[nodiscard]] const VudText &processLabel() const { return m_processText; }
    [[nodiscard]] const QString &previewPill() const { return m_pill; }

    /// A process colour: the first "#" removed, six hexadecimal digits, else slate.
    [[nodiscard]] static QColor hex(const QString &text);

private:
    std::shared_ptr<const VudProcessBadgeState> m_state;
    VudPhoto *m_photo = nullptr;
    std::optional<qint64> m_leftAt;
    bool m_compact = false;
    QColor m_actionColor, m_processColor;
    VaduIcon m_actionIcon, m_processIcon;
    QString m_pill;
    qreal m_base = 11, m_avatar = 48, m_pad = 12, m_pillHeight = 20;
    VudText m_name, m_time, m_actionText, m_processText, m_pillText, m_os, m_osTitle;
    qreal m_actionPillWidth = 0, m_processPillWidth = 0;
};

/// The full-screen clock: a calendar page (month, day, weekday) and the time and date.
class VudClockCard final : public VudCard {
    Q_OBJECT
public:
    explicit VudClockCard(std::shared_ptr<const VudClockState> state, QObject *parent = nullptr);
    /// Replaces the state of the same minute (its leaving copy); `ms` is the card time now.
    void setState(std::shared_ptr<const VudClockState> state, qint64 ms);

    void layout(const QSizeF &screen) override;
    void paint(QPainter &painter, qint64 ms) const override;
    [[nodiscard]] QList<QRectF> motionRects(qint64 ms) const override;

    [[nodiscard]] qreal pageWidth() const { return m_pageWidth; }
    [[nodiscard]] qreal dayHeight() const { return m_dayHeight; }
    [[nodiscard]] qreal timeHeight() const { return m_timeHeight; }
    [[nodiscard]] QColor weekdayColor() const;
    /// The card's opacity at `ms` (fading in after its first frame, out once leaving).
    [[nodiscard]] double opacity(qint64 ms) const;

private:
    std::shared_ptr<const VudClockState> m_state;
    bool m_leavingAtStart = false;
    std::optional<qint64> m_leftAt;
    qreal m_pageWidth = 0, m_dayHeight = 0, m_timeHeight = 0, m_vh = 0, m_scale = 1;
    QSizeF m_content;
};

/// The help-call card: the ringing band, who is called, the place with its photo, the reason,
/// who asked, and the foot with its caption and progress.
class VudCallCard final : public VudCard {
    Q_OBJECT
public:
    explicit VudCallCard(std::shared_ptr<const VudCallState> state, QObject *parent = nullptr);
    void setState(std::shared_ptr<const VudCallState> state, qint64 ms);

    void layout(const QSizeF &screen) override;
    void paint(QPainter &painter, qint64 ms) const override;
    [[nodiscard]] QList<QRectF> motionRects(qint64 ms) const override;

    [[nodiscard]] bool compact() const { return m_compact; }
    /// The width of the card before scaling, the height of its content, and the scale.
    [[nodiscard]] qreal cardWidth() const { return m_width; }
    [[nodiscard]] qreal contentHeight() const { return m_contentHeight; }
    [[nodiscard]] qreal scale() const { return m_scale; }
    [[nodiscard]] qreal maxHeight() const;
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QString &badge() const { return m_badge; }
    [[nodiscard]] const QString &timeText() const { return m_time; }
    [[nodiscard]] QColor placeColor() const { return m_place; }
    [[nodiscard]] QColor codeTagColor() const { return m_codeTag; }
    /// The target's icon when it has no photo (test call, department), else none (initials).
    [[nodiscard]] std::optional<VaduIcon> targetIcon() const { return m_targetIcon; }
    [[nodiscard]] const QString &departmentLine() const { return m_department; }
    [[nodiscard]] const VudTone &messageTone() const { return *m_tone; }
    [[nodiscard]] VaduIcon messageIcon() const { return m_messageIcon; }
    [[nodiscard]] const VudPhoto *placePhoto() const { return m_placePhoto; }
    [[nodiscard]] const VudPhoto *targetPhoto() const { return m_targetPhoto; }
    [[nodiscard]] const VudPhoto *requesterPhoto() const { return m_requesterPhoto; }
    /// The bell's angle in degrees and the urgent flash's opacity at card time `ms`.
    [[nodiscard]] double bellAngle(qint64 ms) const;
    [[nodiscard]] double flashOpacity(qint64 ms) const;
    [[nodiscard]] QRectF bandRect() const;

    /// The band's time of a `created_at` text.
    [[nodiscard]] static QString timeOf(const QString &createdAt);
    /// A place colour: every "#" removed, six hexadecimal digits, else red.
    [[nodiscard]] static QColor hex(const QString &text);
    [[nodiscard]] static double bellAngleAt(qint64 elapsedMs);

private:
    [[nodiscard]] QString t(const char *key) const;
    [[nodiscard]] QString e(const char *key) const;
    void paintContent(QPainter &painter, qint64 ms) const;

    std::shared_ptr<const VudCallState> m_state;
    std::optional<qint64> m_leftAt;
    bool m_compact = false, m_urgent = false, m_test = false;
    qreal m_width = 0, m_contentHeight = 0, m_scale = 1;
    QString m_title, m_badge, m_time, m_department;
    QColor m_place, m_codeTag;
    std::optional<VaduIcon> m_targetIcon;
    const VudTone *m_tone = nullptr;
    VaduIcon m_messageIcon;
    VudPhoto *m_placePhoto = nullptr, *m_targetPhoto = nullptr, *m_requesterPhoto = nullptr;
    // Layout.
    qreal m_band = 64, m_targetAvatar = 64, m_pad = 20;
    qreal m_targetTop = 0, m_targetHeight = 0, m_bodyTop = 0, m_bodyHeight = 0, m_requesterTop = 0,
          m_requesterHeight = 0, m_footTop = 0;
    QRectF m_photoBox;
    qreal m_columnLeft = 0, m_columnWidth = 0;
    VudText m_titleText, m_badgeText, m_timeTextBlock, m_toLabel, m_targetName, m_departmentText,
        m_locationLabel, m_placeName, m_placeLine, m_reasonLabel, m_message, m_requestedBy,
        m_requesterName, m_requesterDept, m_caption, m_codeText;
    qreal m_messageBoxHeight = 0;
};
