#pragma once

#include "kits/calendar/calendar.h"
#include "kits/calendar/calendar_palette.h"
#include "kits/calendar/calendar_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QTimer>

#include <optional>

class QAbstractScrollArea;
class QGraphicsOpacityEffect;
class QVBoxLayout;

/// The colours that carry meaning in the calendar kit (days, marks, now line, scopes) and its
/// fixed metrics. The kit's other greys and type come from `KTheme`.
struct KCalTokens {
    KCalTokens() = delete;

    static constexpr QColor kHolidayBg = kcal_palette::kHolidayBg; ///< holidays and Sundays
    static constexpr QColor kSaturdayBg = KTone::kFrostBlue;
    static constexpr QColor kRed = kcal_palette::kRed;         ///< holidays, Sundays, now line
    static constexpr QColor kBlue = kcal_palette::kBlue;       ///< Saturdays, today
    static constexpr QColor kDayText = kcal_palette::kDayText; ///< working days
    static constexpr QColor kWorkdayMark = kcal_palette::kWorkdayMark; ///< "working day" mark label
    static constexpr QColor kScrollThumb = kcal_palette::kScrollThumb;
    static constexpr QColor kGridLine = kcal_palette::kGridLine;
    static constexpr QColor kSmallText = kcal_palette::kSmallText;   ///< hour labels, all-day label
    static constexpr QColor kBlockTitle = kcal_palette::kBlockTitle; ///< titles in hour-grid blocks
    static constexpr QColor kInk = kcal_palette::kInk;               ///< near-black titles
    static constexpr QColor kPastTitle = kcal_palette::kPastTitle;
    static constexpr QColor kWorkdayBadgeBg =
        kcal_palette::kWorkdayBadgeBg;                            ///< behind the working-day badge
    static constexpr QColor kGreyText = kcal_palette::kGreyText;  ///< weekday names, counts
    static constexpr QColor kDensityLow = KTone::kGoogleBlueTint; ///< one item on a day
    static constexpr QColor kDensityMid = kcal_palette::kDensityMid;   ///< two or three
    static constexpr QColor kDensityHigh = kcal_palette::kDensityHigh; ///< four or more

    static constexpr QColor kExternal = KRole::kAttention;
    static constexpr QColor kVisitor = KRole::kAccentStrong;
    static constexpr QColor kInternalFill = KRole::kSurfaceMuted;
    static constexpr QColor kInternalBorder = KTone::kGray300;
    static constexpr QColor kInternalText = KTone::kGray600;

    static constexpr int kScrollThickness = 6;
    static constexpr int kTooltipDelayMs = 600;
    static constexpr int kDayTooltipDelayMs = 400; ///< days of the year view
};

/// The scope badge: bold 10-pixel text 4 from the ends (after the visitors' icon, 2 after it),
/// corners of 3 on a ground half a pixel inside, measured to the text's advance; the text may
/// reach into the padding. 15 high at the text scale, its icon 11, and 4 free after it.
inline constexpr KChipStyle kScopeBadge =
    kChip.withFont(calendar_type::kTokensScopeBadgePx, QFont::Bold)
        .withPadding(QMargins(4, 0, 4, 0))
        .withBorder(3)
        .withInset()
        .withSlack(0)
        .withTextAtStart()
        .withTextOverPadding();
inline constexpr int kScopeBadgeHeight = 15;
inline constexpr int kScopeBadgeIcon = 11;
inline constexpr int kScopeBadgeIconGap = 2;
inline constexpr int kScopeBadgeGap = 4;
/// The compact badge (a week's all-day row, a month cell's line): 8.5-pixel text 3 from the
/// ends, 11 high, its icon 9, 3 free after it.
inline constexpr KChipStyle kScopeBadgeCompact =
    kScopeBadge.withFont(calendar_type::kTokensScopeBadgeCompactPx, QFont::Bold)
        .withPadding(QMargins(3, 0, 3, 0));
inline constexpr int kScopeBadgeCompactHeight = 11;
inline constexpr int kScopeBadgeCompactIcon = 9;
inline constexpr int kScopeBadgeCompactGap = 3;
/// The badge of `scope` (external, visitor, internal) as a chip at the text scale, with room
/// for the visitors' icon when `icon`.
[[nodiscard]] KChipStyle kcalScopeBadgeStyle(const QString &scope, bool compact, bool icon);

/// The background of a day: holidays and Sundays light red, Saturdays light blue, none for
/// working days (a working-day mark included). Invalid colour for none.
[[nodiscard]] QColor kcalDayBg(QDate day, const KCalDayMark *mark);
/// The colour of a day's number and weekday: red, blue or dark grey, by the same rules.
[[nodiscard]] QColor kcalDayColor(QDate day, const KCalDayMark *mark);

/// `color` at `alpha` laid over white, as an opaque colour.
[[nodiscard]] QColor kcalTint(const QColor &color, qreal alpha);

/// Gives a scroll area the kit's thin scroll bars (6 px, rounded light-grey thumb).
void kcalThinScrollBars(QAbstractScrollArea *area);

/// Shows a plain-text tool tip after the pointer rests 600 ms (or `delayMs`) on an area of a
/// widget. The owner arms it from its mouse-move handler and cancels it when the pointer
/// leaves. Owned by that widget; UI thread.
class KCalTipTimer final : public QObject {
    Q_OBJECT
public:
    explicit KCalTipTimer(QWidget *owner, int delayMs = KCalTokens::kTooltipDelayMs);
    /// Shows `text` (plain; escaped here) for `area` after the delay, unless the same text is
    /// already waiting or showing. An empty text cancels.
    void arm(const QString &text, const QRect &area);
    void cancel();
    [[nodiscard]] QString pending() const { return m_text; }

private:
    QWidget *m_owner;
    QTimer m_timer;
    QString m_text;
    QRect m_area;
};

/// The scrolling list of a day cell: its views in a column with 2 px below the last, thin
/// scroll bars and, while more lies below, a fade over the last 16 px. Owned by its parent; UI
/// thread.
class KCalCellScroll final : public QScrollArea {
    Q_OBJECT
public:
    explicit KCalCellScroll(const QList<QWidget *> &children, QWidget *parent = nullptr);
    /// Replaces the listed views (the old ones are deleted).
    void setChildren(const QList<QWidget *> &children);
    /// True while the list is faded at its bottom (more lies below).
    [[nodiscard]] bool moreBelow() const { return m_moreBelow; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleCheck();
    void check();
    void applyFade();

    QWidget *m_content;
    QVBoxLayout *m_column;
    bool m_moreBelow = false;
    QPointer<QGraphicsOpacityEffect> m_fade;
};
