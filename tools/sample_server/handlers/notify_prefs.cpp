// The signed-in user's notification preferences: GET answers the document, POST applies
// {"changes":{key:{channel:flag}}} (locked categories stay as they are) and answers the whole
// new document. Each workspace host keeps its own copy for as long as the server runs. Texts in
// pt, ja or en by ui_lang.
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kNotifyPrefsPhrases[] = {
    {"Aprovações", "承認", "Approvals"},
    {"Pedidos de férias, horas extras e despesas que aguardam você.",
     "あなたの承認を待つ休暇・残業・経費の申請。",
     "Vacation, overtime and expense requests waiting for you."},
    {"Ponto", "勤怠", "Time clock"},
    {"Lembretes de entrada e saída e marcações pendentes.", "出退勤のリマインダーと未登録の打刻。",
     "Clock-in and clock-out reminders and missing punches."},
    {"Segurança da conta", "アカウントのセキュリティ", "Account security"},
    {"Novos acessos e troca de senha.", "新しいログインとパスワードの変更。",
     "New sign-ins and password changes."},
    {"Obrigatório para todas as contas da empresa.", "会社のすべてのアカウントで必須です。",
     "Required for every company account."},
    {"Notificações", "通知", "Notifications"},
    {"Escolha como quer ser avisado de cada assunto. As mudanças valem para todos os seus "
     "aparelhos.",
     "項目ごとに通知の受け取り方を選んでください。変更はすべての端末に適用されます。",
     "Choose how you want to be told about each subject. Changes apply to all your devices."},
    {"E-mail", "メール", "E-mail"},
};

struct Category {
    QString key;
    QString label;
    QString description;
    bool locked = false;
    QString lockedReason;
    bool push = false;
    bool email = false;
};

QList<Category> initialCategories()
{
    return {
        {QStringLiteral("approvals"), QStringLiteral("Aprovações"),
         QStringLiteral("Pedidos de férias, horas extras e despesas que aguardam você."), false,
         QString(), true, true},
        {QStringLiteral("attendance"), QStringLiteral("Ponto"),
         QStringLiteral("Lembretes de entrada e saída e marcações pendentes."), false, QString(),
         true, false},
        {QStringLiteral("security"), QStringLiteral("Segurança da conta"),
         QStringLiteral("Novos acessos e troca de senha."), true,
         QStringLiteral("Obrigatório para todas as contas da empresa."), true, true},
    };
}

QByteArray quoted(QString text, KSampleLang lang)
{
    text = kSamplePhraseIn(text, lang, kNotifyPrefsPhrases);
    // A one-element array serialises the string with JSON escaping; strip the brackets.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray flag(bool on)
{
    return on ? "true" : "false";
}

/// The document with its members in the server's order.
QByteArray documentOf(const QList<Category> &categories, KSampleLang lang)
{
    QByteArray out =
        "{\"title\":" + quoted(QStringLiteral("Notificações"), lang) + ",\"intro\":" +
        quoted(QStringLiteral("Escolha como quer ser avisado de cada assunto. As "
                              "mudanças valem para todos os seus aparelhos."),
               lang) +
        ",\"labels\":{\"push\":\"Push\",\"email\":" + quoted(QStringLiteral("E-mail"), lang) +
        "},\"categories\":[";
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const Category &c = categories.at(i);
        if (i > 0)
            out += ',';
        out += "{\"key\":" + quoted(c.key, KSampleLang::Pt) +
               ",\"label\":" + quoted(c.label, lang) +
               ",\"description\":" + quoted(c.description, lang) + ",\"locked\":" + flag(c.locked);
        if (c.locked)
            out += ",\"locked_reason\":" + quoted(c.lockedReason, lang);
        out += ",\"push\":" + flag(c.push) + ",\"email\":" + flag(c.email) + '}';
    }
    return out + "]}";
}

void serve(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // The sign-in gate in front of every /api/mobile/ call has checked the bearer already.
    const KLocalHttpRequest &request = exchange->request();
    // The flags a user changed, "<key>.<channel>" → flag, per workspace host.
    const QString stateKey = QStringLiteral("notify_prefs.") + request.host();
    QVariantMap changed = server.state().value(stateKey).toMap();
    const QJsonObject changes = request.method == "POST" ? QJsonDocument::fromJson(request.body)
                                                               .object()
                                                               .value(QStringLiteral("changes"))
                                                               .toObject()
                                                         : QJsonObject();
    QList<Category> categories = initialCategories();
    for (Category &c : categories) {
        const QJsonObject change = changes.value(c.key).toObject();
        for (const auto &[channel, flag] : {std::pair{QStringLiteral("push"), &c.push},
                                            std::pair{QStringLiteral("email"), &c.email}}) {
            const QString name = c.key + QLatin1Char('.') + channel;
            if (!c.locked && change.value(channel).isBool())
                changed.insert(name, change.value(channel).toBool());
            *flag = changed.value(name, *flag).toBool();
        }
    }
    server.state().insert(stateKey, changed);
    kSampleJson(exchange, 200, documentOf(categories, kSampleLangOf(request)));
}

const KSampleRoute kGet("GET", "/api/mobile/brisel/v1/notify_prefs.php", serve);
const KSampleRoute kPost("POST", "/api/mobile/brisel/v1/notify_prefs.php", serve);

} // namespace
