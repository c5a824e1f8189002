#pragma once

#include "core/json.h"
#include "screens/meetings/model/meetings_page.h"
#include "ui/kit/chips.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QList>
#include <QString>

class KAppBar;
class QLabel;
class QScrollArea;
class QWidget;

/// What the meetings and poll screens share: their colours, the page bar and small views.
namespace mtg {

inline constexpr QColor kBlue = KTone::kChosen;
inline constexpr QColor kViolet = KTone::kViolet600;
inline constexpr QColor kSlate = KRole::kTextSecondary;
inline constexpr QColor kGreen = KRole::kSuccess;
inline constexpr QColor kAmber = KRole::kWarning;
inline constexpr QColor kRed = KRole::kDanger;
inline constexpr QColor kTeal = KTone::kTeal600;
inline constexpr QColor kPaleGreen = KRole::kSuccessSoft;
inline constexpr QColor kGreenLine = KTone::kGreen300;
inline constexpr QColor kGrey = KTone::kOutline;
/// The meetings' tones, one colour each: a poll's and an answer's state read through it
/// (blue for an open poll, green, amber and red; anything else slate).
inline constexpr KToneMap kMeetingTones{
    kToneSolid(kSlate), kToneSolid(kBlue),  kToneSolid(kBlue),
    kToneSolid(kGreen), kToneSolid(kAmber), kToneSolid(kRed),
};

/// The widest a poll or meeting page grows on a wide window.
inline constexpr int kReadingWidth = 980;

/// The colour of a choice rank: first blue, second violet, any other slate.
[[nodiscard]] QColor rankColor(qint64 rank);

/// A meeting's status colour: its CSS `status_color`, blue when unreadable.
[[nodiscard]] QColor meetingColor(const MeetingRecord &meeting);
/// A meeting's status chip, then its amber countdown chip when it has one.
[[nodiscard]] QList<KMetaChipData> meetingChips(const MeetingRecord &meeting);

/// A muted plain line of text.
[[nodiscard]] QLabel *note(const QString &text, const QColor &color, qreal px = 13);
/// Meta chips in a wrapping row.
[[nodiscard]] QWidget *chipRow(const QList<KMetaChipData> &chips);
/// The map value of `key`, or an empty map.
[[nodiscard]] kjson::Object mapAt(const kjson::Object &object, std::string_view key);

} // namespace mtg
