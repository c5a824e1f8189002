/*
 * Shows a one-line bar that tells the user a newer version is in a store and opens that store on a
 * click. VelmarStoreUpdate holds the current offer, and the places here that set or clear it then
 * emit changed(), which the bar answers with refresh() to show, size and repaint itself. A click
 * on the bar goes through openOffer() to openStore(), which tries the store's own app and then its
 * web page. A click on the close button goes to dismiss(), which drops the offer and stores a
 * snooze time. The free functions supply a JSON fetch and a launcher that report failure by an
 * empty or false result.
 */
#include "kits/store_update/store_update.h"

#include "brisel_build_config.h"
#include "core/http_transport.h"
#include "core/prefs.h"
#include "l10n/lang_table.h"
#include "nav/route_open.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrlQuery>

namespace store_update {

const QString kTexts = QStringLiteral(":/store_update/texts.json");

/// Marks after the offer's line: 12 before the mark, 8 after it, 6 around the action.
constexpr int kLead = 12;
constexpr int kMarkSize = 16;
constexpr int kMarkGap = 8;
constexpr int kActionPad = 6;
constexpr int kTextPt = 13;
constexpr double kCloseOpacity = 0.7;

[[nodiscard]] bool isStrictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() only returns a lazy result; turning it into a QString is what runs the decoder.
    // Without this otherwise unused string, hasError() would have nothing to report. Empty input
    // has no error and passes.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

[[nodiscard]] QFont barFont(int weight, bool underline = false)
{
    QFont font = KTheme::font(KTheme::Type::Label);
    font.setPixelSize(KTheme::px(kTextPt));
    font.setWeight(QFont::Weight(weight));
    font.setUnderline(underline);
    return font;
}

/// The underlined action text; the bar handles its taps.
class ActionText final : public QWidget {
public:
    ActionText(QString text, QColor color, QWidget *parent)
        : QWidget(parent), m_text(std::move(text)), m_color(color)
    {
        setObjectName(QStringLiteral("velmar-store-update-action"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Measured with the same bold, underlined font that paintEvent uses, plus the padding it
        // takes off on both sides. If the two fonts differ, the text no longer fits its box.
        const QFontMetrics metrics(barFont(700, true));
        return {metrics.horizontalAdvance(m_text) + 2 * kActionPad, VelmarStoreUpdateBar::kHeight};
    }
    [[nodiscard]] const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(barFont(700, true));
        painter.setPen(m_color);
        painter.drawText(rect().adjusted(kActionPad, 0, -kActionPad, 0), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color;
};

/// The close button: the close glyph in the accent colour at 70 %, a round ink while pressed.
class CloseButton final : public QAbstractButton {
public:
    CloseButton(const QString &tip, QColor color, QWidget *parent)
        : QAbstractButton(parent), m_color(color)
    {
        setObjectName(QStringLiteral("velmar-store-update-close"));
        // Qt shows a tooltip as rich text when it looks like markup, so the tip is escaped. The
        // accessible name is plain text and stays as it is.
        setToolTip(tip.toHtmlEscaped());
        setAccessibleName(tip);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {VelmarStoreUpdateBar::kHeight, VelmarStoreUpdateBar::kHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The ink comes first so that the glyph lies on top of it. Its radius is half the bar
        // height, so the circle just fills the square button.
        if (isDown()) {
            QColor ink = m_color;
            ink.setAlphaF(0.12);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(QRectF(rect()).center(), kHeightHalf, kHeightHalf);
        }
        QColor glyph = m_color;
        glyph.setAlphaF(kCloseOpacity);
        // The pixmap is made for the screen's pixel ratio but drawn into a box in logical units,
        // which keeps it sharp and 16 units wide on dense displays.
        const QPixmap icon =
            KIcons::pixmap(QStringLiteral("close"), kMarkSize, glyph, devicePixelRatioF());
        const QRect box((width() - kMarkSize) / 2, (height() - kMarkSize) / 2, kMarkSize,
                        kMarkSize);
        painter.drawPixmap(box, icon);
    }

private:
    static constexpr double kHeightHalf = VelmarStoreUpdateBar::kHeight / 2.0;
    QColor m_color;
};

} // namespace store_update

// ---- offer ------------------------------------------------------------------------------

QString VelmarStoreOffer::nativeFrom(const QString &storeUrl, const QString &platform)
{
    // An empty result means that no native address can be built, and openStore() then goes
    // straight to the web page. Surrounding spaces in the store address are tolerated.
    const QUrl url(storeUrl.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.isEmpty())
        return {};
    if (platform == QLatin1String("play")) {
        // The id is fully decoded here and encoded again below, so a reserved character stays
        // inside the value: a%26b is read as a&b and written back as a%26b.
        const QString id = QUrlQuery(url).queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
        if (id.isEmpty())
            return {};
        return QStringLiteral("market://details?id=") +
               QString::fromLatin1(QUrl::toPercentEncoding(id));
    }
    // Platforms other than "play" are read this way. The digits must end the path:
    // /us/app/name/id123 gives 123, while /id123/ gives no match. A query after the path does no
    // harm, because path() leaves it out.
    static const QRegularExpression appId(QStringLiteral("/id([0-9]+)$"));
    const QRegularExpressionMatch match = appId.match(url.path());
    if (!match.hasMatch())
        return {};
    return QStringLiteral("itms-apps://") + QString::fromUtf8(brisel::build::kAppStoreWebHost) +
           QStringLiteral("/app/id") + match.captured(1);
}

QString VelmarStoreOffer::storeName() const
{
    return platform == QLatin1String("ios") ? QStringLiteral("App Store")
                                            : QStringLiteral("Google Play");
}

// ---- fetch and launch -------------------------------------------------------------------

KHttpRequest velmarStoreFetchRequest(const QUrl &uri)
{
    KHttpRequest request;
    request.url = uri;
    request.headers = {{"Accept", "application/json"}};
    request.connectTimeout = std::chrono::seconds(10);
    // 15 s for the head, then 15 s for the whole body: the receive limit spans both.
    request.headTimeout = std::chrono::seconds(15);
    request.receiveTimeout = std::chrono::seconds(30);
    request.idleTimeout = std::chrono::seconds(15);
    return request;
}

// The address is taken by value because a coroutine's reference parameter could dangle once it
// suspends. A 200 yields the object as received and a 4xx yields it marked as failed. A transport
// failure, any other status such as 204 or 500, invalid UTF-8, or a body that is not a JSON object
// yields nullopt.
QCoro::Task<std::optional<kjson::Object>> velmarStoreFetchJson(QUrl uri)
{
    KHttpRequest request = velmarStoreFetchRequest(uri);
    QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(std::move(request));
    const KHttpResponse response = co_await std::move(sending);
    if (!response.ok())
        co_return std::nullopt;
    const bool okStatus = response.status == 200;
    const bool clientError = response.status >= 400 && response.status <= 499;
    if ((!okStatus && !clientError) || !store_update::isStrictUtf8(response.body))
        co_return std::nullopt;
    const std::optional<kjson::Value> json = kjson::parse(response.body);
    if (!json || !json->is_object())
        co_return std::nullopt;
    kjson::Object object = json->as_object();
    // Overrides the body's own value, so a 404 carrying "ok": true still reads as a failure while
    // its other fields stay readable.
    if (clientError)
        object["ok"] = false;
    co_return object;
}

QCoro::Task<bool> velmarStoreDefaultLaunch(QUrl uri)
{
    const QString scheme = uri.scheme().toLower();
    // Web addresses go straight to the system. Any other scheme is first checked for a handler,
    // and the false returned without one lets openStore() move on to the web page when this is the
    // configured launcher.
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        QCoro::Task<bool> asking = KVelchat::canOpenScheme(scheme);
        const bool handled = co_await std::move(asking);
        if (!handled)
            co_return false;
    }
    co_return QDesktopServices::openUrl(uri);
}

// ---- controller -------------------------------------------------------------------------

VelmarStoreUpdate::VelmarStoreUpdate(VelmarStoreUpdateConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config))
{
}

QCoro::Task<std::optional<VelmarStoreOffer>> VelmarStoreUpdate::check(bool force)
{
    Q_UNUSED(force);
    std::optional<VelmarStoreOffer> current = m_offer;
    co_return current;
}

void VelmarStoreUpdate::didChangeAppLifecycleState(const QString &state)
{
    if (state != QLatin1String("resumed"))
        return;
    // The coroutine is started and its result dropped. The lambda object is gone at the end of
    // this statement, so the controller is passed as a parameter, which lives in the coroutine
    // frame; a capture would dangle after a suspension.
    [](VelmarStoreUpdate *self) -> QCoro::Task<void> {
        QCoro::Task<std::optional<VelmarStoreOffer>> checking = self->check();
        co_await std::move(checking);
    }(this);
}

QString VelmarStoreUpdate::snoozeKey(const QString &version) const
{
    // The version is part of the key, so snoozing 2.1 leaves 2.2 alone. With the app key demo,
    // version 2.1 gives velmar_store_update_snooze_demo_2.1.
    return QStringLiteral("velmar_store_update_snooze_") + m_config.appKey + u'_' + version;
}

void VelmarStoreUpdate::dismiss()
{
    // A required offer cannot be dismissed, whoever calls this; the bar also hides its close
    // button for one.
    if (!m_offer || m_offer->required)
        return;
    // Copied before the reset, which destroys the offer, because the snooze key still needs it.
    const QString version = m_offer->version;
    m_offer.reset();
    Q_EMIT changed();
    // An absolute time in milliseconds since the epoch. The product is taken in 64 bits: 30 days
    // is 2,592,000 s, or 2,592,000,000 ms, which is beyond a signed 32-bit integer.
    const qint64 until =
        QDateTime::currentMSecsSinceEpoch() + qint64(m_config.snoozeSeconds) * 1000;
    KPrefs::instance().setInt(snoozeKey(version), until);
}

QCoro::Task<bool> VelmarStoreUpdate::openStore(VelmarStoreOffer offer)
{
    // This copy lives in the coroutine frame, so the launcher stays valid while its task is
    // awaited. With no launcher set, nothing can be opened.
    const VelmarStoreLaunch launch = m_config.launch;
    if (!launch)
        co_return false;
    // An address given with the offer wins over one derived from the store page.
    QString native = offer.nativeUrl;
    if (native.isEmpty())
        native = VelmarStoreOffer::nativeFrom(offer.storeUrl, offer.platform);
    if (!native.isEmpty()) {
        const QUrl nativeUrl(native, QUrl::StrictMode);
        if (nativeUrl.isValid() && !nativeUrl.scheme().isEmpty()) {
            try {
                QCoro::Task<bool> opening = launch(nativeUrl);
                // Only true ends the attempt here; false falls through to the web page, just as an
                // exception does.
                if (co_await std::move(opening))
                    co_return true;
            } catch (...) {
                // An opener that fails goes on to the store's web page.
            }
        }
    }
    // The fallback must be a well-formed https address with a host. An http page is refused
    // without calling the launcher. The scheme compares exactly because QUrl keeps it in lower
    // case.
    const QUrl page(offer.storeUrl.trimmed(), QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != QLatin1String("https") || page.host().isEmpty())
        co_return false;
    try {
        QCoro::Task<bool> opening = launch(page);
        // Awaited inside the try block, so an exception thrown while opening becomes false instead
        // of reaching the caller.
        co_return co_await std::move(opening);
    } catch (...) {
        co_return false;
    }
}

void VelmarStoreUpdate::setOfferForTest(std::optional<VelmarStoreOffer> offer)
{
    m_offer = std::move(offer);
    Q_EMIT changed();
}

// ---- texts ------------------------------------------------------------------------------

QString VelmarStoreUpdateStrings::normalize(const QString &code)
{
    // Codes are matched by prefix, ignoring case: JP and ja_JP give ja, fil-PH gives tl, zh_TW
    // gives zh. Anything else, such as de or an empty code, falls back to en.
    const QString c = code.toLower().replace(u'_', u'-');
    if (c.startsWith(QLatin1String("jp")) || c.startsWith(QLatin1String("ja")))
        return QStringLiteral("ja");
    if (c.startsWith(QLatin1String("pt")))
        return QStringLiteral("pt");
    if (c.startsWith(QLatin1String("tl")) || c.startsWith(QLatin1String("fil")))
        return QStringLiteral("tl");
    for (const char *lang : {"zh", "vi", "es"})
        if (c.startsWith(QLatin1String(lang)))
            return QString::fromLatin1(lang);
    return QStringLiteral("en");
}

VelmarStoreUpdateStrings VelmarStoreUpdateStrings::of(const QString &code)
{
    return VelmarStoreUpdateStrings(normalize(code));
}

QString VelmarStoreUpdateStrings::text(const QString &key) const
{
    return KLangTable::of(store_update::kTexts).text(m_lang, key);
}

QString VelmarStoreUpdateStrings::banner(const QString &version) const
{
    // A text of "Get {v}" with version 2.1 becomes "Get 2.1"; a text without the placeholder comes
    // back unchanged.
    return text(QStringLiteral("banner")).replace(QStringLiteral("{v}"), version);
}

QString VelmarStoreUpdateStrings::open(const QString &store) const
{
    return text(QStringLiteral("open")).replace(QStringLiteral("{store}"), store);
}

// ---- bar --------------------------------------------------------------------------------

VelmarStoreUpdateBar::VelmarStoreUpdateBar(VelmarStoreUpdate *controller, QString lang,
                                           QColor background, QColor accent, QWidget *parent)
    : QAbstractButton(parent), m_controller(controller),
      m_texts(VelmarStoreUpdateStrings::of(lang)), m_background(background), m_accent(accent)
{
    setObjectName(QStringLiteral("velmar-store-update-bar"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Both children must exist before the refresh() at the end, which shows, hides and places
    // them.
    m_action = new store_update::ActionText(m_texts.action(), m_accent, this);
    m_close = new store_update::CloseButton(m_texts.close(), m_accent, this);
    // The close button takes its own clicks, so closing does not also trigger the bar's clicked
    // signal and open the store.
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_controller)
            m_controller->dismiss();
    });
    connect(this, &QAbstractButton::clicked, this, &VelmarStoreUpdateBar::openOffer);
    if (controller)
        connect(controller, &VelmarStoreUpdate::changed, this, &VelmarStoreUpdateBar::refresh);
    refresh();
}

QSize VelmarStoreUpdateBar::sizeHint() const
{
    // Without an offer the bar asks for no height. The width hint is 0 because the expanding size
    // policy lets the layout stretch it.
    const bool shown = m_controller && m_controller->hasOffer();
    return {0, shown ? kHeight : 0};
}

QSize VelmarStoreUpdateBar::minimumSizeHint() const
{
    return sizeHint();
}

void VelmarStoreUpdateBar::refresh()
{
    const std::optional<VelmarStoreOffer> offer =
        m_controller ? m_controller->offer() : std::optional<VelmarStoreOffer>();
    // Visibility and height go together, so a bar without an offer takes no room.
    setVisible(offer.has_value());
    setFixedHeight(offer ? kHeight : 0);
    if (offer) {
        setAccessibleName(m_texts.banner(offer->version) + QStringLiteral(" · ") +
                          m_texts.open(offer->storeName()));
        // Has to be settled before placeChildren(), which reads this visibility to decide where
        // the action ends.
        m_close->setVisible(!offer->required);
    }
    placeChildren();
    updateGeometry();
    update();
}

void VelmarStoreUpdateBar::openOffer()
{
    if (!m_controller || !m_controller->offer())
        return;
    // A copy, because the offer may be dismissed while the store is still being opened.
    const VelmarStoreOffer offer = *m_controller->offer();
    [](QPointer<VelmarStoreUpdate> controller, VelmarStoreOffer chosen) -> QCoro::Task<void> {
        if (!controller)
            co_return;
        QCoro::Task<bool> opening = controller->openStore(std::move(chosen));
        co_await std::move(opening);
    }(m_controller, offer);
}

void VelmarStoreUpdateBar::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The children are placed by hand and not by a layout, so a new width has to move them here.
    placeChildren();
}

