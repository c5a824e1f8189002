/*
 * Loads one pre-registration record from the server, shows it as cards under a strip of section
 * chips, and posts actions on it back. load() fills m_page and render() rebuilds the whole content
 * from it: an empty entry gives the access-code card, a filled one the header, the strip and the
 * section m_section names. m_query identifies the record for loads and posts alike, and an answer
 * may replace it. action() holds m_busy from the request until its reload ends. Coroutines that
 * use the screen after a wait check a QPointer or ticket first. The input fields are made once and
 * outlive the rebuilds.
 */
#include "screens/office_workflows/pre_registration_portal_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/multipart_form.h"
#include "core/session.h"
#include "nav/nav.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/office_audio.h"
#include "screens/office_workflows/office_strings.h"
#include "screens/office_workflows/office_style.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "screens/office_workflows/pre_registration_portal_parts.h"
#include "ui/image/image.h"
#include "ui/kit/confirm.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <chrono>

namespace portal_view {

QLabel *plain(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    auto *label = new QLabel(text);
    // QLabel guesses the format by default, so a server text such as "<b>x</b>" would be drawn as
    // markup. Fixed to plain text, it appears as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(int(px));
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel *selectable(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    QLabel *label = plain(text, px, weight, color);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Builds the 8-pixel bar the header and the progress card share. The radius of 4 is half the
// height, which gives round ends.
QProgressBar *bar(qint64 percent)
{
    auto *bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("portal-progress-bar"));
    bar->setRange(0, 100);
    // QProgressBar ignores a value outside its range, so 130 would leave the bar unset; clamped,
    // it shows full. The clamp runs on 64 bits, before the cast to int could wrap a huge number.
    bar->setValue(int(std::clamp<qint64>(percent, 0, 100)));
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    bar->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;border-radius:4px;}"
                                      "QProgressBar::chunk{background:%2;border-radius:4px;}")
                           .arg(KRole::kSurfaceMuted.name(), office_style::kNavy.name()));
    return bar;
}

// The style of a strip chip, where :checked marks the open section. The content height of 20 plus
// twice 6 of padding and twice 1 of border makes a chip at least 34 pixels tall, so the radius of
// 16 gives nearly half-round ends. The tint is written with HexArgb because the plain name()
// leaves the alpha out and would paint solid navy.
QString chipStyle()
{
    QColor tint = office_style::kNavy;
    tint.setAlphaF(0.12);
    return QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;"
                          "border-radius:16px;padding:6px 14px;min-height:20px;}"
                          "QPushButton:checked{background:%4;color:%5;border-color:%5;"
                          "font-weight:700;}")
        .arg(KRole::kSurface.name(), KRole::kTextBody.name(), KRole::kBorder.name(),
             tint.name(QColor::HexArgb), office_style::kNavy.name());
}

// The :disabled rule is needed because the button has a background of its own: without it a
// disabled button would keep the navy fill and look ready to press.
QPushButton *filled(const QString &label, const QString &icon)
{
    auto *button = new QPushButton(KIcons::of(icon, KRole::kOnAccent), label);
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                       "border-radius:10px;padding:8px 16px;font-weight:600;"
                       "min-height:22px;}"
                       "QPushButton:disabled{background:%3;}")
            .arg(office_style::kNavy.name(), KRole::kOnAccent.name(), KRole::kTextFaint.name()));
    return button;
}

QPushButton *outlined(const QString &label, const QString &icon)
{
    auto *button = new QPushButton(KIcons::of(icon, office_style::kNavy), label);
    button->setProperty("kind", QStringLiteral("outlined"));
    return button;
}

/// The sections in the order the sheet lists them, with their texts.
struct Section {
    const char *key;
    const char *text;
};
// `key` is what the server calls a tab and what m_section holds; `text` is the key given to
// officeText(), and the two can differ, as "photos" and "files" do. A new section needs a row here
// and a branch in buildSection(). Without the row the sheet leaves it out and its chip shows the
// server's label; without the branch the overview is built in its place.
constexpr Section kSections[] = {
    {"overview", "overview"},     {"progress", "progress"},   {"visit_prep", "prep"},
    {"visits", "visits"},         {"local-meeting", "local"}, {"photos", "files"},
    {"suggestion", "suggestion"}, {"logs", "logs"},
};

// Gives null for a key the table lacks, which buildStrip() takes as the sign to use the server's
// label. The pointer is to a string literal, so it stays valid.
const char *sectionText(const QString &key)
{
    for (const Section &section : kSections)
        if (key == QLatin1String(section.key))
            return section.text;
    return nullptr;
}

// One selectable label for each text that structuredTexts() finds. The texts are copied into the
// labels, so `value` need only live until this returns.
QWidget *structuredView(const kjson::Value *value)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const QString &text : PreRegistrationPortalScreen::structuredTexts(value))
        column->addWidget(selectable(text, office_workflows_type::kStructuredViewNormalPx,
                                     QFont::Normal, KRole::kTextBody));
    return box;
}

