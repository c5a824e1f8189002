#include "screens/attendance/attendance_profile_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_widgets.h"
#include "screens/attendance/model/endpoints.h"
#include "screens/attendance/qr_scan_button.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr QColor kApBlue = KTone::kFloorBlue;
constexpr QColor kApInk = KRole::kText;
constexpr QColor kApAmber = KRole::kWarningStrong;
constexpr QColor kApPendingFill = kCssColor(KCSS_WARNING_BRIGHT, 0x24);
constexpr QColor kApPrimaryFill = kCssColor(KCSS_FLOOR_BLUE, 0x14);
constexpr QColor kApPlainFill = kCssColor(KCSS_TEXT, 0x0F);
constexpr QColor kApAvatarStart = KRole::kAccentTint;
constexpr QColor kApAvatarEnd = KRole::kWarningTint;
constexpr QColor kApMutedBox = KRole::kSurfaceMuted;
constexpr QColor kApHead = KRole::kSurfaceSubtle;
constexpr int kApGap = 12;

AttBox *apCard()
{
    auto *box =
        new AttBox({Qt::white, std::nullopt, false, KTheme::kCardBorder, 1, 16, std::nullopt});
    box->column()->setContentsMargins(16, 16, 16, 16);
    box->column()->setSpacing(10);
    return box;
}

QWidget *apEyebrow(const QString &text)
{
    return attPill(text, kApPlainFill, KTheme::kSlate);
}

QWidget *apTile(const QString &label, const QString &value)
{
    auto *box =
        new AttBox({Qt::white, std::nullopt, false, KTheme::kCardBorder, 1, 10, std::nullopt});
    box->setObjectName(QStringLiteral("ap_tile"));
    box->column()->setContentsMargins(10, 8, 10, 8);
    box->column()->setSpacing(2);
    box->column()->addWidget(attLabel(label, 11, QFont::Normal, KTheme::kHint));
    box->column()->addWidget(attLabel(value, 14, QFont::Bold, kApInk));
    return box;
}

QWidget *apTiles(const QList<kjson::Object> &items)
{
    QList<QWidget *> tiles;
    for (const kjson::Object &item : items)
        tiles.append(apTile(kjson::str(item, "label"), kjson::str(item, "value")));
    return attGrid(
        tiles, [](int w) { return w >= 560 ? 2 : 1; }, kApGap);
}

QWidget *apHeading(const QString &title, const QString &month)
{
    auto *row = attRow({attLabel(title, 16, QFont::Bold, kApInk)});
    auto *h = static_cast<QHBoxLayout *>(row->layout());
    h->setStretch(0, 1);
    if (!month.isNull())
        h->addWidget(attPill(month, kApPlainFill, kApInk));
    return row;
}

} // namespace

AttendanceProfileScreen::AttendanceProfileScreen(qint64 staffId, qint64 userId, qint64 outsourcedId,
                                                 QWidget *parent)
    : KScreen(parent), m_staffId(staffId), m_userId(userId), m_outsourcedId(outsourcedId)
{
    setObjectName(QStringLiteral("AttendanceProfileScreen"));
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_title = attBarTitle(S::t(QStringLiteral("ap_title")));
    m_title->setFixedHeight(KTheme::kAppBarHeight);
    m_title->setContentsMargins(KTheme::kSpaceL, 0, KTheme::kSpaceL, 0);
    outer->addWidget(m_title);
    m_scroll = attPageScroll(QStringLiteral("ap-scroll"), this);
    outer->addWidget(m_scroll, 1);
    redraw();
}

kjson::Object AttendanceProfileScreen::pageQuery() const
{
    kjson::Object query;
    if (m_userId > 0)
        query["user_id"] = kjson::jstr(QString::number(m_userId));
    if (m_staffId > 0)
        query["staff_id"] = kjson::jstr(QString::number(m_staffId));
    if (m_outsourcedId > 0)
        query["outsourced_id"] = kjson::jstr(QString::number(m_outsourcedId));
    return query;
}

QCoro::Task<void> AttendanceProfileScreen::load(KLoadTicket ticket)
{
    m_error = nullptr;
    redraw();
    const QString url = area::attendance::endpoints::kAttendanceProfilePage.url();
    const kjson::Object query = pageQuery();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, query);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!ticket)
        co_return;
    if (answer) {
        m_page = answer.take();
    } else {
        KErrorHook::report(QStringLiteral("carregando o perfil de ponto"), answer.failure());
        m_error = answer.failure();
    }
    redraw();
}