void VelmarStoreUpdateBar::placeChildren()
{
    // isVisibleTo() tells whether the button would show along with the bar. isVisible() would be
    // false while the bar or its window is still hidden, and the action would be placed as if
    // there were no close button.
    const bool closable = m_close->isVisibleTo(this);
    // The action's right edge: the close button's square when there is one, otherwise the 12 unit
    // margin. In a bar 400 wide without a close button it is 388, so an action 90 wide starts at
    // 298.
    const int right = closable ? width() - kHeight : width() - store_update::kLead;
    if (closable)
        m_close->setGeometry(right, 0, kHeight, kHeight);
    const int actionWidth = m_action->sizeHint().width();
    m_action->setGeometry(right - actionWidth, 0, actionWidth, kHeight);
}

void VelmarStoreUpdateBar::paintEvent(QPaintEvent *)
{
    if (!m_controller || !m_controller->offer())
        return;
    const VelmarStoreOffer &offer = *m_controller->offer();
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const QString mark = offer.platform == QLatin1String("ios")
                             ? QStringLiteral("fa-brands fa-apple")
                             : QStringLiteral("fa-solid fa-shop");
    const int markTop = (height() - store_update::kMarkSize) / 2;
    KIcons::of(mark, m_accent)
        .paint(&painter, QRect(store_update::kLead, markTop, store_update::kMarkSize,
                               store_update::kMarkSize));
    // 12 + 16 + 8 puts the text at 36. With the action starting at 298, the banner gets 262 units.
    const int textLeft = store_update::kLead + store_update::kMarkSize + store_update::kMarkGap;
    // In a very narrow bar the action can start left of the text, so the width is held at 0 or
    // more.
    const QRect textBox(textLeft, 0, qMax(0, m_action->x() - textLeft), height());
    painter.setFont(store_update::barFont(500));
    painter.setPen(m_accent);
    // Only the banner is shortened to fit; the action keeps its full width.
    const QString banner = painter.fontMetrics().elidedText(m_texts.banner(offer.version),
                                                            Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, banner);
    if (hasFocus()) {
        painter.setPen(QPen(m_accent, 1, Qt::DotLine));
        // An outline reaches one pixel past its rectangle's width and height, so taking 2 off the
        // far sides and 1 off the near ones leaves an even one-pixel gap all round.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}
