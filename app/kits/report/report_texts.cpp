/*
 * Serves the wording of the problem-report form in seven languages from one constant table.
 * velmarReportLang() turns an interface language code into one of the table's column names;
 * velmarReportText() takes such a name with a key and returns the text. Both find the column
 * through langIndex(), so the order of kLangs ties the codes to the texts of each row. Lookups are
 * linear and fall back to a default instead of failing.
 */
#include "kits/report/report_texts.h"

#include "core/lang.h"

#include <array>
#include <string_view>

namespace {

// A code's place here is its column in every row below, so a new language needs a larger array
// size, a code here and a text at the same place in each row. Place 0 is also the column
// velmarReportText() uses for a language that is not listed.
constexpr std::array<std::string_view, 7> kLangs = {"jp", "pt", "en", "tl", "zh", "vi", "es"};

// A row with fewer than seven texts still compiles: the missing pointers at its end become null.
struct ReportTextRow {
    std::string_view key;
    std::array<const char16_t *, 7> texts; ///< in the order of kLangs
};

// clang-format off
const ReportTextRow kReportTextRows[] = {
    {"title", {u"問題を報告",
      u"Relatar problema",
      u"Report a problem",
      u"Mag-report ng problema",
      u"报告问题",
      u"Báo lỗi",
      u"Informar un problema"}},
    {"hint", {u"何が起きましたか？（どの画面で、何をしたら、どうなったか）",
      u"O que aconteceu? (em qual tela, o que você fez, o que apareceu)",
      u"What happened? (which screen, what you did, what you saw)",
      u"Ano ang nangyari? (anong screen, ano ang ginawa mo, ano ang lumabas)",
      u"发生了什么？（哪个画面、做了什么、出现了什么）",
      u"Chuyện gì đã xảy ra? (màn hình nào, bạn đã làm gì, hiện ra gì)",
      u"¿Qué pasó? (qué pantalla, qué hiciste, qué apareció)"}},
    {"shot", {u"この画面のスクリーンショットを添付",
      u"Anexar print desta tela",
      u"Attach a screenshot of this screen",
      u"Isama ang screenshot ng screen na ito",
      u"附上此画面的截图",
      u"Đính kèm ảnh màn hình này",
      u"Adjuntar captura de esta pantalla"}},
    {"shot_warn", {u"他の人の個人情報が写っていたら外してください",
      u"Desmarque se aparecer dado pessoal de outra pessoa",
      u"Untick if it shows someone else’s personal data",
      u"Alisin kung may personal na data ng iba",
      u"如有他人的个人信息，请取消勾选",
      u"Bỏ chọn nếu có dữ liệu cá nhân của người khác",
      u"Desmarca si aparecen datos personales de otros"}},
    {"tech", {u"技術情報（バージョン・端末・直近のエラー）を添付",
      u"Anexar dados técnicos (versão, aparelho, último erro)",
      u"Attach technical info (version, device, last error)",
      u"Isama ang technical info (bersyon, device, huling error)",
      u"附上技术信息（版本、设备、最近的错误）",
      u"Đính kèm thông tin kỹ thuật (phiên bản, thiết bị, lỗi gần nhất)",
      u"Adjuntar datos técnicos (versión, dispositivo, último error)"}},
    {"what", {u"送信される内容",
      u"O que vai junto",
      u"What is sent",
      u"Ano ang ipapadala",
      u"将发送的内容",
      u"Nội dung sẽ gửi",
      u"Qué se envía"}},
    {"send", {u"送信",
      u"Enviar",
      u"Send",
      u"Ipadala",
      u"发送",
      u"Gửi",
      u"Enviar"}},
    {"cancel", {u"キャンセル",
      u"Cancelar",
      u"Cancel",
      u"Kanselahin",
      u"取消",
      u"Hủy",
      u"Cancelar"}},
    {"web", {u"ブラウザで報告する",
      u"Relatar pelo navegador",
      u"Report in the browser",
      u"Mag-report sa browser",
      u"在浏览器中报告",
      u"Báo qua trình duyệt",
      u"Informar en el navegador"}},
    {"web_note", {u"BRISELのアカウントでログインして送信します（スクリーンショットはそちらで添付）。",
      u"Você entra com a conta do BRISEL e envia por lá (o print você anexa na página).",
      u"Sign in with your BRISEL account and send it there (attach the screenshot on the page).",
      u"Mag-sign in gamit ang BRISEL account at ipadala doon (i-attach ang screenshot sa page).",
      u"用BRISEL账号登录后在网页发送（截图在网页上附加）。",
      u"Đăng nhập bằng tài khoản BRISEL và gửi ở đó (đính kèm ảnh trên trang).",
      u"Entra con tu cuenta de BRISEL y envíalo allí (adjunta la captura en la página)."}},
    {"need", {u"内容を入力してください",
      u"Descreva o problema",
      u"Please describe the problem",
      u"Pakilarawan ang problema",
      u"请描述问题",
      u"Vui lòng mô tả vấn đề",
      u"Describe el problema"}},
    {"ok", {u"送信しました（報告 #{id}）。対応状況はVELCHATでお知らせします。",
      u"Enviado (relato #{id}). Você recebe o andamento no VELCHAT.",
      u"Sent (report #{id}). You will get updates in VELCHAT.",
      u"Naipadala (report #{id}). Makakatanggap ka ng update sa VELCHAT.",
      u"已发送（报告 #{id}）。进度会在VELCHAT通知您。",
      u"Đã gửi (báo cáo #{id}). Bạn sẽ nhận cập nhật trên VELCHAT.",
      u"Enviado (informe #{id}). Recibirás el avance en VELCHAT."}},
    {"err", {u"送信できませんでした",
      u"Não foi possível enviar",
      u"Could not send",
      u"Hindi maipadala",
      u"无法发送",
      u"Không gửi được",
      u"No se pudo enviar"}},
    {"expired", {u"ログインの有効期限が切れています。ブラウザで報告できます。",
      u"Sua sessão expirou. Dá para relatar pelo navegador.",
      u"Your session expired. You can report in the browser.",
      u"Nag-expire ang session. Puwedeng mag-report sa browser.",
      u"登录已过期，可以在浏览器中报告。",
      u"Phiên đăng nhập đã hết hạn. Có thể báo qua trình duyệt.",
      u"Tu sesión expiró. Puedes informar en el navegador."}},
    {"tile_sub", {u"画面・バージョン・端末情報を付けて開発チームへ",
      u"Com print, versão e aparelho, direto para a equipe",
      u"With screenshot, version and device, straight to the team",
      u"May screenshot, bersyon at device, diretso sa team",
      u"附带截图、版本和设备信息，直接发给团队",
      u"Kèm ảnh, phiên bản và thiết bị, gửi thẳng cho đội",
      u"Con captura, versión y dispositivo, directo al equipo"}},
};
// clang-format on

int langIndex(const QString &lang)
{
    // The comparison is exact and case-sensitive: "pt" gives 1, "PT" gives -1.
    for (size_t i = 0; i < kLangs.size(); ++i) {
        // A string_view carries its own length, so pointer and size are passed on together rather
        // than relying on a terminator.
        if (lang == QLatin1String(kLangs[i].data(), qsizetype(kLangs[i].size())))
            return int(i);
    }
    // Each caller turns -1 into Japanese in its own way: one returns the code "jp", the other
    // reads column 0.
    return -1;
}

} // namespace

// Lower-casing comes first because the comparisons after it are case-sensitive.
QString velmarReportLang(const QString &code)
{
    QString lang = KLang::ownCode(code.toLower());
    // "fil" is not in kLangs, so without this step it would end up as "jp" instead of column 3,
    // "tl".
    if (lang == QLatin1String("fil"))
        lang = QStringLiteral("tl");
    return langIndex(lang) >= 0 ? lang : QStringLiteral("jp");
}

// Expects a code as velmarReportLang() returns it, since nothing is normalised here. For example
// "send" with "pt" finds column 1 and gives "Enviar"; "send" with "PT" gives the Japanese text.
QString velmarReportText(const QString &key, const QString &lang)
{
    const int index = langIndex(lang);
    for (const ReportTextRow &row : kReportTextRows) {
        if (key != QLatin1String(row.key.data(), qsizetype(row.key.size())))
            continue;
        const char16_t *text = row.texts[size_t(index >= 0 ? index : 0)];
        // Copies up to the terminating null. Placeholders stay as they are: the "ok" text still
        // holds "{id}" for the caller to fill in.
        return QString::fromUtf16(text);
    }
    // An unknown key comes back unchanged, so a mistyped key shows up on screen as itself.
    return key;
}