void AttendanceProfileScreen::selectTab(const QString &tab)
{
    m_tab = tab;
    redraw();
}

void AttendanceProfileScreen::open(const kjson::Value *destination, const QString &label)
{
    const kjson::Object *d = kjson::obj(destination);
    if (!d || d->empty())
        return;
    KOpenParams params;
    params.id = attpage::integer(*d, "id", 0);
    params.webUrl = kjson::str(*d, "url");
    params.label = label;
    params.args = kjson::object(*d, "args");
    kDetach(KNav::instance().open(kjson::str(*d, "route"), std::move(params)),
            QStringLiteral("following a profile destination"));
}

void AttendanceProfileScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if ((width() >= 1000) != m_wideCards || (width() > 640 ? 18 : 10) != m_margin)
        redraw();
}

void AttendanceProfileScreen::redraw()
{
    m_wideCards = width() >= 1000;
    m_margin = width() > 640 ? 18 : 10;
    const QString title = m_page ? kjson::str(*m_page, "title") : QString();
    m_title->setText(m_page ? title : S::t(QStringLiteral("ap_title")));
    attSetBody(m_scroll, body());
}

QWidget *AttendanceProfileScreen::body()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ap-body"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    column->setSpacing(18);
    if (m_error) {
        auto *pane = new KErrorPane(m_error, [this] { reload(); });
        pane->setObjectName(QStringLiteral("ap-error"));
        column->addWidget(pane);
        column->addStretch();
        return content;
    }
    if (!m_page) {
        column->addWidget(new KLoading);
        column->addStretch();
        return content;
    }
    if (QWidget *a = actions())
        column->addWidget(a);
    auto pair = [this](QWidget *first, QWidget *second, int a, int b) -> QWidget * {
        auto *host = new QWidget;
        if (m_wideCards) {
            auto *h = new QHBoxLayout(host);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(18);
            h->addWidget(first, a, Qt::AlignTop);
            h->addWidget(second, b, Qt::AlignTop);
        } else {
            auto *v = new QVBoxLayout(host);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(18);
            v->addWidget(first);
            v->addWidget(second);
        }
        return host;
    };
    column->addWidget(pair(heroCard(), identityCard(), 11, 9));
    column->addWidget(pair(qrCard(), tabCard(), 4, 8));
    column->addStretch();
    return content;
}

QWidget *AttendanceProfileScreen::actions()
{
    const QList<kjson::Object> rows = kjson::objects(*m_page, "actions");
    if (rows.isEmpty())
        return nullptr;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("ap_actions"));
    auto *flow = new KFlowLayout(host, 8, 8);
    for (const kjson::Object &row : rows) {
        const QString label = kjson::str(row, "label");
        const kjson::Object destination = kjson::object(row, "destination");
        const QString route = kjson::str(destination, "route");
        const bool external = route == QLatin1String("web") || route == QLatin1String("browser");
        auto *b =
            new QPushButton(KIcons::of(kjson::str(row, "icon"), kApBlue),
                            kPlainButtonText(external ? label + QStringLiteral("  ↗") : label));
        b->setObjectName(QStringLiteral("ap_action"));
        b->setProperty("external", external);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(
            QStringLiteral(
                "QPushButton{color:%1;border:1px solid %1;border-radius:" KCSS_RADIUS_SMALL ";"
                "padding:6px 12px;background:white;font-weight:600}")
                .arg(kApBlue.name()));
        const kjson::Object copy = row;
        connect(b, &QPushButton::clicked, this,
                [this, copy] { open(kjson::at(copy, "destination"), kjson::str(copy, "label")); });
        flow->addWidget(b);
    }
    return host;
}

