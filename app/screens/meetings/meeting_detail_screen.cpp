/*
 * Builds the page of a single meeting from a record and a set of captions handed in at
 * construction. The constructor moves both into members and builds the column of widgets once, so
 * later changes to the list do not reach an open page. The hero, the web button and the stretch
 * are added each time, while the sections for facts, people and needs return null when they have
 * nothing to show and are then left out. Participant chips take their colour from the same
 * function that is public on the screen.
 */
#include "screens/meetings/meeting_detail_screen.h"

#include "l10n/s.h"
#include "screens/meetings/meeting_views.h"
#include "screens/meetings/meetings_type.h"
#include "ui/image/person_avatar.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The colour is taken by value, so setting the alpha leaves the caller's colour as it was.
QString rgba(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return kCssRgba(color);
}

// One participant: a small round photo (initials until it arrives) and the name, on the tint
// of the answer.
QWidget *personChip(const MeetingPerson &person, int index)
{
    const QString &name = person.name;
    const QString &response = person.response;
    const QColor tint = MeetingDetailScreen::responseColor(response);
    // An answer counts as known when its tint differs from slate. "accepted" gets a border in its
    // own tint, while an unrecognised answer keeps the slate fill but gets a grey border. A tone
    // changed to slate would therefore be drawn as unrecognised.
    const bool known = tint != mtg::kSlate;
    auto *chip = new QFrame;
    // The index keeps the names apart when two people share a name. The style rule selects by this
    // name, so it stays on the chip's frame and does not spread to the label inside, which is a
    // QFrame too.
    const QString key = QStringLiteral("md-person-%1").arg(index);
    chip->setObjectName(key);
    chip->setProperty("tint", tint);
    chip->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                                       "border-radius: 14px; }")
                            .arg(key, rgba(tint, 0.10), rgba(known ? tint : mtg::kGrey, 0.5)));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(4, 3, 10, 3);
    row->setSpacing(6);
    row->addWidget(
        new KPersonAvatar(person.photo, name, 20, tint, KKitStyle::withAlpha(tint, 0.18)));
    auto *label =
        new KKitLabel(name, meetings_type::kMeetingDetailNamePx, QFont::Medium, KTheme::kText);
    label->setObjectName(QStringLiteral("md-person-name"));
    // The name is data; as plain text, any markup in it is shown literally and not rendered.
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    return chip;
}

} // namespace

// The members are filled before build() runs, since the widgets read them. Building happens here
// because load() has nothing to deliver that could trigger it.
MeetingDetailScreen::MeetingDetailScreen(MeetingRecord meeting, MeetingLabels labels,
                                         QWidget *parent)
    : KScreen(parent), m_meeting(std::move(meeting)), m_labels(std::move(labels))
{
    setObjectName(QStringLiteral("MeetingDetailScreen"));
    build();
}

MeetingDetailScreen::~MeetingDetailScreen() = default;

QColor MeetingDetailScreen::responseColor(const QString &response)
{
    // The comparison is exact and case-sensitive: "declined" gives the danger tone, "Declined" or
    // an empty answer the neutral one.
    const KToneKind kind = response == u"accepted"    ? KToneKind::Success
                           : response == u"tentative" ? KToneKind::Warning
                           : response == u"declined"  ? KToneKind::Danger
                                                      : KToneKind::Neutral;
    return mtg::kMeetingTones.of(kind).fg;
}

QCoro::Task<void> MeetingDetailScreen::load(KLoadTicket)
{
    // Everything shown came with the list; there is nothing to fetch.
    co_return;
}

QString MeetingDetailScreen::label(const QString &key) const
{
    return m_labels.value(key);
}

