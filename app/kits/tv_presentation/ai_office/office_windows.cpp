// The V3 office's detail and push-preference windows.
#include "kits/tv_presentation/ai_office/office_windows.h"

#include "core/timers.h"
#include "kits/tv_presentation/ai_office/office_card.h"
#include "kits/tv_presentation/ai_office/office_city.h"
#include "kits/tv_presentation/ai_office/office_hud.h"
#include "kits/tv_presentation/ai_office/office_view.h"
#include "ui/image/image.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace office_world;

namespace ai_office {

namespace {

// Colours are opaque ARGB: the leading FF is the alpha byte, which QColor::fromRgba keeps.
constexpr QRgb kWindow = 0xFF1C1828;
constexpr QRgb kMuted = 0xFFB9B2CC;

// Builds the text labels of both windows. The plain-text format makes a name or message containing
// markup appear literally instead of being rendered. The colour goes through the palette, which
// works because officeWindowStyle() has no QLabel rule; a colour set there would override it.
QLabel *plainLabel(const QString &text, QWidget *parent, QRgb colour = 0xFFFFFFFF, int px = 14,
                   int weight = 400)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(vaduFont(px, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    return label;
}

// Collects the look shared by the detail and push windows. `maxHeightFactor` is a fraction of the
// view's window height, and showWindow reads it again to cap the body itself.
KOverlayOptions windowOptions(const QString &name, int maxWidth, double maxHeightFactor)
{
    KOverlayOptions options;
    options.surface = QColor::fromRgba(kWindow);
    options.scrimColor = Qt::black;
    options.scrimOpacity = 0.6; // #99000000
    options.maxWidth = maxWidth;
    options.maxHeightFactor = maxHeightFactor;
    options.radius = 14;
    options.objectName = name;
    return options;
}

/// Shows `body` adaptively over the view's window; the body goes with its window.
QCoro::Task<void> showWindow(QPointer<AiOfficeV2View> view, QWidget *body, KOverlayOptions options,
                             int maxHeight)
{
    // Everything the coroutine needs arrives by value, because its frame lives on after the opener
    // returns. Both openers drop the returned task: QCoro starts a coroutine at once and lets it
    // finish without its task object.
    KOverlayHost *host = KOverlayHost::of(view);
    // The body gets the smaller of its own limit and its share of the window. With a factor of
    // 0.78 and a limit of 640, a window 720 px high gives 561, while one of 1080 px would give 842
    // and is held to 640.
    const int room = int(double(view->window()->height()) * options.maxHeightFactor);
    body->setMaximumHeight(std::min(maxHeight, room));
    QCoro::Task<std::optional<QVariant>> shown =
        host->showAdaptive(body, std::move(options), kV3WindowBreakpoint);
    // Resumes when the window closes. The result carries nothing for these windows, since the
    // close paths here pass std::nullopt.
    const std::optional<QVariant> result = co_await std::move(shown);
    Q_UNUSED(result);
}

} // namespace

// Makes the round close button that the window headers share. It holds no pointer to its window:
// on click it hands itself to KOverlayHost::close, so the button has to sit inside the window it
// should close.
QToolButton *officeCloseButton(const QString &accessibleName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("office-window-close"));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setAutoRaise(true);
    // The icon is drawn for the parent's pixel ratio, or at double density when there is no parent
    // to ask.
    button->setIcon(QIcon(KIcons::pixmap(QStringLiteral("close"), 20, Qt::white,
                                         parent ? parent->devicePixelRatioF() : 2.0)));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"
                                         "QToolButton:hover { background: #2C2541; "
                                         "border-radius: 16px; }"));
    QObject::connect(button, &QToolButton::clicked, button,
                     [button] { KOverlayHost::close(button, std::nullopt); });
    return button;
}