QWidget *AttendanceProfileScreen::heroCard()
{
    const kjson::Object &page = *m_page;
    AttBox *card = apCard();
    card->setObjectName(QStringLiteral("ap_hero"));
    card->column()->addWidget(apEyebrow(kjson::str(page, "eyebrow")), 0, Qt::AlignLeft);
    QWidget *avatar = nullptr;
    {
        auto *box =
            new AttBox({kApAvatarStart, kApAvatarEnd, true, std::nullopt, 1, 20, std::nullopt});
        box->setFixedSize(108, 108);
        box->column()->setContentsMargins(0, 0, 0, 0);
        box->column()->addWidget(attAvatar(kjson::str(page, "photo"), kjson::str(page, "initial"),
                                           108, 20, Qt::transparent, Qt::transparent, kApBlue, 40));
        avatar = box;
    }
    avatar->setObjectName(QStringLiteral("ap_avatar"));
    QVBoxLayout *nc = nullptr;
    auto *names = attColumn(nc, 4);
    nc->addWidget(attLabel(kjson::str(page, "title"), 22, QFont::Bold, kApInk));
    nc->addWidget(attLabel(kjson::str(page, "linked_label"), 13, QFont::Normal, KTheme::kHint));
    const QList<kjson::Object> pending = kjson::objects(page, "pending");
    if (!pending.isEmpty()) {
        auto *pills = new QWidget;
        auto *pf = new KFlowLayout(pills, 6, 6);
        for (const kjson::Object &p : pending) {
            const bool calendar = kjson::str(p, "icon").contains(QLatin1String("calendar"));
            auto *tap = new AttTap(attPill(kjson::str(p, "label"), kApPendingFill, kApAmber,
                                           KIcons::named(calendar ? QStringLiteral("calendar_today")
                                                                  : QStringLiteral("schedule"),
                                                         kApAmber)));
            tap->setObjectName(QStringLiteral("ap_pending"));
            tap->setProperty("calendar", calendar);
            const kjson::Object copy = p;
            connect(tap, &QAbstractButton::clicked, this, [this, copy] {
                open(kjson::at(copy, "destination"), kjson::str(copy, "label"));
            });
            pf->addWidget(tap);
        }
        nc->addWidget(pills);
    }
    nc->addStretch();
    auto *top = attRow({avatar, names}, 16);
    static_cast<QHBoxLayout *>(top->layout())->setStretch(1, 1);
    card->column()->addWidget(top);
    auto *chips = new QWidget;
    auto *cf = new KFlowLayout(chips, 6, 6);
    for (const kjson::Object &c : kjson::objects(page, "chips")) {
        const bool primary = kjson::isTrue(kjson::at(c, "primary"));
        auto *chip = attPill(kjson::str(c, "label"), primary ? kApPrimaryFill : kApPlainFill,
                             primary ? kApBlue : kApInk);
        chip->setObjectName(primary ? QStringLiteral("ap_chip_primary")
                                    : QStringLiteral("ap_chip"));
        cf->addWidget(chip);
    }
    card->column()->addWidget(chips);
    for (const kjson::Object &c : kjson::objects(page, "contacts")) {
        const QString icon = kjson::str(c, "icon");
        const QString name = icon == QLatin1String("email")   ? QStringLiteral("mail")
                             : icon == QLatin1String("phone") ? QStringLiteral("call")
                                                              : QStringLiteral("business");
        card->column()->addWidget(
            attRow({new KIconView(KIcons::named(name, KTheme::kSlate), 16, KTheme::kSlate),
                    attLabel(kjson::str(c, "value"), 13, QFont::Normal, kApInk)}));
    }
    QList<QWidget *> tiles;
    for (const kjson::Object &s : kjson::objects(page, "summary")) {
        auto *box =
            new AttBox({kApHead, std::nullopt, false, KTheme::kCardBorder, 1, 12, std::nullopt});
        box->column()->addWidget(
            attLabel(kjson::str(s, "label"), 11, QFont::Normal, KTheme::kHint));
        box->column()->addWidget(attLabel(kjson::str(s, "value"), 18, QFont::Bold, kApInk));
        box->column()->addWidget(attLabel(kjson::str(s, "hint"), 11, QFont::Normal, KTheme::kHint));
        tiles.append(box);
    }
    auto *summary = attGrid(
        tiles, [](int w) { return w >= 860   ? 4
                                  : w >= 480 ? 2
                                             : 1; }, kApGap);
    summary->setObjectName(QStringLiteral("ap_summary"));
    card->column()->addWidget(summary);
    return card;
}

QWidget *AttendanceProfileScreen::identityCard()
{
    const kjson::Object identity = kjson::object(*m_page, "identity");
    AttBox *card = apCard();
    card->setObjectName(QStringLiteral("ap_identity"));
    card->column()->addWidget(apEyebrow(kjson::str(identity, "eyebrow")), 0, Qt::AlignLeft);
    card->column()->addWidget(attLabel(kjson::str(*m_page, "title"), 18, QFont::Bold, kApInk));
    for (const kjson::Object &item : kjson::objects(identity, "items")) {
        card->column()->addWidget(
            attLabel(kjson::str(item, "label"), 11, QFont::Normal, KTheme::kHint));
        card->column()->addWidget(attLabel(kjson::str(item, "value"), 14, QFont::Bold, kApInk));
    }
    card->column()->addStretch();
    return card;
}

