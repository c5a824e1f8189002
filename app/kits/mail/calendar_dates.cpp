/*
 * Formats dates and times for the calendar and works out Japanese holidays for the years 2000 to
 * 2099. Days travel as "yyyy-MM-dd" texts, which serve as map keys and sort in date order. A
 * year's holidays are computed once as a map from day to holiday identifier and kept; the
 * identifier becomes a name in the wanted language only on lookup. Patterns are formatted by ICU,
 * and the overloads without a language use the program's current one.
 */
#include "kits/mail/calendar_dates.h"

#include "kits/mail/strings.h"

#include <QSet>
#include <QStringList>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <map>
#include <memory>

namespace calendar_dates_detail {

/// A holiday's name in Japanese, Portuguese, English and Tagalog.
struct HolidayNames {
    const char16_t *ja;
    const char16_t *pt;
    const char16_t *en;
    const char16_t *fil;
};

// The keys are the identifiers computeHolidays stores. One without a row here gets an empty name
// from _holName, so a new holiday needs both.
const std::map<QString, HolidayNames> &holidayNames()
{
    static const std::map<QString, HolidayNames> names = {
        {"ganjitsu", {u"元日", u"Ano-Novo", u"New Year's Day", u"Bagong Taon"}},
        {"seijin", {u"成人の日", u"Dia da Maioridade", u"Coming of Age Day", u"Araw ng Pagtanda"}},
        {"kenkoku",
         {u"建国記念の日", u"Dia da Fundação Nacional", u"National Foundation Day",
          u"Araw ng Pagkakatatag ng Bansa"}},
        {"tenno",
         {u"天皇誕生日", u"Aniversário do Imperador", u"Emperor's Birthday",
          u"Kaarawan ng Emperador"}},
        {"shunbun",
         {u"春分の日", u"Equinócio da Primavera", u"Vernal Equinox Day",
          u"Araw ng Vernal Equinox"}},
        {"showa", {u"昭和の日", u"Dia de Showa", u"Showa Day", u"Araw ng Showa"}},
        {"kenpo",
         {u"憲法記念日", u"Dia da Constituição", u"Constitution Day", u"Araw ng Konstitusyon"}},
        {"midori", {u"みどりの日", u"Dia do Verde", u"Greenery Day", u"Araw ng Kalikasan"}},
        {"kodomo", {u"こどもの日", u"Dia das Crianças", u"Children's Day", u"Araw ng mga Bata"}},
        {"umi", {u"海の日", u"Dia do Mar", u"Marine Day", u"Araw ng Dagat"}},
        {"yama", {u"山の日", u"Dia da Montanha", u"Mountain Day", u"Araw ng Bundok"}},
        {"keiro",
         {u"敬老の日", u"Dia do Respeito aos Idosos", u"Respect for the Aged Day",
          u"Araw ng Paggalang sa Matatanda"}},
        {"shubun",
         {u"秋分の日", u"Equinócio de Outono", u"Autumnal Equinox Day",
          u"Araw ng Autumnal Equinox"}},
        {"sports", {u"スポーツの日", u"Dia do Esporte", u"Sports Day", u"Araw ng Palakasan"}},
        {"taiiku",
         {u"体育の日", u"Dia da Educação Física", u"Health and Sports Day",
          u"Araw ng Kalusugan at Palakasan"}},
        {"bunka", {u"文化の日", u"Dia da Cultura", u"Culture Day", u"Araw ng Kultura"}},
        {"kinro",
         {u"勤労感謝の日", u"Dia de Ação de Graças ao Trabalho", u"Labor Thanksgiving Day",
          u"Araw ng Pasasalamat sa Paggawa"}},
        {"sokui", {u"即位の日", u"Dia da Entronização", u"Enthronement Day", u"Araw ng Pagluklok"}},
        {"sokuirei",
         {u"即位礼正殿の儀", u"Cerimônia de Entronização", u"Enthronement Ceremony",
          u"Seremonya ng Pagluklok"}},
        {"furikae",
         {u"振替休日", u"Feriado compensatório", u"Substitute Holiday", u"Kapalit na Holiday"}},
        {"kokumin",
         {u"国民の休日", u"Feriado nacional", u"Citizens' Holiday", u"Pambansang Holiday"}},
    };
    return names;
}

QString fromIcu(const icu::UnicodeString &text)
{
    // The length is passed because ICU's buffer need not end in a zero. Both sides are UTF-16, so
    // the units are copied unchanged.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

/// The ICU locale of a kit language (Chinese in its simplified script).
icu::Locale localeOf(const QString &language)
{
    const QByteArray tag = (language == u"zh" ? QStringLiteral("zh_Hans") : language).toLatin1();
    return icu::Locale(tag.constData());
}

/// Whether ICU has date formats for the language of `locale`.
bool hasDateData(const icu::Locale &locale)
{
    // The set is built once. ICU accepts a locale it has no data for and quietly falls back, so
    // _fmt asks here to find out. Only the language part is compared, so "zh_Hans" is looked up as
    // "zh".
    static const QSet<QString> languages = [] {
        QSet<QString> out;
        int32_t count = 0;
        const icu::Locale *available = icu::DateFormat::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i)
            out.insert(QString::fromLatin1(available[i].getLanguage()));
        return out;
    }();
    return languages.contains(QString::fromLatin1(locale.getLanguage()));
}

/// The n-th (1 …) Monday of `month` in `year`.
QDate nthMonday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    const int w = velmail::calWeekday(first);
    // (8 - w) % 7 is the distance from the 1st to the first Monday: 0 when the 1st is a Monday, 1
    // when it is a Sunday. January 2024 starts on a Monday, so its second Monday is 1 + 0 + 7 =
    // the 8th.
    return first.addDays(((8 - w) % 7) + 7 * (n - 1));
}