/// Posts `body` to `url`, as a form with `files` when `multipart` (a file that cannot be read
/// fails the task).
QCoro::Task<kjson::Object> post(QString url, kjson::Object body, QHash<QString, QStringList> files,
                                bool multipart)
{
    // The parameters are taken by value because the coroutine may be suspended long after the
    // caller's expressions are gone; the frame keeps its own copies.
    if (!multipart) {
        kjson::Value sent = std::move(body);
        QCoro::Task<kjson::Object> posting = KApi::instance().post(url, std::move(sent));
        kjson::Object answer = co_await std::move(posting);
        co_return answer;
    }
    // A form field holds text only. Strings are taken as they are and other values are first
    // turned into text by kjson::str().
    KMultipartForm form;
    for (const auto &field : body)
        form.addField(kjson::qstr(field.key()), field.value().is_string()
                                                    ? kjson::qstr(field.value().get_string())
                                                    : kjson::str(&field.value()));
    // One key may have several paths: a key with two files calls v18file() twice under the same
    // name.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        for (const QString &path : it.value())
            v18file(form, it.key(), path);
    // The form goes with a time limit of its own, while the JSON branch above passes none.
    QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
        url, std::move(form),
        std::chrono::seconds(PreRegistrationPortalScreen::kMultipartTimeoutSeconds));
    kjson::Object answer = co_await std::move(posting);
    co_return answer;
}

} // namespace portal_view

namespace pv = portal_view;

// m_query starts as a copy of the opening arguments, so the first load sends them as they came. It
// is copied from m_args, not from `args`, which has already been moved from. Members are
// initialised in the order they are declared, so m_args must stay declared before m_query.
PreRegistrationPortalScreen::PreRegistrationPortalScreen(kjson::Object args, QWidget *parent)
    : KScreen(parent), m_args(std::move(args)), m_query(m_args)
{
    setObjectName(QStringLiteral("PreRegistrationPortalScreen"));
    const QString tab = kjson::str(kjson::at(m_args, "tab"));
    // The key is not checked here: an unknown one ends in the last branch of buildSection(), the
    // overview.
    m_section = tab.isEmpty() ? QStringLiteral("overview") : tab;
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("pre-registration-portal"));
    m_frame.bar->setTitle(officeText(QStringLiteral("portal")));
    m_refresh = new QToolButton;
    m_refresh->setObjectName(QStringLiteral("portal-refresh"));
    m_refresh->setIcon(KIcons::of(u"fa-solid fa-arrows-rotate", KRole::kTextSecondary));
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(officeText(QStringLiteral("reload")));
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });
    m_frame.bar->addTrailing(m_refresh);
    // The four input fields belong to the screen and not to a card, so typed text survives when
    // render() builds new cards. They start hidden because a child outside any layout would
    // otherwise appear in the screen's top left corner.
    m_localTitle = new QLineEdit(this);
    m_localTitle->setObjectName(QStringLiteral("portal-local-title"));
    m_localTitle->setPlaceholderText(officeText(QStringLiteral("title")));
    m_localTitle->hide();
    m_localNotes = new QPlainTextEdit(this);
    m_localNotes->setObjectName(QStringLiteral("portal-local-notes"));
    m_localNotes->setPlaceholderText(officeText(QStringLiteral("notes")));
    m_localNotes->hide();
    m_referenceNotes = new QPlainTextEdit(this);
    m_referenceNotes->setObjectName(QStringLiteral("portal-reference-notes"));
    m_referenceNotes->setPlaceholderText(officeText(QStringLiteral("reference_notes")));
    m_referenceNotes->hide();
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("portal-code"));
    m_code->setPlaceholderText(officeText(QStringLiteral("code")));
    m_code->hide();
    connect(m_code, &QLineEdit::returnPressed, this, [this] { openCode(); });
    m_frame.showLoading();
}

PreRegistrationPortalScreen::~PreRegistrationPortalScreen() = default;

QString PreRegistrationPortalScreen::endpoint()
{
    return KConfig::baseUrl() +
           QStringLiteral("/api/mobile/brisel/v1/pre_registration_portal_page.php");
}

// Returns a copy, empty while no page is loaded. render() takes an empty entry to mean that there
// is no record to show.
kjson::Object PreRegistrationPortalScreen::entry() const
{
    return m_page ? m_page->entry : kjson::Object();
}

bool PreRegistrationPortalScreen::isOperator() const
{
    return m_page && m_page->isOperator;
}

qint64 PreRegistrationPortalScreen::progress() const
{
    return m_page ? m_page->progress : 0;
}

