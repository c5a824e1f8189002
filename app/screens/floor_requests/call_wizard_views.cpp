// The help-call wizard's views: frame, head, steps bar, step pages with their cards, summary
// rail, status line and action bar. They read the wizard's state and call its operations.
#include "screens/floor_requests/call_caches.h"
#include "screens/floor_requests/call_wizard.h"
#include "screens/floor_requests/call_wizard_widgets.h"
#include "screens/floor_requests/floor_requests_style.h"

#include "dadi/model/dadi_model.h"
#include "screens/floor_requests/floor_requests_type.h"
#include "ui/theme/fa_icons.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace area::floor_requests {

using namespace call_views;

// Builds the wizard's widgets from its current state and rebuilds most of them on each refresh.
// The frame, the scroll area and four line edits are made once; head, steps bar, rail, status,
// cards and actions are replaced by refresh, so no pointer to them may be kept across a call.
// Cards carry small handlers that capture a key, an id or a target by value and pass it to the
// wizard's choose methods. Filters read the line edits trimmed, and a null field counts as empty
// text. The summary slots are built in one place and shown in the rail, on the review page or on
// the sent page.
QString EcaWizard::query(const QLineEdit *field) const
{
    return field ? field->text().trimmed() : QString();
}

// Makes the parts that outlive a refresh. It must run before refresh, which returns early while
// m_root is null. Nothing is put into m_root here: refresh fills that layout on each pass,
// including m_middle with the scroll area in it.
void EcaWizard::buildFrame()
{
    // A child widget paints no background of its own by default, so the Window colour set below
    // would not show without this flag.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, CallStyle::kSurface);
    setPalette(palette);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(CallStyle::kGap, CallStyle::kGap, CallStyle::kGap, CallStyle::kGap);
    m_root->setSpacing(12);
    m_callerQ = searchField(this, QStringLiteral("eca-search-caller"));
    m_placeQ = searchField(this, QStringLiteral("eca-search-place"));
    m_targetQ = searchField(this, QStringLiteral("eca-search-target"));
    m_customPlace = searchField(this, QStringLiteral("eca-custom-place"));
    m_customPlace->setClearButtonEnabled(false);
    m_customPlace->setMaxLength(CallStyle::kCustomPlaceMax);
    // The fields start outside any layout and hidden; buildStepTop or stepPlace moves one into the
    // page when its step needs it. Each edit triggers a refresh, which is how the cards follow the
    // typing. Refresh itself changes only placeholders, never the text, so it does not trigger
    // itself.
    for (QLineEdit *field : {m_callerQ, m_placeQ, m_targetQ, m_customPlace}) {
        field->hide();
        connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("eca-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page needs no parent here because setWidget hands it to the scroll area, which owns it
    // from then on.
    m_page = new QWidget;
    m_pageLayout = new QVBoxLayout(m_page);
    m_pageLayout->setContentsMargins(0, 0, 4, 0);
    m_pageLayout->setSpacing(12);
    m_scroll->setWidget(m_page);
    // The child selectors reach the scroll area and the page inside its viewport, and stop there.
    // A looser descendant rule would also paint the cards and labels on the page.
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea#eca-scroll, QScrollArea#eca-scroll > QWidget > QWidget {"
                       " background: %1; }")
            .arg(CallStyle::kSurface.name()));
    // This layout has no parent until refresh adds it to m_root. The scroll area takes the
    // stretch, so the rail that refresh may place to its right keeps its own width.
    m_middle = new QHBoxLayout;
    m_middle->setSpacing(CallStyle::kGap);
    m_middle->addWidget(m_scroll, 1);
}

// Brings the whole view in line with the state. The order of additions is the order on screen:
// head, steps bar, middle row, status, actions. The step top is treated apart from the cards,
// because it holds the search field the user may be typing in, and replacing that would interrupt
// the typing.
void EcaWizard::refresh()
{
    if (!m_root)
        return;
    // Head, steps and the row below are laid out anew; the search fields stay.
    retire(m_head);
    retire(m_stepsBar);
    retire(m_railBox);
    retire(m_status);
    retire(m_actions);
    // Empties the root layout so that the rows can be added again in order. For a widget row the
    // taken item is only a wrapper, and deleting it leaves the widget alone. For m_middle the item
    // is the layout object itself, so deleting it would destroy the row that holds the scroll
    // area. Taking it out also clears its parent, which lets addLayout accept it again below.
    while (m_root->count() > 0) {
        QLayoutItem *item = m_root->takeAt(0);
        if (item->layout() == m_middle) {
            // kept
        } else {
            delete item;
        }
    }
    buildHead();
    m_root->addWidget(m_head);
    if (!m_sent) {
        buildStepsBar();
        m_root->addWidget(m_stepsBar);
    }
    // The middle row alone has a stretch factor, so spare height goes to the scrolling page and
    // not to the head or the action bar.
    m_root->addLayout(m_middle, 1);
    // Without a rail the slots are not lost: stepReview shows them under the reasons when noRail
    // is set, and success shows them after sending.
    if (!m_layout.noRail && !m_sent) {
        m_railBox = rail();
        m_middle->addWidget(m_railBox);
    }
    // The step page: its title and search stay while the step stays, the cards are made anew.
    if (m_stepTopFor != (m_sent ? 5 : m_step)) {
        m_stepTopFor = m_sent ? 5 : m_step;
        // The fields are moved back to the wizard before the old top is retired, since a child
        // goes with its parent. The explicit hide matters as well: stepPlace reads isHidden on the
        // custom field to tell whether it has just appeared.
        for (QLineEdit *field : {m_callerQ, m_placeQ, m_targetQ, m_customPlace}) {
            field->hide();
            field->setParent(this);
        }
        retire(m_stepTop);
        buildStepTop();
        m_pageLayout->insertWidget(0, m_stepTop);
        // Only a new step starts at the top. Doing this on each refresh would throw the user back
        // up after each choice further down the page.
        m_scroll->verticalScrollBar()->setValue(0);
    }
    if (m_stepTop) {
        // Texts are looked up again on each pass, so a change of wording or language reaches the
        // kept step top without rebuilding it. Labels without a textKey are left alone, and a line
        // whose text comes out empty is hidden so that it takes no space.
        for (QLabel *line : m_stepTop->findChildren<QLabel *>()) {
            const QString key = line->property("textKey").toString();
            if (key.isEmpty())
                continue;
            line->setText(t(key));
            line->setVisible(!line->text().isEmpty());
        }
        for (QLineEdit *field : m_stepTop->findChildren<QLineEdit *>())
            field->setPlaceholderText(t(field->property("hintKey").toString()));
    }
    retire(m_cards);
    m_cards = buildBody();
    // The page layout holds the step top at index 0, the cards at index 1 and a stretch after
    // them. The two fixed indexes rely on the top having been inserted first.
    m_pageLayout->insertWidget(1, m_cards);
    // With only the top and the cards the count is 2, so the stretch is added and makes it 3.
    // Later passes then find it in place; adding one each time would pile up spacers.
    if (m_pageLayout->count() < 3)
        m_pageLayout->addStretch(1);
    // The status row is added even when there is nothing to say, because status then returns a
    // hidden box and not null.
    m_status = status();
    m_root->addWidget(m_status);
    if (!m_sent) {
        m_actions = actions();
        m_root->addWidget(m_actions);
    }
}

