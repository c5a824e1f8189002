/*
 * Keeps the state in members and draws it one tab at a time. The constructor builds the tab frame
 * and detaches start(), which reads the push state, then the page and the account side by side,
 * and the store release last. Each answer goes into a member, and refresh() then rebuilds the tabs
 * that show it by calling their fill methods. Language and push changes end the same way. The page
 * can be destroyed while a coroutine is suspended, so each one holds a QPointer to it and checks
 * that before it touches members again.
 */
#include "screens/profile/profile_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/build_info.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/media.h"
#include "core/session.h"
#include "core/timers.h"
#include "core/workspace.h"
#include "desktop/work_habits.h"
#include "desktop/work_habits_ui.h"
#include "foundation/push.h"
#include "foundation/sign_out.h"
#include "kits/login/login.h"
#include "kits/notify/notify.h"
#include "kits/report/report.h"
#include "kits/settings/settings.h"
#include "kits/wiki/wiki.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance.h"
#include "screens/menus/menus.h"
#include "screens/profile/model/endpoints.h"
#include "screens/profile/profile.h"
#include "screens/profile/profile_palette.h"
#include "screens/profile/profile_type.h"
#include "ui/image/image.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/text_scale.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <chrono>

namespace profile_screen_parts {

// Each id serves as the tab's id in the frame, as its key in m_holders, as a value for `firstTab`
// and as the tail of the holder's object name, such as "profile-tab-about". Changing a string here
// changes all four.
const QString kProfile = QStringLiteral("profile");
const QString kLanguage = QStringLiteral("language");
const QString kNotifications = QStringLiteral("notifications");
const QString kAccount = QStringLiteral("account");
const QString kAbout = QStringLiteral("about");

// Lets the fill methods pass plain literals as keys. The bytes are read as Latin-1, so a key must
// stay within that range.
QString t(const char *key)
{
    return S::t(QString::fromLatin1(key));
}

QLabel *sectionTitle(const QString &text, QWidget *parent = nullptr)
{
    QLabel *label = kPlainLabel(text, parent, KTheme::Type::TitleSmall);
    label->setContentsMargins(4, 0, 4, 8);
    return label;
}

/// A card of rows; `onRow` hears the key of a tapped row.
KRecordList *rowCard(const QList<KRecordRowData> &rows, QObject *context,
                     std::function<void(const QString &key)> onRow)
{
    auto *list = new KRecordList(rows);
    // A row's trailing button does the same as a tap on the row. `context` bounds both
    // connections: they end when it is destroyed, so a handler that captures the page must be
    // given the page here.
    QObject::connect(list, &KRecordList::activated, context, onRow);
    QObject::connect(list, &KRecordList::trailingPressed, context, onRow);
    return list;
}

// `key` is what rowCard() hands back to its handler, so it has to be unique within a card. One
// color goes to both the icon and the leading mark, which is how the sign-out and deletion rows
// turn red throughout. Pass false for `tappable` when a row only shows a value, such as the
// installed version.
KRecordRowData row(const QString &key, const QString &icon, const QString &title,
                   const QString &subtitle = {}, bool tappable = true,
                   QColor color = KTheme::kPrimary)
{
    KRecordRowData data;
    data.key = key;
    data.leadingIcon = KIcons::named(icon, color);
    data.leadingColor = color;
    data.title = title;
    data.subtitle = subtitle;
    data.tappable = tappable;
    return data;
}

/// The round letter of the card's avatar.
class Avatar final : public QWidget {
public:
    Avatar(QString letter, QWidget *parent) : QWidget(parent), m_letter(std::move(letter))
    {
        // The same 56 px that fillProfile() gives a photo, so the text beside it starts at the
        // same place whichever of the two is shown.
        setFixedSize(56, 56);
        setObjectName(QStringLiteral("profile-avatar"));
        // Reads the member because the parameter has already been moved from.
        setAccessibleName(m_letter);
    }
    [[nodiscard]] const QString &letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(profile_palette::kAvatar.bg);
        painter.drawEllipse(rect());
        QFont font = KTheme::font(KTheme::Type::Headline);
        font.setPixelSize(profile_type::kAvatarPx);
        font.setBold(true);
        painter.setFont(font);
        // The pen was switched off so that the circle has no outline, and drawText() paints with
        // the pen: without setting it again the letter would not appear.
        painter.setPen(profile_palette::kAvatar.fg);
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

} // namespace profile_screen_parts

ProfileScreen::ProfileScreen(const QString &firstTab, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProfileScreen"));
    // The tab and the version are set before buildTabs() runs, because it reads m_tab for the
    // initial tab and the about page prints m_version.
    m_tab = firstTab.isEmpty() ? profile_screen_parts::kProfile : firstTab;
    m_version = versionText(brisel::build::version(), brisel::build::number());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTabs(true);
    layout->addWidget(m_tabs);
    // A new language relabels the frame and every page.
    connect(&KSession::instance(), &KSession::langChanged, this, [this] {
        buildTabs(false);
        refreshAll();
    });
    // The profile tab falls back on the session's name, e-mail and role, so it is filled again
    // when the user changes. The server is not asked again here.
    connect(&KSession::instance(), &KSession::userChanged, this,
            [this] { refresh(profile_screen_parts::kProfile); });
    // A QCoro task starts at once and runs to its first real wait inside this constructor, so the
    // frame and the signal connections have to be in place before this line.
    kDetach(start(), QStringLiteral("profile page"));
}

ProfileScreen::~ProfileScreen() = default;

// A build number without a version is dropped, while a version without a number stands alone:
// "1.4.2" and "" give "1.4.2". fillAbout() relies on the '+' to cut the number off again.
QString ProfileScreen::versionText(const QString &version, const QString &number)
{
    if (version.isEmpty())
        return {};
    return number.isEmpty() ? version : version + u'+' + number;
}

bool ProfileScreen::reportTargetOk(const QString &target)
{
    // The number may not start with zero: "staff:12" matches, while "staff:0", "staff:012" and
    // "team:5" do not. The pattern is static, so it is compiled on the first call only.
    static const QRegularExpression pattern(
        QStringLiteral("^(staff|outsourced|user):[1-9][0-9]*$"));
    return pattern.match(target).hasMatch();
}

QString ProfileScreen::avatarLetter(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // One visible character can take several UTF-16 units, for instance an "e" followed by a
    // combining accent, or an emoji. Cutting at the grapheme boundary keeps those units together,
    // where left(1) could leave half a character.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    // toNextBoundary() gives -1 when it finds no boundary; one unit is taken then. The text is not
    // empty at this point, so there is a unit to take: " ana" gives "A".
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

// Labels are translated while the options are put together, so a new language needs a whole new
// set. The first call creates the frame; later calls hand the set to the existing one, so pointers
// given out by tabs() stay valid.
void ProfileScreen::buildTabs(bool first)
{
    using namespace profile_screen_parts;
    VelmarSettingsTabs::Options options;
    options.initialId = m_tab;
    // Remembering the open tab lets the next rebuild start on it: a user who changes the language
    // stays on the language tab instead of being sent back to the first one.
    options.onChanged = [this](const QString &id) { m_tab = id; };
    // The page builder captures `id` by value, since the frame can call it after this method has
    // returned and its arguments are gone.
    const auto tab = [this](const QString &id, const char *label, const char *icon) {
        return VelmarSettingsTab{id, t(label), QString::fromLatin1(icon),
                                 [this, id](QWidget *parent) { return tabPage(id, parent); }};
    };
    options.tabs = {
        tab(kProfile, "set_tab_profile", "person"), tab(kLanguage, "set_tab_language", "translate"),
        tab(kNotifications, "set_tab_notifications", "notifications"),
        tab(kAccount, "set_tab_account", "shield"), tab(kAbout, "set_tab_about", "info")};
    if (first) {
        m_tabs = new VelmarSettingsTabs(std::move(options), this);
        m_tabs->setObjectName(QStringLiteral("profile-settings-tabs"));
    } else {
        m_tabs->rebuild(std::move(options));
    }
}

// Wraps an empty holder in a settings page and lets refresh() fill it. The holder stays for the
// life of the page while its body is replaced, so an update does not have to touch the frame.
QWidget *ProfileScreen::tabPage(const QString &tab, QWidget *parent)
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("profile-tab-") + tab);
    // refresh() casts the holder's layout to QVBoxLayout without a check, so the type has to stay
    // the same in both places.
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    // Registered before refresh() below, which looks the holder up by id and would otherwise do
    // nothing. Building a tab again replaces its earlier entry.
    m_holders.insert(tab, holder);
    auto *page = new VelmarSettingsPage({holder}, QMargins(16, 16, 16, 24), parent);
    refresh(tab);
    return page;
}