// Runs for the first load and for every reload. A 404 counts as an answer, namely "no record", and
// ends normally with the code card; other failures are thrown on to the load cycle after the shown
// page is redrawn. Members are written only after the ticket check.
QCoro::Task<void> PreRegistrationPortalScreen::load(KLoadTicket ticket)
{
    // Only a load with nothing on screen shows the loading pane. A reload over existing content
    // leaves that content visible until the answer is in.
    if (!loadCycle().hasContent()) {
        loadCycle().hideFailurePane();
        m_frame.showLoading();
    }
    const QString url = endpoint();
    const kjson::Object query = m_query;
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, query);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // A ticket that tests false ends the load before any member is touched, so its answer changes
    // nothing.
    if (!ticket)
        co_return;
    if (!answer) {
        m_error = answer.failure();
        // The pointer is null when the failure is of another kind than KApiError, so it is tested
        // before the status is read.
        const KApiError *error = answer.failureAs<KApiError>();
        if (error && error->status() == 404) {
            // No record: the access-code card shows, with the error under its hint.
            m_page = PreRegistrationPortalPage();
            render();
            co_return;
        }
        if (m_page)
            render(); // the card, when shown, says what failed
        answer.rethrow();
    }
    // Cleared only once an answer is in, so an older failure does not stay on the code card.
    m_error = nullptr;
    PreRegistrationPortalPage page = PreRegistrationPortalPage::fromJson(*answer);
    // From here on reloads and posts identify the record by what the server gave and not by the
    // code that was typed. An answer without access values leaves the query that worked.
    if (!page.access.empty())
        m_query = page.access;
    // A checklist with changes not saved yet stays as it is, with its business area.
    if (!m_checklistChanged) {
        m_companyType = page.companyType.isEmpty() ? QStringLiteral("other") : page.companyType;
        m_checklist = page.checklist;
    }
    // The move comes last because the query, the business area and the checklist are read from
    // `page` above.
    m_page = std::move(page);
    render();
}

// Turns typed text into the query of a load. A link whose path starts with "/p/" gives its
// remainder as "share": "/p/abc" gives "abc", since mid(3) drops three characters. Text without a
// scheme is sent whole as "code". Any other link gives its decoded query items, so "?a=1&b=2"
// becomes two fields, and of a repeated key the last value stays. Blank text gives no query.
std::optional<kjson::Object> PreRegistrationPortalScreen::codeQuery(const QString &code)
{
    const QString text = code.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl uri(text, QUrl::TolerantMode);
    kjson::Object query;
    if (uri.isValid() && uri.path().startsWith(QStringLiteral("/p/"))) {
        query["share"] = kjson::jstr(uri.path().mid(3));
        return query;
    }
    // The test for "/p/" has to come first, because a bare "/p/abc" has no scheme either and would
    // be sent as a code.
    if (!uri.isValid() || uri.scheme().isEmpty()) {
        query["code"] = kjson::jstr(text);
        return query;
    }
    const QUrlQuery items(uri);
    for (const auto &[key, value] : items.queryItems(QUrl::FullyDecoded))
        query[key.toStdString()] = kjson::jstr(value);
    return query;
}

// Reached from the open button and from the Return key. The field is not disabled during a
// request, so the m_busy test here is what stops Return from switching records in the middle of an
// action. Blank input changes nothing.
void PreRegistrationPortalScreen::openCode()
{
    std::optional<kjson::Object> query = codeQuery(m_code->text());
    if (!query || m_busy)
        return;
    m_query = std::move(*query);
    // Without this reset a failed load would draw the former record again, under the query of the
    // new one.
    m_page.reset();
    m_error = nullptr;
    // Nothing is shown now: a failure of this load shows the failed-load pane.
    loadCycle().setHasContent(false);
    // The code field sits in the card that the loading pane is about to replace. Qt deletes
    // children with their parent, so the kept fields are parked before the content changes.
    parkKept();
    m_frame.showLoading();
    reload();
}

// Makes a server path absolute. "/system/img/a.png" first loses its seven leading characters and
// becomes "/img/a.png", keeping the slash, and is then resolved against the host of the base URL.
// A path without a leading slash is resolved below the base URL, for which the added '/' is
// needed: without it the last part of the base path would be replaced. A full URL comes through as
// it is, and an empty path stays empty.
QString PreRegistrationPortalScreen::urlOf(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString local = path;
    if (local.startsWith(QStringLiteral("/system/")))
        local = local.mid(7);
    return QUrl(KConfig::baseUrl() + u'/').resolved(QUrl(local)).toString();
}

// A label carried by the item wins. Otherwise the action names the text to look up: "created" asks
// for "history_created".
QString PreRegistrationPortalScreen::historyTitle(const PortalHistoryItem &item)
{
    if (item.actionLabel)
        return *item.actionLabel;
    return officeText(QStringLiteral("history_") + item.action);
}

// Flattens nested data into its texts, depth first and in order, and drops the member names.
// {"id": 7, "a": "x", "b": ["y", "z"], "c": null} gives x, y, z. Null members and those named "id"
// are left out of objects, but a null inside an array still reaches the last branch and adds an
// entry, as does a null pointer.
QStringList PreRegistrationPortalScreen::structuredTexts(const kjson::Value *value)
{
    QStringList out;
    if (value && value->is_array()) {
        for (const kjson::Value &item : value->get_array())
            out << structuredTexts(&item);
    } else if (value && value->is_object()) {
        for (const auto &member : value->get_object()) {
            if (member.value().is_null() || member.key() == "id")
                continue;
            out << structuredTexts(&member.value());
        }
    } else {
        out << kjson::str(value);
    }
    return out;
}