// Builds the title row anew, which is also how the close button follows m_sending and the compact
// layout.
void EcaWizard::buildHead()
{
    m_head = new QWidget;
    m_head->setObjectName(QStringLiteral("eca-head"));
    auto *row = new QHBoxLayout(m_head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new EcaGlyph(QStringLiteral("fa-bell"), 20, CallStyle::kOnAccent,
                                CallStyle::kAccent, 44, 12));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *title = text(t(QStringLiteral("title")), floor_requests_type::kBuildHeadTitleBoldPx,
                         QFont::Bold, CallStyle::kText);
    title->setObjectName(QStringLiteral("eca-title"));
    titles->addWidget(title);
    // The newer subtitle text wins if it exists; an empty lookup falls back to the older key, so a
    // text set that has only that one still gives a subtitle.
    const QString subtitleV2 = t(QStringLiteral("subtitle_v2"));
    titles->addWidget(text(subtitleV2.isEmpty() ? t(QStringLiteral("subtitle")) : subtitleV2,
                           floor_requests_type::kBuildHeadNormalPx, QFont::Normal,
                           CallStyle::kMuted));
    row->addLayout(titles, 1);
    // The local variable hides the method of the same name, so the handler has to write
    // this->close(). In the compact layout the caption is empty and the icon alone marks the
    // button.
    QPushButton *close = button(m_layout.compact ? QString() : t(QStringLiteral("cancel")),
                                QStringLiteral("fa-xmark"), false, [this] { this->close(); });
    close->setObjectName(QStringLiteral("eca-close"));
    close->setMinimumWidth(0);
    // While a call is being sent the button is disabled, so the wizard cannot be closed from here
    // halfway through.
    close->setEnabled(!m_sending);
    row->addWidget(close, 0, Qt::AlignTop);
}

// The captions stand in step order, the same 1 to 4 that buildStepTop and buildBody switch on. A
// step added or moved has to change in all three, and also in the step counter that actions
// writes.
void EcaWizard::buildStepsBar()
{
    m_stepsBar =
        new EcaStepsBar({t(QStringLiteral("step_caller")), t(QStringLiteral("step_place")),
                         t(QStringLiteral("step_target")), t(QStringLiteral("step_review"))},
                        m_step, m_layout.compact);
}

// Builds the heading part of a step and moves that step's search field into it. The labels are
// created empty and carry only their text keys; refresh fills them directly afterwards, so a call
// from elsewhere would leave them blank.
void EcaWizard::buildStepTop()
{
    m_stepTop = new QWidget;
    auto *column = new QVBoxLayout(m_stepTop);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The texts follow the options (see `refresh`), so each line keeps its key.
    const auto title = [&](const QString &key, const QString &help) {
        QLabel *heading = text(QString(), floor_requests_type::kBuildStepTopHeadingBoldPx,
                               QFont::Bold, CallStyle::kText);
        heading->setObjectName(QStringLiteral("eca-step-title"));
        heading->setProperty("textKey", key);
        column->addWidget(heading);
        if (!help.isEmpty()) {
            QLabel *line = text(QString(), floor_requests_type::kBuildStepTopLineNormalPx,
                                QFont::Normal, CallStyle::kMuted);
            line->setObjectName(QStringLiteral("eca-step-help"));
            line->setProperty("textKey", help);
            column->addWidget(line);
        }
    };
    // Changing the parent hides a widget, and refresh has hidden the field before as well, so the
    // show at the end is required. The hint key is stored and not resolved, for refresh to look up
    // on each pass.
    const auto search = [&](QLineEdit *field, const QString &hint) {
        field->setParent(m_stepTop);
        field->setProperty("hintKey", hint);
        column->addWidget(field);
        field->show();
    };
    // After sending, the top stays an empty widget: it still fills index 0 of the page layout, so
    // the cards keep index 1, and the line edits stay hidden.
    if (m_sent)
        return;
    switch (m_step) {
    case 1:
        title(QStringLiteral("caller"), QStringLiteral("caller_help"));
        search(m_callerQ, QStringLiteral("search_caller"));
        break;
    case 2:
        title(QStringLiteral("place"), QStringLiteral("place_help"));
        search(m_placeQ, QStringLiteral("search_place"));
        break;
    case 3:
        title(QStringLiteral("select_target"), QString());
        search(m_targetQ, QStringLiteral("search"));
        break;
    default:
        title(QStringLiteral("confirm_title"), QString());
        QLabel *note = text(QString(), floor_requests_type::kBuildStepTopNoteDemiBoldPx,
                            QFont::DemiBold, CallStyle::kMuted);
        note->setProperty("textKey", QStringLiteral("note"));
        column->addWidget(note);
        break;
    }
}