// Style sheet set on the root of both bodies, from where it reaches their children. The :checked
// rule is what marks the current tab in the detail window, and the :disabled rules show the push
// settings that are switched off.
QString officeWindowStyle()
{
    return QStringLiteral(
        "QCheckBox { color: white; font-size: 14px; }"
        "QCheckBox:disabled { color: #8A839C; }"
        "QPushButton { background: #2C2541; color: #D8D2EA; border: none; border-radius: 6px;"
        " padding: 6px 12px; font-weight: 700; }"
        "QPushButton:checked { background: #FFB347; color: #2A1A06; }"
        "QPushButton:disabled { color: #6B5E86; }"
        "QComboBox { background: #2C2541; color: white; border: none; border-radius: 6px;"
        " padding: 4px 10px; }");
}

// --- The avatar ------------------------------------------------------------------------------

AiOfficeAvatarWidget::AiOfficeAvatarWidget(AiOfficeV2View &view, std::shared_ptr<OActor> actor,
                                           int side, QWidget *parent)
    : QWidget(parent), m_view(&view), m_actor(actor), m_none(!actor)
{
    setFixedSize(side, side);
    // A picture may arrive after the first paint. Each settled picture triggers a repaint, and
    // paintEvent then looks its own photo up again.
    if (AiOfficeV3Ui *ui = view.v3Ui())
        connect(&ui->pictures(), &AiOfficePictures::settled, this, [this] { update(); });
}

void AiOfficeAvatarWidget::paintEvent(QPaintEvent *)
{
    if (!m_view)
        return;
    const std::shared_ptr<OActor> actor = m_actor.lock();
    // An actor that existed and is now gone leaves the square unpainted. A widget made without an
    // actor carries on and asks v3AvatarOf for the picture of a null actor.
    if (!actor && !m_none)
        return;
    // The avatar is worked out anew at each paint, so it follows the actor's current state.
    // `photo` stays null while there is no photo, no V3 layer or no loaded picture, and the
    // painter is then given the atlas alone.
    const AiOfficeAvatar avatar = v3AvatarOf(*m_view, actor.get());
    const QImage *photo = avatar.photo && m_view->v3Ui()
                              ? m_view->v3Ui()->pictures().picture(*avatar.photo)
                              : nullptr;
    QPainter painter(this);
    paintV3Avatar(painter, avatar, m_view->images().atlas, photo, QRectF(rect()));
}

// --- The detail window -----------------------------------------------------------------------

const QStringList &AiOfficeModalBody::tabs()
{
    // These keys are also the suffixes of text keys and object names: "now" gives "ov3_tab_now"
    // and "office-tab-now". Their order is the order of `m_tabButtons`, on which setTab relies
    // when it pairs the two by index.
    static const QStringList keys{QStringLiteral("summary"), QStringLiteral("now"),
                                  QStringLiteral("hours")};
    return keys;
}