// Reaches only the tabs whose page has been built. refresh() does not add or remove entries of
// m_holders, which keeps the iterator valid during the loop.
void ProfileScreen::refreshAll()
{
    for (auto it = m_holders.cbegin(); it != m_holders.cend(); ++it)
        refresh(it.key());
}

void ProfileScreen::refresh(const QString &tab)
{
    using namespace profile_screen_parts;
    // Null when the tab has not been built yet or when its holder was destroyed, which clears the
    // QPointer. Skipping it loses nothing: tabPage() fills a new holder from the same members.
    QWidget *holder = m_holders.value(tab);
    if (!holder)
        return;
    // The tab's body is made afresh; the old one goes from the event loop.
    auto *column = static_cast<QVBoxLayout *>(holder->layout());
    kClearLayout(column);
    auto *body = new QWidget(holder);
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    // Whatever is not one of the four named ids lands in the about tab, so a sixth tab needs its
    // own branch here.
    if (tab == kProfile)
        fillProfile(list);
    else if (tab == kLanguage)
        fillLanguage(list);
    else if (tab == kNotifications)
        fillNotifications(list);
    else if (tab == kAccount)
        fillAccount(list);
    else
        fillAbout(list);
    column->addWidget(body);
    // A child made after its parent became visible starts out hidden, so the new body is shown
    // explicitly.
    body->show();
}