// Picks the content below the step top. Each branch returns a new widget without a parent, which
// refresh owns through m_cards and the page layout. The sent state is tested first because m_step
// still holds the last step then.
QWidget *EcaWizard::buildBody()
{
    if (m_sent)
        return success();
    switch (m_step) {
    case 1:
        return stepCaller();
    case 2:
        return stepPlace();
    case 3:
        return stepTarget();
    default:
        return stepReview();
    }
}

// Shared by the caller and target steps. The caller decides the subtitle, the badge and what a tap
// does; an empty subtitle or badge leaves that part out. The group flag is only passed on to the
// avatar.
QWidget *EcaWizard::personCard(const EcaPerson &person, const QString &subtitle, bool selected,
                               std::function<void()> onTap, const QString &badge, bool group)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *pictureBox = new QWidget;
    // The box is 6 pixels wider than the avatar, so a badge aligned to the right edge of the box
    // sticks out past the picture.
    pictureBox->setFixedSize(CallStyle::kAvatar + 6, CallStyle::kAvatar);
    QWidget *picture = avatar(m_api, person.name, person.photoUrl, CallStyle::kAvatar, group);
    picture->setParent(pictureBox);
    picture->move(0, 0);
    if (!badge.isEmpty()) {
        QLabel *pill = text(badge, floor_requests_type::kPersonCardPillBoldPx, QFont::Bold,
                            CallStyle::kOnAccent, false);
        pill->setParent(pictureBox);
        pill->setObjectName(QStringLiteral("eca-you"));
        pill->setStyleSheet(QStringLiteral("background: %1; border-radius: 7px; padding: 0 5px;")
                                .arg(CallStyle::kBadgeGround.name()));
        // The badge is in no layout, so nothing sizes it. It has to be fitted to its text first,
        // since its width decides the position in the next line.
        pill->adjustSize();
        pill->move(pictureBox->width() - pill->width(), 0);
    }
    row->addWidget(pictureBox);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(
        text(person.name, floor_requests_type::kPersonCardBoldPx, QFont::Bold, CallStyle::kText));
    if (!subtitle.isEmpty())
        names->addWidget(text(subtitle, floor_requests_type::kPersonCardNormalPx, QFont::Normal,
                              CallStyle::kMuted));
    row->addLayout(names, 1);
    content->setMinimumHeight(74 - 20);
    // While sending, the handler is an empty function, so a tap cannot change the choice that is
    // being sent. The handler is moved because it is not needed again here.
    QWidget *card =
        choice(content, m_sending ? std::function<void()>() : std::move(onTap), selected);
    // This name is a default; stepTarget gives its cards another one after they are made.
    card->setObjectName(QStringLiteral("eca-person-") + person.idText);
    return card;
}

// Lists the requesters that match the search text, in catalogue order, and marks the one held in
// m_requesterId.
QWidget *EcaWizard::stepCaller()
{
    QList<QWidget *> cards;
    const QString q = query(m_callerQ);
    for (const EcaPerson &person : std::as_const(m_catalog.requesters)) {
        if (!matches(person.searchText, q))
            continue;
        // The id is copied for the handler, which runs long after the loop's reference to the
        // person is gone.
        const qint64 id = person.id;
        cards.append(personCard(
            person, person.departmentName, id == m_requesterId, [this, id] { chooseCaller(id); },
            id == m_loggedUserId && id != 0 ? t(QStringLiteral("you")) : QString(), false));
    }
    if (cards.isEmpty()) {
        // No results is claimed only once the data is ready and no load is running. Until then an
        // empty widget is returned, so refresh still has something to insert.
        if (m_ready && !m_loading)
            return text(t(QStringLiteral("no_results")), floor_requests_type::kStepCallerNormalPx,
                        QFont::Normal, CallStyle::kMuted);
        return new QWidget;
    }
    return grid(cards, m_layout.compact ? 1 : 0, 220, 10);
}