// Shows one actor, or the room named by `room` when `actor` is null. The header is fixed here
// once; only the status line changes later, through refresh(). `shown` is kept until the first
// showEvent.
AiOfficeModalBody::AiOfficeModalBody(AiOfficeV2View &view, std::shared_ptr<OActor> actor,
                                     QString room, std::function<void()> shown, QWidget *parent)
    : QWidget(parent), m_view(&view), m_actor(actor), m_room(std::move(room)),
      m_shown(std::move(shown)), m_timer(KTimers::make(this))
{
    setObjectName(QStringLiteral("office-detail"));
    setStyleSheet(officeWindowStyle());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 12, 16);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    // Looked up only for a room window. The pointer belongs to the world and is used just for the
    // title below; refresh() finds the room again by its key instead of keeping it.
    const ORoom *place = !actor && view.world() ? view.world()->roomOf(m_room) : nullptr;
    // Only a room can have a logo badge. An actor, or a room without a logo, gets the avatar
    // widget in the same 40 px square.
    const std::optional<QString> badge =
        actor ? std::nullopt : v3LogoOf(view.input().host.baseUrl, m_room);
    if (badge) {
        KImage::Options options;
        options.url = *badge;
        options.width = 40;
        options.height = 40;
        options.fit = KImage::Fit::Contain;
        options.radius = 8;
        options.background = Qt::white;
        options.direct = true;
        options.headers = AiOfficePictures::headersFor(*badge);
        // The avatar for a null actor stands in when the logo cannot be shown.
        options.fallback = new AiOfficeAvatarWidget(view, nullptr, 40);
        auto *image = new KImage(options, this);
        image->setObjectName(QStringLiteral("office-detail-badge"));
        header->addWidget(image);
    } else {
        header->addWidget(new AiOfficeAvatarWidget(view, actor, 40, this));
    }
    // Falls back in steps: the actor's name, then the room's display name, then the raw room key
    // if the world is absent or does not know the room.
    m_titleText = actor ? actor->name : place ? view.roomName(*place) : m_room;
    QLabel *title = plainLabel(m_titleText, this, 0xFFFFFFFF, 17, 800);
    title->setObjectName(QStringLiteral("office-detail-title"));
    header->addWidget(title, 1);
    header->addWidget(officeCloseButton(QStringLiteral("Close"), this), 0, Qt::AlignTop);
    column->addLayout(header);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    for (const QString &key : tabs()) {
        auto *button = new QPushButton(view.text(QStringLiteral("ov3_tab_") + key), this);
        button->setObjectName(QStringLiteral("office-tab-") + key);
        button->setCheckable(true);
        button->setChecked(key == m_tab);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, key] { setTab(key); });
        m_tabButtons.append(button);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    column->addLayout(bar);

    // Starts empty; the refresh() at the end of the constructor fills it, or hides it if there is
    // nothing to say.
    m_status = plainLabel(QString(), this, kMuted, 13);
    m_status->setObjectName(QStringLiteral("office-detail-status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_status);
    column->addStretch(1);

    m_timer->setSingleShot(false);
    m_timer->setInterval(kRefresh);
    // The "hours" tab is left alone by the timer and is refreshed only when it is chosen.
    connect(m_timer, &KTimer::timeout, this, [this] {
        if (m_tab == u"now" || m_tab == u"summary")
            refresh();
    });
    m_timer->start();
    refresh();
}

AiOfficeModalBody::~AiOfficeModalBody()
{
    m_timer->stop();
}

// Switches the tab and refreshes at once instead of waiting for the next tick. An unknown key
// changes nothing.
void AiOfficeModalBody::setTab(const QString &tab)
{
    if (!tabs().contains(tab))
        return;
    m_tab = tab;
    // A checkable button flips itself on click, so clicking the current tab would uncheck it.
    // Setting every button restores exactly one checked tab. setChecked does not emit clicked, so
    // this cannot call setTab again.
    for (int i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons.at(i)->setChecked(tabs().at(i) == tab);
    refresh();
}

// Recomputes the status line from the live world. It is called by the constructor, the timer and
// setTab. The counter goes up even when the view is gone and nothing else happens.
void AiOfficeModalBody::refresh()
{
    ++m_refreshes;
    if (!m_view)
        return;
    // Locked for the length of this call, so the actor cannot vanish while its status is read. If
    // it has gone already, the line comes from the room `m_room`, provided the world still has it.
    const std::shared_ptr<OActor> actor = m_actor.lock();
    QString line;
    if (actor) {
        line = v3StatusOf(*m_view, *actor);
    } else if (const OWorld *world = m_view->world(); world && m_view->v3Layer()) {
        if (const ORoom *room = world->roomOf(m_room))
            line = m_view->v3Layer()->roomSuffix(*room);
    }
    m_status->setText(line);
    // An empty line is hidden so that it takes no space in the column.
    m_status->setVisible(!line.isEmpty());
}

// Reports the first showing exactly once; later show events find `m_shown` empty and return.
void AiOfficeModalBody::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown)
        return;
    // After the frame that shows the window first.
    std::function<void()> shown = std::move(m_shown);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly for the
    // test above to hold next time.
    m_shown = {};
    // With `this` as context, the call is dropped if the body is destroyed before the event loop
    // gets to it.
    QTimer::singleShot(0, this, std::move(shown));
}

