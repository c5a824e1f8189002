/*
 * Keeps the settings page's wording in one table and picks the column by the held language code.
 * `of` reduces the code it is given to one of four, `text` turns that into a column index and
 * finds the row by key, and `saveLang` narrows the code again for the server.
 */
#include "kits/notify/notify.h"

#include "core/lang.h"

#include <array>
#include <string_view>

namespace {

struct Row {
    std::string_view key;
    std::array<const char16_t *, 4> texts; ///< ja, pt, fil, en
};

// clang-format off
const Row kRows[] = {
    {"title", {u"通知",
      u"Notificações",
      u"Mga abiso",
      u"Notifications"}},
    {"loadError", {u"設定を読み込めませんでした。接続を確認してください。",
      u"Não foi possível carregar as preferências. Verifique a conexão.",
      u"Hindi ma-load ang mga setting. Tingnan ang koneksyon.",
      u"Could not load your preferences. Check your connection."}},
    {"retry", {u"再試行",
      u"Tentar de novo",
      u"Subukang muli",
      u"Try again"}},
    {"saveError", {u"保存できませんでした。もう一度お試しください。",
      u"Não foi possível salvar. Tente de novo.",
      u"Hindi na-save. Subukang muli.",
      u"Could not save. Please try again."}},
    {"deviceTitle", {u"この端末の通知",
      u"Notificações neste aparelho",
      u"Mga abiso sa device na ito",
      u"Notifications on this device"}},
    {"enable", {u"オンにする",
      u"Ativar",
      u"I-on",
      u"Turn on"}},
    {"deviceOff", {u"端末でオフになっています。プッシュを受け取るにはオンにしてください。",
      u"Desativadas no aparelho. Ative para receber push.",
      u"Naka-off sa device na ito. I-on para makatanggap ng push.",
      u"Turned off on this device. Turn them on to receive push."}},
    {"deviceOn", {u"オン",
      u"Ativadas",
      u"Naka-on",
      u"On"}},
    {"deviceUnavailable", {u"この端末では現在プッシュを利用できません。メールでのお知らせは続きます。",
      u"Push indisponível neste aparelho no momento. Os avisos por e-mail continuam.",
      u"Hindi available ang push sa device na ito ngayon. Tuloy ang mga abiso sa email.",
      u"Push is not available on this device right now. Email notices continue."}},
};
// clang-format on

} // namespace

VelmarPushTexts VelmarPushTexts::of(const QString &code)
{
    const QString lower = code.toLower();
    // Prefix test on the lower-cased code, so "JA-jp" matches as "ja-jp".
    if (lower.startsWith(QLatin1String("ja")) || KLang::ownCode(lower) == u"jp")
        return VelmarPushTexts(QStringLiteral("ja"));
    if (lower.startsWith(QLatin1String("pt")))
        return VelmarPushTexts(QStringLiteral("pt"));
    // "fil-PH" matches by its prefix, but "tl" must be the whole code.
    if (lower.startsWith(QLatin1String("fil")) || lower == QLatin1String("tl"))
        return VelmarPushTexts(QStringLiteral("fil"));
    return VelmarPushTexts(QStringLiteral("en"));
}

QString VelmarPushTexts::saveLang() const
{
    return m_code == QLatin1String("fil") ? QStringLiteral("en") : m_code;
}

QString VelmarPushTexts::text(const char *key) const
{
    // Same order as the columns of `kRows`; changing one without the other shows the wrong
    // language.
    static constexpr std::array<std::string_view, 4> codes = {"ja", "pt", "fil", "en"};
    // English, unless a code below matches.
    size_t index = 3;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (m_code == QLatin1String(codes[i].data(), qsizetype(codes[i].size())))
            index = i;
    }
    for (const Row &row : kRows) {
        // Compares the characters, not the pointers, as `row.key` is a string view.
        if (row.key == key)
            return QString::fromUtf16(row.texts[index]);
    }
    // A key without a row is shown as itself, so a new getter needs its row in `kRows`.
    return QString::fromLatin1(key);
}