// Opens a screen by its registered name. When the registry gives no screen for the name and
// values, the tap has no effect and nothing is reported.
void ProfileScreen::push(const QString &className, const kjson::Object &values)
{
    if (QWidget *screen = KScreenRegistry::make(className, values))
        kDetach(KNav::instance().push(screen), QStringLiteral("profile: open ") + className);
}

// The account's answer comes first and the session fills the gaps for name, e-mail and role. This
// makes the card usable before loadAccount() has finished and after it has failed. Department and
// photo have no such fallback and are left out while they are empty.
void ProfileScreen::fillProfile(QVBoxLayout *list)
{
    using namespace profile_screen_parts;
    const KSession &session = KSession::instance();
    QString name = m_account.name;
    if (name.isEmpty())
        name = session.displayName();
    QString email = m_account.email;
    if (email.isEmpty())
        email = kjson::str(session.user(), "email");
    QString role = m_account.roleLabel;
    if (role.isEmpty())
        role = kjson::str(session.user(), "role");
    const QString &department = m_account.department;
    const QString &photo = m_account.photoUrl;

    auto *cardBody = new QWidget;
    auto *cardRow = new QHBoxLayout(cardBody);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(14);
    const QString letter = avatarLetter(name);
    // An address that fails this check, an empty one included, is never handed to KImage; the
    // letter takes its place.
    if (kMediaUrlOk(photo)) {
        KImage::Options image;
        image.url = photo;
        image.width = 56;
        image.height = 56;
        // Half of 56, which rounds the square photo into the same circle that Avatar paints.
        image.radius = 28;
        // The placeholder and the fallback are two separate widgets, because one widget cannot
        // stand in two places.
        image.placeholder = new Avatar(letter, nullptr);
        image.fallback = new Avatar(letter, nullptr);
        auto *picture = new KImage(std::move(image), cardBody);
        picture->setObjectName(QStringLiteral("profile-photo"));
        cardRow->addWidget(picture, 0, Qt::AlignTop);
    } else {
        cardRow->addWidget(new Avatar(letter, cardBody), 0, Qt::AlignTop);
    }
    auto *who = new QVBoxLayout;
    who->setSpacing(4);
    auto *nameLabel = new KKitLabel(name, profile_type::kProfileNameLabelPx, QFont::Bold,
                                    KTheme::kText, cardBody);
    nameLabel->setObjectName(QStringLiteral("profile_name"));
    nameLabel->setWordWrap(true);
    who->addWidget(nameLabel);
    if (!email.isEmpty()) {
        QLabel *mail = kPlainLabel(email, cardBody, KTheme::Type::Caption);
        mail->setObjectName(QStringLiteral("profile_email"));
        who->addWidget(mail);
    }
    auto *place = new QHBoxLayout;
    place->setSpacing(6);
    place->addWidget(
        new KIconView(KIcons::named(QStringLiteral("business")), 16, KTheme::kMuted, cardBody));
    const QString workspace = KWorkspaceStore::instance().current().name();
    auto *where = new QLabel(cardBody);
    where->setTextFormat(Qt::PlainText);
    where->setObjectName(QStringLiteral("profile_workspace"));
    where->setText(where->fontMetrics().elidedText(workspace, Qt::ElideRight, 420));
    where->setToolTip(workspace.toHtmlEscaped());
    place->addWidget(where, 1);
    who->addLayout(place);
    auto *chipBox = new QWidget(cardBody);
    // A flow layout moves chips to a new line when a long role and department do not fit side by
    // side.
    auto *chips = new KFlowLayout(chipBox, 6, 6);
    if (!role.isEmpty()) {
        auto *chip = kStatusChip(role, QString(), chipBox);
        chip->setObjectName(QStringLiteral("profile_role"));
        chips->addWidget(chip);
    }
    if (!department.isEmpty()) {
        auto *chip =
            kStatusChip(department, QString::fromLatin1(profile_palette::kDepartmentCss), chipBox);
        chip->setObjectName(QStringLiteral("profile_department"));
        chips->addWidget(chip);
    }
    who->addWidget(chipBox);
    cardRow->addLayout(who, 1);
    auto *card = new KCard(cardBody);
    card->setObjectName(QStringLiteral("profile-card"));
    list->addWidget(card);

    // The work habits service is optional, so its presence is checked before instance() is called.
    // The tile gets the language as it is now; a later change reaches it through refresh().
    if (BriselWorkHabits::hasInstance())
        list->addWidget(
            new WorkHabitsSettingsTile(&BriselWorkHabits::instance().consent(), session.lang()));

    KRecordRowData attendance =
        row(QStringLiteral("profile_attendance_profile"), QStringLiteral("badge"), t("ap_title"));
    list->addWidget(rowCard({attendance}, this, [](const QString &) {
        kDetach(kPushScreen(AttendanceProfileArgs{}),
                QStringLiteral("profile: open AttendanceProfileScreen"));
    }));

    if (m_page) {
        // Copied out of m_page because the tap handler below runs long after this method and must
        // not depend on what m_page holds by then.
        const QString target = m_page->reportTarget;
        if (reportTargetOk(target)) {
            // The server's label wins, and the app's own text steps in when it is empty, so the
            // row has a title either way.
            QString label = m_page->reportLabel;
            if (label.isEmpty())
                label = t("mod_attendance_report");
            KRecordRowData entry;
            entry.key = QStringLiteral("profile_attendance_report");
            entry.leadingIcon = KIcons::named(QStringLiteral("calendar_month"), KTheme::kPrimary);
            entry.leadingColor = KTheme::kPrimary;
            entry.title = label;
            entry.tappable = true;
            list->addWidget(rowCard({entry}, this, [target](const QString &) {
                kDetach(kPushScreen(AttendanceReportArgs{target, {}}),
                        QStringLiteral("profile: open AttendanceReportScreen"));
            }));
        }
        // build() makes new widgets on each call, and adding them to the layout hands them to the
        // tab's body. They go away with that body on the next refresh().
        for (QWidget *block : ProfileWebBlocks::build(*m_page))
            list->addWidget(block);
    }
}