// Makes one card for a place, zone or other source; a reason adds a starred line and is given only
// for suggestions. The look depends on cardKind(), whereas stepPlace sorts sources by the plain
// kind field, so the two must not be mixed up.
QWidget *EcaWizard::placeCard(const EcaSource &source, const QString &reason)
{
    const QString kind = source.cardKind();
    const bool hasColor = source.hasColor;
    const QColor color = ecaHex(source.color, CallStyle::kPlaceFallback);
    const QColor soft = ecaHex(source.soft, CallStyle::kSoftFallback);
    const bool dense = m_layout.dense;
    const bool compact = m_layout.compact;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QString icon = source.icon;
    if (icon.isEmpty())
        icon = QStringLiteral("fa-location-dot");
    const int iconSize = compact ? 20 : dense ? 24 : 30;
    const QString code = source.code;
    auto *picture =
        new EcaPhoto(m_api, source.photoUrl, CallStyle::kPlaceDecode,
                     [soft, color, icon, iconSize](QPainter &painter, const QRectF &box) {
                         painter.fillRect(box, soft);
                         KFaIcons::paintSolid(painter, icon, box, iconSize, color);
                     });
    picture->setRadius(10);
    // Custom and screen cards get a fixed picture height of 92. The others follow the ratio: a
    // picture 200 wide becomes 150 high at 4:3, and in the dense, non-compact layout one 160 wide
    // becomes 100 high at 1.6.
    const bool flat = kind == QLatin1String("custom") || kind == QLatin1String("screen");
    const double ratio = dense && !compact ? 1.6 : 4.0 / 3.0;
    // The layout decides the width, and this filter derives the height from it at each resize.
    // Setting the height causes another resize event, but the width is the same then, so the
    // height repeats and the process stops. The filter is a child of the view it watches and is
    // deleted with it.
    struct Ratio : QObject {
        QWidget *view;
        double ratio;
        bool flat;
        Ratio(QWidget *v, double r, bool f) : QObject(v), view(v), ratio(r), flat(f) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize)
                view->setFixedHeight(flat ? 92 : qRound(view->width() / ratio));
            // Returning false lets the picture handle the event itself as well.
            return false;
        }
    };
    // This height holds only until the first resize event reaches the filter.
    picture->setFixedHeight(flat ? 92 : 60);
    picture->installEventFilter(new Ratio(picture, ratio, flat));
    if (!code.isEmpty()) {
        QLabel *badge = text(code, floor_requests_type::kPlaceCardBadgeBoldPx, QFont::Bold,
                             CallStyle::kOnAccent, false);
        badge->setParent(picture);
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px; padding: 1px 6px;")
                                 .arg((hasColor ? color : CallStyle::kCodeGround).name()));
        // The code badge lies on top of the picture and outside any layout, so it is sized and
        // placed by hand.
        badge->adjustSize();
        badge->move(6, 6);
    }
    column->addWidget(picture);
    if (!reason.isEmpty()) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        line->addWidget(new EcaGlyph(QStringLiteral("fa-star"), 11, CallStyle::kReasonLine));
        line->addWidget(text(reason, floor_requests_type::kPlaceCardDemiBoldPx, QFont::DemiBold,
                             CallStyle::kReasonLine),
                        1);
        column->addLayout(line);
    }
    // Only a whole place with a colour of its own has its label in that colour. A zone with a
    // colour keeps the normal text colour, though its badge and icon use the zone's colour.
    const bool placeColored = kind == QLatin1String("place") && hasColor;
    QLabel *label = text(source.label, floor_requests_type::kPlaceCardLabelBoldPx, QFont::Bold,
                         placeColored ? color : CallStyle::kText);
    column->addWidget(label);
    // A place says that it means the whole place, and a zone names the place it belongs to. Other
    // kinds get no subtitle.
    QString subtitle;
    if (kind == QLatin1String("place"))
        subtitle = t(QStringLiteral("whole_place"));
    else if (kind == QLatin1String("zone"))
        subtitle = source.placeLabel;
    if (!subtitle.isEmpty()) {
        QLabel *sub = text(subtitle, floor_requests_type::kPlaceCardSubNormalPx, QFont::Normal,
                           CallStyle::kMuted);
        if (compact)
            sub->setMaximumHeight(sub->fontMetrics().lineSpacing() * 2);
        column->addWidget(sub);
    }
    column->addStretch(1);
    const QString key = source.key;
    QWidget *card = choice(
        content, m_sending ? std::function<void()>() : [this, key] { chooseSource(key); },
        key == m_sourceKey, dense, 12);
    card->setObjectName(QStringLiteral("eca-place-") + key);
    return card;
}