int equinoxDay(double base, int year)
{
    const int years = year - 1980;
    // The equinox drifts by about 0.2422 days a year, and the integer division takes off one day
    // for each leap year since 1980. For March 2024: 20.8431 + 0.242194 × 44 - 11 = 20.4996, so
    // the 20th.
    return int(std::floor(base + 0.242194 * years - (years / 4)));
}

QHash<QString, QString> computeHolidays(int year)
{
    using velmail::_ymd;
    QHash<QString, QString> map;
    // Outside these years the map is empty, which callers see as a year without holidays.
    if (year < 2000 || year > 2099)
        return map;
    const auto put = [&map](QDate day, const char *name) {
        map.insert(_ymd(day), QString::fromLatin1(name));
    };
    put(QDate(year, 1, 1), "ganjitsu");
    put(nthMonday(year, 1, 2), "seijin");
    put(QDate(year, 2, 11), "kenkoku");
    // 2019 matches neither branch, so that year has no "tenno".
    if (year >= 2020)
        put(QDate(year, 2, 23), "tenno");
    else if (year <= 2018)
        put(QDate(year, 12, 23), "tenno");
    put(QDate(year, 3, equinoxDay(20.8431, year)), "shunbun");
    put(QDate(year, 4, 29), "showa");
    put(QDate(year, 5, 3), "kenpo");
    put(QDate(year, 5, 4), "midori");
    put(QDate(year, 5, 5), "kodomo");
    // 2020 and 2021 have days of their own, as they do for "yama" and "sports" below. Other years
    // use 20 July up to 2002 and the third Monday from 2003.
    if (year == 2020)
        put(QDate(year, 7, 23), "umi");
    else if (year == 2021)
        put(QDate(year, 7, 22), "umi");
    else if (year < 2003)
        put(QDate(year, 7, 20), "umi");
    else
        put(nthMonday(year, 7, 3), "umi");
    if (year == 2020)
        put(QDate(year, 8, 10), "yama");
    else if (year == 2021)
        put(QDate(year, 8, 8), "yama");
    else if (year >= 2016)
        put(QDate(year, 8, 11), "yama");
    put(year < 2003 ? QDate(year, 9, 15) : nthMonday(year, 9, 3), "keiro");
    put(QDate(year, 9, equinoxDay(23.2488, year)), "shubun");
    if (year == 2020)
        put(QDate(year, 7, 24), "sports");
    else if (year == 2021)
        put(QDate(year, 7, 23), "sports");
    else
        put(nthMonday(year, 10, 2), year < 2020 ? "taiiku" : "sports");
    put(QDate(year, 11, 3), "bunka");
    put(QDate(year, 11, 23), "kinro");
    if (year == 2019) {
        put(QDate(year, 5, 1), "sokui");
        put(QDate(year, 10, 22), "sokuirei");
    }
    // Citizens' holidays: a weekday between two holidays.
    const QString kokumin = QStringLiteral("kokumin");
    // Starting on 2 January and ending on 30 December keeps both neighbours inside the year. This
    // pass runs before the substitute days are added, so a substitute never counts as one of the
    // two neighbours.
    for (QDate day(year, 1, 2); day <= QDate(year, 12, 30); day = day.addDays(1)) {
        const QString key = _ymd(day);
        if (map.contains(key) || velmail::calWeekday(day) == 0)
            continue;
        const QString before = _ymd(day.addDays(-1));
        // The last test keeps a day added by this loop from serving as the left neighbour of
        // another. In 2015, 21 and 23 September are holidays, so the 22nd is added; in 2019, 30
        // April and 2 May are added on either side of "sokui".
        if (map.contains(before) && map.contains(_ymd(day.addDays(1))) &&
            map.value(before) != kokumin)
            map.insert(key, kokumin);
    }
    // Substitute holidays: the first free day after a holiday on a Sunday.
    QStringList keys = map.keys();
    // The list is a snapshot, so the loop can insert into the map. Sorting puts the hash's
    // arbitrary order into date order and makes the result repeatable.
    keys.sort();
    const QString furikae = QStringLiteral("furikae");
    const QString prefix = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    for (const QString &key : keys) {
        const std::optional<QDate> day = velmail::_parseYmd(key);
        if (!day || map.value(key) == furikae || velmail::calWeekday(*day) != 0)
            continue;
        QDate next = day->addDays(1);
        // Steps over days already taken: 3 May 2020 is a Sunday and the 4th and 5th are holidays,
        // so the substitute is the 6th.
        while (map.contains(_ymd(next)))
            next = next.addDays(1);
        const QString nextKey = _ymd(next);
        // Keeps a map to the days of its own year.
        if (nextKey.startsWith(prefix))
            map.insert(nextKey, furikae);
    }
    return map;
}

} // namespace calendar_dates_detail