void ProfileScreen::fillLanguage(QVBoxLayout *list)
{
    using namespace profile_screen_parts;
    const KSession &session = KSession::instance();
    list->addWidget(sectionTitle(t("profile_language")));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    VelmarLangPickerSettings settings;
    // The empty code at the top stands for following the device. It gets its title from `names`
    // below, and pickLanguage() receives it like any other code.
    settings.codes = {QString(),
                      QStringLiteral("jp"),
                      QStringLiteral("pt"),
                      QStringLiteral("en"),
                      QStringLiteral("tl"),
                      QStringLiteral("zh"),
                      QStringLiteral("vi"),
                      QStringLiteral("es")};
    // While the session follows the device, lang() still names a concrete language. Passing that
    // on would mark, say, "en" as the user's own choice, so the empty code is sent instead.
    settings.value = session.followsDevice() ? QString() : session.lang();
    settings.names.insert(QString(), t("set_lang_follow_device"));
    settings.onChanged = [this](const QString &code) {
        kDetach(pickLanguage(code), QStringLiteral("profile: language"));
    };
    auto *languages = new VelmarLangList(std::move(settings), body);
    languages->setObjectName(QStringLiteral("profile-lang-list"));
    column->addWidget(languages);
    QLabel *note = kPlainLabel(t("set_lang_auto_note"), body, KTheme::Type::Caption);
    column->addWidget(note);
    // Offered only after a language was picked on this page, and gone once syncAccountLang() has
    // succeeded. Picking changes the app's session; the account on the server is changed by this
    // button alone.
    if (m_langChanged) {
        auto *sync =
            new QPushButton(KIcons::named(QStringLiteral("notifications"), KTheme::kPrimary),
                            t("set_account_lang"), body);
        sync->setObjectName(QStringLiteral("set_account_lang"));
        KTheme::setKind(sync, KTheme::ButtonKind::Text);
        connect(sync, &QPushButton::clicked, this, [this] {
            kDetach(syncAccountLang(), QStringLiteral("profile: account language"));
        });
        column->addWidget(sync, 0, Qt::AlignLeft);
    }
    list->addWidget(new KCard(body));
    list->addSpacing(4);
    list->addWidget(sectionTitle(t("ts_title")));
    list->addWidget(new KCard(new KTextScalePicker(QStringLiteral("Ctrl"))));
}