QWidget *AttendanceProfileScreen::qrCard()
{
    const kjson::Object qr = kjson::object(*m_page, "qr");
    AttBox *card = apCard();
    card->setObjectName(QStringLiteral("ap_qr"));
    card->column()->addWidget(apEyebrow(kjson::str(qr, "eyebrow")), 0, Qt::AlignLeft);
    card->column()->addWidget(attLabel(kjson::str(*m_page, "title"), 18, QFont::Bold, kApInk));
    const QString payload = kjson::str(qr, "payload");
    auto *code = payload.isEmpty() ? nullptr : new AttQrCode(payload, 200, 8);
    if (code && code->valid()) {
        auto *panel =
            new AttBox({kApMutedBox, std::nullopt, false, std::nullopt, 1, 14, std::nullopt});
        panel->setFixedHeight(250);
        panel->column()->addWidget(code, 0, Qt::AlignCenter);
        card->column()->addWidget(panel);
        card->column()->addWidget(attGrid(
            {apTile(kjson::str(qr, "code_label"), kjson::str(qr, "code")),
             apTile(kjson::str(qr, "employment_label"), kjson::str(qr, "employment"))},
            [](int) { return 2; }, kApGap));
        card->column()->addWidget(new KQrScanButton, 0, Qt::AlignLeft);
        return card;
    }
    delete code;
    auto *empty = new AttBox({kApMutedBox, std::nullopt, false, std::nullopt, 1, 14, std::nullopt});
    empty->setObjectName(QStringLiteral("ap_qr_empty"));
    empty->column()->addWidget(
        new KIconView(KIcons::named(QStringLiteral("link_off"), KTheme::kHint), 32, KTheme::kHint),
        0, Qt::AlignCenter);
    auto *t = attLabel(kjson::str(qr, "empty_title"), 14, QFont::Bold, kApInk);
    t->setAlignment(Qt::AlignCenter);
    empty->column()->addWidget(t);
    auto *m = attLabel(kjson::str(qr, "empty_text"), 12, QFont::Normal, KTheme::kHint);
    m->setAlignment(Qt::AlignCenter);
    empty->column()->addWidget(m);
    card->column()->addWidget(empty);
    return card;
}

QWidget *AttendanceProfileScreen::table(const QStringList &titles, const QList<QStringList> &rows,
                                        const std::optional<QStringList> &totals,
                                        const QString &empty)
{
    if (rows.isEmpty()) {
        auto *e = attLabel(empty, 13, QFont::Normal, KTheme::kHint);
        e->setObjectName(QStringLiteral("ap_table_empty"));
        e->setAlignment(Qt::AlignCenter);
        return e;
    }
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("ap_table"));
    auto *grid = new QGridLayout(inner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    auto cell = [](const QString &value, bool bold, const QColor &fill) {
        auto *box = new AttBox({fill, std::nullopt, false, std::nullopt, 1, 0, std::nullopt});
        box->column()->setContentsMargins(10, 4, 10, 4);
        box->setMinimumHeight(40);
        box->setMaximumHeight(48);
        box->column()->addWidget(
            attLabel(value, 13, bold ? QFont::Bold : QFont::Normal, kApInk, 1));
        return box;
    };
    const int n = int(rows.first().size());
    for (int c = 0; c < n; ++c)
        grid->addWidget(cell(titles.value(c), true, kApHead), 0, c);
    int r = 1;
    for (const QStringList &values : rows) {
        for (int c = 0; c < n; ++c)
            grid->addWidget(cell(values.value(c), false, Qt::white), r, c);
        ++r;
    }
    if (totals) {
        for (int c = 0; c < n; ++c)
            grid->addWidget(cell(totals->value(c), true, Qt::white), r, c);
        inner->setProperty("totals", true);
    }
    auto *scroll = new QScrollArea;
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(inner->sizeHint().height() + 14);
    return scroll;
}