// --- The push-preference window ---------------------------------------------------------------

AiOfficePushBody::AiOfficePushBody(AiOfficeV2View &view, QWidget *parent)
    : QWidget(parent), m_view(&view), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("office-push"));
    setStyleSheet(officeWindowStyle());
    m_column->setContentsMargins(16, 14, 12, 16);
    rebuild();
    load();
}

// Hides QObject::tr with a lookup in the view's own texts. Once the view is gone it returns the
// key, so code resuming after an await can still call it.
QString AiOfficePushBody::tr(const QString &key) const
{
    return m_view ? m_view->text(key) : key;
}

// Returns a pointer into `m_doc`, valid only until the document is replaced by an answer. That is
// why the form's handlers call it on each change instead of capturing the result. Null means there
// is no document, or that its "prefs" is not an object.
kjson::Object *AiOfficePushBody::prefs()
{
    if (!m_doc)
        return nullptr;
    kjson::Value *value = m_doc->if_contains("prefs");
    return value && value->is_object() ? &value->as_object() : nullptr;
}

QCoro::Task<void> AiOfficePushBody::load()
{
    // The window can be closed while the request runs. After the await, success and failure alike
    // test `self` before they touch a member.
    QPointer<AiOfficePushBody> self(this);
    AiScreenSource *source = m_view ? m_view->source() : nullptr;
    if (!source)
        co_return;
    const QString lang = m_view->lang();
    try {
        QCoro::Task<kjson::Object> reading =
            source->get(QStringLiteral("office"), QStringLiteral("push"), lang);
        kjson::Object answer = co_await std::move(reading);
        if (!self)
            co_return;
        m_doc = std::move(answer);
    } catch (...) {
        if (!self)
            co_return;
        // `m_doc` stays empty here, so the rebuild below shows this message in place of the
        // waiting text.
        m_msg = tr(QStringLiteral("ov3_push_err"));
    }
    rebuild();
}

// Posts the edited "prefs" object alone, not the whole document. Nothing is sent when the source
// does not also implement AiScreenExtras, when there are no preferences, or while an earlier save
// is still running.
QCoro::Task<void> AiOfficePushBody::save()
{
    QPointer<AiOfficePushBody> self(this);
    auto *extras = m_view ? dynamic_cast<AiScreenExtras *>(m_view->source()) : nullptr;
    kjson::Object *edited = prefs();
    if (!extras || !edited || m_busy)
        co_return;
    m_busy = true;
    showBusy();
    const QString lang = m_view->lang();
    // A copy is sent, so `m_doc` still holds the edits if the post fails.
    kjson::Object body = *edited;
    try {
        QCoro::Task<kjson::Object> posting =
            extras->post(QStringLiteral("push"), lang, std::move(body));
        kjson::Object answer = co_await std::move(posting);
        if (!self)
            co_return;
        // The answer replaces the whole document, so it must have the same shape as the one load()
        // reads: "prefs", "types", "defaults" and "blocked".
        m_doc = std::move(answer);
        m_msg = tr(QStringLiteral("ov3_push_saved"));
        // Must be cleared before rebuild(), which ends in showBusy(); otherwise the new save
        // button would come up disabled.
        m_busy = false;
        rebuild();
    } catch (...) {
        if (!self)
            co_return;
        m_msg = tr(QStringLiteral("ov3_push_err"));
        m_busy = false;
        // No rebuild on failure: the form and its unsaved edits stay, the message appears and the
        // button can be pressed again.
        showBusy();
    }
}