void ProfileScreen::fillNotifications(QVBoxLayout *list)
{
    using namespace profile_screen_parts;
    list->addWidget(sectionTitle(t("set_notifications")));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *toggle = new QCheckBox(t("set_notif_on"), body);
    toggle->setObjectName(QStringLiteral("profile_push"));
    toggle->setChecked(m_push);
    // clicked() comes from the user and not from setChecked(), so filling the tab from m_push can
    // never start a push request. The box flips at once on a click; togglePush() then rebuilds it
    // from the real result.
    connect(toggle, &QCheckBox::clicked, this,
            [this](bool on) { kDetach(togglePush(on), QStringLiteral("profile: push")); });
    column->addWidget(toggle);
    QLabel *hint = kPlainLabel(t("set_notif_hint"), body, KTheme::Type::Caption);
    hint->setContentsMargins(26, 0, 0, 4);
    column->addWidget(hint);
    list->addWidget(new KCard(body));
    const QString lang = KSession::instance().lang();
    QList<KRecordRowData> rows{
        row(QStringLiteral("profile_notif_center"), QStringLiteral("inbox"), t("set_notif_center")),
        row(QStringLiteral("profile_notif_prefs"), QStringLiteral("tune"),
            VelmarPushTexts::of(lang).title())};
    // The card has two rows, so a key other than the notification center's means the preferences.
    list->addWidget(rowCard(rows, this, [this](const QString &key) {
        push(key == u"profile_notif_center" ? QStringLiteral("NotificationsScreen")
                                            : QStringLiteral("VelmarNotificationSettingsScreen"));
    }));
}

// The web and privacy rows depend on addresses from the account's answer and are absent until it
// arrives. Sign-out and deletion need none and are offered from the start.
void ProfileScreen::fillAccount(QVBoxLayout *list)
{
    using namespace profile_screen_parts;
    list->addWidget(sectionTitle(t("set_account")));
    QList<KRecordRowData> rows;
    // The same address is opened by the handler below, so a row exists only for one that passes
    // the check.
    if (kIsTrustedWebUrl(m_account.webUrl))
        rows.append(
            row(QStringLiteral("common_open_web"), QStringLiteral("person"), t("common_open_web")));
    // The privacy policy is the one page opened outside the trusted hosts: any https page.
    if (m_account.privacyUrl.startsWith(u"https://"))
        rows.append(
            row(QStringLiteral("set_privacy"), QStringLiteral("privacy_tip"), t("set_privacy")));
    rows.append(row(QStringLiteral("profile_logout"), QStringLiteral("logout"), t("profile_logout"),
                    {}, true, profile_palette::kDanger));
    // Stays empty when no deletion was requested, which leaves the row without a subtitle.
    // Otherwise it takes the first ten characters of the server's value, the date part of an
    // ISO-style timestamp.
    QString pending;
    if (m_account.deleteRequestedAt)
        pending = t("set_delete_pending") + u' ' + m_account.deleteRequestedAt->left(10);
    rows.append(row(QStringLiteral("set_delete"), QStringLiteral("person_remove"), t("set_delete"),
                    pending, true, profile_palette::kDanger));
    // Addresses are read from m_account at the moment of the tap. That agrees with the rows on
    // show, because loadAccount() rebuilds this tab whenever it replaces m_account.
    auto *card = rowCard(rows, this, [this](const QString &key) {
        if (key == u"common_open_web")
            kOpenWeb(m_account.webUrl);
        else if (key == u"set_privacy")
            QDesktopServices::openUrl(QUrl(m_account.privacyUrl));
        else if (key == u"profile_logout")
            kDetach(kSignOut(), QStringLiteral("signing out"));
        else if (key == u"set_delete")
            kDetach(requestDeletion(), QStringLiteral("profile: deletion request"));
    });
    card->setObjectName(QStringLiteral("profile-account-rows"));
    list->addWidget(card);
}

