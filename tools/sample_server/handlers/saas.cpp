// The hosted mailbox's notification preferences on the core host (core.brisel.test):
//   GET  /api/velmail/saas.php?action=notify_prefs&lang=<ja|pt|en>   the preference document
//   POST /api/velmail/saas.php?action=notify_prefs {"changes":{key:{channel:flag}},"lang"}
//        applies the changes (locked categories stay) and answers the whole new document
// The token "S1" is the customer area's; "expired" (and any other) answers 401. The document
// is in the language asked (Portuguese, Japanese, else English), kept for the server's life.
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sample_saas {

// The three sets below are filled by position and all fields have the same type, so a field added
// or moved here must be added or moved in each of them; the compiler would not notice two swapped
// texts.
struct Texts {
    const char *title;
    const char *intro;
    const char *invoices;
    const char *invoicesSub;
    const char *limits;
    const char *limitsSub;
    const char *security;
    const char *securitySub;
    // Used just for rows marked locked in documentOf(), as the reason the switches cannot be
    // changed.
    const char *locked;
};

const Texts kPt{"Avisos da área do cliente",
                "Escolha como a VELMAR avisa sobre a sua caixa hospedada.",
                "Faturas e pagamentos",
                "Nova fatura, vencimento próximo e pagamento confirmado.",
                "Limites do plano",
                "Quando as caixas ou o espaço chegam a 90% do plano.",
                "Segurança",
                "Novos acessos de administrador e troca de senha.",
                "Obrigatório para contas hospedadas."};
const Texts kJa{"カスタマーエリアのお知らせ",
                "ホスティングメールボックスに関するお知らせの受け取り方を選んでください。",
                "請求と支払い",
                "新しい請求書、支払期限、支払い完了。",
                "プランの上限",
                "メールボックス数や容量がプランの90%に達したとき。",
                "セキュリティ",
                "管理者の新しいアクセスとパスワードの変更。",
                "ホスティングアカウントでは必須です。"};
const Texts kEn{"Customer area notices",
                "Choose how VELMAR tells you about your hosted mailbox.",
                "Invoices and payments",
                "A new invoice, a due date coming up, a payment received.",
                "Plan limits",
                "When mailboxes or storage reach 90% of the plan.",
                "Security",
                "New administrator sign-ins and password changes.",
                "Required for hosted accounts."};

// Builds the whole document from the defaults in `rows` with the saved choices laid over them. The
// map is flat, with keys of the form category.channel, such as "limits.push".
QJsonObject documentOf(const QString &lang, const QVariantMap &changed)
{
    // The match is exact, so an empty language, "PT" or any other code falls through to English.
    const Texts &t = lang == u"pt" ? kPt : lang == u"ja" ? kJa : kEn;
    struct Row {
        const char *key;
        const char *label;
        const char *description;
        bool locked;
        bool push;
        bool email;
    };
    // The row order is the order of the categories in the answer. The last two flags are the
    // defaults for push and e-mail: plan limits start with push off and e-mail on.
    const Row rows[] = {{"invoices", t.invoices, t.invoicesSub, false, true, true},
                        {"limits", t.limits, t.limitsSub, false, false, true},
                        {"security", t.security, t.securitySub, true, true, true}};
    QJsonArray categories;
    for (const Row &r : rows) {
        const QString key = QString::fromLatin1(r.key);
        QJsonObject category{{"key", key},
                             {"label", QString::fromUtf8(r.label)},
                             {"description", QString::fromUtf8(r.description)},
                             {"locked", r.locked}};
        // The key is absent from open categories rather than sent empty.
        if (r.locked)
            category.insert("locked_reason", QString::fromUtf8(t.locked));
        // A channel that was never changed has no entry and takes the row's default, so an empty
        // map gives the plain defaults. Saving {"limits.push": true} turns that one switch on and
        // leaves the rest.
        category.insert("push", changed.value(key + ".push", r.push).toBool());
        category.insert("email", changed.value(key + ".email", r.email).toBool());
        categories.append(category);
    }
    return {{"title", QString::fromUtf8(t.title)},
            {"intro", QString::fromUtf8(t.intro)},
            {"labels", QJsonObject{{"push", "Push"}, {"email", "E-mail"}}},
            {"categories", categories}};
}

void serve(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    // Checked before the token, so a wrong action answers 400 even without a sign-in.
    if (request.queryValue(QStringLiteral("action")) != u"notify_prefs") {
        kSampleJson(exchange, 400, R"({"ok":false,"error":"unknown_action"})");
        return;
    }
    // The whole header value is compared, scheme and case included; a missing header gets the same
    // 401 as an expired token.
    if (request.header("Authorization") != "Bearer S1") {
        kSampleJson(exchange, 401,
                    R"({"ok":false,"error":"token_expired","message":"Sign in again."})");
        return;
    }
    // This is a copy, empty until something has been saved; edits to it reach the server's state
    // through the insert further down.
    QVariantMap changed = server.state().value(QStringLiteral("saas/notify_prefs")).toMap();
    QString lang = request.queryValue(QStringLiteral("lang"));
    if (request.method == "POST") {
        // A body that is not a JSON object becomes an empty one: no change is applied and the
        // answer is still 200 with the current document.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // Replaces the language from the query, so a POST without "lang" in its body is answered
        // in English.
        lang = body.value("lang").toString();
        const QJsonObject changes = body.value("changes").toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            // Must match the locked row in documentOf(), which would show a saved value for that
            // row too; this skip is what keeps both its channels on.
            if (it.key() == u"security")
                continue;
            const QJsonObject channels = it.value().toObject();
            for (const char *channel : {"push", "email"}) {
                // Other types are ignored instead of being read as false:
                // {"limits":{"push":true,"email":"no"}} saves push and leaves e-mail as it was.
                if (channels.value(channel).isBool())
                    changed.insert(it.key() + '.' + channel, channels.value(channel).toBool());
            }
        }
        // The map holds earlier choices as well as the new ones, so replacing the stored value
        // loses nothing.
        server.state().insert(QStringLiteral("saas/notify_prefs"), changed);
    }
    // Built from the updated map, so a POST already shows its own changes and needs no GET after
    // it.
    kSampleJson(exchange, 200,
                QJsonDocument(documentOf(lang, changed)).toJson(QJsonDocument::Compact));
}

// Both methods share serve(), which looks at the request's method to decide whether there are
// changes to apply.
const KSampleRoute kGet("GET", "/api/velmail/saas.php", serve);
const KSampleRoute kPost("POST", "/api/velmail/saas.php", serve);

} // namespace sample_saas