// Here the server's label comes before the built-in text; a missing key and an empty label both
// fall back. The strip does it the other way round.
QString PreRegistrationPortalScreen::labelText(const QString &serverKey,
                                               const QString &textKey) const
{
    const QString server = m_page ? m_page->labels.value(serverKey) : QString();
    return server.isEmpty() ? officeText(textKey) : server;
}

// Switches the view from the page already in memory, without a request. The redraw also moves the
// checked state to the right chip, as chips take it from m_section when they are built.
void PreRegistrationPortalScreen::setSection(const QString &key)
{
    m_section = key;
    render();
}

// The refresh button sits in the title bar and outlives the rebuilds, so it is switched here.
// Buttons within the content read m_busy while they are built, which is why each change needs a
// redraw.
void PreRegistrationPortalScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_refresh->setEnabled(!busy);
    render();
}

// Does nothing before the first page, so the loading pane stays. Otherwise the whole content is
// built anew, and changes to state show up only after another call.
void PreRegistrationPortalScreen::render()
{
    if (!m_page)
        return;
    // Must run before the old content is replaced: a kept field may sit inside one of its cards
    // and would be deleted along with it.
    parkKept();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("portal-content"));
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(16, 16, 16, 24);
    auto *column = new QWidget;
    // The stretches of 1, 1000 and 1 give a narrow window almost wholly to the column. Past 1240
    // pixels the column stops growing and the outer two share the rest: with 1568 pixels inside
    // the margins, about 164 are left on each side.
    column->setMaximumWidth(1240);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addStretch(1);
    outer->addWidget(column, 1000, Qt::AlignTop);
    outer->addStretch(1);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    const bool hasEntry = !entry().empty();
    if (hasEntry)
        rows->addWidget(buildHeader());
    if (m_busy) {
        auto *busy = new QProgressBar;
        busy->setObjectName(QStringLiteral("portal-busy"));
        // A range of 0 to 0 makes QProgressBar show a running bar without a figure.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedHeight(3);
        rows->addWidget(busy);
    }
    if (!hasEntry) {
        rows->addWidget(buildCodeCard());
    } else {
        rows->addWidget(buildStrip());
        rows->addWidget(buildSection());
    }
    rows->addStretch(1);
    m_frame.showContent(content);
}

// Stacks `children` in the order given under a heading in `accent`. The layout makes the frame
// their parent, so they are deleted with the card, and a widget meant to last longer has to be
// parked first.
QWidget *PreRegistrationPortalScreen::card(const QString &title, const QList<QWidget *> &children,
                                           QColor accent)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("portal-card"));
    // The rule names the frame by its object name. Without that selector the border would also be
    // drawn around the labels and frames inside the card.
    frame->setStyleSheet(QStringLiteral("#portal-card{background:%1;border:1px solid %2;"
                                        "border-radius:16px;}")
                             .arg(KRole::kSurface.name(), KRole::kBorder.name()));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(10);
    auto *heading =
        pv::plain(title, office_workflows_type::kPreRegistrationPortalScreenHeadingExtraBoldPx,
                  QFont::ExtraBold, accent);
    heading->setObjectName(QStringLiteral("portal-card-title"));
    column->addWidget(heading);
    for (QWidget *child : children)
        column->addWidget(child);
    return frame;
}

QWidget *PreRegistrationPortalScreen::valueBox(const QString &label, const QString &value)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("portal-value"));
    box->setStyleSheet(QStringLiteral("#portal-value{border:1px solid %1;border-radius:12px;}")
                           .arg(KRole::kBorder.name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 10);
    column->setSpacing(2);
    column->addWidget(pv::plain(label, office_workflows_type::kValueBoxNormalPx, QFont::Normal,
                                KRole::kTextMuted));
    // A value of spaces only counts as blank and shows the dash. Trimming serves the test alone; a
    // real value is shown with its own spaces.
    auto *shown = pv::selectable(value.trimmed().isEmpty() ? QStringLiteral("—") : value,
                                 office_workflows_type::kValueBoxShownDemiBoldPx, QFont::DemiBold,
                                 KRole::kText);
    shown->setObjectName(QStringLiteral("portal-value-text"));
    column->addWidget(shown);
    return box;
}

