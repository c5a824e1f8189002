// The workspace's system users:
//   GET  users_page.php?tab=list|generic|agent|velchat&scope=active|archived&status=active|
//        inactive|all[&role=<key>][&link=staff|outsourced|unlinked][&q=<text>]
//        labels (`t`) and texts in pt, ja or en by ui_lang, the tabs and roles with their counts,
//        the counters and the users of the query: 14 accounts (the signed-in one `self`, a
//        `protected` owner, people linked to staff or outsourced records and unlinked ones, one
//        with the first access pending, an agent, a generic account and a chat bot), detail pages
//        through "native_page", web edit pages on the core host (one elsewhere), two archived
//        users;
//   POST {"action":"toggle_active","user_id":…,"target_active":1|0}, {"action":"archive_user",…}
//        and {"action":"restore_user",…} change the list while the server runs; toggle and
//        archive answer a `message`, restore none. A locked user is answered 422.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace system_users_sample {

// Serves a made-up user list from one route: reads answer a page of labels, tabs, roles, counters
// and filtered rows, while POST changes a single user. Rows start as initialUsers() and, from the
// first successful POST on, live as compact JSON in the server state under this key; usersOf()
// picks between the two and store() replaces the whole list. Stored rows carry Portuguese labels
// and the helper fields `tab` and `archived`; page() filters on those, strips them and passes the
// row to userIn() for translation.
const QString kStateKey = QStringLiteral("system_users.rows");

// Sent whole as `t`. The columns are key, Portuguese, Japanese and English. `:count` and `%s` go
// out unfilled, so a translation must keep its placeholder.
const KSampleText kLabels[] = {
    {"settings_users_title", "Usuários do sistema", "システムユーザー", "System users"},
    {"settings_user_create_button", "Novo usuário", "ユーザーを追加", "New user"},
    {"settings_users_kpi_total", "Total", "合計", "Total"},
    {"settings_users_kpi_active", "Ativos", "有効", "Active"},
    {"inactive", "Inativo", "無効", "Inactive"},
    {"settings_users_kpi_onboarding", "Primeiro acesso", "初回ログイン待ち", "First sign-in"},
    {"settings_user_filter_link_unlinked", "Sem vínculo", "紐付けなし", "Unlinked"},
    {"settings_users_scope_archived", "Arquivados", "アーカイブ", "Archived"},
    {"settings_user_filter_search_placeholder", "Nome, e-mail ou romaji…",
     "氏名、メール、ローマ字…", "Name, e-mail or romaji…"},
    {"status", "Situação", "状態", "Status"},
    {"active", "Ativo", "有効", "Active"},
    {"all", "Todos", "すべて", "All"},
    {"role", "Função", "役割", "Role"},
    {"settings_users_nav_link_filter", "Vínculo", "紐付け", "Link"},
    {"settings_users_link_all", "Todos os vínculos", "すべての紐付け", "All links"},
    {"employees", "Colaboradores", "社員", "Employees"},
    {"outsourced", "Terceirizados", "外注スタッフ", "Outsourced staff"},
    {"settings_user_filter_results_count", ":count usuários encontrados", ":count 人のユーザー",
     ":count users found"},
    {"settings_users_empty", "Nenhum usuário com estes filtros.", "この条件のユーザーはいません。",
     "No users match these filters."},
    {"settings_users_archived_empty", "Nenhum usuário arquivado.",
     "アーカイブされたユーザーはいません。", "No archived users."},
    {"name", "Nome", "氏名", "Name"},
    {"email", "E-mail", "メール", "E-mail"},
    {"actions", "Ações", "操作", "Actions"},
    {"edit", "Editar no navegador", "ブラウザで編集", "Edit in the browser"},
    {"settings_users_action_toggle", "Ativar ou desativar", "有効/無効を切り替え",
     "Activate or deactivate"},
    {"settings_users_action_archive", "Arquivar usuário", "ユーザーをアーカイブ", "Archive user"},
    {"settings_users_action_restore", "Restaurar usuário", "ユーザーを復元", "Restore user"},
    {"settings_user_toggle_modal_title", "Alterar acesso", "アクセスの変更", "Change access"},
    {"settings_user_toggle_activate_message", "Ativar o acesso de %s?",
     "%s のアクセスを有効にしますか？", "Turn on access for %s?"},
    {"settings_user_toggle_deactivate_message", "Desativar o acesso de %s?",
     "%s のアクセスを無効にしますか？", "Turn off access for %s?"},
    {"settings_user_first_access_pending", "Primeiro acesso pendente", "初回ログイン待ち",
     "First sign-in pending"},
};

