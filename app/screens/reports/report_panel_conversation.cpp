/*
 * Builds the detail side of the report panel: a header, a tab switch, then either the conversation
 * with its group strip and reply field, or the table of details. The widgets are made from members
 * such as m_detail, m_detailTab, m_reply and m_busy, so a handler changes a member first and then
 * calls rebuild(). A long conversation goes on filling after conversation() has returned:
 * prependMessages() runs on timers and adds older messages above those already there. The
 * coroutines openVelchat(), sendReply() and fullPage() may outlive the panel, so they hold a
 * QPointer to it and test that after an await before touching members.
 */
#include "screens/reports/report_panel.h"
#include "screens/reports/reports_palette.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/reports/model/endpoints.h"
#include "screens/reports/model/reports_args.h"
#include "screens/reports/report_card_actions.h"
#include "screens/reports/report_common.h"
#include "screens/reports/report_detail_parts.h"
#include "screens/reports/report_files.h"
#include "screens/reports/report_reply_card.h"
#include "screens/reports/reports_type.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A conversation of up to kRpanelAtOnce messages is built with the report's face. A longer one
// fills from its end a slice per frame, each slice sized to take about kRpanelSliceMs
// (building, showing and laying out), between kRpanelLeast and kRpanelMost messages (a slice
// has costs of its own: fewer than kRpanelLeast messages per slice would fill slowly where
// messages are slow to build). It opens empty while
// the report comes in (the panel is still sliding in); built again for the same report (a
// reply sent, the other tab and back) it starts with its newest messages, at most kRpanelFirst
// or what kRpanelFirstMs builds, so that it never blinks.
constexpr qsizetype kRpanelAtOnce = 8;
constexpr qsizetype kRpanelFirst = 3;
// The time is tested between messages, so one slow message can overrun it. The first message is
// built whatever it costs.
constexpr qint64 kRpanelFirstMs = 3;
constexpr qint64 kRpanelSliceMs = 6;
// Also the size of the first slice of each build, before there is a measured time to plan from.
constexpr int kRpanelLeast = 4;
// About one frame at 60 Hz. The same gap is the waiting time between tries while the panel slides.
constexpr int kRpanelSliceGapMs = 16;
constexpr int kRpanelMost = 30;

// The conversation's scroll area: keeps the end in view when its viewport gets shorter (the
// reply field grew, the window shrank) while the reader was at the end or within 24 px of it.
class RpanelConvScroll final : public QScrollArea {
public:
    // keepEnd may be empty: resizeEvent() tests it before the call. It runs inside the resize
    // event, so it must not delete this widget.
    explicit RpanelConvScroll(std::function<void()> keepEnd) : m_keepEnd(std::move(keepEnd)) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The bar is read before the base class runs, because QScrollArea::resizeEvent() sets a
        // new range and the old distance from the end would be lost. Example: maximum 1000, offset
        // 980 and a viewport going from 500 to 460 px give a shrink of 40, and 980 >= 976, so the
        // end is brought back into view.
        const int before = m_lastViewport;
        const int offset = verticalScrollBar()->value();
        const int maximum = verticalScrollBar()->maximum();
        QScrollArea::resizeEvent(event);
        const int now = viewport()->height();
        m_lastViewport = now;
        // The first resize has no earlier height to compare with; -1 marks that state.
        if (before < 0)
            return;
        const int shrink = before - now;
        // A taller viewport gives a negative shrink and does nothing here, and a change of a
        // single pixel is ignored too.
        if (shrink > 1 && offset >= maximum - 24 && m_keepEnd)
            m_keepEnd();
    }

private:
    std::function<void()> m_keepEnd;
    int m_lastViewport = -1;
};