// Brings the save button and message line in step with `m_busy` and `m_msg`. Both widgets are null
// while the waiting or blocked text is shown, hence the tests.
void AiOfficePushBody::showBusy()
{
    if (m_save)
        m_save->setEnabled(!m_busy);
    if (m_msgLabel) {
        m_msgLabel->setText(m_msg);
        m_msgLabel->setVisible(!m_msg.isEmpty());
    }
}

// Replaces the content with one of three states: waiting or failed without a document, blocked, or
// the full form. Control values come from `m_doc`, and each change is written straight back into
// it, so save() has nothing to collect.
void AiOfficePushBody::rebuild()
{
    if (m_content) {
        // The old content may hold the button whose click led here.
        m_content->hide();
        // Takes the old content out of the layout and the child tree at once. Until its deferred
        // deletion, its widgets would otherwise share their object names with the new ones under
        // this body.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_dependent.clear();
    auto *content = new QWidget(this);
    m_content = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(plainLabel(tr(QStringLiteral("ov3_bell")), content, 0xFFFFFFFF, 17, 800), 1);
    header->addWidget(officeCloseButton(QStringLiteral("Close"), content), 0, Qt::AlignTop);
    column->addLayout(header);
    // Reset because they pointed into the old content, and only the form branch sets them again.
    m_save = nullptr;
    m_msgLabel = nullptr;

    kjson::Object *settings = prefs();
    if (!m_doc) {
        QLabel *wait = plainLabel(m_msg.isEmpty() ? QStringLiteral("…") : m_msg, content, kMuted);
        wait->setObjectName(QStringLiteral("office-push-wait"));
        column->addWidget(wait);
    } else if (kjson::isTrue(kjson::at(*m_doc, "blocked")) || !settings) {
        // Also used when the document has no usable "prefs", since edits would then have nowhere
        // to go.
        QLabel *blocked = plainLabel(tr(QStringLiteral("ov3_push_blocked")), content, kMuted);
        blocked->setObjectName(QStringLiteral("office-push-blocked"));
        column->addWidget(blocked);
    } else {
        auto *enabled = new QCheckBox(tr(QStringLiteral("ov3_push_enabled")), content);
        enabled->setObjectName(QStringLiteral("office-push-enabled"));
        enabled->setChecked(kjson::isTrue(kjson::at(*settings, "enabled")));
        column->addWidget(enabled);

        const kjson::Object defaults = kjson::object(kjson::at(*m_doc, "defaults"));
        const kjson::Object types = kjson::object(kjson::at(*settings, "types"));
        // The document's list decides which boxes exist and in what order; "prefs" only supplies
        // their state. A type "x" gets the label "ov3_push_t_x" and is stored under prefs.types.x.
        for (const QString &type : kjson::strings(kjson::at(*m_doc, "types"))) {
            auto *box = new QCheckBox(tr(QStringLiteral("ov3_push_t_") + type), content);
            box->setObjectName(QStringLiteral("office-push-t-") + type);
            box->setChecked(kjson::isTrue(kjson::at(types, type.toStdString())));
            const std::string key = type.toStdString();
            // Connected after setChecked, so filling in the initial state does not count as an
            // edit.
            connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
                if (kjson::Object *edited = prefs()) {
                    kjson::Value &inner = (*edited)["types"];
                    // A "types" value that is not an object is replaced by an empty one first,
                    // because as_object() needs an object.
                    if (!inner.is_object())
                        inner = kjson::Object();
                    inner.as_object()[key] = on;
                }
            });
            column->addWidget(box);
            m_dependent.append(box);
            // Types that are not on by default get an explanatory hint, whatever their current
            // setting.
            if (!kjson::isTrue(kjson::at(defaults, key))) {
                QLabel *hint =
                    plainLabel(tr(QStringLiteral("ov3_push_off_hint")), content, kMuted, 12);
                column->addWidget(hint);
            }
        }

        const kjson::Object quiet = kjson::object(kjson::at(*settings, "quiet"));
        auto *quietBox = new QCheckBox(tr(QStringLiteral("ov3_push_quiet")), content);
        quietBox->setObjectName(QStringLiteral("office-push-quiet"));
        quietBox->setChecked(kjson::isTrue(kjson::at(quiet, "on")));
        // Shared writer for the three quiet-hours fields. It captures `this` and finds the
        // preferences anew at each call; an unusable "quiet" value becomes an empty object first.
        auto setQuiet = [this](const char *field, kjson::Value value) {
            if (kjson::Object *edited = prefs()) {
                kjson::Value &inner = (*edited)["quiet"];
                if (!inner.is_object())
                    inner = kjson::Object();
                inner.as_object()[field] = std::move(value);
            }
        };
        connect(quietBox, &QCheckBox::toggled, this,
                [setQuiet](bool on) { setQuiet("on", kjson::Value(on)); });
        column->addWidget(quietBox);
        m_dependent.append(quietBox);
        auto *hours = new QHBoxLayout;
        for (const char *field : {"from", "to"}) {
            auto *picker = new QComboBox(content);
            picker->setObjectName(QStringLiteral("office-push-") + QString::fromLatin1(field));
            // Hours are added from 0 in order, so a picker's index is the hour itself: index 22
            // reads "22:00" and is stored as 22.
            for (int h = 0; h < 24; ++h)
                picker->addItem(QString::number(h) + QStringLiteral(":00"), h);
            // Clamped because the stored number may lie outside the list: 25 selects 23 and -1
            // selects 0. This happens before the connect, so the document keeps its value until
            // the user picks another hour.
            picker->setCurrentIndex(
                int(std::clamp<qint64>(kjson::integer(kjson::at(quiet, field)), 0, 23)));
            // `field` can be captured as a bare pointer because it refers to a string literal,
            // which lives as long as the program.
            connect(picker, &QComboBox::currentIndexChanged, this,
                    [setQuiet, field](int index) { setQuiet(field, kjson::Value(index)); });
            hours->addWidget(picker);
            m_dependent.append(picker);
        }
        hours->addStretch(1);
        column->addLayout(hours);
        column->addWidget(plainLabel(tr(QStringLiteral("ov3_push_note")), content, kMuted, 12));

        // Greys out the type boxes, the quiet box and both hour pickers. The save button is not
        // among them, so switching notifications off can still be saved.
        auto applyEnabled = [this](bool on) {
            for (const QPointer<QWidget> &widget : m_dependent) {
                if (widget)
                    widget->setEnabled(on);
            }
        };
        connect(enabled, &QCheckBox::toggled, this, [this, applyEnabled](bool on) {
            if (kjson::Object *edited = prefs())
                (*edited)["enabled"] = on;
            applyEnabled(on);
        });
        // Needed once by hand: the box was set before its signal was connected, so no toggle
        // reports the initial state.
        applyEnabled(enabled->isChecked());

        auto *saveButton = new QPushButton(tr(QStringLiteral("ov3_push_save")), content);
        saveButton->setObjectName(QStringLiteral("office-push-save"));
        saveButton->setCursor(Qt::PointingHandCursor);
        connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
        m_save = saveButton;
        column->addWidget(saveButton, 0, Qt::AlignLeft);
        QLabel *msg = plainLabel(m_msg, content, kMuted, 13);
        msg->setObjectName(QStringLiteral("office-push-msg"));
        m_msgLabel = msg;
        column->addWidget(msg);
        // Hides the message line if there is no message, and sets the save button's state for the
        // new widgets.
        showBusy();
    }
    column->addStretch(1);
    m_column->addWidget(content);
}