// The keys are the `variant` values given to makeUser(). A new role needs an entry here, in role()
// and in the list page() walks; without one here its label comes out empty.
const KSampleText kRoles[] = {{"ceo", "Presidente", "社長", "President"},
                              {"director", "Diretoria", "取締役", "Board"},
                              {"developer", "Desenvolvimento", "開発", "Development"},
                              {"manager", "Gerente", "マネージャー", "Manager"},
                              {"operator", "Operador", "オペレーター", "Operator"}};
// The empty key is a real entry: a person with no link has type "", and textOf() finds "Unlinked"
// for it instead of falling through to an empty text.
const KSampleText kLinks[] = {{"staff", "Colaborador", "社員", "Employee"},
                              {"outsourced", "Terceirizado", "外注", "Outsourced"},
                              {"", "Sem vínculo", "紐付けなし", "Unlinked"}};
// `person` stands for the users of the `list` tab; the other keys equal their tab's key, because
// makeUser() uses the tab as the kind.
const KSampleText kKinds[] = {{"person", "Pessoa", "個人", "Person"},
                              {"generic", "Conta genérica", "共用アカウント", "Shared account"},
                              {"agent", "Agente de IA", "AI エージェント", "AI agent"},
                              {"velchat", "Bot do chat", "チャットボット", "Chat bot"}};

/// The text of `key` in one of the tables above, in `lang`.
template <std::size_t N>
QString textOf(const KSampleText (&table)[N], const QString &key, KSampleLang lang)
{
    for (const KSampleText &entry : table) {
        if (key == QLatin1String(entry.key))
            return kSamplePick(lang, entry.pt, entry.ja, entry.en);
    }
    return {};
}

/// A user as the list shows it in `lang` (the stored users keep the Portuguese texts).
QJsonObject userIn(QJsonObject user, KSampleLang lang)
{
    // `user` came in by value and toObject() hands back copies, so a nested object is changed and
    // then inserted again; without the insert the new label would be lost. Texts are looked up by
    // variant, key or type and not by the stored label, so the same stored row serves all
    // languages.
    QJsonObject roleOf = user.value(QStringLiteral("role")).toObject();
    roleOf.insert(QStringLiteral("label"),
                  textOf(kRoles, roleOf.value(QStringLiteral("variant")).toString(), lang));
    user.insert(QStringLiteral("role"), roleOf);
    QJsonObject kind = user.value(QStringLiteral("kind")).toObject();
    kind.insert(QStringLiteral("label"),
                textOf(kKinds, kind.value(QStringLiteral("key")).toString(), lang));
    user.insert(QStringLiteral("kind"), kind);
    // Accounts outside the `list` tab have no link. Without this check they would gain one
    // labelled as unlinked, since the missing type reads as an empty key.
    if (user.contains(QStringLiteral("link"))) {
        QJsonObject link = user.value(QStringLiteral("link")).toObject();
        link.insert(QStringLiteral("label"),
                    textOf(kLinks, link.value(QStringLiteral("type")).toString(), lang));
        user.insert(QStringLiteral("link"), link);
    }
    QJsonObject detail = user.value(QStringLiteral("detail")).toObject();
    if (detail.value(QStringLiteral("route")).toString() == u"native_page") {
        detail.insert(QStringLiteral("label"),
                      kSamplePick(lang, "Abrir ficha", "台帳を開く", "Open record"));
        user.insert(QStringLiteral("detail"), detail);
    }
    // Employment has no key, so the stored Portuguese text itself is matched and must stay
    // identical to the one set in initialUsers(). Other values, such as CLT, go out as stored.
    if (user.value(QStringLiteral("employment")).toString() == u"Terceirizado PJ")
        user.insert(QStringLiteral("employment"),
                    kSamplePick(lang, "Terceirizado PJ", "外注(法人契約)",
                                "Outsourced (company contract)"));
    return user;
}