// Lays out the sources in up to three parts: suggestions, one group for each place with its zones,
// and whatever is left over. Suggested sources are not taken out of the lists below, so one source
// can have two cards, and both are marked when it is chosen.
QWidget *EcaWizard::stepPlace()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QString q = query(m_placeQ);
    const int columns = m_layout.compact ? 3 : 0;
    const int minWidth = m_layout.dense ? 132 : 172;
    const int gap = m_layout.dense ? 9 : 12;
    int shown = 0;
    QList<QWidget *> suggested;
    for (const EcaSuggestion &entry : std::as_const(m_catalog.suggested)) {
        // Suggestions hold only a key and a reason, so the source is looked up. A key without a
        // source is skipped, as is one the search does not match.
        const auto found = m_sourceByKey.constFind(entry.key);
        if (found == m_sourceByKey.constEnd() || !matches(found->searchText, q))
            continue;
        suggested.append(placeCard(*found, entry.reason));
    }
    if (!suggested.isEmpty()) {
        // The sum may count a source twice, which does no harm because it is only compared with
        // zero at the end.
        shown += static_cast<int>(suggested.size());
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("eca-suggested"));
        box->setStyleSheet(
            QStringLiteral(
                "QFrame[objectName=\"eca-suggested\"] { background: %1; border-radius: 14px; }")
                .arg(CallStyle::kCard.name()));
        auto *inner = new QVBoxLayout(box);
        inner->addWidget(text(t(QStringLiteral("suggested")), floor_requests_type::kStepPlaceBoldPx,
                              QFont::Bold, CallStyle::kText));
        inner->addWidget(grid(suggested, columns, minWidth, gap));
        column->addWidget(box);
        // This heading separates the full list from the suggestions and is therefore added only
        // when there are suggestions above it.
        column->addWidget(text(t(QStringLiteral("all_places")).toUpper(),
                               floor_requests_type::kStepPlaceBoldPx2, QFont::Bold,
                               CallStyle::kMuted));
    }
    for (const EcaSource &place : std::as_const(m_catalog.sources)) {
        if (place.kind != QLatin1String("place"))
            continue;
        const QString placeKey = place.key;
        QList<QWidget *> cards;
        // Place and zones are matched separately. If only a zone matches, the group still appears
        // under its place's name, but without the card for the whole place.
        if (matches(place.searchText, q))
            cards.append(placeCard(place, QString()));
        int zones = 0;
        for (const EcaSource &zone : std::as_const(m_catalog.sources)) {
            if (zone.kind != QLatin1String("zone") || zone.placeKey != placeKey)
                continue;
            // Counted before the filter, so the label gives the place's total. With five zones of
            // which two match the search, the head says 5 and two zone cards follow.
            ++zones;
            if (matches(zone.searchText, q))
                cards.append(placeCard(zone, QString()));
        }
        if (cards.isEmpty())
            continue;
        shown += static_cast<int>(cards.size());
        const QColor bar = ecaHex(place.color, CallStyle::kGroupFallback);
        auto *group = new QWidget;
        group->setObjectName(QStringLiteral("eca-group-") + placeKey);
        group->setProperty("barColor", bar);
        auto *sides = new QHBoxLayout(group);
        sides->setContentsMargins(0, 0, 0, 0);
        sides->setSpacing(10);
        auto *stripe = new QWidget;
        stripe->setObjectName(QStringLiteral("eca-group-bar"));
        stripe->setFixedWidth(4);
        // The stripe is a bare widget coloured through its palette, which needs the fill flag to
        // be painted.
        stripe->setAutoFillBackground(true);
        QPalette stripePalette = stripe->palette();
        stripePalette.setColor(QPalette::Window, bar);
        stripe->setPalette(stripePalette);
        sides->addWidget(stripe);
        auto *inner = new QVBoxLayout;
        sides->addLayout(inner, 1);
        auto *head = new QHBoxLayout;
        head->addWidget(new EcaGlyph(QStringLiteral("fa-building"), 14, bar));
        head->addWidget(text(place.label, floor_requests_type::kStepPlaceBoldPx3, QFont::Bold,
                             CallStyle::kText),
                        1);
        if (zones > 0) {
            QLabel *count =
                text(QString::number(zones) + QLatin1Char(' ') + t(QStringLiteral("zones")),
                     floor_requests_type::kStepPlaceCountDemiBoldPx, QFont::DemiBold,
                     CallStyle::kMuted, false);
            count->setObjectName(QStringLiteral("eca-zone-count"));
            head->addWidget(count);
        }
        inner->addLayout(head);
        inner->addWidget(grid(cards, columns, minWidth, gap));
        column->addWidget(group);
    }
    QList<QWidget *> others;
    for (const EcaSource &source : std::as_const(m_catalog.sources)) {
        const QString &kind = source.kind;
        if (kind == QLatin1String("place"))
            continue;
        // A zone whose place key is known has been handled by the groups above. A zone whose place
        // is missing from the map would not show up in any group, so it is listed here.
        if (kind == QLatin1String("zone") && m_sourceByKey.contains(source.placeKey))
            continue;
        if (matches(source.searchText, q))
            others.append(placeCard(source, QString()));
    }
    if (!others.isEmpty()) {
        shown += static_cast<int>(others.size());
        column->addWidget(grid(others, columns, minWidth, gap));
    }
    if (shown == 0 && m_ready && !m_loading)
        column->addWidget(text(t(QStringLiteral("no_results")),
                               floor_requests_type::kStepPlaceNormalPx, QFont::Normal,
                               CallStyle::kMuted));
    // The free-text field belongs to the cards, not to the step top, and appears only while the
    // custom source is chosen.
    if (m_sourceKey == QLatin1String("custom")) {
        column->addWidget(text(t(QStringLiteral("other_place_ph")),
                               floor_requests_type::kStepPlaceDemiBoldPx, QFont::DemiBold,
                               CallStyle::kText));
        // This has to be read before setParent, which hides the widget and would make the answer
        // always true. Focus is thus requested when the field first appears and not again at each
        // refresh caused by typing.
        const bool focus = m_customPlace->isHidden();
        m_customPlace->setParent(page);
        m_customPlace->setPlaceholderText(t(QStringLiteral("other_place_ph")));
        column->addWidget(m_customPlace);
        m_customPlace->show();
        if (focus)
            m_customPlace->setFocus();
    }
    return page;
}