// Called only when the page has an entry, so m_page is read without a test.
QWidget *PreRegistrationPortalScreen::buildHeader()
{
    const PortalRecord &entry = m_page->record;
    auto *header = new QFrame;
    header->setObjectName(QStringLiteral("portal-header"));
    header->setStyleSheet(QStringLiteral("#portal-header{background:%1;border:1px solid %2;"
                                         "border-radius:16px;}")
                              .arg(KRole::kSurface.name(), KRole::kBorder.name()));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(8);
    auto *title = pv::plain(m_page->title, office_workflows_type::kBuildHeaderTitleExtraBoldPx,
                            QFont::ExtraBold, office_style::kNavy);
    title->setObjectName(QStringLiteral("portal-title"));
    column->addWidget(title);
    // Empty parts are left out before joining, so a record without a phone gives "company · date"
    // and not two separators in a row.
    QStringList parts;
    for (const QString &part : {entry.companyName, entry.phone, entry.expectedDelivery}) {
        if (!part.isEmpty())
            parts << part;
    }
    auto *line = pv::plain(parts.join(QStringLiteral(" · ")),
                           office_workflows_type::kBuildHeaderLineNormalPx, QFont::Normal,
                           KRole::kTextSecondary);
    line->setObjectName(QStringLiteral("portal-subtitle"));
    line->setVisible(!parts.isEmpty());
    column->addWidget(line);
    const qint64 percent = progress();
    auto *figure = pv::plain(officeText(QStringLiteral("progress")) + QStringLiteral(": ") +
                                 QString::number(percent) + u'%',
                             office_workflows_type::kBuildHeaderFigureDemiBoldPx, QFont::DemiBold,
                             KRole::kTextBody);
    figure->setObjectName(QStringLiteral("portal-progress"));
    column->addWidget(figure);
    column->addWidget(pv::bar(percent));
    if (isOperator()) {
        auto *buttons = new QWidget;
        auto *flow = new KFlowLayout(buttons, 8, 8);
        flow->setContentsMargins(0, 4, 0, 0);
        QPushButton *navigate =
            pv::filled(officeText(QStringLiteral("navigate")), QStringLiteral("fa-solid fa-list"));
        navigate->setObjectName(QStringLiteral("portal-navigate"));
        connect(navigate, &QPushButton::clicked, this,
                [this] { kDetach(openSections(), QStringLiteral("portal sections")); });
        QPushButton *quote = pv::filled(officeText(QStringLiteral("quote")),
                                        QStringLiteral("fa-solid fa-file-invoice-dollar"));
        quote->setObjectName(QStringLiteral("portal-quote"));
        connect(quote, &QPushButton::clicked, this, [this] { openQuote(); });
        QPushButton *thank =
            pv::filled(officeText(QStringLiteral("thank")), QStringLiteral("fa-solid fa-envelope"));
        thank->setObjectName(QStringLiteral("portal-thank"));
        // Only this button posts something, so only this one is held back during a request. The
        // sheet and the quote stay within reach.
        thank->setEnabled(!m_busy);
        connect(thank, &QPushButton::clicked, this,
                [this] { kDetach(sendThanks(), QStringLiteral("sending thanks")); });
        for (QPushButton *button : {navigate, quote, thank})
            flow->addWidget(button);
        column->addWidget(buttons);
    }
    return header;
}

QWidget *PreRegistrationPortalScreen::buildCodeCard()
{
    QList<QWidget *> children;
    children << pv::plain(officeText(QStringLiteral("code_hint")),
                          office_workflows_type::kBuildCodeCardNormalPx, QFont::Normal,
                          KRole::kTextSecondary);
    // Holds the failure of the latest load; openCode() and each successful load clear it.
    if (m_error) {
        auto *error =
            pv::plain(v18err(m_error), office_workflows_type::kBuildCodeCardErrorDemiBoldPx,
                      QFont::DemiBold, KRole::kDanger);
        error->setObjectName(QStringLiteral("portal-code-error"));
        children << error;
    }
    m_code->setEnabled(true);
    children << m_code;
    QPushButton *open =
        pv::filled(officeText(QStringLiteral("open")), QStringLiteral("fa-solid fa-key"));
    open->setObjectName(QStringLiteral("portal-open"));
    open->setEnabled(!m_busy);
    connect(open, &QPushButton::clicked, this, [this] { openCode(); });
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(open);
    line->addStretch(1);
    children << row;
    QWidget *made = card(officeText(QStringLiteral("code")), children, office_style::kNavy);
    // The constructor hid the field explicitly, and such a widget stays hidden when its parent is
    // shown. Showing it after card() has taken it in makes it appear inside the card and not as a
    // window of its own.
    m_code->show();
    made->setProperty("portal-section", QStringLiteral("code"));
    return made;
}

// The chips follow the server's order and include tabs that kSections lacks, under the server's
// own label. If m_section names no listed tab, no chip is checked.
QWidget *PreRegistrationPortalScreen::buildStrip()
{
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("portal-strip"));
    auto *flow = new KFlowLayout(strip, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const PortalTab &tab : m_page->tabs) {
        // Copied because the handler runs long after the loop and must not refer to a page that a
        // reload may since have replaced.
        const QString key = tab.key;
        const char *fixed = pv::sectionText(key);
        auto *chip = new QPushButton(fixed ? officeText(QString::fromLatin1(fixed)) : tab.label);
        chip->setObjectName(QStringLiteral("portal-tab-") + key);
        chip->setCheckable(true);
        chip->setChecked(key == m_section);
        chip->setStyleSheet(pv::chipStyle());
        connect(chip, &QPushButton::clicked, this, [this, key] { setSection(key); });
        flow->addWidget(chip);
    }
    return strip;
}