QWidget *AttendanceProfileScreen::tabCard()
{
    const kjson::Object tabs = kjson::object(*m_page, "tabs");
    AttBox *card = apCard();
    card->setObjectName(QStringLiteral("ap_tabs"));
    auto *strip = new QWidget;
    auto *sf = new KFlowLayout(strip, 6, 6);
    for (const char *id : {"info", "hr", "financial", "history"}) {
        if (!tabs.contains(id))
            continue;
        const QString key = QString::fromLatin1(id);
        const bool chosen = m_tab == key;
        auto *chip = new AttTap(attPill(kjson::str(kjson::object(tabs, id), "label"),
                                        chosen ? kApBlue : kApPlainFill,
                                        chosen ? QColor(Qt::white) : kApInk));
        chip->setObjectName(QStringLiteral("ap_tab_") + key);
        chip->setProperty("chosen", chosen);
        connect(chip, &QAbstractButton::clicked, this, [this, key] { selectTab(key); });
        sf->addWidget(chip);
    }
    card->column()->addWidget(strip);
    const std::string id = m_tab.toStdString();
    const kjson::Object tab = kjson::object(tabs, id);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ap_tab_content"));
    auto *cc = new QVBoxLayout(content);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(10);
    auto strings = [](const kjson::Object &o, std::string_view key) {
        QStringList out;
        if (const kjson::Array *list = kjson::arr(kjson::at(o, key))) {
            for (const kjson::Value &v : *list)
                out.append(kjson::str(&v));
        }
        return out;
    };
    if (m_tab == QLatin1String("financial")) {
        cc->addWidget(apHeading(kjson::str(tab, "title"), kjson::str(tab, "month")));
        cc->addWidget(attLabel(kjson::str(tab, "hint"), 12, QFont::Normal, KTheme::kHint));
        QList<QWidget *> cards;
        for (const kjson::Object &c : kjson::objects(tab, "cards"))
            cards.append(
                apTile(kjson::str(c, "label"),
                       kjson::str(c, "value") + QStringLiteral("\n") + kjson::str(c, "hint")));
        cc->addWidget(attGrid(
            cards, [](int w) { return w >= 560 ? 2 : 1; }, kApGap));
        cc->addWidget(apTiles(kjson::objects(tab, "hours")));
        QList<QStringList> months;
        for (const kjson::Object &m : kjson::objects(tab, "months"))
            months.append({kjson::str(m, "month"), kjson::str(m, "gross"),
                           kjson::str(m, "fixed_deduction"), kjson::str(m, "net"),
                           kjson::str(m, "days")});
        cc->addWidget(
            table(strings(tab, "months_columns"), months, std::nullopt, kjson::str(tab, "empty")));
        QList<QStringList> rates;
        for (const kjson::Object &m : kjson::objects(tab, "rates"))
            rates.append({kjson::str(m, "effective_from"), kjson::str(m, "pay_type"),
                          kjson::str(m, "amount")});
        cc->addWidget(
            table(strings(tab, "rates_columns"), rates, std::nullopt, kjson::str(tab, "empty")));
    } else if (m_tab == QLatin1String("history")) {
        cc->addWidget(apHeading(kjson::str(tab, "label"), kjson::str(tab, "month")));
        cc->addWidget(attLabel(kjson::str(tab, "hint"), 12, QFont::Normal, KTheme::kHint));
        QList<QStringList> rows;
        for (const kjson::Object &r : kjson::objects(tab, "rows"))
            rows.append({kjson::str(r, "date"), kjson::str(r, "in"), kjson::str(r, "out"),
                         kjson::str(r, "worked"), kjson::str(r, "late"), kjson::str(r, "overtime"),
                         kjson::str(r, "status")});
        const kjson::Object t = kjson::object(tab, "totals");
        const QStringList totals{
            kjson::str(t, "label"),    {}, {}, kjson::str(t, "worked"), kjson::str(t, "late"),
            kjson::str(t, "overtime"), {}};
        cc->addWidget(table(strings(tab, "columns"), rows, totals, kjson::str(tab, "empty")));
    } else {
        cc->addWidget(apHeading(kjson::str(tab, "label"), QString()));
        cc->addWidget(attLabel(kjson::str(tab, "hint"), 12, QFont::Normal, KTheme::kHint));
        cc->addWidget(apTiles(kjson::objects(tab, "items")));
        for (const kjson::Object &g : kjson::objects(tab, "groups")) {
            cc->addWidget(attLabel(kjson::str(g, "title"), 14, QFont::Bold, kApInk));
            cc->addWidget(apTiles(kjson::objects(g, "items")));
        }
    }
    card->column()->addWidget(content);
    card->column()->addStretch();
    return card;
}