// Variant and key hold the same code. The label is the Portuguese one, which userIn() replaces
// before a row is sent.
QJsonObject role(const char *variant)
{
    static const QHash<QString, QString> names{{"ceo", "Presidente"},
                                               {"director", "Diretoria"},
                                               {"developer", "Desenvolvimento"},
                                               {"manager", "Gerente"},
                                               {"operator", "Operador"}};
    return QJsonObject{{"label", names.value(QString::fromLatin1(variant))},
                       {"variant", variant},
                       {"key", variant}};
}

QJsonObject personKind(const char *linkType)
{
    Q_UNUSED(linkType);
    return QJsonObject{{"key", "person"}, {"label", "Pessoa"}};
}

// Derives address, edit link, detail page and photo from the id. `tab` decides the shape: `list`
// gives a person with a link object, any other tab an account whose kind is the tab itself and for
// which linkType is not read. Flags such as self, protected or onboarding are added by
// initialUsers(); where absent they read as false.
QJsonObject makeUser(int id, const char *name, const char *romaji, const char *variant,
                     const char *tab, const char *linkType, bool active)
{
    QJsonObject user{
        {"id", id},
        {"name", QString::fromUtf8(name)},
        {"romaji", QString::fromUtf8(romaji)},
        // The first user is the one signed in, with the demo account's address.
        {"email", id == 1 ? QStringLiteral("ana@velmar.test")
                          : QStringLiteral("usuario%1@velmar.test").arg(id)},
        {"role", role(variant)},
        {"is_active", active},
        {"tab", tab},
        {"archived", false},
        {"edit_url",
         QStringLiteral("https://core.brisel.test/modules/settings/user_edit.php?id=%1").arg(id)},
        {"detail", QJsonObject{{"route", "native_page"},
                               {"id", id},
                               {"label", "Abrir ficha"},
                               {"args", QJsonObject{{"page", "user_detail"}, {"id", id}}}}},
    };
    if (QLatin1String(tab) == u"list") {
        user.insert(QStringLiteral("kind"), personKind(linkType));
        static const QHash<QString, QString> linkLabels{
            {"staff", "Colaborador"}, {"outsourced", "Terceirizado"}, {"", "Sem vínculo"}};
        user.insert(QStringLiteral("link"),
                    QJsonObject{{"type", linkType},
                                {"label", linkLabels.value(QString::fromLatin1(linkType))}});
    } else {
        static const QHash<QString, QString> kinds{
            {"generic", "Conta genérica"}, {"agent", "Agente de IA"}, {"velchat", "Bot do chat"}};
        user.insert(QStringLiteral("kind"),
                    QJsonObject{{"key", tab}, {"label", kinds.value(QString::fromLatin1(tab))}});
    }
    // Ids divisible by 3 get no photo. For the rest the number wraps within 1 to 12: user 11 gets
    // 12.jpg, user 13 gets 13 % 12 + 1 = 2.jpg, the same as user 1.
    if (id % 3 != 0)
        user.insert(QStringLiteral("avatar"),
                    QStringLiteral("/uploads/people/%1.jpg").arg(id % 12 + 1));
    return user;
}