QWidget *PreRegistrationPortalScreen::buildSection()
{
    QWidget *view = nullptr;
    if (m_section == u"progress") {
        view = buildProgress();
    } else if (m_section == u"logs") {
        view = buildLogs();
    } else if (m_section == u"visit_prep") {
        view = buildPrep();
    } else if (m_section == u"visits") {
        view = buildVisits();
    } else if (m_section == u"local-meeting") {
        view = buildLocalMeetings();
    } else if (m_section == u"photos") {
        view = buildFiles();
    } else if (m_section == u"suggestion") {
        view = buildSuggestions();
    } else {
        view = buildOverview();
    }
    // The property holds the requested key, even where the last branch built the overview for a
    // key it does not know.
    view->setProperty("portal-section", m_section);
    return view;
}

QWidget *PreRegistrationPortalScreen::buildOverview()
{
    const PortalRecord &entry = m_page->record;
    QList<QWidget *> children;
    children << pv::plain(officeText(QStringLiteral("readonly")),
                          office_workflows_type::kBuildOverviewNormalPx, QFont::Normal,
                          KRole::kTextMuted);
    // The rows refer to the strings inside m_page instead of copying them, which holds because the
    // table is used up before this method returns. Empty fields keep their place and show the dash
    // from valueBox().
    const struct {
        const char *text;
        const QString &value;
    } rows[] = {{"name", entry.name},
                {"company", entry.companyName},
                {"phone", entry.phone},
                {"email", entry.email},
                {"deadline", entry.expectedDelivery},
                {"address", entry.visitAddress},
                {"need", entry.needsSummary},
                {"idea", entry.ideaNotes},
                {"pain", entry.painPoints},
                {"notes", entry.visitNotes}};
    for (const auto &row : rows)
        children << valueBox(officeText(QString::fromLatin1(row.text)), row.value);
    return card(officeText(QStringLiteral("overview")), children, office_style::kNavy);
}

QWidget *PreRegistrationPortalScreen::buildProgress()
{
    QList<QWidget *> children;
    auto *figureRow = new QWidget;
    auto *line = new QHBoxLayout(figureRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(pv::bar(progress()), 1);
    line->addWidget(pv::plain(QString::number(progress()) + u'%',
                              office_workflows_type::kBuildProgressBoldPx, QFont::Bold,
                              office_style::kNavy));
    children << figureRow;
    const QList<PortalTask> &items = m_page->tasks;
    if (items.isEmpty())
        children << pv::plain(officeText(QStringLiteral("empty")),
                              office_workflows_type::kBuildProgressNormalPx, QFont::Normal,
                              KRole::kTextMuted);
    const QHash<QString, QString> &statusLabels = m_page->statusLabels;
    for (const PortalTask &task : items) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("portal-task"));
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 6, 0, 6);
        cells->setSpacing(12);
        const QString &photo = task.assigneePhoto;
        auto *icon = new QLabel;
        icon->setPixmap(KIcons::of(u"fa-solid fa-user", KRole::kTextSecondary).pixmap(18, 18));
        icon->setAlignment(Qt::AlignCenter);
        icon->setFixedSize(40, 40);
        icon->setStyleSheet(
            QStringLiteral("background:%1;border-radius:20px;").arg(KRole::kSurfaceMuted.name()));
        // The icon serves twice: alone where a task has no photo, and as the image's fallback
        // where it has one.
        if (photo.isEmpty()) {
            cells->addWidget(icon);
        } else {
            KImage::Options options;
            options.url = urlOf(photo);
            options.width = 40;
            options.height = 40;
            options.radius = 20;
            // The photo is requested with the headers from v18bearer().
            options.headers = v18bearer();
            options.fallback = icon;
            auto *avatar = new KImage(options);
            avatar->setObjectName(QStringLiteral("portal-task-photo"));
            avatar->setProperty("portal-url", options.url);
            avatar->setFixedSize(40, 40);
            cells->addWidget(avatar);
        }
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(pv::plain(task.title, office_workflows_type::kBuildProgressDemiBoldPx,
                                   QFont::DemiBold, KRole::kText));
        const bool done = task.done();
        QStringList parts;
        // The third part depends on the state: a finished task shows when it was completed, an
        // open one when it is due. Parts that are empty are skipped.
        for (const QString &part :
             {task.assigneeName, task.startAt, done ? task.completedAt : task.dueAt}) {
            if (!part.isEmpty())
                parts << part;
        }
        auto *subtitle = pv::plain(parts.join(QStringLiteral(" · ")),
                                   office_workflows_type::kBuildProgressSubtitleNormalPx,
                                   QFont::Normal, KRole::kTextSecondary);
        subtitle->setObjectName(QStringLiteral("portal-task-subtitle"));
        texts->addWidget(subtitle);
        cells->addLayout(texts, 1);
        const QString status = statusLabels.value(task.status);
        auto *chip = new KTintChip(status, done ? office_style::kDone : office_style::kNavy);
        chip->setObjectName(QStringLiteral("portal-task-status"));
        cells->addWidget(chip, 0, Qt::AlignVCenter);
        children << row;
    }
    return card(labelText(QStringLiteral("preview_pre_registration_progress_title"),
                          QStringLiteral("progress")),
                children, office_style::kNavy);
}

