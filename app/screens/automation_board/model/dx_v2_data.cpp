/*
 * Turns raw snapshot values into what the panels show: texts in four languages, labels, Japan-time
 * dates, durations and numbers. Texts come from `DxText`, which tries the server's table, then the
 * built-in texts, then shows the key itself; `DxRules` and `DxFmt` both draw on it. Formats
 * relative to the present take the time from `DxFmt::nowS`, which one process-wide override can
 * replace. Language codes are expected in the short form `dxLang` gives, and the helpers here
 * treat an unknown code as English.
 */
#include "screens/automation_board/model/dx_v2_data.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace dx_v2_data {

// A function-local static is built at the first call, so it can be used at any point of start-up.
// The reference lets `setClock` write the same object that `nowS` reads.
DxFmt::Clock &clockOverride()
{
    static DxFmt::Clock clock;
    return clock;
}

// Drops the fraction towards zero, -2.7 giving -2. The checks come before the cast because
// converting a double outside the integer's range is undefined behaviour.
qint64 truncated(double d)
{
    if (!std::isfinite(d))
        return 0;
    // The bounds are uneven on purpose of the type: -2^63 is the smallest 64-bit integer and
    // passes, while 2^63 is one past the largest and gives 0.
    const double t = std::trunc(d);
    // Beyond 64 bits there is no integer to give.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        return 0;
    return static_cast<qint64>(t);
}

/// Halves away from zero.
qint64 roundHalfAway(double d)
{
    // `std::round` does the rounding, 2.5 to 3 and -2.5 to -3; `truncated` adds the handling of
    // non-finite and oversized values.
    return truncated(std::round(d));
}

struct BuiltIn {
    const char *key;
    // The order is fixed by `column`, which returns the index into this array; change both
    // together.
    std::array<const char *, 4> texts; // jp, pt, en, tl
};

// The frame's own texts, enough to show the screen before the server's table arrives.
constexpr BuiltIn kBuiltIns[] = {
    {"title",
     {"DX v2 · オペレーション・センター", "DX v2 · Central de operações",
      "DX v2 · Operations center", "DX v2 · Sentro ng operasyon"}},
    {"subtitle",
     {"キュー・エンジン・マシン・クォータをリアルタイムで",
      "Fila, motores, máquinas e cotas ao vivo", "Queue, engines, machines and quotas, live",
      "Pila, engine, makina at quota — live"}},
    {"readonly", {"閲覧専用", "só leitura", "read-only", "read-only"}},
    {"loading", {"読み込み中…", "carregando…", "loading…", "naglo-load…"}},
    {"live", {"ライブ", "AO VIVO", "LIVE", "LIVE"}},
    {"offline",
     {"接続できません — 再試行中", "sem conexão — tentando de novo", "offline — retrying",
      "walang koneksyon — sinusubukang muli"}},
    {"forbidden_title",
     {"このページを見る権限がありません", "Você não tem acesso a esta página",
      "You don't have access to this page", "Wala kang access sa page na ito"}},
    {"forbidden_text",
     {"このページは DX 事業部の担当者専用です（DX モジュールの閲覧権限と個別の許可が必要）。",
      "Esta tela é só para a equipe DX (precisa ver o módulo DX e ter a liberação pessoal).",
      "This screen is for the DX team only (needs DX module access and a personal grant).",
      "Para lang sa DX team ang screen na ito (kailangan ng access sa DX module at personal na "
      "pahintulot)."}},
    {"close", {"閉じる", "Fechar", "Close", "Isara"}},
    {"retry", {"再読み込み", "Tentar de novo", "Retry", "Subukang muli"}},
    {"office",
     {"Office（ゲーム表示）", "Office (formato game)", "Office (game view)", "Office (game view)"}},
};

int column(const QString &lang)
{
    if (lang == u"jp")
        return 0;
    if (lang == u"pt")
        return 1;
    if (lang == u"tl")
        return 3;
    // English doubles as the fallback for any code not named above.
    return 2;
}