// The list before any change. It is built afresh on each call with the same rows, and its order is
// the order of the rows in the answer.
QJsonArray initialUsers()
{
    QJsonArray users;
    QJsonObject self = makeUser(1, "Ana Lima", "Ana Lima", "manager", "list", "staff", true);
    // This flag, like `protected` below, makes the POST handler refuse any change with 422.
    self.insert(QStringLiteral("self"), true);
    self.insert(QStringLiteral("employment"), "CLT");
    users.append(self);
    QJsonObject owner =
        makeUser(2, "Hiroshi Tanaka", "Tanaka Hiroshi", "ceo", "list", "staff", true);
    owner.insert(QStringLiteral("protected"), true);
    users.append(owner);
    users.append(makeUser(3, "Mariana Sato", "Sato Mariana", "director", "list", "staff", true));
    QJsonObject dev =
        makeUser(4, "Kenji Ito", "Ito Kenji", "developer", "list", "outsourced", true);
    dev.insert(QStringLiteral("employment"), "Terceirizado PJ");
    users.append(dev);
    QJsonObject onboarding =
        makeUser(5, "Paulo Murakami", "Murakami Paulo", "operator", "list", "staff", true);
    onboarding.insert(QStringLiteral("onboarding"), true);
    users.append(onboarding);
    users.append(makeUser(6, "Renata Kondo", "", "operator", "list", "", true));
    QJsonObject inactive =
        makeUser(7, "Sérgio Ueda", "Ueda Sergio", "operator", "list", "outsourced", false);
    inactive.insert(QStringLiteral("edit_url"), "https://elsewhere.example/users/7");
    users.append(inactive);
    users.append(makeUser(8, "佐藤 花子", "Sato Hanako", "manager", "list", "staff", true));
    users.append(makeUser(9, "Wagner Aoki", "Aoki Wagner", "operator", "list", "", false));
    QJsonObject noDetail = makeUser(10, "Tatiane Gomes", "", "operator", "list", "staff", true);
    // Replaces the whole detail object, so it has no `id` or `args`, and userIn() leaves the label
    // of this route alone.
    noDetail.insert(QStringLiteral("detail"), QJsonObject{{"route", "web"}, {"label", "Web"}});
    users.append(noDetail);
    users.append(makeUser(11, "Recepção", "", "operator", "generic", "", true));
    users.append(makeUser(12, "Assistente Brisel", "", "developer", "agent", "", true));
    users.append(makeUser(13, "Bot de avisos", "", "operator", "velchat", "", true));
    QJsonObject archived =
        makeUser(14, "Eduardo Lima", "Lima Eduardo", "operator", "list", "staff", false);
    // Keeps the user out of the tab counts and counters. The user is inactive as well, the state
    // in which the archive action leaves one.
    archived.insert(QStringLiteral("archived"), true);
    users.append(archived);
    return users;
}

QJsonArray usersOf(KSampleServer &server)
{
    // The value is invalid until store() has run; then the start list is built instead. Callers
    // receive a copy, and edits to it stay local until stored.
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialUsers();
}

void store(KSampleServer &server, const QJsonArray &users)
{
    // Takes the full list: a user missing from `users` is gone from the next request on.
    server.state().insert(kStateKey, QJsonDocument(users).toJson(QJsonDocument::Compact));
}

QString linkTypeOf(const QJsonObject &user)
{
    // Accounts that are not people answer "-", which keeps them out of link=unlinked and of the
    // unlinked counter although they have no link either.
    if (user.value(QStringLiteral("kind")).toObject().value(QStringLiteral("key")).toString() !=
        u"person")
        return QStringLiteral("-");
    const QString type =
        user.value(QStringLiteral("link")).toObject().value(QStringLiteral("type")).toString();
    return type.isEmpty() ? QStringLiteral("unlinked") : type;
}