// Shows the boss, the departments and the people as separate groups. Two numbers drive the
// messages at the end: whether the catalogue has targets at all, and how many cards passed the
// search.
QWidget *EcaWizard::stepTarget()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QString q = query(m_targetQ);
    const int columns = m_layout.compact ? 1 : 0;
    int matched = 0;
    // Adds one titled group and counts its cards. An empty group is dropped together with its
    // head, so a search leaves no bare titles.
    const auto group = [&](const QString &titleKey, const QString &icon,
                           const QList<QWidget *> &cards) {
        if (cards.isEmpty())
            return;
        matched += static_cast<int>(cards.size());
        auto *head = new QHBoxLayout;
        head->addWidget(new EcaGlyph(icon, 14, CallStyle::kAccent));
        head->addWidget(text(t(titleKey), floor_requests_type::kStepTargetBoldPx, QFont::Bold,
                             CallStyle::kText),
                        1);
        column->addLayout(head);
        column->addWidget(grid(cards, columns, 220, 10));
    };
    // Builds the target first, then compares it with the current choice to mark the card. The
    // handler keeps a copy of that target, so the subtitle shown here is also the one that
    // railSlots shows later.
    const auto card = [&](const EcaPerson &entry, const QString &type, const QString &kind,
                          const QString &subtitle, bool isGroup) {
        EcaTarget target{type, kind, entry.id, entry.name, entry.photoUrl, subtitle};
        const bool selected = m_target && m_target->same(target);
        QWidget *made = personCard(
            entry, subtitle, selected, [this, target] { chooseTarget(target); }, QString(),
            isGroup);
        // The name includes the kind because the boss and a person both have type user: the same
        // id in both lists gives two different names.
        made->setObjectName(QStringLiteral("eca-target-%1-%2").arg(kind).arg(target.id));
        return made;
    };
    const bool any = m_catalog.hasTargets();
    if (const std::optional<EcaPerson> &boss = m_catalog.boss) {
        QList<QWidget *> cards;
        // The translated word for boss is added to the searched text, so the card can be found by
        // role as well as by name.
        if (matches(boss->searchText + QLatin1Char(' ') + t(QStringLiteral("boss")), q))
            cards.append(card(*boss, QStringLiteral("user"), QStringLiteral("boss"),
                              t(QStringLiteral("boss")), false));
        group(QStringLiteral("boss"), QStringLiteral("fa-star"), cards);
    }
    QList<QWidget *> departmentCards;
    for (const EcaPerson &department : std::as_const(m_catalog.departments)) {
        if (matches(department.searchText, q))
            departmentCards.append(card(department, QStringLiteral("department"),
                                        QStringLiteral("department"),
                                        t(QStringLiteral("departments")), true));
    }
    group(QStringLiteral("departments"), QStringLiteral("fa-users"), departmentCards);
    QList<QWidget *> peopleCards;
    for (const EcaPerson &person : std::as_const(m_catalog.people)) {
        if (matches(person.searchText, q))
            peopleCards.append(card(person, QStringLiteral("user"), QStringLiteral("person"),
                                    person.departmentName, false));
    }
    group(QStringLiteral("people"), QStringLiteral("fa-user"), peopleCards);
    // Having no targets at all is a different message from a search without hits. It waits only
    // for m_ready, while the message about the search also waits for loading to end.
    if (!any && m_ready) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("eca-no-targets"));
        box->setStyleSheet(
            QStringLiteral(
                "QFrame[objectName=\"eca-no-targets\"] { border: 1px solid %1; border-radius: "
                "12px; }")
                .arg(CallStyle::kLine.name()));
        auto *inner = new QVBoxLayout(box);
        inner->addWidget(text(t(QStringLiteral("no_targets")),
                              floor_requests_type::kStepTargetNormalPx, QFont::Normal,
                              CallStyle::kMuted));
        column->addWidget(box);
    } else if (any && matched == 0 && m_ready && !m_loading) {
        column->addWidget(text(t(QStringLiteral("no_results")),
                               floor_requests_type::kStepTargetNormalPx, QFont::Normal,
                               CallStyle::kMuted));
    }
    return page;
}

// Makes one selectable reason. Its tone is derived from the key alone, and railSlots derives it
// the same way, so the chip there has the same colours as the card.
QWidget *EcaWizard::reasonCard(const EcaReason &reason)
{
    const QString key = reason.key;
    const EcaTone tone = EcaTone::of(key);
    const bool selected = key == m_messageTag;
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QString icon = reason.icon;
    if (icon.isEmpty())
        icon = QStringLiteral("fa-tag");
    // Selection swaps the colours: the tone's line colour is the icon on a pale tile when
    // unselected, and the tile itself when selected.
    row->addWidget(new EcaGlyph(icon, 16, selected ? CallStyle::kOnAccent : tone.colors.line,
                                selected ? tone.colors.line : tone.colors.bg,
                                CallStyle::kReasonTile, 10));
    row->addWidget(text(reason.label, floor_requests_type::kReasonCardBoldPx, QFont::Bold,
                        selected ? tone.colors.fg : CallStyle::kText),
                   1);
    // The choice frame is created directly here to pass in the tone's colours, so this method also
    // has to add the layout and margins around the content.
    auto *card = new EcaChoice(
        m_sending ? std::function<void()>() : [this, key] { chooseReason(key); }, selected, false,
        14, tone.colors.line, tone.colors.bg);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(content);
    card->setObjectName(QStringLiteral("eca-reason-") + key);
    return card;
}

// The last step: the reasons to choose from and, if there is no rail beside the page, the summary
// slots below them, so the choices can be checked before confirming.
QWidget *EcaWizard::stepReview()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QList<QWidget *> cards;
    for (const EcaReason &reason : std::as_const(m_messages))
        cards.append(reasonCard(reason));
    column->addWidget(grid(cards, m_layout.compact ? 1 : 0, 240, 10));
    if (m_layout.noRail)
        column->addWidget(grid(railSlots(), m_layout.compact ? 1 : 2, 200, 10, false));
    return page;
}