QWidget *PreRegistrationPortalScreen::buildLogs()
{
    QList<QWidget *> children;
    const QList<PortalHistoryItem> &items = m_page->history;
    if (items.isEmpty())
        children << pv::plain(officeText(QStringLiteral("empty")),
                              office_workflows_type::kBuildLogsNormalPx, QFont::Normal,
                              KRole::kTextMuted);
    // Each row is a push button with its own layout inside, so the whole width takes the click and
    // the hover colour.
    for (const PortalHistoryItem &item : items) {
        auto *row = new QPushButton;
        row->setObjectName(QStringLiteral("portal-log"));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton{text-align:left;border:none;"
                                          "border-radius:10px;padding:0;background:%2;}"
                                          "QPushButton:hover{background:%1;}")
                               .arg(KRole::kSurfaceSubtle.name(), KRole::kSurface.name()));
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(6, 6, 6, 6);
        cells->setSpacing(12);
        auto *icon = new QLabel;
        icon->setPixmap(
            KIcons::of(u"fa-solid fa-clock-rotate-left", office_style::kNavy).pixmap(18, 18));
        cells->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title =
            pv::plain(historyTitle(item), office_workflows_type::kBuildLogsTitleDemiBoldPx,
                      QFont::DemiBold, KRole::kText);
        title->setObjectName(QStringLiteral("portal-log-title"));
        // The labels lie on top of the button, so they let the mouse through to it.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(title);
        auto *subtitle = pv::plain(item.at + QStringLiteral(" · ") + item.actorName,
                                   office_workflows_type::kBuildLogsSubtitleNormalPx, QFont::Normal,
                                   KRole::kTextSecondary);
        subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(subtitle);
        cells->addLayout(texts, 1);
        // A push button derives its size from its text and icon, and this one has neither. The
        // minimum gives the layout inside it room.
        row->setMinimumHeight(48);
        // A copy, since a reload may replace m_page, and the item with it, while the row can still
        // be clicked.
        const kjson::Value kept = item.details;
        connect(row, &QPushButton::clicked, this,
                [this, kept] { kDetach(openLog(kept), QStringLiteral("portal history")); });
        children << row;
    }
    return card(officeText(QStringLiteral("logs")), children, office_style::kNavy);
}