// One pass over the users in which the position of a count sets what it covers: tabs and counters
// take in all users that are not archived, roles the users of the chosen tab or of the archive,
// and the rows what is left after status, role, link and search. Moving a count past a `continue`
// changes its meaning.
QJsonObject page(KSampleServer &server, const KLocalHttpRequest &request)
{
    const KSampleLang lang = kSampleLangOf(request);
    const QString tab = request.queryValue(QStringLiteral("tab"));
    const bool archivedScope = request.queryValue(QStringLiteral("scope")) == u"archived";
    const QString status = request.queryValue(QStringLiteral("status"));
    const QString roleKey = request.queryValue(QStringLiteral("role"));
    const QString link = request.queryValue(QStringLiteral("link"));
    const QString search = request.queryValue(QStringLiteral("q")).trimmed();
    const QJsonArray users = usersOf(server);

    QHash<QString, int> tabCounts;
    QHash<QString, int> roleCounts;
    int active = 0;
    int inactive = 0;
    int onboarding = 0;
    int unlinked = 0;
    QJsonArray rows;
    for (const QJsonValue &value : users) {
        QJsonObject user = value.toObject();
        // Archived users skip the counting below and the tab test, so scope=archived lists those
        // of all tabs together.
        if (user.value(QStringLiteral("archived")).toBool()) {
            if (!archivedScope)
                continue;
        } else {
            // Counted before the scope is looked at, so both scopes show the same numbers. The
            // start list gives 10, 1, 1 and 1 for the tabs, 11 active, 2 inactive, 1 onboarding
            // and 2 unlinked.
            tabCounts[user.value(QStringLiteral("tab")).toString()] += 1;
            (user.value(QStringLiteral("is_active")).toBool() ? active : inactive) += 1;
            onboarding += user.value(QStringLiteral("onboarding")).toBool() ? 1 : 0;
            unlinked += linkTypeOf(user) == u"unlinked" ? 1 : 0;
            if (archivedScope)
                continue;
            // No tab in the query means `list`; an unknown tab matches nothing and gives no rows.
            if (user.value(QStringLiteral("tab")).toString() !=
                (tab.isEmpty() ? QStringLiteral("list") : tab))
                continue;
        }
        const QString variant = user.value(QStringLiteral("role"))
                                    .toObject()
                                    .value(QStringLiteral("variant"))
                                    .toString();
        // Before the filters, so the role counts do not shrink when one is used. On the `list` tab
        // of the start list: ceo 1, director 1, developer 1, manager 2, operator 5.
        roleCounts[variant] += 1;
        const bool isActive = user.value(QStringLiteral("is_active")).toBool();
        // Two tests rather than one comparison, so that `all`, an empty or an unknown status
        // passes both.
        if (status == u"active" && !isActive)
            continue;
        if (status == u"inactive" && isActive)
            continue;
        if (!roleKey.isEmpty() && variant != roleKey)
            continue;
        if (!link.isEmpty() && linkTypeOf(user) != link)
            continue;
        // A hit in one of the three fields is enough. q=sato finds user 3 by the name and user 8
        // by the romaji, since that name is written in Japanese.
        if (!search.isEmpty() &&
            !(user.value(QStringLiteral("name")).toString().contains(search, Qt::CaseInsensitive) ||
              user.value(QStringLiteral("email"))
                  .toString()
                  .contains(search, Qt::CaseInsensitive) ||
              user.value(QStringLiteral("romaji"))
                  .toString()
                  .contains(search, Qt::CaseInsensitive)))
            continue;
        // Both fields serve the filtering above and must stay until it is done. `user` is a copy,
        // so the stored list keeps them.
        user.remove(QStringLiteral("tab"));
        user.remove(QStringLiteral("archived"));
        rows.append(userIn(user, lang));
    }
    QJsonArray tabs;
    for (const KSampleText &entry : {KSampleText{"list", "Pessoas", "個人", "People"},
                                     KSampleText{"generic", "Genéricas", "共用", "Shared"},
                                     KSampleText{"agent", "Agentes", "エージェント", "Agents"},
                                     KSampleText{"velchat", "Chat", "チャット", "Chat"}})
        tabs.append(QJsonObject{{"key", entry.key},
                                {"label", kSamplePick(lang, entry.pt, entry.ja, entry.en)},
                                {"count", tabCounts.value(QLatin1String(entry.key))}});
    QJsonArray roles;
    for (const char *variant : {"ceo", "director", "developer", "manager", "operator"}) {
        QJsonObject r = role(variant);
        roles.append(QJsonObject{{"key", variant},
                                 {"label", textOf(kRoles, QLatin1String(variant), lang)},
                                 {"count", roleCounts.value(variant)}});
    }
    return QJsonObject{
        {"t", kSampleTexts(lang, kLabels)},
        {"subtitle",
         kSamplePick(lang,
                     "Contas de acesso ao BRISEL, vínculos com colaboradores e terceirizados.",
                     "BRISEL のアクセスアカウントと、社員・外注スタッフとの紐付け。",
                     "BRISEL sign-in accounts and their links to employees and outsourced staff.")},
        {"tabs", tabs},
        {"roles", roles},
        {"rows", rows},
        {"kpis", QJsonObject{{"active", active},
                             {"inactive", inactive},
                             {"onboarding", onboarding},
                             {"unlinked", unlinked}}},
        {"new_url", "https://core.brisel.test/modules/settings/user_new.php"},
        {"web_url", "https://core.brisel.test/modules/settings/users.php"},
    };
}