// A circle with initials, or the photo over them once it has loaded (http(s) addresses only).
class RpanelAvatar final : public QWidget {
public:
    // The initials are painted by this widget itself and the photo is a child on top of them, so
    // nothing has to be swapped while the photo loads: the initials show until the image covers
    // them.
    RpanelAvatar(const QString &name, const QString &photo, int size, const ReportPanelPalette &pal)
        : m_initials(reportPanelInitials(name)), m_dark(pal.dark)
    {
        setObjectName(QStringLiteral("report-panel-avatar"));
        setFixedSize(size, size);
        setToolTip(name);
        const QUrl url(photo.trimmed());
        const QString scheme = url.scheme().toLower();
        // Both tests are needed: the prefix alone would let a scheme such as "httpx" through, and
        // the parsed scheme is what rules it out. An empty address fails the first test, and the
        // initials stay.
        if (photo.trimmed().startsWith(QLatin1String("http"), Qt::CaseInsensitive) &&
            (scheme == u"http" || scheme == u"https")) {
            KImage::Options options;
            options.url = photo.trimmed();
            options.width = size;
            options.height = size;
            options.radius = size / 2.0;
            // A blank widget stands in for the image's own fallback, so that no other picture is
            // laid over the initials.
            options.fallback = new QWidget;
            auto *image = new KImage(std::move(options), this);
            image->setGeometry(0, 0, size, size);
            m_photo = image;
            // A photo that settled in any state but Shown is hidden, which leaves the painted
            // initials in view. The connection has this widget as its context, so it ends with the
            // avatar.
            connect(image, &KImage::settled, this, [this] {
                if (m_photo && m_photo->state() != KImage::State::Shown)
                    m_photo->hide();
            });
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn half a pixel inside the edge: a 1 px pen is centred on its path, and without the
        // inset its outer half would be cut off by the widget's bounds.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_dark ? KRole::kTextBody : KRole::kBorder, 1));
        p.setBrush(m_dark ? KTone::kSlate800 : KRole::kSurfaceMuted);
        p.drawEllipse(r);
        QFont f = font();
        // The letters scale with the circle: 28 px gives int(9.52) = 9 px and 20 px gives 6 px,
        // which is also the least size used.
        f.setPixelSize(std::max(6, int(width() * 0.34)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(m_dark ? KRole::kTextFaint : KRole::kTextMuted);
        p.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
    bool m_dark;
    QPointer<KImage> m_photo;
};

// The assistant's circle: pale blue with the robot in the accent.
class RpanelPellixAvatar final : public QWidget {
public:
    // Takes a radius where RpanelAvatar takes a full size: radius 14 makes a circle of 28 px with
    // an icon of int(16.1) = 16 px.
    RpanelPellixAvatar(int radius, bool dark) : m_dark(dark)
    {
        setObjectName(QStringLiteral("report-panel-pellix-avatar"));
        setFixedSize(2 * radius, 2 * radius);
        setAccessibleName(QStringLiteral("Pellix · ") +
                          ReportPanelHome::t(QStringLiteral("rpanel_ai_assistant")));
        // Rendered once, at the device pixel ratio known at construction; paintEvent() only places
        // the finished pixmap.
        m_icon = KLucide::pixmap(QStringLiteral("bot"), int(1.15 * radius),
                                 reportspal::kPanelAccent, devicePixelRatioF());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_dark ? KTone::kNavySlate : KTone::kSoftBlue);
        p.drawEllipse(QRectF(rect()));
        // The pixmap's plain size counts device pixels, so on a high density screen centring needs
        // the size in the widget's own units: a 16 px icon in a 28 px circle starts at 6, 6.
        const QSizeF size = m_icon.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), m_icon);
    }

private:
    bool m_dark;
    QPixmap m_icon;
};

// An attachment as a line: icon and underlined name; a tap opens it when it can be opened.
class RpanelAttachmentRow final : public KTappable {
public:
    // The attachment is taken by value and moved into the member, so the body must read
    // m_attachment and not the parameter, which has been moved from by then.
    RpanelAttachmentRow(ReportAttachment attachment, QColor colour)
        : m_attachment(std::move(attachment)), m_colour(colour)
    {
        setObjectName(QStringLiteral("report-panel-attachment"));
        const bool image = m_attachment.isImage;
        m_icon = KLucide::pixmap(image ? QStringLiteral("images") : QStringLiteral("paperclip"), 15,
                                 colour, devicePixelRatioF());
        m_name = m_attachment.name;
        setToolTip(m_name);
        // Sets up the tap for this row. It gets the member, which lives as long as the row does.
        reportAttachmentTap(this, m_attachment);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The width is 21 px for the icon (15 px and a gap of 6), the full name, and 2 px to spare.
    // The height leaves room for the 15 px icon even with a small font.
    [[nodiscard]] QSize sizeHint() const override
    {
        return {21 + fontMetrics().horizontalAdvance(m_name) + 2,
                std::max(18, fontMetrics().height() + 4)};
    }
    // A small least width lets a layout squeeze the row below its full name; paintEvent() then
    // shortens the name with an ellipsis instead of widening the bubble.
    [[nodiscard]] QSize minimumSizeHint() const override { return {40, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Feedback is painted first, so that it lies under the icon and the name.
        paintFeedback(p);
        p.drawPixmap(QPointF(0, (height() - 15) / 2.0), m_icon);
        QFont f = font();
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(m_colour);
        // The same 21 px as in sizeHint(). The two must change together, or names would be
        // shortened although there is room.
        const QRect text = rect().adjusted(21, 0, 0, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(m_name, Qt::ElideRight, text.width()));
    }

private:
    ReportAttachment m_attachment;
    QColor m_colour;
    QPixmap m_icon;
    QString m_name;
};

// Returns a tag without a parent; the layout it is added to gives it one. Its fixed size policy
// keeps it as small as its text when the name line has width left over.
QWidget *rpanelTag(const QString &text, const QColor &colour, bool dark)
{
    auto *tag =
        new KChipLabel(text, reportspal::panelChip(reportspal::kNameTag, colour, dark, 0.12, 0.25));
    tag->setObjectName(QStringLiteral("report-panel-ai-pill"));
    tag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return tag;
}

// A separator of 1 px. A plain QWidget paints no background of its own, so the colour goes into
// the palette and autoFillBackground makes Qt fill with it.
QWidget *rpanelLine(const QColor &colour)
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, colour);
    line->setPalette(pal);
    return line;
}

// Makes a label's text selectable by mouse once the pointer first comes over it. A selectable
// label lays its text out as a document, twice for every size it is asked; a conversation's
// many bubbles open much faster as plain labels, and a selection starts with the pointer over
// the label anyway.
class RpanelSelectOnHover final : public QObject {
public:
    // The helper is a child of the label, so a label that is never hovered takes its helper with
    // it when it is deleted.
    explicit RpanelSelectOnHover(QLabel *label) : QObject(label), m_label(label)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The press is watched as well as Enter, for a press that comes without the pointer having
        // entered first, as a touch may.
        if (watched == m_label &&
            (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress)) {
            // This happens once per label: the filter is taken off before the flags change, and
            // deleteLater() is used because the object is still running its own eventFilter().
            m_label->removeEventFilter(this);
            m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            deleteLater();
        }
        // The event is passed on, not eaten, so a press that switched selection on still reaches
        // the label and can start a selection at once.
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *m_label;
};

// The pointer is not kept: the helper belongs to the label and removes itself after its work.
void rpanelSelectableOnHover(QLabel *label)
{
    new RpanelSelectOnHover(label);
}

} // namespace

// ---- the detail view

