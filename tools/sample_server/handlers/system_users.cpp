// The workspace's system users:
//   GET  users_page.php?tab=list|generic|agent|velchat&scope=active|archived&status=active|
//        inactive|all[&role=<key>][&link=staff|outsourced|unlinked][&q=<text>]
//        Portuguese labels (`t`), the tabs and roles with their counts, the counters and the
//        users of the query: 14 accounts (the signed-in one `self`, a `protected` owner, people
//        linked to staff or outsourced records and unlinked ones, one with the first access
//        pending, an agent, a generic account and a chat bot), detail pages through
//        "native_page", web edit pages on the core host (one elsewhere), two archived users;
//   POST {"action":"toggle_active","user_id":…,"target_active":1|0}, {"action":"archive_user",…}
//        and {"action":"restore_user",…} change the list while the server runs; toggle and
//        archive answer a `message`, restore none. A locked user is answered 422.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace system_users_sample {

const QString kStateKey = QStringLiteral("system_users.rows");

QJsonObject labels()
{
    return QJsonObject{
        {"settings_users_title", "Usuários do sistema"},
        {"settings_user_create_button", "Novo usuário"},
        {"settings_users_kpi_total", "Total"},
        {"settings_users_kpi_active", "Ativos"},
        {"inactive", "Inativo"},
        {"settings_users_kpi_onboarding", "Primeiro acesso"},
        {"settings_user_filter_link_unlinked", "Sem vínculo"},
        {"settings_users_scope_archived", "Arquivados"},
        {"settings_user_filter_search_placeholder", "Nome, e-mail ou romaji…"},
        {"status", "Situação"},
        {"active", "Ativo"},
        {"all", "Todos"},
        {"role", "Função"},
        {"settings_users_nav_link_filter", "Vínculo"},
        {"settings_users_link_all", "Todos os vínculos"},
        {"employees", "Colaboradores"},
        {"outsourced", "Terceirizados"},
        {"settings_user_filter_results_count", ":count usuários encontrados"},
        {"settings_users_empty", "Nenhum usuário com estes filtros."},
        {"settings_users_archived_empty", "Nenhum usuário arquivado."},
        {"name", "Nome"},
        {"email", "E-mail"},
        {"actions", "Ações"},
        {"edit", "Editar no navegador"},
        {"settings_users_action_toggle", "Ativar ou desativar"},
        {"settings_users_action_archive", "Arquivar usuário"},
        {"settings_users_action_restore", "Restaurar usuário"},
        {"settings_user_toggle_modal_title", "Alterar acesso"},
        {"settings_user_toggle_activate_message", "Ativar o acesso de %s?"},
        {"settings_user_toggle_deactivate_message", "Desativar o acesso de %s?"},
        {"settings_user_first_access_pending", "Primeiro acesso pendente"},
    };
}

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
    if (id % 3 != 0)
        user.insert(QStringLiteral("avatar"),
                    QStringLiteral("/uploads/people/%1.jpg").arg(id % 12 + 1));
    return user;
}

QJsonArray initialUsers()
{
    QJsonArray users;
    QJsonObject self = makeUser(1, "Ana Lima", "Ana Lima", "manager", "list", "staff", true);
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
    noDetail.insert(QStringLiteral("detail"), QJsonObject{{"route", "web"}, {"label", "Web"}});
    users.append(noDetail);
    users.append(makeUser(11, "Recepção", "", "operator", "generic", "", true));
    users.append(makeUser(12, "Assistente Brisel", "", "developer", "agent", "", true));
    users.append(makeUser(13, "Bot de avisos", "", "operator", "velchat", "", true));
    QJsonObject archived =
        makeUser(14, "Eduardo Lima", "Lima Eduardo", "operator", "list", "staff", false);
    archived.insert(QStringLiteral("archived"), true);
    users.append(archived);
    return users;
}

QJsonArray usersOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialUsers();
}

void store(KSampleServer &server, const QJsonArray &users)
{
    server.state().insert(kStateKey, QJsonDocument(users).toJson(QJsonDocument::Compact));
}