// Takes the path's requests in one handler: POST changes a user, whatever else arrives gets the
// page.
const KSampleRoute usersRoute(
    "*", "/api/mobile/brisel/v1/users_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.method != "POST") {
            kSampleJson(exchange, 200,
                        QJsonDocument(page(server, request)).toJson(QJsonDocument::Compact));
            return;
        }
        // A body that is not a JSON object turns into an empty one: the id then reads 0, no user
        // has it and the answer is 404. An id sent as a string also reads as 0.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString action = body.value(QStringLiteral("action")).toString();
        const KSampleLang lang = kSampleLangOf(request);
        const qint64 id = body.value(QStringLiteral("user_id")).toInteger();
        QJsonArray users = usersOf(server);
        for (qsizetype i = 0; i < users.size(); ++i) {
            QJsonObject user = users.at(i).toObject();
            if (user.value(QStringLiteral("id")).toInteger() != id)
                continue;
            // Checked before the action, so a locked user gets 422 even for an unknown action.
            if (user.value(QStringLiteral("protected")).toBool() ||
                user.value(QStringLiteral("self")).toBool()) {
                kSampleJson(exchange, 422, R"({"message":"Este usuário não pode ser alterado."})");
                return;
            }
            QString message;
            if (action == u"toggle_active") {
                // Just the number 1 turns access on; a missing value, 0 or a JSON true reads as 0
                // and turns it off.
                const bool on = body.value(QStringLiteral("target_active")).toInt() == 1;
                user.insert(QStringLiteral("is_active"), on);
                message = on ? kSamplePick(lang, "Acesso ativado.", "アクセスを有効にしました。",
                                           "Access turned on.")
                             : kSamplePick(lang, "Acesso desativado.", "アクセスを無効にしました。",
                                           "Access turned off.");
            } else if (action == u"archive_user") {
                user.insert(QStringLiteral("archived"), true);
                // Restoring does not undo this: user 3, archived and then restored, is back in the
                // list but inactive until toggle_active turns it on.
                user.insert(QStringLiteral("is_active"), false);
                message = kSamplePick(lang, "Usuário arquivado.", "ユーザーをアーカイブしました。",
                                      "User archived.");
            } else if (action == u"restore_user") {
                // `message` stays empty, which the answer below takes as the sign to leave it out.
                user.insert(QStringLiteral("archived"), false);
            } else {
                kSampleJson(exchange, 400, R"({"message":"Ação desconhecida"})");
                return;
            }
            // `user` is a copy; without replace() and store() the answer would say ok and the
            // change would be lost.
            users.replace(i, user);
            store(server, users);
            const QJsonObject answer = message.isEmpty()
                                           ? QJsonObject{{"ok", true}}
                                           : QJsonObject{{"ok", true}, {"message", message}};
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        kSampleJson(exchange, 404, R"({"message":"Usuário não encontrado"})");
    });

} // namespace system_users_sample