QString weekday(const QString &lang, int dayOfWeek)
{
    static const std::array<const char *, 7> kJp{"月", "火", "水", "木", "金", "土", "日"};
    static const std::array<const char *, 7> kPt{"seg.", "ter.", "qua.", "qui.",
                                                 "sex.", "sáb.", "dom."};
    static const std::array<const char *, 7> kEn{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Qt counts days from Monday as 1, matching the lists above. An invalid date has day 0, which
    // the clamp turns into the first entry instead of an index before the array.
    const int i = std::clamp(dayOfWeek, 1, 7) - 1;
    const auto &list = lang == u"jp" ? kJp : lang == u"pt" ? kPt : kEn;
    return QString::fromUtf8(list[std::size_t(i)]);
}

QString two(int v)
{
    // Pads to two digits, 7 giving "07"; a longer number is not cut.
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace dx_v2_data

QList<double> dxNums(const kjson::Value *v)
{
    QList<double> out;
    if (const kjson::Array *a = kjson::arr(v)) {
        out.reserve(qsizetype(a->size()));
        // An element that `strictNum` refuses becomes 0 and is not skipped, so each value keeps
        // its index. Anything but an array gives an empty list.
        for (const kjson::Value &e : *a)
            out.append(kjson::strictNum(&e).value_or(0.0));
    }
    return out;
}

// Cuts by display cells, not characters. With width 5, "日本語" counts 2, 4, then 6, so the result is
// "日本…". The ellipsis comes on top of the width, and a text that fits exactly is returned whole.
QString dxClip(const QString &s, int width)
{
    int total = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        char32_t cp = s[i].unicode();
        qsizetype len = 1;
        // A surrogate pair is read and stepped over as one character, so the cut can't fall in its
        // middle.
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            len = 2;
        }
        // Only these two ranges count as two cells; everything else, including characters beyond
        // U+FFFF, counts as one.
        const bool wide = (cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
        total += wide ? 2 : 1;
        if (total > width)
            return s.left(i) + QStringLiteral("…");
        i += len;
    }
    return s;
}

// Reduces a locale code to one of the four short ones: "ja-JP" gives "jp" and "pt_BR" gives "pt".
// "jp" and "fil" match only as the whole code, the others by prefix. An empty or unknown code
// gives "en".
QString dxLang(const QString &code)
{
    const QString c = code.trimmed().toLower();
    if (c.startsWith(u"ja") || c == u"jp")
        return QStringLiteral("jp");
    if (c.startsWith(u"pt"))
        return QStringLiteral("pt");
    if (c.startsWith(u"tl") || c == u"fil")
        return QStringLiteral("tl");
    return QStringLiteral("en");
}

namespace automation_board {

QString DxText::operator()(std::string_view key, const DxArgs &values) const
{
    // `m_texts` must point to a table, though it may be empty. An entry from the server wins over
    // the built-in text for the same key.
    QString text;
    if (const kjson::Value *v = kjson::at(*m_texts, key))
        text = kjson::fullText(v);
    else if (const auto b = builtIn(key, m_lang))
        text = *b;
    else
        text = QString::fromUtf8(key.data(), qsizetype(key.size()));
    // Replaces every occurrence of each name in turn: "{h}:{m}" with h 2 and m 5 becomes "2:5". A
    // placeholder without a value stays visible, and a value that itself contains a later name in
    // braces is filled in as well.
    for (const auto &[name, value] : values)
        text.replace(u'{' + name + u'}', kjson::fullText(&value));
    return text;
}

// Skips the built-in texts and fills no placeholders. It suits keys put together from data, where
// an unknown name should show as itself and not as its prefixed key.
QString DxText::opt(std::string_view key, const QString &fallback) const
{
    if (const kjson::Value *v = kjson::at(*m_texts, key))
        return kjson::fullText(v);
    return fallback;
}

std::optional<QString> DxText::builtIn(std::string_view key, const QString &lang)
{
    for (const dx_v2_data::BuiltIn &b : dx_v2_data::kBuiltIns) {
        // Compares the characters, not the pointers, since `key` is a string view.
        if (key == b.key)
            return QString::fromUtf8(b.texts[std::size_t(dx_v2_data::column(lang))]);
    }
    return std::nullopt;
}

} // namespace automation_board

QString DxRules::accLabel(const QString &name) const
{
    static const QRegularExpression kCompany(QStringLiteral("^company\\s+(\\d+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kCompany.match(name);
    // "Company 12" becomes the `acc_company` text with n as "12", while "Company 12b" is returned
    // unchanged. The digits are passed as a string, so leading zeros survive.
    if (m.hasMatch())
        return m_t("acc_company", {{QStringLiteral("n"), kjson::jstr(m.captured(1))}});
    return name;
}

QString DxRules::roleLabel(const QString &role) const
{
    return m_t.opt(("role_" + role).toStdString(), role);
}

QString DxRules::reasonLabel(const QString &reason) const
{
    // Answers at once, so that the bare prefix "r_" is never looked up.
    if (reason.isEmpty())
        return {};
    return m_t.opt(("r_" + reason).toStdString(), reason);
}

QString DxRules::poolLabel(const QString &pool) const
{
    return m_t.opt(("pool_" + pool).toStdString(), pool);
}

QString DxRules::stateLabel(const QString &state) const
{
    return m_t.opt(("st_" + state).toStdString(), state);
}

QString DxRules::whyLabel(const QString &why) const
{
    // Only this one phrase is translated, in any letter case; other reasons pass through as
    // received.
    if (why.toLower() == u"cota esgotada")
        return m_t("why_exhausted");
    return why;
}

DxFmt::DxFmt(QString lang, DxText t)
    : m_lang(std::move(lang)), m_t(std::move(t)), m_locale(localeName(m_lang))
{
}

qint64 DxFmt::nowS()
{
    // An empty function tests false, so passing an empty clock to `setClock` brings back the
    // system time.
    if (const Clock &c = dx_v2_data::clockOverride())
        return c();
    return QDateTime::currentSecsSinceEpoch();
}

void DxFmt::setClock(Clock clock)
{
    dx_v2_data::clockOverride() = std::move(clock);
}

QDateTime DxFmt::jst(qint64 s)
{
    // Japan has no daylight saving time, so a fixed nine hours is enough; second 0 reads as 09:00.
    // The result is still marked as UTC, so use it for its date and time fields only: turning it
    // back into epoch seconds would be nine hours off.
    return QDateTime::fromSecsSinceEpoch(s, Qt::UTC).addSecs(9 * 3600);
}

QString DxFmt::localeName(const QString &lang)
{
    if (lang == u"jp")
        return QStringLiteral("ja");
    if (lang == u"pt")
        return QStringLiteral("pt_BR");
    if (lang == u"tl")
        return QStringLiteral("en_PH");
    return QStringLiteral("en_US");
}

QString DxFmt::clock(qint64 s) const
{
    const QDateTime d = jst(s);
    return dx_v2_data::two(d.time().hour()) + u':' + dx_v2_data::two(d.time().minute()) + u':' +
           dx_v2_data::two(d.time().second());
}

QString DxFmt::hm(qint64 s) const
{
    const QDateTime d = jst(s);
    return dx_v2_data::two(d.time().hour()) + u':' + dx_v2_data::two(d.time().minute());
}

QString DxFmt::date(qint64 s) const
{
    const QDate d = jst(s).date();
    const QString w = dx_v2_data::weekday(m_lang, d.dayOfWeek());
    const QString yyyy = QString::number(d.year());
    const QString mm = dx_v2_data::two(d.month());
    const QString dd = dx_v2_data::two(d.day());
    if (m_lang == u"jp")
        return yyyy + u'/' + mm + u'/' + dd + u'(' + w + u')';
    if (m_lang == u"pt")
        return w + QStringLiteral(", ") + dd + u'/' + mm + u'/' + yyyy;
    return w + QStringLiteral(", ") + mm + u'/' + dd + u'/' + yyyy;
}

QString DxFmt::when(qint64 s) const
{
    if (s < 1)
        return QStringLiteral("—");
    const QDateTime d = jst(s);
    // Both days are taken in Japan time, so "today" changes at 15:00 UTC. Other days show month
    // and day without the year.
    if (d.date() == jst(nowS()).date())
        return hm(s);
    const QString mm = dx_v2_data::two(d.date().month());
    const QString dd = dx_v2_data::two(d.date().day());
    if (m_lang == u"pt")
        return dd + u'/' + mm + QStringLiteral(", ") + hm(s);
    return mm + u'/' + dd + u' ' + hm(s);
}

QString DxFmt::dur(qint64 secs) const
{
    // A negative span counts as zero, which `inT` relies on for moments already past.
    const qint64 s = std::max<qint64>(secs, 0);
    if (s < 60)
        return m_t("u_s", {{QStringLiteral("n"), s}});
    // Rounds to the nearest minute: 90 s is 1.5 and shows as 2.
    if (s < 3600)
        return m_t("u_m", {{QStringLiteral("n"), dx_v2_data::roundHalfAway(double(s) / 60.0)}});
    // Must come before the hour part, which would otherwise take these spans too. Scaling by ten
    // keeps one decimal: 100000 s is 1.157 days, 11.57 rounds to 12, and the text gets 1.2.
    if (s >= 86400) {
        const double days = double(dx_v2_data::roundHalfAway(double(s) / 86400.0 * 10.0)) / 10.0;
        return m_t("u_d", {{QStringLiteral("n"), days}});
    }
    const qint64 h = s / 3600;
    const qint64 m = dx_v2_data::roundHalfAway(double(s % 3600) / 60.0);
    // Leaves out the minutes when the rest rounds to none: 7220 s is 2 hours and 20 s, shown as 2
    // hours only.
    if (m < 1)
        return m_t("u_h", {{QStringLiteral("n"), h}});
    return m_t("u_hm", {{QStringLiteral("h"), h}, {QStringLiteral("m"), m}});
}

QString DxFmt::ago(qint64 s) const
{
    if (s < 1)
        return QStringLiteral("—");
    const qint64 passed = nowS() - s;
    // A time in the future gives a negative value and so also reads as just now.
    if (passed < 30)
        return m_t("just_now");
    return m_t("ago_t", {{QStringLiteral("t"), kjson::jstr(dur(passed))}});
}

QString DxFmt::inT(qint64 s) const
{
    return m_t("in_t", {{QStringLiteral("t"), kjson::jstr(dur(s - nowS()))}});
}

QString DxFmt::n(std::optional<double> d) const
{
    if (!d)
        return QStringLiteral("—");
    const QLocale locale(m_locale);
    // Keeps at most three decimals, so 1234.5678 becomes 1234.568 and 2.0004 becomes a whole 2.
    const double rounded = std::round(*d * 1000.0) / 1000.0;
    // The limit lies below 2^53, up to which a double holds every integer exactly. Going through
    // an integer also turns a tiny negative such as -0.0001 into a plain 0.
    if (rounded == std::trunc(rounded) && std::fabs(rounded) < 9e15)
        return locale.toString(qint64(rounded));
    QString text = locale.toString(rounded, 'f', 3);
    const QString point = locale.decimalPoint();
    // The text always has three decimals at this point, so 1.5 arrives as "1.500" and loses two
    // zeros. The loop stops at the decimal point, so zeros of the whole part stay.
    while (text.endsWith(u'0'))
        text.chop(1);
    // The point's sign depends on the locale, a comma for pt_BR, so it is asked for and not
    // assumed.
    if (text.endsWith(point))
        text.chop(point.size());
    return text;
}

QString DxFmt::pct(std::optional<double> d) const
{
    if (!d)
        return QStringLiteral("—");
    // Expects a value already in percent: 45.5 gives "46%", not 4550%. It is neither limited to
    // 100 nor grouped by locale.
    return QString::number(dx_v2_data::roundHalfAway(*d)) + u'%';
}

QString DxFmt::compactOf(double v) const
{
    // ICU calls do nothing once the status holds a failure, so the single check after both calls
    // covers them. On failure the plain number is shown.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(m_locale.toLatin1().constData());
    const icu::number::LocalizedNumberFormatter formatter =
        icu::number::NumberFormatter::withLocale(locale).notation(
            icu::number::Notation::compactShort());
    const icu::number::FormattedNumber formatted = formatter.formatDouble(v, status);
    const icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status))
        return QString::number(v);
    // The length is given because ICU's buffer need not end in a null character. Both sides hold
    // UTF-16, and the constructor copies, so the result outlives `text`. In en_US, 1200 gives
    // "1.2K".
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