// --- Opening ---------------------------------------------------------------------------------

namespace {

/// A window of the view closes when the view goes.
void closeWithView(AiOfficeV2View &view, QWidget *window)
{
    // `window` is the context object, so the connection ends with the window if that closes first.
    // The handler must not use the view, whose own part is already destroyed when this signal is
    // sent.
    QObject::connect(&view, &QObject::destroyed, window,
                     [window] { KOverlayHost::close(window, std::nullopt); });
}

} // namespace

// Opens the detail window for an actor or a room. `us` is the moment of the tap in microseconds on
// the clock of nowUs(), and the time until the window shows is recorded as a sample.
void openV3Modal(AiOfficeV2View &view, std::shared_ptr<OActor> actor, const QString &room,
                 qint64 us)
{
    QPointer<AiOfficeV2View> self(&view);
    auto shown = [self, us] {
        if (!self || !self->v3Ui())
            return;
        // Microseconds to milliseconds: a tap at 1000000 shown at 1045500 gives 45.5.
        const double ms = double(self->v3Ui()->nowUs() - us) / 1000.0;
        v3AddSample(self->v3State().modalMs, ms, QStringLiteral("tap->modal"));
    };
    auto *body = new AiOfficeModalBody(view, std::move(actor), room, shown);
    if (AiOfficeV3Ui *ui = view.v3Ui())
        ui->modalWindow = body;
    closeWithView(view, body);
    KOverlayOptions options = windowOptions(QStringLiteral("office-detail-window"), 560, 0.78);
    // The detail dialog keeps 24 px from every edge.
    options.sideGap = 24;
    showWindow(self, body, std::move(options), 640);
}