namespace velmail {

// The zero padding gives every key ten characters, which _parseYmd requires and which makes text
// order match date order.
QString _ymd(QDate date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> _parseYmd(const QString &text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    // Rejects days that do not exist, such as "2023-02-29".
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString _addDays(const QString &key, int days)
{
    // An unreadable key counts from today. With a good one, "2024-02-28" plus 2 gives
    // "2024-03-01".
    const QDate day = _parseYmd(key).value_or(QDate::currentDate());
    return _ymd(day.addDays(days));
}

QString _fmt(const QString &pattern, QDate date, const QString &language)
{
    using namespace calendar_dates_detail;
    if (!date.isValid())
        return {};
    const QByteArray patternUtf8 = pattern.toUtf8();
    const icu::UnicodeString icuPattern = icu::UnicodeString::fromUTF8(patternUtf8.constData());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = localeOf(language);
    std::unique_ptr<icu::SimpleDateFormat> format;
    // Without data for the language the formatter stays null and the block below uses ICU's
    // default locale instead.
    if (hasDateData(locale))
        format = std::make_unique<icu::SimpleDateFormat>(icuPattern, locale, status);
    if (!format || U_FAILURE(status)) {
        // ICU calls do nothing when handed a status that already holds an error, so it must be
        // cleared before the second try. If that fails as well, the ISO date is returned.
        status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(icuPattern, status);
        if (U_FAILURE(status))
            return date.toString(Qt::ISODate);
    }
    // The day at noon in a zone of its own, so no offset moves it to another day.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
    const QDateTime noon(date, QTime(12, 0), Qt::UTC);
    icu::UnicodeString out;
    format->format(UDate(noon.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QString _fmt(const QString &pattern, QDate date)
{
    return _fmt(pattern, date, L::app().code());
}

QString _cap(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Only the first character changes; lowering the rest would spoil names that have capitals
    // further on.
    return text.left(1).toUpper() + text.mid(1);
}

// Text without a colon comes back unchanged, and an unreadable hour counts as 0. Only the first
// two parts are used, so "9:05:30" gives "09:05".
QString _kTime(const QString &text, const QString &language)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return text;
    bool ok = false;
    int hour = parts[0].toInt(&ok);
    if (!ok)
        hour = 0;
    if (language == u"ja") {
        // Midnight and noon show as 12: "0:30" gives "午前 12:30" and "13:05" gives "午後 1:05".
        const int twelve = hour % 12 == 0 ? 12 : hour % 12;
        return (hour < 12 ? QStringLiteral("午前") : QStringLiteral("午後")) + QLatin1Char(' ') +
               QString::number(twelve) + QLatin1Char(':') + parts[1];
    }
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) + QLatin1Char(':') + parts[1];
}

QString _kTime(const QString &text)
{
    return _kTime(text, L::app().code());
}

QString _kDow(int index, const QString &language)
{
    if (language == u"ja")
        return QStringLiteral("日月火水木金土").mid(index, 1);
    // 7 January 2024 is a Sunday, so index 0 is Sunday and 3 falls on Wednesday the 10th. A short
    // name such as "dom." then becomes "Dom", and one of four or more characters is cut to three.
    QString name = _fmt(QStringLiteral("EEE"), QDate(2024, 1, 7 + index), language);
    name.remove(QLatin1Char('.'));
    name = _cap(name);
    if (name.size() >= 4)
        name = name.left(3);
    return name;
}

QString _kDow(int index)
{
    return _kDow(index, L::app().code());
}

QString _fmtMin(int minutes)
{
    // Hours past a day wrap round: 1500 minutes is 25 hours and prints "01:00".
    const int hours = ((minutes / 60) % 24 + 24) % 24;
    const int rest = ((minutes % 60) + 60) % 60;
    return QStringLiteral("%1:%2")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
}

// An unreadable part counts as 0: "9:30" gives 570 and "x:15" gives 15. Hours are not limited to a
// day, so "25:00" gives 1500.
int _toMin(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok = false;
    int minutes = parts.value(0).toInt(&ok) * 60;
    if (!ok)
        minutes = 0;
    if (parts.size() > 1) {
        const int extra = parts[1].toInt(&ok);
        if (ok)
            minutes += extra;
    }
    return minutes;
}

int calWeekday(QDate date)
{
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the others,
    // the numbering the holiday rules and _kDow share.
    return date.dayOfWeek() % 7;
}

const QHash<QString, QString> &_jpHolidays(int year)
{
    // Entries of a std::map stay where they are as others are added, so a returned reference
    // remains valid when further years are computed.
    static std::map<int, QHash<QString, QString>> cache;
    auto found = cache.find(year);
    if (found == cache.end())
        found = cache.emplace(year, calendar_dates_detail::computeHolidays(year)).first;
    return found->second;
}

QString _holName(const QString &key, const QString &language)
{
    bool ok = false;
    // A key that does not start with a number becomes year 0, whose holiday map is empty, so the
    // name is empty too.
    int year = key.left(4).toInt(&ok);
    if (!ok)
        year = 0;
    const QString name = _jpHolidays(year).value(key);
    if (name.isEmpty())
        return {};
    const auto &names = calendar_dates_detail::holidayNames();
    const auto found = names.find(name);
    if (found == names.end())
        return {};
    const calendar_dates_detail::HolidayNames &texts = found->second;
    if (language == u"ja")
        return QString::fromUtf16(texts.ja);
    if (language == u"en")
        return QString::fromUtf16(texts.en);
    if (language == u"fil")
        return QString::fromUtf16(texts.fil);
    // Portuguese also serves every language without a column of its own.
    return QString::fromUtf16(texts.pt);
}

} // namespace velmail