// Returns four cards in a fixed order: caller, location, target, reason. A part that is not chosen
// yet keeps its card and shows the pending text, so the summary does not change shape. Each call
// makes new widgets without a parent, and whoever calls it must put them into a layout.
QList<QWidget *> EcaWizard::railSlots()
{
    const auto slot = [this](const QString &titleKey, QWidget *content, const QString &name) {
        auto *card = new QFrame;
        card->setObjectName(name);
        // The rule names this one frame. QLabel is itself a QFrame, so a rule for QFrame alone
        // would draw the border around each label inside too. Object name and selector both come
        // from the same argument and must stay equal.
        card->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 12px;"
                                           " background: %3; }")
                                .arg(name, CallStyle::kLine.name(), CallStyle::kSurface.name()));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(10, 8, 10, 10);
        column->setSpacing(6);
        column->addWidget(text(t(titleKey).toUpper(), floor_requests_type::kRailSlotsBoldPx,
                               QFont::Bold, CallStyle::kMuted));
        if (content) {
            column->addWidget(content);
        } else {
            QLabel *pending =
                text(t(QStringLiteral("pending")), floor_requests_type::kRailSlotsPendingNormalPx,
                     QFont::Normal, CallStyle::kMuted);
            pending->setObjectName(QStringLiteral("eca-pending"));
            pending->setStyleSheet(QStringLiteral("border: 1px dashed %1; border-radius: 8px;"
                                                  " padding: 8px; background: %2;")
                                       .arg(CallStyle::kLine.name(), CallStyle::kCard.name()));
            column->addWidget(pending);
        }
        return static_cast<QWidget *>(card);
    };
    const auto railPerson = [](QWidget *picture, const QString &name, const QString &subtitle) {
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(picture);
        auto *names = new QVBoxLayout;
        names->setSpacing(1);
        names->addWidget(
            text(name, floor_requests_type::kRailSlotsBoldPx2, QFont::Bold, CallStyle::kText));
        if (!subtitle.isEmpty())
            names->addWidget(text(subtitle, floor_requests_type::kRailSlotsNormalPx, QFont::Normal,
                                  CallStyle::kMuted));
        row->addLayout(names, 1);
        return static_cast<QWidget *>(box);
    };
    QList<QWidget *> slotCards;
    QWidget *caller = nullptr;
    // An id of 0 means that no caller is chosen, even if the map had an entry for it. An id that
    // is not in the map also leaves the slot pending.
    if (const auto found = m_requesterById.constFind(m_requesterId);
        found != m_requesterById.constEnd() && m_requesterId != 0)
        caller =
            railPerson(avatar(m_api, found->name, found->photoUrl, CallStyle::kRailAvatar, false),
                       found->name, found->departmentName);
    slotCards.append(slot(QStringLiteral("caller"), caller, QStringLiteral("eca-slot-caller")));
    QWidget *location = nullptr;
    // A custom place has no photo or colours to show, so it gets a pen icon and the label from
    // placeLabel(). While that label is empty the slot stays pending.
    if (m_sourceKey == QLatin1String("custom")) {
        const QString typed = placeLabel();
        if (!typed.isEmpty())
            location = railPerson(new EcaGlyph(QStringLiteral("fa-pen"), 16, CallStyle::kAccent,
                                               CallStyle::kAccentSoft, CallStyle::kRailAvatar, 10),
                                  typed, QString());
    } else if (const auto found = m_sourceByKey.constFind(m_sourceKey);
               found != m_sourceByKey.constEnd()) {
        const QColor color = ecaHex(found->color, CallStyle::kTileFallback);
        const QColor soft = ecaHex(found->soft, CallStyle::kSoftFallback);
        QString icon = found->icon;
        if (icon.isEmpty())
            icon = QStringLiteral("fa-location-dot");
        auto *tile = new EcaPhoto(m_api, found->photoUrl, 0,
                                  [soft, color, icon](QPainter &painter, const QRectF &box) {
                                      painter.fillRect(box, soft);
                                      painter.setPen(QPen(color, 3));
                                      // A pen 3 wide is drawn centred on the rectangle's edge, so
                                      // half of it lies outside. The inset of 1.5 keeps the border
                                      // within the tile: on the 64 by 40 tile its outer edge falls
                                      // exactly on the tile's edge.
                                      painter.drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
                                      KFaIcons::paintSolid(painter, icon, box, 26, color);
                                  });
        tile->setRadius(8);
        tile->setFixedSize(64, 40);
        location = railPerson(tile, found->label,
                              found->kind == QLatin1String("zone") ? found->placeLabel : QString());
    }
    slotCards.append(
        slot(QStringLiteral("location"), location, QStringLiteral("eca-slot-location")));
    QWidget *called = nullptr;
    if (m_target) {
        called =
            railPerson(avatar(m_api, m_target->name, m_target->photoUrl, CallStyle::kRailAvatar,
                              m_target->type == QLatin1String("department")),
                       m_target->name, m_target->subtitle);
    }
    slotCards.append(slot(QStringLiteral("called_to"), called, QStringLiteral("eca-slot-target")));
    QWidget *reason = nullptr;
    // Before step 4 the slot stays pending even if m_messageTag already holds a value, because the
    // user has not reached the reasons yet. After sending it is shown whatever the step.
    if (m_step >= 4 || m_sent) {
        for (const EcaReason &entry : std::as_const(m_messages)) {
            if (entry.key != m_messageTag)
                continue;
            const EcaTone tone = EcaTone::of(m_messageTag);
            auto *chip = new QFrame;
            chip->setObjectName(QStringLiteral("eca-reason-chip"));
            QColor line = tone.colors.line;
            // The border is the line colour at 30 percent opacity. The plain colour name leaves
            // out alpha, so the style sheet below needs the HexArgb form.
            line.setAlphaF(0.3);
            chip->setStyleSheet(
                QStringLiteral(
                    "QFrame[objectName=\"eca-reason-chip\"] { background: %1; border: 1px solid"
                    " %2; border-radius: 10px; }")
                    .arg(tone.colors.bg.name(), line.name(QColor::HexArgb)));
            auto *row = new QHBoxLayout(chip);
            row->setContentsMargins(8, 4, 8, 4);
            QString icon = entry.icon;
            if (icon.isEmpty())
                icon = QStringLiteral("fa-tag");
            row->addWidget(new EcaGlyph(icon, 13, tone.colors.line));
            row->addWidget(text(entry.label, floor_requests_type::kRailSlotsBoldPx3, QFont::Bold,
                                tone.colors.fg),
                           1);
            reason = chip;
        }
    }
    slotCards.append(
        slot(QStringLiteral("reason_label"), reason, QStringLiteral("eca-slot-reason")));
    return slotCards;
}