// Shows one history item's details until the dialog closes. `details` lives in the coroutine's
// frame, and the labels are made from it before the first wait. The result is not used and no
// member is read after the wait, so no guard is needed here.
QCoro::Task<void> PreRegistrationPortalScreen::openLog(kjson::Value details)
{
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("portal-log-dialog"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    column->addWidget(pv::plain(officeText(QStringLiteral("logs")),
                                office_workflows_type::kOpenLogBoldPx, QFont::Bold, KRole::kText));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(pv::structuredView(&details));
    scroll->setMinimumHeight(120);
    column->addWidget(scroll, 1);
    auto *cancel = new QPushButton(officeText(QStringLiteral("cancel")));
    cancel->setObjectName(QStringLiteral("portal-log-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    column->addWidget(cancel, 0, Qt::AlignRight);
    KOverlayOptions options;
    options.maxWidth = 520;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(dialog, options);
    [[maybe_unused]] const std::optional<QVariant> closed = co_await std::move(showing);
}

// Offers the sections in the order of kSections, limited to those the server lists. A tab missing
// from that table has a chip in the strip but no row here.
QCoro::Task<void> PreRegistrationPortalScreen::openSections()
{
    if (!m_page)
        co_return;
    QPointer<PreRegistrationPortalScreen> guard(this);
    // Reads the tab keys before the sheet opens, as a reload may replace m_page during the wait.
    const QStringList keys = m_page->tabKeys();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("portal-sections"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(4);
    column->addWidget(pv::plain(officeText(QStringLiteral("navigate")),
                                office_workflows_type::kOpenSectionsBoldPx, QFont::Bold,
                                KRole::kText));
    for (const pv::Section &section : pv::kSections) {
        const QString key = QString::fromLatin1(section.key);
        if (!keys.contains(key))
            continue;
        auto *row = new QPushButton(officeText(QString::fromLatin1(section.text)));
        row->setObjectName(QStringLiteral("portal-sheet-") + key);
        // A push button draws its icon before the text; the reversed direction puts the chevron
        // after it.
        row->setLayoutDirection(Qt::RightToLeft);
        row->setIcon(KIcons::of(u"fa-solid fa-chevron-right", KRole::kTextMuted));
        // The first arg() call fills %1 to %3 together, and the second fills the lowest marker
        // left, %4. The calls cannot change places, or the pixel size would land in %1.
        row->setStyleSheet(
            QStringLiteral("QPushButton{text-align:left;border:none;"
                           "padding:12px 6px;font-size:%4px;background:%2;"
                           "color:%3;}"
                           "QPushButton:hover{background:%1;}")
                .arg(KRole::kSurfaceSubtle.name(), KRole::kSurface.name(), KRole::kText.name())
                .arg(office_workflows_type::kPreRegistrationRowCssPx));
        // Closes with the row's key as the result, which is what the wait below returns.
        connect(row, &QPushButton::clicked, row,
                [row, key] { KOverlayHost::close(row, QVariant(key)); });
        column->addWidget(row);
    }
    KOverlayOptions options;
    options.dragHandle = true;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showSheet(sheet, options);
    const std::optional<QVariant> picked = co_await std::move(showing);
    // The screen may have been destroyed while the sheet was open, so the guard is tested before
    // setSection() uses it. A sheet closed without a choice leaves the section as it was.
    if (!guard || !picked)
        co_return;
    setSection(picked->toString());
}

// Without a page the quote builder gets an empty id.
void PreRegistrationPortalScreen::openQuote()
{
    KOpenParams params;
    params.args["pre_registration_id"] = kjson::jstr(m_page ? m_page->record.id : QString());
    kDetach(KNav::instance().open(QStringLiteral("dadi_quote"), params),
            QStringLiteral("opening the quote builder"));
}

// Only asks and gives back the answer. The screen may be gone by then, so a caller that goes on to
// use it needs its own guard, as sendThanks() has.
QCoro::Task<bool> PreRegistrationPortalScreen::confirm(QString text)
{
    KConfirmAsk ask;
    ask.message = std::move(text);
    ask.confirmLabel = officeText(QStringLiteral("confirm"));
    ask.cancelLabel = officeText(QStringLiteral("cancel"));
    ask.confirmColor = office_style::kNavy;
    QCoro::Task<bool> asking = kConfirmAsk(this, std::move(ask));
    co_return co_await std::move(asking);
}

QCoro::Task<void> PreRegistrationPortalScreen::sendThanks()
{
    if (m_busy)
        co_return;
    QPointer<PreRegistrationPortalScreen> guard(this);
    QCoro::Task<bool> asking = confirm(officeText(QStringLiteral("thank_confirm")));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    // action() tests m_busy again, which matters because another request may have started while
    // the question was open. It also reports the outcome to the user, so the answer is dropped
    // here.
    QCoro::Task<std::optional<kjson::Object>> posting = action(QStringLiteral("send_thank_you"));
    [[maybe_unused]] const std::optional<kjson::Object> answer = co_await std::move(posting);
}

// Posts one action and shows the outcome. An empty result means either that another action was
// running or that the post failed; only the failure shows a message. In this method `reload` is
// the parameter and hides the method of that name.
QCoro::Task<std::optional<kjson::Object>>
PreRegistrationPortalScreen::action(QString verb, kjson::Object fields,
                                    QHash<QString, QStringList> files, bool reload)
{
    if (m_busy)
        co_return std::nullopt;
    QPointer<PreRegistrationPortalScreen> guard(this);
    // Set before the first wait, so that a second click finds m_busy true and returns at once.
    setBusy(true);
    // Starts from a copy, as m_query is needed again for the reload. The verb and then `fields`
    // are laid over it, and the later value wins: with {"share": "x"} and the verb
    // "send_thank_you" the body has both, while a field named like a query key replaces that key.
    kjson::Object body = m_query;
    body["action"] = kjson::jstr(verb);
    for (const auto &field : fields)
        body[field.key()] = field.value();
    const QString url = endpoint();
    // Has to be worked out before `files` is moved into the post. The transcribe_ verbs and
    // ai_generate go as a form even without files, and so get the form's time limit.
    const bool multipart = !files.isEmpty() || verb.startsWith(QStringLiteral("transcribe_")) ||
                           verb == u"ai_generate";
    QCoro::Task<kjson::Object> posting =
        pv::post(url, std::move(body), std::move(files), multipart);
    KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(posting));
    std::optional<kjson::Object> answer;
    if (outcome)
        answer = outcome.take();
    // The screen can be destroyed while the post is under way. The caller still gets the answer,
    // but no member is touched and no message shown.
    if (!guard)
        co_return answer;
    if (!answer) {
        v18snack(this, v18err(outcome.failure()), false);
        setBusy(false);
        co_return std::nullopt;
    }
    const QString message = PortalActionAnswer::fromJson(*answer).message;
    if (!message.isEmpty())
        v18snack(this, message);
    // Waits for the fresh page with m_busy still set, so no further action starts on the old data.
    // The guard is tested again because the screen may go during this second wait too.
    if (reload) {
        co_await reloadAndWait();
        if (!guard)
            co_return answer;
    }
    // Also redraws, which removes the running bar and enables the buttons again.
    setBusy(false);
    co_return answer;
}