void ProfileScreen::fillAbout(QVBoxLayout *list)
{
    using namespace profile_screen_parts;
    list->addWidget(sectionTitle(QStringLiteral("BRISEL")));
    // A dash stands in when the build carries no version. The row is not tappable, as it only
    // shows a value.
    QList<KRecordRowData> rows{row(QStringLiteral("profile_version"), QStringLiteral("verified"),
                                   t("set_about_installed"),
                                   m_version.isEmpty() ? QStringLiteral("—") : m_version, false)};
    // Appears once start() has stored a release with a version. Version "1.5.0" and build 61 read
    // "1.5.0 (61)".
    if (m_store && !m_store->version.isEmpty())
        rows.append(row(
            QStringLiteral("profile_latest"), QStringLiteral("new_releases"), t("set_about_latest"),
            m_store->version + QStringLiteral(" (") + QString::number(m_store->build) + u')',
            false));
    rows.append(row(QStringLiteral("upd_check"), QStringLiteral("system_update"), t("upd_check")));
    // Reacts to the update row alone; the version rows share the card but have no action.
    list->addWidget(rowCard(rows, this, [this](const QString &key) {
        if (key == u"upd_check")
            kDetach(kCheckForUpdate(this), QStringLiteral("profile: update check"));
    }));
    // The guide is optional as well: without an instance its title, tile and spacing are all left
    // out.
    if (VelmarWiki::hasInstance()) {
        // The guide's tile speaks the wiki's language, which may differ from the session's.
        const WikiStrings wikiTexts(VelmarWiki::instance().resolveLanguage());
        list->addSpacing(16);
        list->addWidget(sectionTitle(wikiTexts.t(QStringLiteral("screen"))));
        list->addWidget(rowCard(
            {row(QStringLiteral("profile_wiki"), QStringLiteral("menu_book"),
                 wikiTexts.t(QStringLiteral("screen")), wikiTexts.t(QStringLiteral("tile_sub")))},
            this, [](const QString &) {
                kDetach(VelmarWikiNav::open(), QStringLiteral("profile: open VelmarWikiScreen"));
            }));
    }
    list->addSpacing(16);
    list->addWidget(VelmarReportProblem::settingsTile(briselReportConfig()));
    list->addSpacing(4);
    list->addWidget(sectionTitle(t("set_about_whats_new")));
    // Cuts the build number off for the subtitle: "1.4.2+57" becomes "1.4.2". An empty version
    // gives an empty subtitle.
    const QString shortVersion = m_version.section(u'+', 0, 0);
    list->addWidget(
        rowCard({row(QStringLiteral("profile_whats_new"), QStringLiteral("campaign"),
                     t("set_about_whats_new"), shortVersion)},
                this, [this](const QString &) { push(QStringLiteral("VelmarWhatsNewScreen")); }));
}