// Wraps the slots in a column of fixed width beside the page. The stretch at the end keeps them at
// the top when the window is higher than the four cards.
QWidget *EcaWizard::rail()
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("eca-rail"));
    box->setFixedWidth(CallStyle::kRailWidth);
    box->setStyleSheet(QStringLiteral("QFrame#eca-rail { background: %1; border-radius: 14px; }")
                           .arg(CallStyle::kCard.name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(text(t(QStringLiteral("summary")).toUpper(), floor_requests_type::kRailBoldPx,
                           QFont::Bold, CallStyle::kMuted));
    for (QWidget *slotCard : railSlots())
        column->addWidget(slotCard);
    column->addStretch(1);
    return box;
}

// Replaces the step cards once m_sent is set. It reads the same selection as before, so the
// choices must not be cleared while this page is shown, or its slots would fall back to pending.
QWidget *EcaWizard::success()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("eca-success"));
    auto *column = new QVBoxLayout(page);
    column->setSpacing(14);
    column->addSpacing(12);
    column->addWidget(new EcaGlyph(QStringLiteral("fa-check"), 30, CallStyle::kOnAccent,
                                   CallStyle::kDone, 64, 32),
                      0, Qt::AlignHCenter);
    // The name is filled into the translated sentence; without a target it becomes empty, which
    // avoids reading an unset optional.
    QLabel *title = text(ecaFill(t(QStringLiteral("sent_to")),
                                 {{QStringLiteral("name"), m_target ? m_target->name : QString()}}),
                         floor_requests_type::kSuccessTitleBoldPx, QFont::Bold, CallStyle::kText);
    title->setObjectName(QStringLiteral("eca-sent-title"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QWidget *slotGrid = grid(railSlots(), m_layout.compact ? 1 : 2, 200, 10, false);
    slotGrid->setMaximumWidth(CallStyle::kSuccessMaxWidth);
    column->addWidget(slotGrid, 0, Qt::AlignHCenter);
    QLabel *closingText =
        text(t(QStringLiteral("closing")), floor_requests_type::kSuccessClosingTextNormalPx,
             QFont::Normal, CallStyle::kMuted);
    closingText->setAlignment(Qt::AlignCenter);
    column->addWidget(closingText);
    return page;
}

// Shows the current message, and a retry button if loading failed. A failed load keeps the row
// visible even without a message, since the button would otherwise be out of reach.
QWidget *EcaWizard::status()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("eca-status"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_statusText.isEmpty() && !m_loadFailed) {
        box->hide();
        return box;
    }
    QLabel *line = text(m_statusText, floor_requests_type::kStatusLineDemiBoldPx, QFont::DemiBold,
                        m_statusError ? CallStyle::kAccent : CallStyle::kMuted);
    line->setObjectName(QStringLiteral("eca-status-text"));
    row->addWidget(line, 1);
    if (m_loadFailed) {
        // If the caption has no text, a circling arrow takes its place, so the button is never
        // blank.
        const QString caption = t(QStringLiteral("retry"));
        QPushButton *again = button(caption.isEmpty() ? QStringLiteral("↻") : caption, QString(),
                                    false, [this] { retry(); });
        again->setObjectName(QStringLiteral("eca-retry"));
        again->setMinimumWidth(0);
        row->addWidget(again);
    }
    return box;
}

// Builds the bar from the state at this moment. Whether a button has something to do is decided
// here only, so a change that affects valid() shows up after the next refresh.
QWidget *EcaWizard::actions()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("eca-actions"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // There is nothing before step 1, and going back during sending would let the choices change
    // under the call. In those cases the button stays in place but gets an empty handler.
    const bool canBack = m_step != 1 && !m_sending && !m_sent;
    QPushButton *backButton =
        button(t(QStringLiteral("back")), QStringLiteral("fa-arrow-left"), false,
               canBack ? std::function<void()>([this] { back(); }) : std::function<void()>());
    backButton->setObjectName(QStringLiteral("eca-back"));
    backButton->setMinimumWidth(0);
    row->addWidget(backButton);
    // The two stretches centre the counter between the buttons. In the compact layout counter and
    // stretches are left out, and the primary button takes the spare width through its stretch
    // factor below.
    if (!m_layout.compact) {
        row->addStretch(1);
        QLabel *counter = text(QString::number(m_step) + QStringLiteral(" / 4"),
                               floor_requests_type::kActionsCounterDemiBoldPx, QFont::DemiBold,
                               CallStyle::kMuted, false);
        counter->setObjectName(QStringLiteral("eca-counter"));
        row->addWidget(counter);
        row->addStretch(1);
    }
    QPushButton *primary = nullptr;
    // Steps 1 to 3 lead on only when valid() accepts the current step; the last step sends
    // instead.
    if (m_step < 4) {
        const bool enabled = !m_sending && valid(m_step);
        primary = button(
            t(QStringLiteral("next")), QStringLiteral("fa-arrow-right"), true,
            enabled ? std::function<void()>([this] { next(); }) : std::function<void()>(), true);
        primary->setObjectName(QStringLiteral("eca-next"));
    } else {
        // Ruling out m_sending here keeps a second press from sending the same call twice. The
        // caption changes to the sending text and the icon goes, so the user sees that the first
        // press counted.
        const bool enabled = !m_sending && !m_sent && valid(4);
        primary =
            button(m_sending ? t(QStringLiteral("sending")) : t(QStringLiteral("confirm")),
                   m_sending ? QString() : QStringLiteral("fa-paper-plane"), true,
                   enabled ? std::function<void()>([this] { send(); }) : std::function<void()>());
        primary->setObjectName(QStringLiteral("eca-confirm"));
    }
    row->addWidget(primary, m_layout.compact ? 1 : 0);
    return bar;
}

} // namespace area::floor_requests
