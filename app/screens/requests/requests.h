#pragma once

// The face of the requests area: what other areas may use of it (the request and approval
// views they share, the pickers, the overtime-board pieces, the new-request form and the web
// rows of a request page). Nothing else of this folder is seen outside it.

#include "core/json.h"
#include "nav/web_native_route.h"
#include "screens/requests/model/approvals_page.h"
#include "screens/requests/model/request_detail_page.h"
#include "screens/requests/model/requests_args.h"
#include "screens/requests/requests_palette.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>
#include <string_view>

class KKitLabel;
class QPushButton;
class QVBoxLayout;

/// A rounded surface behind its children: a fill (or a left-to-right gradient), an optional
/// border, a corner radius (negative: fully rounded). The request and approval views draw their
/// tiles, pills, notices and frames with it. Owned by its parent; UI thread.
class KRequestSurface final : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor fillTo; ///< invalid: a plain fill
        QColor line;   ///< invalid or transparent: no border
        qreal lineWidth = 1;
        qreal radius = -1;
    };
    explicit KRequestSurface(Look look, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

/// The small pieces the attendance request screens share: the look of a request kind, the
/// two strict readers of maps and record lists, the status pill and the avatar. Pure readers
/// and widget factories; UI thread for the widgets.
namespace KRequestViews {

/// Icon name and colour of a request kind; an unknown kind looks like "absence".
struct KindLook {
    QString icon;
    QColor color;
};
[[nodiscard]] KindLook kindLook(const QString &kind);
/// Icon name and colour of a request status: green "approved", red "rejected", amber for any
/// other status.
[[nodiscard]] KindLook statusLook(const QString &status);

/// A push button in a fill, ink and border colour with an optional icon; `key` is its view key.
/// Checked buttons (choice chips) turn violet.
[[nodiscard]] QPushButton *styledButton(const QString &text, const QString &icon,
                                        const QColor &fill, const QColor &ink, const QColor &line,
                                        const QString &key);

/// Lets `widget` take an equal share of a row however long its label: the row never grows
/// past a narrow window (the label is cut instead).
void shareRow(QWidget *widget);

/// The first user-perceived character of `name` (trimmed), or "?" when there is none.
[[nodiscard]] QString initialOf(const QString &name);

/// A rounded pill with the status icon and `label` in the status colour: green for
/// "approved", red for "rejected", amber for any other status.
[[nodiscard]] QWidget *statusPill(const QString &status, const QString &label,
                                  QWidget *parent = nullptr);
/// A round avatar of `size` pixels: the photo (session credentials, `initial` shown when it
/// cannot be loaded), or `initial` in indigo when there is no photo.
[[nodiscard]] QWidget *avatar(const QString &photo, const QString &initial, int size,
                              QWidget *parent = nullptr);

/// A column filling `host` edge to edge, `spacing` pixels between its items.
QVBoxLayout *column(QWidget *host, int spacing);

/// Asks a yes/no question in an in-window dialog ("request-ask"): the title, the note when it
/// is not empty, "Cancel" ("request-ask-cancel") and a red confirm button ("request-ask-ok").
/// True only when the confirm button was pressed; closing the dialog otherwise answers no.
QCoro::Task<bool> ask(QWidget *anyInWindow, QString title, QString note, QString confirm);

} // namespace KRequestViews

/// The named colours of the request and approval screens: tones that carry meaning (kinds,
/// statuses, the overtime-limit gold) and the few surfaces drawn around them.
namespace KRequestPalette {
constexpr QColor kRed = KRole::kDanger;
constexpr QColor kAmber = KRole::kWarning;
constexpr QColor kTeal = KTone::kTeal600;
constexpr QColor kGreen = KRole::kSuccess;
constexpr QColor kOrange = KRole::kAttention;
constexpr QColor kSlate = KRole::kTextSecondary;
constexpr QColor kInk = KRole::kText;
constexpr QColor kBlue = KTone::kChosen;
constexpr QColor kCyan = KTone::kCyan600;
constexpr QColor kIndigo = KTone::kIndigo700;
constexpr QColor kIndigoSoft = KTone::kIndigo50;
constexpr QColor kPhotoGround = KRole::kSurfaceMuted;
constexpr QColor kSegmentLine = KTone::kOutline;
constexpr QColor kDivider = KRole::kBorder;
constexpr QColor kReadOnly = KRole::kDivider;
constexpr QColor kNoticeLine = kCssColor(KCSS_WARNING_BRIGHT, 0x66);
constexpr QColor kWarnText = KRole::kWarningBright;
constexpr QColor kViolet = KTone::kViolet600;
constexpr QColor kFailure = KRole::kDangerStrong;
constexpr QColor kGrey = KRole::kTextMuted;
constexpr QColor kLinkBlue = KTone::kBrand;
// The request hub: its page, its head card and the tones of its cards.
constexpr QColor kHubPage = KRole::kSurfaceMuted;
constexpr QColor kHubHeadFrom = KRole::kAccentSoft;
constexpr QColor kHubHeadTo = KTone::kSkyWash;
constexpr QColor kHubHeadLine = KRole::kAccentLine;
constexpr QColor kHubAccent = KRole::kAccent;
constexpr QColor kHubDoneFill = KTone::kEmerald50;
constexpr QColor kHubDone = KTone::kEmerald600;
/// The hub cards' tones (icon, tile): done green, attention orange, neutral grey, else blue.
constexpr KToneMap kHubCardTones{
    {KRole::kTextSecondary, KRole::kSurfaceMuted, KRole::kSurfaceMuted},
    {kHubAccent, KRole::kAccentSoft, KRole::kAccentSoft},
    {kHubAccent, KRole::kAccentSoft, KRole::kAccentSoft},
    {kHubDone, kHubDoneFill, kHubDoneFill},
    {KRole::kAttention, KRole::kAttentionSoft, KRole::kAttentionSoft},
    {kHubAccent, KRole::kAccentSoft, KRole::kAccentSoft},
};
/// A request's steps: done green, refused red, waiting amber, else blue.
constexpr KToneMap kStepTones{
    {kBlue, kBlue, kBlue},    {kBlue, kBlue, kBlue},    {kBlue, kBlue, kBlue},
    {kGreen, kGreen, kGreen}, {kAmber, kAmber, kAmber}, {kRed, kRed, kRed},
};
/// The approval inbox's task tags: red, amber and green text for danger, warning and
/// success words, muted for any other.
constexpr KToneMap kTagTones{
    kToneSolid(KRole::kTextMuted), kToneSolid(KRole::kTextMuted), kToneSolid(KRole::kTextMuted),
    kToneSolid(KRole::kSuccess),   kToneSolid(KRole::kWarning),   kToneSolid(KRole::kDangerStrong),
};
// The request detail: the review card's navy and the night-shift mark.
constexpr QColor kReviewNavy = KTone::kNavy;
constexpr QColor kNight = KTone::kIndigo600;
} // namespace KRequestPalette

// The same meanings for style sheets: the status texts of the attendance request list.
#define KCSS_REQUEST_APPROVED KCSS_SUCCESS
#define KCSS_REQUEST_REJECTED KCSS_DANGER_STRONG
#define KCSS_REQUEST_PENDING KCSS_WARNING_BRIGHT
#define KCSS_REQUEST_OTHER KCSS_STEEL_GREY

/// The day and clock-time pickers of the request and approval forms, shown as in-window
/// dialogs. Dates travel as "YYYY-MM-DD", times as "HH:MM" (24-hour). UI thread.
namespace KRequestPickers {

/// "YYYY-MM-DD" of a day.
[[nodiscard]] QString dayText(QDate day);
/// `text` read as "YYYY-MM-DD", else invalid.
[[nodiscard]] QDate dayOf(const QString &text);
/// Shows a day with "/" in place of "-", or "—" when empty.
[[nodiscard]] QString shownDay(const QString &text);

/// Picks a day between `daysBack` before and `daysAhead` after today, opening at `current`
/// (or at `fallback` when `current` is not a day). Nothing when cancelled.
QCoro::Task<std::optional<QString>> pickDay(QWidget *anyInWindow, QString current, int daysBack,
                                            int daysAhead, QDate fallback);

/// Where the time picker opens for `text`: "H:M" read part by part (a part that is no number
/// gives the fallback hour, or minute 0), fewer than two parts the fallback hour at minute 0.
[[nodiscard]] QTime timeStart(const QString &text, int fallbackHour);
/// Picks a clock time in 24-hour form starting at `timeStart(current, fallbackHour)`;
/// "HH:MM", or nothing when cancelled.
QCoro::Task<std::optional<QString>> pickTime(QWidget *anyInWindow, QString current,
                                             int fallbackHour);

} // namespace KRequestPickers

/// How an overtime request that needs the board's approval is shown: a badge, a rule box with
/// the limit calculation and, in the approvals inbox, a gold frame around the card. Draws the
/// item's board figures as `OvertimeBoardItem` reads them; keeps no state. UI thread for the
/// widgets.
namespace ZangyoBoardUi {

/// Minutes as "<hours>h<two-digit minutes>"; a negative count keeps its sign ("-0h30").
[[nodiscard]] QString hm(qint64 minutes);
/// The badge text: `board_badge`, else "+" and `hm` of the minutes over the limit.
[[nodiscard]] QString badgeText(const OvertimeBoardItem &board);
/// The rule's explanation: `board_projection`, else "approved + requested = projected > limit".
[[nodiscard]] QString explanation(const OvertimeBoardItem &board);

/// The pill "appr_board_badge".
[[nodiscard]] QWidget *badge(const OvertimeBoardItem &board, QWidget *parent = nullptr);
/// The box "appr_board_rule".
[[nodiscard]] QWidget *rule(const OvertimeBoardItem &board, QWidget *parent = nullptr);
/// `content` in the gold frame "appr_board_card" when `board`, else in a plain card.
[[nodiscard]] QWidget *frame(bool board, QWidget *content, QWidget *parent = nullptr);

} // namespace ZangyoBoardUi

/// A web page that shows one attendance request of `kind` ("absence", "overtime",
/// "correction"): its detail when the link names a request ("id"), else the `fallback` route.
/// `kind` and `fallback` are literals.
[[nodiscard]] KWebRouteRow kRequestDetailWebRow(const char *kind, const char *fallback);

/// Opens a new request form from `request` (`kind`, "absence" when empty; `date`;
/// `attendance_type`; `minutes`, a number or absent) and completes with true only when the
/// form closed with success and no request id.
QCoro::Task<bool> openNewAttendanceRequest(kjson::Object request);