QWidget *ReportPanelHome::detailView()
{
    // There are three possible faces, tested in this order: loading, failed, and the report
    // itself. The header is added before the tests, so the way back is there in every one of them.
    const ReportPanelPalette pal = palette();
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("report-panel-detail"));
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(detailHeader());
    if (m_detailLoading) {
        column->addWidget(new KLoading, 1);
        return face;
    }
    // A missing report counts as a failure even without an error flag. Code further down relies on
    // this return: conversation() reads m_detail without testing it again.
    if (m_detailError || !m_detail) {
        auto *retry = new QPushButton(t(QStringLiteral("rpanel_retry")));
        retry->setObjectName(QStringLiteral("report-panel-retry"));
        // The id is read at the moment of the click, not when the button is built.
        connect(retry, &QPushButton::clicked, this, [this] {
            kDetach(openDetail(m_detailId), QStringLiteral("opening a report in the panel"));
        });
        column->addWidget(
            stateBox(QStringLiteral("cloud"), t(QStringLiteral("rpanel_load_fail")), retry), 1);
        return face;
    }
    // From here on m_detail is set.
    const ReportPanelReport &reportMap = report();
    // The two faces of the report.
    auto *switchRow = new QWidget;
    auto *segments = new QHBoxLayout(switchRow);
    segments->setContentsMargins(12, 10, 12, 6);
    segments->setSpacing(KTheme::kSpaceXs);
    const QList<std::pair<QString, QString>> faces{
        {QStringLiteral("conv"), QStringLiteral("rpanel_tab_conversation")},
        {QStringLiteral("info"), QStringLiteral("rpanel_tab_details")}};
    // The chosen segment takes its look from m_detailTab at build time. A click does not restyle
    // the buttons: setDetailTab() changes the member and the rebuild makes new ones.
    for (const auto &[key, label] : faces) {
        const bool chosen = m_detailTab == key;
        const QColor ink = chosen ? Qt::white : pal.muted();
        auto *segment =
            new QPushButton(KIcons::named(key == u"conv" ? QStringLiteral("chat_bubble_outline")
                                                         : QStringLiteral("info"),
                                          ink),
                            t(label));
        // The key doubles as the end of the object name, giving "report-panel-sub-conv" and
        // "report-panel-sub-info".
        segment->setObjectName(QStringLiteral("report-panel-sub-") + key);
        segment->setCheckable(true);
        segment->setFixedHeight(36);
        segment->setChecked(chosen);
        segment->setCursor(Qt::PointingHandCursor);
        segment->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:9px;"
                           "padding:0px 12px;font-weight:600;min-height:36px;max-height:36px;}")
                .arg(chosen ? reportspal::kPanelAccent.name()
                            : (pal.dark ? QStringLiteral(KCSS_SLATE_800)
                                        : QStringLiteral(KCSS_SURFACE_MUTED)),
                     ink.name()));
        // The key is captured by value, because the loop variable is gone by the time of a click.
        connect(segment, &QPushButton::clicked, this, [this, key] { setDetailTab(key); });
        segments->addWidget(segment, 1);
    }
    column->addWidget(switchRow);
    if (reportMap.awaiting && mine())
        column->addWidget(confirmBox());
    if (m_detailTab == u"info") {
        column->addWidget(info(reportMap), 1);
    } else {
        // The conversation gets the stretch, so the reply field below it keeps its own height and
        // the message list gives way when the field grows. Without mine() there is no reply field
        // and the list takes all the room.
        column->addWidget(conversation(), 1);
        if (mine())
            column->addWidget(composer(reportMap));
    }
    return face;
}

void ReportPanelHome::setDetailTab(const QString &tab)
{
    // A second tap on the details tab does nothing, while one on the conversation tab goes on: it
    // builds the conversation again and brings its end into view.
    if (m_detailTab == tab && tab != u"conv")
        return;
    // The tab is stored before rebuild(), since detailView() picks the face from it, and scrolling
    // comes last, when the new conversation exists.
    m_detailTab = tab;
    rebuild();
    if (tab == u"conv")
        scrollConvToEnd();
}

QWidget *ReportPanelHome::detailHeader(std::function<void()> onBack)
{
    // The header is also made while the report is loading or has failed, so the report's fields
    // may still be empty here.
    const ReportPanelPalette pal = palette();
    const ReportPanelReport &reportMap = report();
    QString title = reportMap.subject;
    if (title.isEmpty()) {
        // Until the report brings its subject, the title is borrowed from the list row with the
        // same id. If no row matches, the title stays empty.
        for (const ReportPanelRow &row : m_items) {
            if (row.id == m_detailId) {
                title = row.subject;
                break;
            }
        }
    }
    auto *titleBox = new QWidget;
    auto *column = new QVBoxLayout(titleBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *titleLabel = new KKitLabel(QString(), reports_type::kDetailHeaderTitleLabelBoldPx,
                                     QFont::Bold, pal.text());
    titleLabel->setObjectName(QStringLiteral("report-panel-detail-title"));
    titleLabel->setToolTip(title);
    titleLabel->setText(title);
    // With an Ignored policy the length of the title does not count as a wish for width, so a long
    // subject cannot push the panel wider. The tooltip keeps the full text within reach.
    titleLabel->setMinimumWidth(40);
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(titleLabel);
    auto *line = new QHBoxLayout;
    line->setSpacing(KTheme::kSpaceS);
    line->addWidget(new KKitLabel(QStringLiteral("#") + QString::number(m_detailId),
                                  reports_type::kDetailHeaderNormalPx, QFont::Normal, pal.muted()));
    // Without a report there is no status to show; the number beside it comes from m_detailId,
    // which is known earlier.
    if (reportMap.present)
        line->addWidget(statusPill(reportMap.statusLabel, reportMap.statusColor, reportMap.status));
    line->addStretch(1);
    column->addLayout(line);
    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("report-panel-back"));
    back->setToolTip(t(QStringLiteral("rpanel_back")));
    back->setIcon(KLucide::icon(QStringLiteral("arrow-left"), pal.text(), 20));
    back->setIconSize({20, 20});
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    // The callback is captured by value because it outlives this call. Given none, the arrow goes
    // back to the list.
    connect(back, &QToolButton::clicked, this, [this, onBack] {
        if (onBack)
            onBack();
        else
            backToList();
    });
    return header(titleBox, {}, back);
}

// ---- the conversation