QString linkTypeOf(const QJsonObject &user)
{
    if (user.value(QStringLiteral("kind")).toObject().value(QStringLiteral("key")).toString() !=
        u"person")
        return QStringLiteral("-");
    const QString type =
        user.value(QStringLiteral("link")).toObject().value(QStringLiteral("type")).toString();
    return type.isEmpty() ? QStringLiteral("unlinked") : type;
}

QJsonObject page(KSampleServer &server, const KLocalHttpRequest &request)
{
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
        if (user.value(QStringLiteral("archived")).toBool()) {
            if (!archivedScope)
                continue;
        } else {
            tabCounts[user.value(QStringLiteral("tab")).toString()] += 1;
            (user.value(QStringLiteral("is_active")).toBool() ? active : inactive) += 1;
            onboarding += user.value(QStringLiteral("onboarding")).toBool() ? 1 : 0;
            unlinked += linkTypeOf(user) == u"unlinked" ? 1 : 0;
            if (archivedScope)
                continue;
            if (user.value(QStringLiteral("tab")).toString() !=
                (tab.isEmpty() ? QStringLiteral("list") : tab))
                continue;
        }
        const QString variant = user.value(QStringLiteral("role"))
                                    .toObject()
                                    .value(QStringLiteral("variant"))
                                    .toString();
        roleCounts[variant] += 1;
        const bool isActive = user.value(QStringLiteral("is_active")).toBool();
        if (status == u"active" && !isActive)
            continue;
        if (status == u"inactive" && isActive)
            continue;
        if (!roleKey.isEmpty() && variant != roleKey)
            continue;
        if (!link.isEmpty() && linkTypeOf(user) != link)
            continue;
        if (!search.isEmpty() &&
            !(user.value(QStringLiteral("name")).toString().contains(search, Qt::CaseInsensitive) ||
              user.value(QStringLiteral("email"))
                  .toString()
                  .contains(search, Qt::CaseInsensitive) ||
              user.value(QStringLiteral("romaji"))
                  .toString()
                  .contains(search, Qt::CaseInsensitive)))
            continue;
        user.remove(QStringLiteral("tab"));
        user.remove(QStringLiteral("archived"));
        rows.append(user);
    }
    QJsonArray tabs;
    for (const auto &[key, name] :
         std::initializer_list<std::pair<const char *, const char *>>{{"list", "Pessoas"},
                                                                      {"generic", "Genéricas"},
                                                                      {"agent", "Agentes"},
                                                                      {"velchat", "Chat"}})
        tabs.append(QJsonObject{{"key", key}, {"label", name}, {"count", tabCounts.value(key)}});
    QJsonArray roles;
    for (const char *variant : {"ceo", "director", "developer", "manager", "operator"}) {
        QJsonObject r = role(variant);
        roles.append(QJsonObject{{"key", variant},
                                 {"label", r.value(QStringLiteral("label"))},
                                 {"count", roleCounts.value(variant)}});
    }
    return QJsonObject{
        {"t", labels()},
        {"subtitle", "Contas de acesso ao BRISEL, vínculos com colaboradores e terceirizados."},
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
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString action = body.value(QStringLiteral("action")).toString();
        const qint64 id = body.value(QStringLiteral("user_id")).toInteger();
        QJsonArray users = usersOf(server);
        for (qsizetype i = 0; i < users.size(); ++i) {
            QJsonObject user = users.at(i).toObject();
            if (user.value(QStringLiteral("id")).toInteger() != id)
                continue;
            if (user.value(QStringLiteral("protected")).toBool() ||
                user.value(QStringLiteral("self")).toBool()) {
                kSampleJson(exchange, 422, R"({"message":"Este usuário não pode ser alterado."})");
                return;
            }
            QString message;
            if (action == u"toggle_active") {
                const bool on = body.value(QStringLiteral("target_active")).toInt() == 1;
                user.insert(QStringLiteral("is_active"), on);
                message =
                    on ? QStringLiteral("Acesso ativado.") : QStringLiteral("Acesso desativado.");
            } else if (action == u"archive_user") {
                user.insert(QStringLiteral("archived"), true);
                user.insert(QStringLiteral("is_active"), false);
                message = QStringLiteral("Usuário arquivado.");
            } else if (action == u"restore_user") {
                user.insert(QStringLiteral("archived"), false);
            } else {
                kSampleJson(exchange, 400, R"({"message":"Ação desconhecida"})");
                return;
            }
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