void openV3PushSheet(AiOfficeV2View &view)
{
    auto *body = new AiOfficePushBody(view);
    if (AiOfficeV3Ui *ui = view.v3Ui())
        ui->pushWindow = body;
    closeWithView(view, body);
    showWindow(QPointer<AiOfficeV2View>(&view), body,
               windowOptions(QStringLiteral("office-push-window"), 520, 0.85), 640);
}

void openV3Talk(AiOfficeV2View &view, const AiOfficeTalkAsk &ask)
{
    AiOfficeV3Ui *ui = view.v3Ui();
    if (!ui)
        return;
    // Keeps to one conversation at a time: an open one is closed before the new one takes its
    // place in `talkWindow`.
    if (ui->talkWindow)
        KOverlayHost::close(ui->talkWindow, std::nullopt);
    auto *chat = new AiOfficeAgentChat(view.source(), ask.lang, ask.subject, ask.copy);
    ui->talkWindow = chat;
    // The source belongs to the view's host: when the view goes, the conversation asks no more.
    QObject::connect(&view, &QObject::destroyed, chat, [chat] { chat->detach(); });
    closeWithView(view, chat);
    KOverlayOptions options;
    options.width = AiOfficeAgentChat::kWidth;
    options.surface = QColor::fromRgba(0xFF14202E);
    options.scrimColor = Qt::black;
    options.scrimOpacity = 0.4; // #66000000
    options.radius = 0;
    // The caller's copy may lack this text; the scrim then keeps an English accessible name.
    const QString close = kjson::str(kjson::at(ask.copy, "close"));
    options.scrimAccessibleName = close.isEmpty() ? QStringLiteral("Close") : close;
    options.objectName = QStringLiteral("office-chat-window");
    // The lambda captures nothing and takes its values as parameters, which are moved into the
    // coroutine frame. Captures would live in the temporary lambda object, which is gone after
    // this statement while the coroutine still waits for the panel.
    [](QPointer<AiOfficeV2View> self, QWidget *content,
       KOverlayOptions opened) -> QCoro::Task<void> {
        KOverlayHost *host = KOverlayHost::of(self);
        QCoro::Task<std::optional<QVariant>> shown =
            host->showSidePanel(content, std::move(opened));
        const std::optional<QVariant> result = co_await std::move(shown);
        Q_UNUSED(result);
    }(QPointer<AiOfficeV2View>(&view), chat, std::move(options));
}

} // namespace ai_office
