/*
 * Small helpers that turn meeting data into colours, chips and labels, so that the list and the
 * detail page show a meeting alike.
 */
#include "screens/meetings/meeting_views.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QScrollArea>

QColor mtg::rankColor(qint64 rank)
{
    if (rank == 1)
        return kBlue;
    if (rank == 2)
        return kViolet;
    return kSlate;
}

QColor mtg::meetingColor(const MeetingRecord &meeting)
{
    return KTheme::fromCss(meeting.statusColor, kBlue);
}

QList<KMetaChipData> mtg::meetingChips(const MeetingRecord &meeting)
{
    // The status chip is added without a condition; the detail page relies on that when it inserts
    // its date chip at index 1.
    QList<KMetaChipData> chips{{meeting.statusLabel, {}, meetingColor(meeting)}};
    const QString &countdown = meeting.countdown;
    if (!countdown.isEmpty())
        chips.append({countdown, {}, kAmber});
    return chips;
}

QLabel *mtg::note(const QString &text, const QColor &color, qreal px)
{
    auto *label = new KKitLabel(text, px, QFont::Normal, color);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QWidget *mtg::chipRow(const QList<KMetaChipData> &chips)
{
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, 6, 6);
    for (const KMetaChipData &chip : chips)
        flow->addWidget(kMetaChip(chip));
    return host;
}

kjson::Object mtg::mapAt(const kjson::Object &object, std::string_view key)
{
    // A missing key and a value of another kind both end as an empty map. The result is a copy, so
    // it stays valid after the source object is gone.
    const kjson::Object *found = kjson::obj(kjson::at(object, key));
    return found ? *found : kjson::Object();
}