QWidget *ReportPanelHome::conversation()
{
    // A copy, because it is kept in m_convMessages for the later slices. QList shares its data, so
    // this costs little, and indexes into it stay valid if m_detail changes meanwhile.
    QList<ReportPanelMessage> messages = m_detail->messages;
    qsizetype latestCard = -1;
    // Looks for the newest message with a card, from the end. With no card latestCard stays -1,
    // which equals no index, so no bubble is treated as the latest card.
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (messages.at(i).card) {
            latestCard = i;
            break;
        }
    }
    // The scroll area may be resized while the panel is being torn down, so its callback tests
    // that the panel still exists.
    QPointer<ReportPanelHome> self(this);
    auto *scroll = new RpanelConvScroll([self] {
        if (self)
            self->scrollConvToEnd(2);
    });
    scroll->setObjectName(QStringLiteral("report-panel-conversation"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("report-panel-conversation-list"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(14);
    // The strip, when there is one, comes before m_convFirstIndex is taken, so older messages are
    // later inserted below it and not above.
    if (QWidget *strip = groupStrip())
        column->addWidget(strip);
    if (messages.isEmpty()) {
        column->addSpacing(20);
        column->addWidget(stateBox(QStringLiteral("chat_bubble_outline"),
                                   t(QStringLiteral("rpanel_no_messages")), nullptr));
    }
    // A short conversation comes with the face; a longer one with its newest messages, older
    // ones a slice per frame above them.
    m_convFirstIndex = column->count();
    // The index of the oldest message built so far. Equal to messages.size() it means none are
    // built, and 0 means all are.
    qsizetype first = messages.size();
    if (messages.size() <= kRpanelAtOnce) {
        for (qsizetype i = 0; i < messages.size(); ++i)
            column->addWidget(bubble(messages.at(i), i == latestCard));
        first = 0;
    } else if (m_convShownFor == m_detailId) {
        // Works backwards from the newest message, inserting each one above the last. Example with
        // 20 messages: number 19 is built in any case, then 18 and 17 while less than 3 ms have
        // passed, which leaves first at 17 at the lowest.
        QElapsedTimer clock;
        clock.start();
        while (first > 0 && messages.size() - first < kRpanelFirst &&
               (first == messages.size() || clock.elapsed() < kRpanelFirstMs)) {
            --first;
            column->insertWidget(m_convFirstIndex, bubble(messages.at(first), first == latestCard));
        }
    }
    // The stretch stays last, because slices go in at m_convFirstIndex; it holds a conversation
    // shorter than the view at the top.
    column->addStretch(1);
    // Each build gets a new number. A timer left over from an earlier build carries the old one,
    // and prependMessages() drops it instead of adding messages twice.
    const int build = ++m_convBuild;
    m_convMessages = messages;
    m_convBuilt = first;
    m_convLatestCard = latestCard;
    m_convList = content;
    m_convSlice = kRpanelLeast;
    // Set only after the test above has read it, so the first build for a report opens empty and
    // later builds for the same one start with messages.
    m_convShownFor = m_detailId;
    // With a zero delay the filling starts from the event loop, after this method has returned its
    // widget and the caller has had the chance to place it.
    if (first > 0)
        QTimer::singleShot(0, this, [this, build] { prependMessages(build); });
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns the content's autoFillBackground on. Set earlier,
    // it would be undone and the panel's own background would be covered.
    content->setAutoFillBackground(false);
    m_convScroll = scroll;
    return scroll;
}

void ReportPanelHome::prependMessages(int build)
{
    // Stops for a timer of an earlier build, for a list or scroll area that is gone, and when no
    // older messages are left.
    if (build != m_convBuild || !m_convList || !m_convScroll || m_convBuilt <= 0)
        return;
    // Once the newest messages fill the view, older ones wait while the panel slides: a slice
    // on top of a frame of the slide would make that frame twice as long.
    if (m_convScroll->verticalScrollBar()->maximum() > 0 && KOverlayHost::inTransition(this)) {
        // Nothing has been changed yet, so the same slice is simply tried again after the gap,
        // with the same build number.
        QTimer::singleShot(kRpanelSliceGapMs, this, [this, build] { prependMessages(build); });
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // The cast holds because conversation() gives this widget a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(m_convList->layout());
    QScrollBar *bar = m_convScroll->verticalScrollBar();
    // Measured from the end and before the insert: new messages come in above, so the distance to
    // the end is what stays the same for the reader.
    const int fromEnd = bar->maximum() - bar->value();
    // A reply card costs several messages: it ends a slice, or makes one alone.
    qsizetype from = m_convBuilt;
    // Example: 12 messages are left, the slice size is 4 and message 9 has a card. This run takes
    // 11 and 10 and stops before the card; the next starts at the card, takes it and stops, so it
    // is built by itself.
    while (from > 0 && m_convBuilt - from < m_convSlice) {
        const bool card = bool(m_convMessages.at(from - 1).card);
        if (card && from < m_convBuilt)
            break;
        --from;
        if (card)
            break;
    }
    // One widget per slice, filled before it is shown: showing it lays the list out once,
    // where a widget per message would lay it out again for every message.
    auto *slice = new QWidget;
    slice->setObjectName(QStringLiteral("report-panel-conversation-slice"));
    auto *sliceColumn = new QVBoxLayout(slice);
    sliceColumn->setContentsMargins(0, 0, 0, 0);
    // The same spacing as the list's own, so the joint between two slices looks like the gap
    // between two messages.
    sliceColumn->setSpacing(column->spacing());
    for (qsizetype i = from; i < m_convBuilt; ++i)
        sliceColumn->addWidget(bubble(m_convMessages.at(i), i == m_convLatestCard));
    column->insertWidget(m_convFirstIndex, slice);
    // Shown now and not left to the layout, which shows an added child only later from the event
    // loop. A hidden widget takes no room in a layout, so its height would be missing from the
    // sizes computed next.
    slice->show();
    const qsizetype built = m_convBuilt - from;
    // The slice now covers everything from this index on, and the next run ends just below it.
    m_convBuilt = from;
    // What the reader sees stays in place.
    column->activate();
    // Together with activate() this gives the list its new height at once. The bar's maximum would
    // otherwise still be the old one when the position is put back.
    m_convList->adjustSize();
    // Example: with maximum 600 and value 550 the distance is 50. If the slice raises the maximum
    // to 1014, the value becomes 964 and the same message stays under the reader's eyes.
    bar->setValue(bar->maximum() - fromEnd);
    // The next slice takes about the slice time, as this one went, growing at most to twice what
    // this one built: a slice that a reply card cut short says little of what the planned
    // count costs.
    const qint64 spent = std::max<qint64>(1, clock.elapsed());
    // At least 8, since built counts as no less than kRpanelLeast. That keeps the upper bound
    // above the lower one, which std::clamp needs.
    const qint64 most = std::min<qint64>(kRpanelMost, 2 * std::max<qint64>(built, kRpanelLeast));
    // Example: 4 messages in 3 ms give 4 * 6 / 3 = 8 for the next slice; if those 8 take 12 ms,
    // the one after is back at 4. The time spent counts as at least 1 ms, so there is no division
    // by zero.
    m_convSlice = int(std::clamp<qint64>(m_convSlice * kRpanelSliceMs / spent, kRpanelLeast, most));
    // When the last slice is in, no timer follows and the kept copy of the messages is let go.
    if (m_convBuilt > 0)
        // About a frame later: a paint and input run between slices.
        QTimer::singleShot(kRpanelSliceGapMs, this, [this, build] { prependMessages(build); });
    else
        m_convMessages.clear();
}

QWidget *ReportPanelHome::nameLine(const ReportPanelMessage &message, int kind, qint64 id)
{
    // Makes the line above a bubble. The kind arrives as an int and is turned back into
    // ReportAuthorKind here; bubble() passes the value it worked out for the message, so the line
    // and the bubble agree on the author.
    const ReportPanelPalette pal = palette();
    const auto author = ReportAuthorKind(kind);
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    // Other authors' names are indented 38 px, past the 28 px picture that bubble() puts on the
    // left. The user's own messages have no picture and need only a small margin.
    row->setContentsMargins(author == ReportAuthorKind::mine ? 4 : 38, 0, 4, 0);
    row->setSpacing(6);
    // The stretch comes before the name for the user's own messages and after it for others, which
    // puts the line on the same side as its bubble.
    if (author == ReportAuthorKind::mine)
        row->addStretch(1);
    QString name = message.userName;
    if (author == ReportAuthorKind::mine)
        name = t(QStringLiteral("rpanel_you"));
    else if (author == ReportAuthorKind::pellix)
        name = QStringLiteral("Pellix");
    auto *nameLabel =
        new KKitLabel(name, 12, author == ReportAuthorKind::pellix ? QFont::Bold : QFont::DemiBold,
                      author == ReportAuthorKind::pellix ? reportspal::kPanelAccent : pal.text());
    if (author == ReportAuthorKind::pellix)
        nameLabel->setObjectName(QStringLiteral("report-panel-pellix-name-") + QString::number(id));
    row->addWidget(nameLabel);
    if (author == ReportAuthorKind::pellix)
        row->addWidget(rpanelTag(t(QStringLiteral("rpanel_ai_assistant")), reportspal::kPanelAccent,
                                 pal.dark));
    else if (author == ReportAuthorKind::agent)
        row->addWidget(
            rpanelTag(t(QStringLiteral("rpanel_ai_agent")), KTone::kViolet600, pal.dark));
    // A message without a time gets no label at all, so no lone dot is left on the line.
    const QString &at = message.at;
    if (!at.isEmpty())
        row->addWidget(new KKitLabel(QStringLiteral("· ") + at, reports_type::kNameLineNormalPx,
                                     QFont::Normal, pal.muted()));
    if (author != ReportAuthorKind::mine)
        row->addStretch(1);
    return line;
}

// The row class is local to this file; this method is how a row is made from elsewhere. The widget
// comes back without a parent, so the caller must add it to a layout or delete it.
QWidget *ReportPanelHome::attachmentRow(const ReportAttachment &attachment, const QColor &colour)
{
    return new RpanelAttachmentRow(attachment, colour);
}

// The colours are taken from the palette at the time of the call, so an avatar does not follow a
// later change of theme by itself.
QWidget *ReportPanelHome::avatar(const QString &name, const QString &photo, int size)
{
    return new RpanelAvatar(name, photo, size, palette());
}

QWidget *ReportPanelHome::pellixAvatar(int radius)
{
    return new RpanelPellixAvatar(radius, palette().dark);
}

// Builds one message: the name line, then a row with the picture and either the reply card or a
// text bubble. Both the first build and the later slices come through here, so a message looks the
// same whichever way it was added.
QWidget *ReportPanelHome::bubble(const ReportPanelMessage &message, bool latestCard)
{
    const ReportPanelPalette pal = palette();
    // Without a chat group the set of agent ids is empty, and the author is then judged without
    // it.
    const QSet<qint64> agents = m_group ? m_group->agentUids() : QSet<qint64>();
    const ReportAuthorKind author = message.author(agents, m_me);
    const bool isMine = author == ReportAuthorKind::mine;
    const qint64 id = message.id;
    const std::optional<ReportCard> &card = message.card;
    const QString text = reportPanelClean(message.text);
    const QList<ReportAttachment> &attachments = message.attachments;

    auto *item = new QWidget;
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(nameLine(message, int(author), id));
    auto *row = new QHBoxLayout;
    row->setSpacing(KTheme::kSpaceS);
    QWidget *face = nullptr;
    if (!isMine) {
        QWidget *picture = nullptr;
        if (author == ReportAuthorKind::pellix) {
            picture = pellixAvatar(14);
        } else {
            picture = avatar(message.userName, message.userPhoto, 28);
            if (author == ReportAuthorKind::agent) {
                auto *badge = new KIconView(
                    KIcons::named(QStringLiteral("smart_toy"), reportspal::kPanelAccent), 12,
                    reportspal::kPanelAccent, picture);
                badge->setObjectName(QStringLiteral("report-panel-agent-badge"));
                // The badge is a child of the picture and sits in its lower right corner: 16 + 12
                // reaches the edge of the 28 px circle exactly.
                badge->setGeometry(16, 16, 12, 12);
                badge->setAutoFillBackground(true);
            }
        }
        row->addWidget(picture, 0, Qt::AlignBottom);
    }
    // A card takes the place of the bubble: the message's text is not shown in this branch, while
    // its attachments are listed under the card.
    if (card) {
        QWidget *actions = nullptr;
        // Buttons go only on the newest card, and only while the report is awaiting and mine()
        // holds. An earlier card gets a null widget, so an answer cannot be given on an outdated
        // one.
        if (latestCard && report().awaiting && mine())
            actions = cardActions();
        auto *cardColumn = new QWidget;
        cardColumn->setObjectName(QStringLiteral("report-panel-card-") + QString::number(id));
        auto *cardLayout = new QVBoxLayout(cardColumn);
        cardLayout->setContentsMargins(0, 0, 0, 0);
        cardLayout->setSpacing(6);
        auto *view =
            new ReportReplyCard(*card, KSession::instance().lang(), actions, pal.brightness());
        view->setObjectName(QStringLiteral("rcard-") + QString::number(id));
        cardLayout->addWidget(view);
        for (const ReportAttachment &attachment : attachments)
            cardLayout->addWidget(attachmentRow(attachment, reportspal::kPanelAccent));
        row->addWidget(cardColumn, 1);
        face = cardColumn;
    } else {
        const QColor fill = isMine ? reportspal::kPanelAccent
                            : author == ReportAuthorKind::pellix
                                ? (pal.dark ? KTone::kNavySlate : KTone::kSoftBlue)
                                : (pal.dark ? KTone::kSlate800 : KRole::kSurfaceMuted);
        const QColor ink = isMine ? QColor(Qt::white) : pal.text();
        auto *box = new RChatBubble(fill, isMine);
        const int windowWidth = window() ? window()->width() : 0;
        // Example: a sheet in a 410 px window allows 319 px, a side panel in a 1440 px window 518
        // px. In a 600 px window the side panel's share would be 216 px, so the floor of 260
        // applies.
        box->setMaximumWidth(std::max(260, int(windowWidth * (m_sheet ? 0.78 : 0.36))));
        box->setObjectName(author == ReportAuthorKind::pellix
                               ? QStringLiteral("report-panel-pellix-bubble-") + QString::number(id)
                               : QStringLiteral("report-panel-bubble-") + QString::number(id) +
                                     (isMine ? QStringLiteral("-mine") : QString()));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(12, 9, 12, 9);
        inner->setSpacing(6);
        // A message with attachments alone gets no empty label, which would add height and spacing
        // to the bubble.
        if (!text.isEmpty()) {
            auto *label =
                new KKitLabel(text, reports_type::kBubbleLabelNormalPx, QFont::Normal, ink);
            label->setObjectName(QStringLiteral("report-panel-bubble-text"));
            label->setWordWrap(true);
            // Selection is switched on late because a conversation builds many of these labels at
            // once.
            rpanelSelectableOnHover(label);
            inner->addWidget(label);
        }
        for (const ReportAttachment &attachment : attachments)
            inner->addWidget(
                attachmentRow(attachment, isMine ? QColor(Qt::white) : reportspal::kPanelAccent));
        // One stretch per row pushes the bubble to its side: before it for the user's own
        // messages, after it for others.
        if (isMine)
            row->addStretch(1);
        row->addWidget(box, 0, Qt::AlignBottom);
        if (!isMine)
            row->addStretch(1);
        face = box;
    }
    Q_UNUSED(face);
    column->addLayout(row);
    if (card)
        item->setObjectName(QStringLiteral("report-panel-card-item-") + QString::number(id));
    return item;
}

// ---- the chat group

QWidget *ReportPanelHome::groupStrip()
{
    // Null means no strip, and conversation() tests for it before adding.
    if (!m_group)
        return nullptr;
    const ReportPanelGroup &group = *m_group;
    // Even a group that does not exist yet is offered when mine() holds, because openVelchat() can
    // have it created.
    const bool shown = group.exists || group.canJoin || group.isMember || mine();
    if (!shown)
        return nullptr;
    const ReportPanelPalette pal = palette();
    const bool archived = group.archived;
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("report-panel-group"));
    auto *column = new QVBoxLayout(strip);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(KTheme::kSpaceS);
    auto *noteRow = new QHBoxLayout;
    noteRow->setSpacing(KTheme::kSpaceS);
    noteRow->addWidget(
        new KIconView(KIcons::named(QStringLiteral("forum"), reportspal::kPanelAccent), 18,
                      reportspal::kPanelAccent),
        0, Qt::AlignTop);
    auto *note = new KKitLabel(
        t(archived ? QStringLiteral("rpanel_group_archived") : QStringLiteral("rpanel_group_hint")),
        reports_type::kGroupStripNoteNormalPx, QFont::Normal, pal.muted());
    note->setObjectName(QStringLiteral("report-panel-group-note"));
    note->setWordWrap(true);
    noteRow->addWidget(note, 1);
    column->addLayout(noteRow);
    auto *wrap = new QWidget;
    wrap->setObjectName(QStringLiteral("report-panel-group-wrap"));
    auto *flow = new QHBoxLayout(wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(KTheme::kSpaceXs);
    const QList<ReportPanelGroupMember> &members = group.members;
    // Shows six faces at most; further members are left out without a count. With no members only
    // the stretch and the button remain.
    for (qsizetype i = 0; i < std::min<qsizetype>(6, members.size()); ++i) {
        const ReportPanelGroupMember &member = members.at(i);
        // The member with uid 43 gets the assistant's circle. Others get an empty photo address,
        // so their initials are painted and nothing is loaded.
        QWidget *face = member.uid == u"43" ? pellixAvatar(10) : avatar(member.name, QString(), 20);
        face->setToolTip(member.name);
        flow->addWidget(face);
    }
    flow->addStretch(1);
    // An archived group keeps its note and faces but has no button to open it.
    if (!archived) {
        auto *open =
            new QPushButton(KIcons::named(QStringLiteral("open_in_new"), reportspal::kPanelAccent),
                            t(QStringLiteral("rpanel_open_velchat")));
        open->setObjectName(QStringLiteral("report-panel-velchat"));
        open->setFlat(true);
        open->setCursor(Qt::PointingHandCursor);
        open->setEnabled(!m_busy);
        open->setStyleSheet(
            QStringLiteral("QPushButton{color:%1;font-weight:600;border:none;padding:4px 6px;}"
                           "QPushButton:disabled{color:%2;}")
                .arg(reportspal::kPanelAccent.name(), pal.muted().name()));
        connect(open, &QPushButton::clicked, this, [this] {
            kDetach(openVelchat(), QStringLiteral("opening the report's chat group"));
        });
        flow->addWidget(open);
    }
    column->addWidget(wrap);
    strip->setAutoFillBackground(true);
    QPalette colours = strip->palette();
    colours.setColor(QPalette::Window, pal.dark ? KTone::kNavyDeep : KTone::kMistBlue);
    strip->setPalette(colours);
    return strip;
}

// Opens the chat group in three steps, each of which may end the work: have the group created if
// it does not exist, try the chat program, then the web page. The message at the end is reached
// only when no way worked.
QCoro::Task<void> ReportPanelHome::openVelchat()
{
    // m_busy is shared with sendReply(), so neither starts while the other is waiting on the
    // server.
    if (!m_group || m_busy)
        co_return;
    QPointer<ReportPanelHome> self(this);
    // A local copy, because m_group may be replaced during the awaits below.
    ReportPanelGroup group = *m_group;
    if (!group.exists) {
        // Set before rebuild(), so the new buttons come up disabled while the request runs.
        m_busy = true;
        rebuild();
        // Stays empty when the request throws and also when the answer holds no existing group, so
        // both cases end in the same failure message.
        std::optional<ReportPanelGroup> ensured;
        try {
            kjson::Object body;
            body["id"] = m_detailId;
            body["action"] = "group_ensure";
            QCoro::Task<kjson::Object> call = KApi::instance().post(
                area::reports::endpoints::kReportPanel.url(), std::move(body));
            const kjson::Object answer = co_await std::move(call);
            std::optional<ReportPanelGroup> made = ReportPanelGroupAnswer::groupOf(answer);
            if (made && made->exists)
                ensured = std::move(made);
        } catch (const KApiError &) {
        }
        // The panel may have been closed during the request. This test must come before any use of
        // a member.
        if (!self)
            co_return;
        m_busy = false;
        if (!ensured) {
            rebuild();
            say(t(QStringLiteral("rpanel_action_fail")), true);
            co_return;
        }
        // Both the member and the local copy are updated: the rebuilt strip reads the first and
        // the rest of this method the second.
        m_group = *ensured;
        group = *ensured;
        rebuild();
    }
    QString appLink = group.deepLink;
    if (appLink.isEmpty()) {
        // Without a link from the server one is made from the conversation's id, if that is at
        // least 1. With neither, appLink stays empty and the web page is tried.
        const qint64 conversation = group.conversationId;
        if (conversation >= 1)
            appLink = QStringLiteral("velchat://chat?c=") + QString::number(conversation);
    }
    // Only the chat program's own links go to the system: a server link of another scheme
    // (a file, a program) is never launched.
    const QUrl url(appLink, QUrl::StrictMode);
    // The scheme is compared on the parsed address and without regard to case. An address that
    // strict parsing rejects is passed over, and the web page is tried instead.
    if (!appLink.isEmpty() && url.isValid() &&
        url.scheme().compare(u"velchat", Qt::CaseInsensitive) == 0) {
        QCoro::Task<bool> asking = KVelchat::canOpenScheme();
        const bool can = co_await std::move(asking);
        if (!self)
            co_return;
        // When the scheme cannot be opened, or opening it fails, the code goes on to the web
        // address.
        if (can && QDesktopServices::openUrl(url))
            co_return;
    }
    const QString web = group.webUrl;
    if (!web.isEmpty() && kOpenWeb(web))
        co_return;
    say(t(QStringLiteral("rpanel_action_fail")), true);
}

// ---- the reply

QWidget *ReportPanelHome::composer(const ReportPanelReport &reportMap)
{
    // Runs again at each rebuild while the conversation is shown, so whatever must survive, above
    // all the typed text, is kept in members and put back here.
    const ReportPanelPalette pal = palette();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("report-panel-composer"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(rpanelLine(pal.line()));
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(12, 6, 12, 10);
    inner->setSpacing(6);
    if (reportMap.completed) {
        auto *note = new KKitLabel(t(QStringLiteral("rpanel_reply_reopens")),
                                   reports_type::kComposerNoteNormalPx, QFont::Normal,
                                   pal.dark ? KTone::kAmber400 : reportspal::kWaitingText);
        note->setObjectName(QStringLiteral("report-panel-reply-note"));
        note->setWordWrap(true);
        inner->addWidget(note);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(KTheme::kSpaceS);
    auto *field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("report-panel-reply"));
    field->setPlaceholderText(t(QStringLiteral("rpanel_reply_ph")));
    // Puts the draft back from m_reply. This is done before textChanged is connected, so restoring
    // the text does not count as typing.
    field->setPlainText(m_reply);
    // A new field starts with its cursor at the beginning; this lets the user go on typing after a
    // rebuild.
    field->moveCursor(QTextCursor::End);
    field->setStyleSheet(
        QStringLiteral("QPlainTextEdit{border:1px solid %1;border-radius:12px;padding:4px 6px;"
                       "background:%2;color:%3;}")
            .arg(pal.line().name(),
                 pal.dark ? QStringLiteral(KCSS_SLATE_800) : QStringLiteral(KCSS_SURFACE),
                 pal.text().name()));
    // The document of a QPlainTextEdit gives its height in lines, not pixels, wrapped lines
    // included. Example: with a line spacing of 16 px, three lines make 48 px, plus the frame, the
    // document margins and 12 px. The count is held between 1 and 5.
    const auto fit = [field] {
        const int line = field->fontMetrics().lineSpacing();
        const int lines = std::clamp(int(field->document()->size().height()), 1, 5);
        field->setFixedHeight(line * lines + 2 * field->frameWidth() +
                              int(2 * field->document()->documentMargin()) + 12);
        // Below five lines all the text fits, so a bar would only flicker while the field grows.
        field->setVerticalScrollBarPolicy(lines < 5 ? Qt::ScrollBarAlwaysOff
                                                    : Qt::ScrollBarAsNeeded);
    };
    fit();
    connect(field, &QPlainTextEdit::textChanged, this, [this, field, fit] {
        fit();
        // Only the current field may write the draft. After a rebuild an older field can still be
        // alive for a moment, and its changes must not overwrite m_reply.
        if (field == m_replyField) {
            m_reply = field->toPlainText();
            updateSend();
        }
    });
    row->addWidget(field, 1);
    auto *send = new QPushButton;
    send->setObjectName(QStringLiteral("report-panel-send"));
    send->setToolTip(t(QStringLiteral("rpanel_send")));
    send->setFixedSize(40, 40);
    send->setIconSize({18, 18});
    send->setCursor(Qt::PointingHandCursor);
    send->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:20px;}"
                                       "QPushButton:disabled{background:%2;}")
                            .arg(reportspal::kPanelAccent.name(),
                                 kWithAlpha(reportspal::kPanelAccent, 0.4).name(QColor::HexArgb)));
    if (m_busy) {
        // The ring replaces the icon and is centred by hand: (40 - 18) / 2 = 11.
        auto *ring = new KLoading(18, Qt::white, send);
        ring->setGeometry(11, 11, 18, 18);
    } else {
        send->setIcon(KLucide::icon(QStringLiteral("send"), Qt::white, 18));
    }
    connect(send, &QPushButton::clicked, this,
            [this] { kDetach(sendReply(), QStringLiteral("sending a reply on a report")); });
    row->addWidget(send, 0, Qt::AlignBottom);
    inner->addLayout(row);
    column->addLayout(inner);
    // Both members must point to the new widgets before updateSend(), which reaches the button
    // through m_send.
    m_replyField = field;
    m_send = send;
    updateSend();
    return box;
}

void ReportPanelHome::updateSend()
{
    // The same conditions as at the start of sendReply(), so the button is enabled just when a
    // click would send something. A text of blanks alone does not count.
    if (m_send)
        m_send->setEnabled(!m_busy && !m_reply.trimmed().isEmpty());
}

QCoro::Task<void> ReportPanelHome::sendReply()
{
    // The text is copied before the rebuild and the await. m_reply itself stays untouched until
    // the server has accepted the reply, so after a failure the field comes back with the text in
    // it.
    const QString text = m_reply.trimmed();
    if (text.isEmpty() || m_busy)
        co_return;
    QPointer<ReportPanelHome> self(this);
    // Blocks a second send, and the rebuild then shows the ring in place of the send icon.
    m_busy = true;
    rebuild();
    kjson::Object body;
    body["id"] = m_detailId;
    body["action"] = "comment";
    body["comment_text"] = kjson::jstr(text);
    // Stays false when the call throws. In that case refusal is empty too, and the user gets the
    // general message instead of the server's own words.
    bool sent = false;
    QString refusal;
    try {
        QCoro::Task<kjson::Object> call =
            KApi::instance().post(area::reports::endpoints::kReportViewPage.url(), std::move(body));
        const kjson::Object answer = co_await std::move(call);
        const ReportPostAnswer posted = ReportPostAnswer::fromJson(answer);
        if (posted.refused)
            refusal = posted.message.trimmed();
        else
            sent = true;
    } catch (const KApiError &) {
    }
    if (!self)
        co_return;
    if (!sent) {
        m_busy = false;
        rebuild();
        say(refusal.isEmpty() ? t(QStringLiteral("rpanel_send_fail")) : refusal, true);
        co_return;
    }
    // The draft is cleared before the later rebuild; otherwise the new field would be filled with
    // the text just sent.
    m_reply.clear();
    if (m_replyField)
        m_replyField->clear();
    say(t(QStringLiteral("rpanel_sent")));
    // m_busy stays true while the report is loaded again, so nothing more can be sent until the
    // new message is there to be shown.
    QCoro::Task<void> reloading = loadDetail();
    co_await std::move(reloading);
    if (!self)
        co_return;
    // The list is refreshed without waiting for it, since the conversation does not depend on it.
    kDetach(loadList(), QStringLiteral("loading the report panel list"));
    m_busy = false;
    rebuild();
}

// ---- the details

QWidget *ReportPanelHome::info(const ReportPanelReport &reportMap)
{
    const ReportPanelPalette pal = palette();
    const bool completed = reportMap.completed;
    // Pairs of a text key and a value. Rows without a value may be added freely, because the loop
    // below leaves them out.
    QList<std::pair<QString, QString>> rows{
        {QStringLiteral("rpanel_status"), reportMap.statusLabel},
        {QStringLiteral("rpanel_type"), reportMap.typeLabel},
        {QStringLiteral("rpanel_opened_at"), reportMap.createdAt}};
    if (!completed) {
        rows.append({QStringLiteral("rpanel_open_for"), reportMap.openAge});
    } else {
        rows.append({QStringLiteral("rpanel_resolved_by"), reportMap.resolvedBy});
        rows.append({QStringLiteral("rpanel_resolved_at"), reportMap.resolvedAt});
    }
    const QString &pageTitle = reportMap.pageTitle;
    // Without a page title the context label stands in for it; if that is empty too, the row
    // disappears.
    rows.append({QStringLiteral("rpanel_page"),
                 pageTitle.trimmed().isEmpty() ? reportMap.contextLabel : pageTitle});

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("report-panel-details"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 16);
    column->setSpacing(14);
    QWidget *table = rdetBox(QStringLiteral("report-panel-info"), Qt::transparent, pal.line());
    auto *tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(12, 4, 12, 4);
    tableColumn->setSpacing(0);
    bool first = true;
    for (const auto &[key, value] : rows) {
        // A lone dash counts as no value, the same as blank text.
        const QString shown = value.trimmed();
        if (shown.isEmpty() || shown == u"—")
            continue;
        // The separator goes before each shown row but the first. A flag is used and not the
        // index, because the first rows may have been skipped.
        if (!first)
            tableColumn->addWidget(rpanelLine(pal.line()));
        first = false;
        auto *line = new QWidget;
        // Cuts the seven characters of "rpanel_" off the key: "rpanel_status" becomes
        // "report-panel-info-status".
        line->setObjectName(QStringLiteral("report-panel-info-") + key.mid(7));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(10);
        auto *label =
            new KKitLabel(t(key), reports_type::kInfoLabelNormalPx, QFont::Normal, pal.muted());
        // A fixed width lines the values up in one column, although each row is a layout of its
        // own.
        label->setFixedWidth(110);
        label->setWordWrap(true);
        row->addWidget(label, 0, Qt::AlignTop);
        auto *valueLabel = new KKitLabel(value, reports_type::kInfoValueLabelDemiBoldPx,
                                         QFont::DemiBold, pal.text());
        valueLabel->setWordWrap(true);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(valueLabel, 1);
        tableColumn->addWidget(line);
    }
    column->addWidget(table);
    // Captures by reference, which is sound only because it is called within this method and not
    // stored.
    const auto section = [&](const QString &key, const QString &text, const QString &name) {
        auto *head = new KKitLabel(t(key), reports_type::kInfoHeadBoldPx, QFont::Bold, pal.text());
        column->addWidget(head);
        auto *body =
            new KKitLabel(text, reports_type::kInfoBodyNormalPx, QFont::Normal, pal.text());
        body->setObjectName(name);
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(body);
    };
    // Tested on trimmed text, so a description of blanks alone does not leave a heading with
    // nothing under it.
    if (!reportMap.description.trimmed().isEmpty())
        section(QStringLiteral("rpanel_description"), reportPanelClean(reportMap.description),
                QStringLiteral("report-panel-description"));
    if (!reportMap.releaseNote.trimmed().isEmpty())
        section(QStringLiteral("rpanel_release_note"), reportMap.releaseNote.trimmed(),
                QStringLiteral("report-panel-release-note"));
    auto *full =
        new QPushButton(KIcons::named(QStringLiteral("open_in_new"), reportspal::kPanelAccent),
                        t(QStringLiteral("rpanel_full_page")));
    full->setObjectName(QStringLiteral("report-panel-full"));
    full->setCursor(Qt::PointingHandCursor);
    full->setMinimumHeight(40);
    full->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;border:1px solid %1;border-radius:10px;"
                       "padding:6px 14px;font-weight:600;background:transparent;}")
            .arg(reportspal::kPanelAccent.name()));
    connect(full, &QPushButton::clicked, this,
            [this] { kDetach(fullPage(), QStringLiteral("opening the full report page")); });
    column->addWidget(full, 0, Qt::AlignLeft);
    column->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // After setWidget() for the same reason as in conversation(): that call turns the fill on.
    content->setAutoFillBackground(false);
    return scroll;
}

QCoro::Task<void> ReportPanelHome::fullPage()
{
    // Without a navigator the button does nothing.
    KNavigator *navigator = pages();
    if (!navigator)
        co_return;
    QPointer<ReportPanelHome> self(this);
    // Kept apart from m_detailId, which may name another report by the time the push completes.
    const qint64 id = m_detailId;
    QCoro::Task<QVariant> pushed = navigator->push(kMakeScreen(ReportDetailArgs{id, {}, {}}));
    co_await std::move(pushed);
    // The report is loaded again, as it may have changed meanwhile, but only if the panel still
    // exists and still shows the same one.
    if (self && m_detailId == id)
        kDetach(loadDetail(), QStringLiteral("loading a report in the panel"));
}