// Loads the parts in turn, and a failure in one does not stop the next. The profile page is
// detached and runs beside the account, while the store is asked only after the account has
// finished.
QCoro::Task<void> ProfileScreen::start()
{
    // Taken before the first wait. After each wait it is the only valid way to learn whether
    // `this` still exists.
    QPointer<ProfileScreen> guard(this);
    try {
        QCoro::Task<bool> reading = KPush::enabled();
        const bool enabled = co_await std::move(reading);
        if (!guard)
            co_return;
        m_push = enabled;
        refresh(profile_screen_parts::kNotifications);
    } catch (...) {
    }
    // Needed although the try block checks too: an exception from the wait skips that check, and
    // the page may have gone in the meantime. After a failure the switch keeps its default, off.
    if (!guard)
        co_return;
    kDetach(loadPage(), QStringLiteral("profile page"));
    QCoro::Task<void> account = loadAccount();
    co_await std::move(account);
    // loadAccount() catches its own failures, so this point is reached with or without an account.
    // Without an update service there is no release to ask for.
    if (!guard || !KAppUpdate::hasInstance())
        co_return;
    try {
        QCoro::Task<std::optional<KStoreUpdate>> asking = KAppUpdate::instance().fetchStore();
        std::optional<KStoreUpdate> store = co_await std::move(asking);
        if (!guard)
            co_return;
        m_store = std::move(store);
        refresh(profile_screen_parts::kAbout);
    } catch (...) {
        // No store release to show.
    }
}

QCoro::Task<void> ProfileScreen::loadPage()
{
    QPointer<ProfileScreen> guard(this);
    try {
        QCoro::Task<kjson::Object> asking = KApi::instance().get(KConfig::profilePage());
        kjson::Object page = co_await std::move(asking);
        if (!guard)
            co_return;
        // Until this is set, fillProfile() leaves out the report row and the server's blocks, so
        // the tab grows when the answer arrives.
        m_page = ProfilePage::fromJson(page);
        refresh(profile_screen_parts::kProfile);
    } catch (...) {
        // The page's blocks are extras: without them the tab keeps its own rows.
    }
}

QCoro::Task<void> ProfileScreen::loadAccount()
{
    QPointer<ProfileScreen> guard(this);
    try {
        QCoro::Task<kjson::Object> asking =
            KApi::instance().get(area::profile::endpoints::kAccount.url());
        const kjson::Object answer = co_await std::move(asking);
        if (!guard)
            co_return;
        // Two tabs read m_account: the card on the profile tab, and the links and the pending
        // deletion on the account tab. Both are rebuilt here; a new reader of m_account has to be
        // added to them.
        m_account = ProfileAccount::fromJson(answer);
        refresh(profile_screen_parts::kProfile);
        refresh(profile_screen_parts::kAccount);
    } catch (...) {
        // The card keeps the session's name, e-mail and role.
    }
}

// `code` is taken by value so that the coroutine keeps its own copy while it is suspended; a
// reference could outlive the caller's string.
QCoro::Task<void> ProfileScreen::pickLanguage(QString code)
{
    QPointer<ProfileScreen> guard(this);
    QCoro::Task<void> setting = KSession::instance().setLang(code);
    co_await std::move(setting);
    if (!guard)
        co_return;
    // Set only after the session has taken the language. The refresh then brings up the button
    // that also changes the account's language.
    m_langChanged = true;
    refresh(profile_screen_parts::kLanguage);
}

QCoro::Task<void> ProfileScreen::syncAccountLang()
{
    QPointer<ProfileScreen> guard(this);
    kjson::Object body;
    body["action"] = "set_lang";
    // Sends the language in use and not the code that was picked. The two differ when the user
    // follows the device, since that choice is an empty code.
    body["lang"] = kjson::jstr(KSession::instance().lang());
    try {
        QCoro::Task<kjson::Object> posting =
            KApi::instance().post(area::profile::endpoints::kAccount.url(), body);
        co_await std::move(posting);
        if (!guard)
            co_return;
        // Hides the button again. After a failure the flag stays true, so the button remains and
        // the user can try once more.
        m_langChanged = false;
        refresh(profile_screen_parts::kLanguage);
        KSnackBar::show(this, profile_screen_parts::t("set_account_lang_done"));
    } catch (const KApiError &error) {
        // An error can arrive after the page has closed, and the snack bar needs a living page to
        // appear on.
        if (!guard)
            co_return;
        KSnackBar::show(this, kFailureText(error));
    }
}