void MeetingDetailScreen::build()
{
    const KPageFrame frame = kPageFrame(this, QStringLiteral("md"));
    frame.bar->setTitle(S::t(QStringLiteral("mod_meetings")));
    QScrollArea *scroll = frame.scroll;
    // Together with the maximum width below, this centres the column on a window wider than 980
    // pixels and keeps it at the top.
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto *content = new QWidget;
    content->setMaximumWidth(mtg::kReadingWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(hero());
    // A null section is skipped, so it leaves neither an empty box nor doubled spacing in the
    // column.
    if (QWidget *rows = facts())
        column->addWidget(rows);
    if (QWidget *panel = people())
        column->addWidget(panel);
    if (QWidget *panel = needs())
        column->addWidget(panel);
    const QString &description = m_meeting.description;
    if (!description.isEmpty()) {
        KPanelParams params;
        QLabel *body = mtg::note(description, KTheme::kText, 14);
        body->setObjectName(QStringLiteral("md-description-text"));
        params.child = body;
        auto *panel = new KPanel(std::move(params));
        panel->setObjectName(QStringLiteral("md-description"));
        column->addWidget(panel);
    }
    auto *web = new KOpenWebButton(m_meeting.webUrl);
    web->setObjectName(QStringLiteral("md-open-web"));
    column->addWidget(web);
    // The stretch takes up spare height, so a short meeting keeps its panels together at the top.
    column->addStretch(1);
    // The scroll area takes ownership of the content here, after its layout has been set and
    // filled.
    scroll->setWidget(content);
}

QWidget *MeetingDetailScreen::hero() const
{
    QList<KMetaChipData> chips = mtg::meetingChips(m_meeting);
    // Index 1 relies on meetingChips() putting the status chip first in the list without
    // exception. The order becomes status, date and time, then the countdown if there is one.
    chips.insert(1, {m_meeting.date + u' ' + m_meeting.time,
                     KIcons::named(QStringLiteral("schedule"), KTheme::kMuted), std::nullopt});
    QWidget *chipsRow = mtg::chipRow(chips);
    chipsRow->setObjectName(QStringLiteral("md-chips"));

    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("handshake"), mtg::meetingColor(m_meeting));
    params.softIcon = true;
    params.accent = mtg::meetingColor(m_meeting);
    params.title = m_meeting.title;
    params.bottom = chipsRow;
    // The button's callback captures this copy of the address and so does not depend on the screen
    // or its record.
    const QString online = m_meeting.onlineUrl;
    if (!online.isEmpty())
        params.actions.append({label(QStringLiteral("online")),
                               KIcons::named(QStringLiteral("videocam"), Qt::white),
                               [online] { kOpenWeb(online); }, KActionKind::Primary});
    auto *head = new KPageHero(std::move(params));
    head->setObjectName(QStringLiteral("md-hero"));
    return head;
}

QWidget *MeetingDetailScreen::facts() const
{
    QList<KRecordRowData> rows;
    // The key serves as row key, caption key and part of the object lookup for the photo below.
    // The pointers refer to fields of m_meeting, which outlives this call. With a room and a
    // responsible person but no client, two rows come out, in this order.
    const std::tuple<const char *, const char *, const QString *> keys[] = {
        {"room", "meeting_room", &m_meeting.room},
        {"client", "domain", &m_meeting.client},
        {"responsible", "person", &m_meeting.responsible}};
    for (const auto &[key, icon, field] : keys) {
        const QString &value = *field;
        if (value.isEmpty())
            continue;
        KRecordRowData row;
        row.key = QLatin1String(key);
        row.title = value;
        row.subtitle = label(row.key);
        row.leadingIcon = KIcons::named(QLatin1String(icon), mtg::kBlue);
        row.leadingColor = mtg::kBlue;
        // The person in charge is the one fact with a photo, shown round in the leading place.
        if (row.key == u"responsible") {
            row.leadingImage = m_meeting.responsiblePhoto;
            row.leadingRound = true;
        }
        rows.append(std::move(row));
    }
    // Null tells build() to leave the section out.
    if (rows.isEmpty())
        return nullptr;
    auto *list = new KRecordList(std::move(rows));
    list->setObjectName(QStringLiteral("md-facts"));
    return list;
}

QWidget *MeetingDetailScreen::people() const
{
    const QList<MeetingPerson> &people = m_meeting.people;
    if (people.isEmpty())
        return nullptr;
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, 6, 6);
    // Numbers the chips in list order: the first is md-person-0, the second md-person-1.
    int index = 0;
    for (const MeetingPerson &person : people)
        flow->addWidget(personChip(person, index++));
    KPanelParams params;
    params.title = label(QStringLiteral("participants"));
    params.icon = KIcons::named(QStringLiteral("group"), mtg::kBlue);
    params.child = host;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("md-people"));
    return panel;
}

QWidget *MeetingDetailScreen::needs() const
{
    // As with facts() and people(), null means no panel at all, so a caption never stands above an
    // empty row.
    if (m_meeting.needs.isEmpty())
        return nullptr;
    QList<KMetaChipData> chips;
    for (const QString &entry : m_meeting.needs)
        chips.append({entry, {}, mtg::kTeal});
    QWidget *row = mtg::chipRow(chips);
    row->setObjectName(QStringLiteral("md-needs-chips"));
    KPanelParams params;
    params.title = label(QStringLiteral("supplies"));
    params.icon = KIcons::named(QStringLiteral("local_cafe"), mtg::kTeal);
    params.child = row;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("md-needs"));
    return panel;
}
