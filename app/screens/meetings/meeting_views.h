#pragma once

#include "core/json.h"
#include "ui/kit/chips.h"

#include <QColor>
#include <QList>
#include <QString>

class KAppBar;
class QLabel;
class QScrollArea;
class QWidget;

/// What the meetings and poll screens share: their colours, the page bar and small views.
namespace mtg {

inline constexpr QColor kBlue{0x1E, 0x5D, 0xC8};
inline constexpr QColor kViolet{0x7C, 0x3A, 0xED};
inline constexpr QColor kSlate{0x47, 0x55, 0x69};
inline constexpr QColor kGreen{0x16, 0xA3, 0x4A};
inline constexpr QColor kAmber{0xD9, 0x77, 0x06};
inline constexpr QColor kRed{0xDC, 0x26, 0x26};
inline constexpr QColor kTeal{0x0D, 0x94, 0x88};
inline constexpr QColor kPaleGreen{0xF0, 0xFD, 0xF4};
inline constexpr QColor kGreenLine{0x86, 0xEF, 0xAC};
inline constexpr QColor kGrey{0xC8, 0xCD, 0xD8};

/// The widest a poll or meeting page grows on a wide window.
inline constexpr int kReadingWidth = 980;

/// The colour of a choice rank: first blue, second violet, any other slate.
[[nodiscard]] QColor rankColor(qint64 rank);

/// A meeting's status colour: its CSS `status_color`, blue when unreadable.
[[nodiscard]] QColor meetingColor(const kjson::Object &meeting);
/// A meeting's status chip, then its amber countdown chip when it has one.
[[nodiscard]] QList<KMetaChipData> meetingChips(const kjson::Object &meeting);

/// A muted plain line of text.
[[nodiscard]] QLabel *note(const QString &text, const QColor &color, qreal px = 13);
/// Meta chips in a wrapping row.
[[nodiscard]] QWidget *chipRow(const QList<KMetaChipData> &chips);
/// A list entry as text: texts as they are, numbers and flags in their text form, anything
/// else as its JSON.
[[nodiscard]] QString entryText(const kjson::Value &value);
/// The map value of `key`, or an empty map.
[[nodiscard]] kjson::Object mapAt(const kjson::Object &object, std::string_view key);

} // namespace mtg