// m_push follows the outcome and not the click. Each completed call rebuilds the tab from it, so a
// checkbox that flipped on is set back when push could not be enabled.
QCoro::Task<void> ProfileScreen::togglePush(bool on)
{
    QPointer<ProfileScreen> guard(this);
    if (on) {
        QCoro::Task<bool> asking = KPush::enable();
        const bool enabled = co_await std::move(asking);
        if (!guard)
            co_return;
        m_push = enabled;
        refresh(profile_screen_parts::kNotifications);
        // The checkbox has just gone back to off; the message tells the user why.
        if (!enabled)
            KSnackBar::show(this, profile_screen_parts::t("notif_denied"));
        co_return;
    }
    QCoro::Task<void> disabling = KPush::disable();
    co_await std::move(disabling);
    if (!guard)
        co_return;
    m_push = false;
    refresh(profile_screen_parts::kNotifications);
}

// Asks in a dialog, sends the request with an optional note and then signs the user out.
// Cancelling, closing the page during the dialog or a failed request all end it without a
// sign-out.
QCoro::Task<void> ProfileScreen::requestDeletion()
{
    using namespace profile_screen_parts;
    QPointer<ProfileScreen> guard(this);
    // Checked before the dialog is created: without a host nothing would show the dialog or take
    // it over.
    KOverlayHost *overlays = KOverlayHost::of(this);
    if (!overlays)
        co_return;
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("set_delete_dialog"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    column->addWidget(kPlainLabel(t("set_delete_title"), dialog, KTheme::Type::Title));
    column->addWidget(kPlainLabel(t("set_delete_body"), dialog, KTheme::Type::Body));
    column->addWidget(kPlainLabel(t("set_delete_note"), dialog, KTheme::Type::Label));
    auto *note = new QPlainTextEdit(dialog);
    note->setObjectName(QStringLiteral("set_delete_note"));
    // Room for three lines of text plus 16 px for frame and margins: a line spacing of 17 px gives
    // 67 px.
    note->setFixedHeight(note->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(note);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(t("common_cancel"), dialog);
    cancel->setObjectName(QStringLiteral("set_delete_cancel"));
    KTheme::setKind(cancel, KTheme::ButtonKind::Text);
    auto *confirm = new QPushButton(t("set_delete_confirm"), dialog);
    confirm->setObjectName(QStringLiteral("set_delete_confirm"));
    KTheme::setKind(confirm, KTheme::ButtonKind::Danger);
    confirm->setMinimumHeight(44);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // The note is read as the dialog closes, before the overlay releases it.
    auto noteText = std::make_shared<QString>();
    // `dialog` is the context, so the handler ends with the dialog whose widgets it uses. The text
    // is shared through `noteText`, because `note` may already be destroyed when the coroutine
    // resumes.
    connect(cancel, &QPushButton::clicked, dialog, [dialog, note, noteText] {
        *noteText = note->toPlainText();
        KOverlayHost::close(dialog, QVariant(false));
    });
    connect(confirm, &QPushButton::clicked, dialog, [dialog, note, noteText] {
        *noteText = note->toPlainText();
        KOverlayHost::close(dialog, QVariant(true));
    });
    KOverlayOptions options;
    options.maxWidth = 480;
    QCoro::Task<std::optional<QVariant>> shown = overlays->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // A dialog that closes without a value counts as a refusal, just like the false from the
    // cancel button. Only an explicit true goes on to the request.
    if (!guard || !result || !result->toBool())
        co_return;
    kjson::Object body;
    body["action"] = "delete_request";
    // The note is optional: left blank or filled with spaces, it is sent as an empty string.
    body["note"] = kjson::jstr(noteText->trimmed());
    body["platform"] = "macos";
    try {
        QCoro::Task<kjson::Object> posting =
            KApi::instance().post(area::profile::endpoints::kAccount.url(), body);
        co_await std::move(posting);
    } catch (const KApiError &error) {
        // The request failed, so the coroutine ends before the sign-out is scheduled and the user
        // stays signed in. The message appears only if the page is still open.
        if (guard)
            KSnackBar::show(this, kFailureText(error), KSnackTone::Failure);
        co_return;
    }
    // The dialog promised the sign-out: it follows even when the page has closed meanwhile.
    KTimers::singleShot(std::chrono::milliseconds(900), &KSession::instance(),
                        [] { kDetach(kSignOut(), QStringLiteral("signing out")); });
    // Shown at once, while the sign-out waits 900 ms, which leaves time to read it. The timer
    // hangs on the session and not on the page, so only this message needs the guard.
    if (guard)
        KSnackBar::show(this, t("set_delete_sent"));
}
