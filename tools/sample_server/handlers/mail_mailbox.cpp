// The demo mailboxes of the sample mail service, in memory for the server's life.
//   ana@velmar.test: INBOX of 230 messages over the tabs "principal" (180), "promocoes" (30),
//     "social" (12) and "atualizacoes" (8), conversations among them; INBOX.Sent, INBOX.Drafts
//     (two drafts), INBOX.spam, INBOX.Trash (one answer of "Relatório mensal"), INBOX.Arquivo
//     and nested user folders.
//   arquivo@velmar.test: the read-only shared archive. bruno@velmar.test: a small single inbox.
// Reads: counts, messages (folder, tab, page, size), folders, thread, search, message/<uid>,
// contacts, contacts/all and the address book (handlers/mail_contacts.cpp), settings, avatar,
// scheduled, quota, backup/preview. Writes: action, action/batch (moves answer their undo;
// "preview" counts only), draft, send (multipart), schedule and scheduled/*, chat (answered by the
// last message: a draft, a proposed move to spam, a filed bug or two mails found; a job done on the
// third poll of chat/job/<id>; the reader's ai jobs, started in handlers/mail_reader.cpp, on that
// of ai/job/<id>), folders*, contacts/*, calendar/events*, settings (a sent AI key is kept only as
// `hasKey`), avatar and avatar/remove (the photo GET avatar serves), password/change (linked
// mailboxes: handlers/mail_accounts.cpp; devices and the account's deletion:
// handlers/mail_my_account.cpp). stream: ": hi" at once and, 20 s after the first connection of a
// mailbox, one "new" event.
#include "handlers/mail_mailbox.h"
#include "handlers/mail_accounts.h"
#include "handlers/mail_contacts.h"

#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <array>
#include <optional>

namespace sample_mail {

/// The sample's one clock (`kSampleNowMs`) in the machine's time, as the messages' dates are
/// written: a stood clock dates the mailbox around the stood moment.
QDateTime mailNow()
{
    return QDateTime::fromMSecsSinceEpoch(kSampleNowMs());
}

// One message of a mailbox. The lookups pair uid with folder where the request names one, and a
// move changes the folder while the uid stays. The address and subject fields feed both the list
// row (rowOf) and the opened message (fullOf).
struct Msg {
    qint64 uid = 0;
    QString folder;
    // Filled for the inbox messages and read together with the folder "INBOX"; messages of other
    // folders leave it empty.
    QString tab;
    QString subject;
    QString snippet;
    // Ties a conversation together for batch work on whole threads. "t" followed by digits marks a
    // key made from a uid; other spellings are names given by the seeding, and the two subject
    // passes treat the kinds differently.
    QString threadKey;
    QString fromName;
    QString fromAddr;
    QString toName;
    QString toAddr;
    // Just a number for the list row: a mail to three people has toCount 3 while toName and toAddr
    // still name one of them.
    int toCount = 1;
    QDateTime date;
    bool unread = false;
    bool flagged = false;
    bool sent = false;
    // Objects with "part", "filename" and "size", and for seeded files "mimeType" and
    // "previewKind". "part" is a string counted from "1" within the message; attachmentAnswer
    // finds the file by it.
    QJsonArray attachments;
    /// A body of its own (else one made of the snippet).
    QString html;
    QString text;
    // When set, fullOf answers text and html exactly as they are stored, even if one of them is
    // empty; when not, both are built from the snippet and the sender's name.
    bool ownBody = false;
    /// Copied addresses ("Name <address>, …"), a draft's blind copies (written by the
    /// composer) and the address answers go to.
    QString cc;
    QString bcc;
    QString replyTo;
};

// The whole state of one mailbox. boxOf creates it on first use and hands out a shared pointer, so
// handlers change it in place and a running stream timer can keep it alive.
struct Box {
    QString email;
    QString name;
    QList<Msg> msgs;
    // The user's folders in the order they are shown, a parent directly before its subfolders.
    // Creating and moving folders rely on that order to find where a subtree ends. The five system
    // folders are not in it.
    QJsonArray tags;
    QJsonArray scheduled;
    QJsonArray contacts;
    QJsonArray events;
    /// What the calendar's editor may publish to (agendas, people, departments).
    QJsonObject audiences;
    QJsonObject settings;
    /// The mailbox's photo as it was uploaded (empty: none).
    QByteArray avatar;
    // One counter for new messages, scheduled sends ("s5000") and calendar entries ("e5001"). It
    // starts above the uids seeded for ana, the archive and bruno, which end below 4100.
    qint64 nextUid = 5000;
    // Bytes used and allowed, passed on by "quota"; the archive is seeded with limit 0.
    qint64 used = 0;
    qint64 limit = 0;
    // Set by the first stream of the mailbox, so the announced message is scheduled a single time
    // however often a client reconnects.
    bool announced = false;
    /// The address book's CardDAV server as last saved (the password is never kept).
    QString carddavUrl;
    QString carddavUser;
    // True once an address, a user and a password have been given; "carddav/sync" refuses to run
    // until then.
    bool carddavConfigured = false;
    qint64 carddavLastSync = 0;
};

const QStringList kSystem{"INBOX", "INBOX.Sent", "INBOX.Drafts", "INBOX.spam", "INBOX.Trash"};

/// A small fixed sequence (the same mailbox on every start).
struct Lcg {
    // A linear congruential generator. The unsigned multiplication wraps at 2^32 by definition, so
    // the same start state gives the same sequence on every platform.
    quint32 state;
    quint32 next()
    {
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, which repeat after short periods in a generator with a
        // power-of-two modulus; the result has 24 bits.
        return state >> 8;
    }
    // Gives 0 to n - 1. n must be positive, since 0 would divide by zero.
    int below(int n) { return int(next() % quint32(n)); }
};

struct Person {
    const char *name;
    const char *addr;
};

// Used by position as well as at random: 0 to 9 are the staff, 10 is the forms sender, 11 to 13
// are outside partners. The seeding also writes the length as 14 in several places, so an
// insertion or a reorder changes who sent what.
const Person kColleagues[] = {
    {"Carlos Nakamura", "carlos.nakamura@velmar.test"},
    {"Juliana Sato", "juliana.sato@velmar.test"},
    {"Ricardo Mendes", "ricardo.mendes@velmar.test"},
    {"Fernanda Okada", "fernanda.okada@velmar.test"},
    {"Paulo Henrique Dias", "paulo.dias@velmar.test"},
    {"Mariana Costa", "mariana.costa@velmar.test"},
    {"Kenji Watanabe", "kenji.watanabe@velmar.test"},
    {"Beatriz Almeida", "beatriz.almeida@velmar.test"},
    {"Thiago Yamamoto", "thiago.yamamoto@velmar.test"},
    {"Luciana Ferreira", "luciana.ferreira@velmar.test"},
    {"VELMAR Forms", "forms@velmar.test"},
    {"Rafael Souza", "rafael@aco-norte.test"},
    {"Patrícia Gomes", "patricia@transportes-sul.test"},
    {"Eduardo Ito", "eduardo.ito@contabil-ito.test"},
};

// The seeding draws from this table with the literal length 18, so a topic added here is not used
// until those numbers grow, and one removed would let them read past the end.
const char *const kWork[] = {
    "Medição da obra Norte — semana 48",
    "Pedido de compra 4512: aprovação",
    "Reunião de planejamento de janeiro",
    "Relatório mensal de produção",
    "Escala de férias do time administrativo",
    "Orçamento de manutenção da prensa 3",
    "Contrato de transporte 2027",
    "Fechamento contábil de novembro",
    "Treinamento de segurança — lista de presença",
    "Nota fiscal 88231 divergente",
    "Inventário do almoxarifado",
    "Resposta do formulário: pedido de uniforme",
    "Cronograma de entregas do cliente Ipê",
    "Auditoria ISO: documentos pendentes",
    "Ajuste no banco de horas",
    "Proposta comercial revisada",
    "Visita técnica na sexta-feira",
    "Atualização do procedimento de qualidade",
};

// As with the topics, the length is written out as 6 where a snippet is picked.
const char *const kSnippets[] = {
    "Segue em anexo a versão atualizada. Qualquer dúvida me avise.",
    "Conseguimos fechar até quinta? O cliente pediu confirmação.",
    "Obrigado pelo retorno. Vou encaminhar para o financeiro.",
    "Bom dia, Ana! Confirma a sala para as 14h?",
    "Revisei os números e está tudo certo, só falta a assinatura.",
    "Podemos conversar rapidamente sobre isso amanhã cedo?",
};

// Senders and subjects of the three side tabs are drawn independently of each other, with the
// table lengths as literals in fillAna.
const Person kShops[] = {
    {"Loja Escritório+", "ofertas@escritorioplus.test"},
    {"Viagens Horizonte", "promo@horizonte.test"},
    {"Café Serra", "novidades@cafeserra.test"},
};
const char *const kPromos[] = {
    "Só hoje: 30% em cadeiras ergonômicas", "Pacotes de fim de ano com parcelamento",
    "Novo blend chegou: prove grátis", "Cupom exclusivo para sua empresa"};
const Person kSocial[] = {{"Rede Pro", "avisos@redepro.test"},
                          {"Grupo Velmar Esportes", "esportes@velmar.test"}};
const char *const kSocials[] = {"Você tem 3 novos convites de conexão",
                                "Fotos do torneio de futsal", "Kenji comentou na sua publicação"};
const Person kUpdates[] = {{"Banco Atlântico", "avisos@bancoatlantico.test"},
                           {"Correios Rastreio", "rastreio@correios.test"}};
const char *const kUpdatesText[] = {"Seu extrato de novembro está disponível",
                                    "Objeto entregue ao destinatário",
                                    "Fatura do cartão corporativo fechada"};

// Sets what the messages have in common; recipient, tab, flags and an own body are left for the
// caller to fill in.
Msg make(qint64 uid, const QString &folder, const Person &from, const QString &subject,
         const QString &snippet, const QDateTime &date)
{
    Msg m;
    m.uid = uid;
    m.folder = folder;
    m.fromName = QString::fromUtf8(from.name);
    m.fromAddr = QString::fromLatin1(from.addr);
    m.subject = subject;
    m.snippet = snippet;
    m.date = date;
    // A message starts as a conversation of its own: uid 230 gets "t230". An answer then takes
    // over the key of the message it belongs to.
    m.threadKey = QStringLiteral("t") + QString::number(uid);
    return m;
}

QJsonArray tagsOf(std::initializer_list<QJsonObject> list)
{
    QJsonArray out;
    for (const QJsonObject &tag : list)
        out.append(tag);
    return out;
}

QJsonObject tag(const QString &path, const QString &name, const QString &color, int depth)
{
    // The parent is the path up to its last dot, so "INBOX.Projetos.Obra Norte" has the parent
    // "INBOX.Projetos". The depth comes from the caller and is 0 directly below INBOX.
    const qsizetype cut = path.lastIndexOf(QLatin1Char('.'));
    return {{"path", path},     {"name", name},  {"color", color}, {"parent", path.left(cut)},
            {"delimiter", "."}, {"depth", depth}};
}

/// Ana's customer folders (a nested one and a sibling whose name starts alike), mail in them,
/// attachments on the purchase-order mails, more contacts and three scheduled sends.
void seedSearchFoldersScheduled(Box &box, const QDateTime &now)
{
    // The array is extended, not replaced, so this has to run after fillAna has assigned its own
    // folders. "Clientes" and "Clientes2" share a beginning without being related, which a prefix
    // test without the dot would mix up.
    QJsonArray tags = box.tags;
    tags.append(tag("INBOX.Clientes", "Clientes", "", 0));
    tags.append(tag("INBOX.Clientes.2024", "2024", "#188038", 1));
    tags.append(tag("INBOX.Clientes2", "Clientes2", "#9334E6", 0));
    box.tags = tags;
    const struct {
        const char *folder;
        const char *subject;
        const char *snippet;
        // An index into kColleagues; the values 11 to 13 are the outside partners.
        int person;
        int daysAgo;
        bool unread;
    } filed[] = {
        {"INBOX.Clientes", "Pedido 7731 — Construtora Ipê",
         "Segue o pedido assinado com as "
         "quantidades revisadas.",
         11, 1, true},
        {"INBOX.Clientes", "Cotação de vergalhões para março",
         "Podemos manter o preço da última "
         "cotação até o dia 15?",
         11, 4, false},
        {"INBOX.Clientes", "Visita ao canteiro da obra Sul",
         "Confirmamos a visita na quinta às "
         "10h com o engenheiro.",
         12, 9, false},
        {"INBOX.Clientes", "Reclamação: entrega parcial",
         "Recebemos 18 das 24 peças; o restante "
         "tem previsão?",
         12, 15, false},
        {"INBOX.Clientes.2024", "Pedido 6120 — fechamento 2024",
         "Encerramos o contrato de 2024 "
         "com todas as entregas feitas.",
         13, 40, false},
        {"INBOX.Clientes.2024", "Balanço anual do cliente Ipê",
         "Anexo o balanço com o volume "
         "entregue no ano.",
         11, 60, false},
        {"INBOX.Clientes2", "Novo cadastro: Metalúrgica Boa Vista",
         "Segue a ficha cadastral "
         "para aprovação do crédito.",
         13, 2, true},
        {"INBOX.Clientes2", "Pedido de amostras",
         "Poderiam enviar duas amostras da chapa "
         "galvanizada?",
         12, 6, false},
    };
    // The eight mails take the uids 1400 to 1407, clear of the 1300 to 1348 used for the other
    // filed mail.
    qint64 uid = 1400;
    for (const auto &f : filed) {
        Msg m = make(uid++, QString::fromUtf8(f.folder), kColleagues[f.person],
                     QString::fromUtf8(f.subject), QString::fromUtf8(f.snippet),
                     now.addDays(-f.daysAgo));
        m.unread = f.unread;
        box.msgs.append(m);
    }
    // The purchase-order mails carry the order as a PDF ("With attachment" finds them).
    for (Msg &m : box.msgs) {
        if (m.attachments.isEmpty() && m.subject.startsWith(u"Pedido"))
            m.attachments.append(QJsonObject{{"part", "1"},
                                             {"filename", "pedido.pdf"},
                                             {"mimeType", "application/pdf"},
                                             {"previewKind", "pdf"},
                                             {"size", 38'204}});
    }
    // "saved" false marks people merely written to. They appear in the contact lists but not in
    // the address-book export.
    for (const Person &p : {Person{"Bonifácio Ramos", "bonifacio.ramos@velmar.test"},
                            Person{"Roberta Lobo", "roberta.lobo@aco-norte.test"},
                            Person{"", "contato@bolivar-transportes.test"}})
        box.contacts.append(QJsonObject{{"email", QString::fromLatin1(p.addr)},
                                        {"name", QString::fromUtf8(p.name)},
                                        {"saved", false},
                                        {"sourceGroup", "recentes"}});
    // Eight o'clock local time on the next calendar day, so the distance from now varies between a
    // few hours and more than a day.
    const QDateTime tomorrow(now.date().addDays(1), QTime(8, 0));
    // The fixed ids s1 to s3 cannot meet those of scheduleMail, which start at s5000.
    box.scheduled = QJsonArray{
        QJsonObject{{"id", "s1"},
                    {"to", "diretoria@velmar.test"},
                    {"subject", "Resumo semanal da administração"},
                    {"preview", "Bom dia a todos, segue o resumo da semana com os três anexos."},
                    {"fireAt", now.addDays(2).toMSecsSinceEpoch()},
                    {"attachCount", 3}},
        QJsonObject{{"id", "s2"},
                    {"to", "compras@aco-norte.test"},
                    {"subject", ""},
                    {"preview", "Confirmando o pedido 4512 para entrega na segunda-feira."},
                    {"fireAt", tomorrow.toMSecsSinceEpoch()},
                    {"attachCount", 0}},
        QJsonObject{{"id", "s3"},
                    {"to", "todos@velmar.test"},
                    {"subject", "Convite: confraternização de fim de ano"},
                    {"preview", ""},
                    {"fireAt", QDateTime(now.date().addDays(5), QTime(9, 30)).toMSecsSinceEpoch()},
                    {"attachCount", 0}}};
}

/// The mail the reader's actions show: "Relatório mensal" over the inbox (52, 57), Ana's
/// answer in the sent folder (1061) and an answer already in the trash (1062), copied to
/// several people with a reply-to address; and a supplier's mail in English (63).
void addMonthlyReport(Box &box, const QDateTime &now)
{
    // Returns the message of that uid and folder, or appends an empty one. The reference points
    // into box.msgs, and an append may move the list, so it must not be used after the next call
    // of place; the loop below finishes with one message before asking for another.
    const auto place = [&box](qint64 uid, const QString &folder) -> Msg & {
        for (Msg &m : box.msgs) {
            if (m.uid == uid && m.folder == folder)
                return m;
        }
        box.msgs.append(Msg{});
        box.msgs.last().uid = uid;
        box.msgs.last().folder = folder;
        return box.msgs.last();
    };
    const QString subject = QString::fromUtf8("Relatório mensal");
    const struct {
        qint64 uid;
        const char *folder;
        // An index into kColleagues, or -1 for a mail written by Ana herself.
        int who;
        int hoursAgo;
        const char *prefix;
        const char *text;
    } parts[] = {
        {52, "INBOX", 0, 60, "",
         "Segue o relatório mensal de produção. Os números de novembro "
         "estão na tabela abaixo."},
        {1061, "INBOX.Sent", -1, 55, "Re: ",
         "Obrigada, Carlos. Vou levar para a reunião de "
         "diretoria."},
        {1062, "INBOX.Trash", 5, 50, "RE: ", "Enviei a versão errada, desconsiderem."},
        {57, "INBOX", 3, 40, "Re: RE: Fwd: ", "Conferi os totais: a linha 2 fechou acima da meta."},
    };
    for (const auto &part : parts) {
        // 52 and 57 already exist among the generated inbox mails and are rewritten, keeping their
        // unread and flagged state and their tab; 1061 and 1062 are created here.
        Msg &m = place(part.uid, QString::fromLatin1(part.folder));
        // The mixed prefixes all reduce to one topic: baseSubject turns "Re: RE: Fwd: Relatório
        // mensal" into "Relatório mensal".
        m.subject = QString::fromUtf8(part.prefix) + subject;
        // Not of the form "t" and digits, so giveConversationsTheirSubjects leaves these four
        // subjects as written.
        m.threadKey = QStringLiteral("t-relatorio");
        m.date = now.addSecs(-qint64(part.hoursAgo) * 3600);
        m.snippet = QString::fromUtf8(part.text);
        m.cc = QStringLiteral("Juliana Sato <juliana.sato@velmar.test>, "
                              "Fernanda Okada <FERNANDA.OKADA@velmar.test>");
        if (part.who < 0) {
            m.fromName = QStringLiteral("Ana Lima");
            m.fromAddr = QStringLiteral("ana@velmar.test");
            m.toName = QStringLiteral("Carlos Nakamura");
            m.toAddr = QStringLiteral("carlos.nakamura@velmar.test");
            m.sent = true;
        } else {
            m.fromName = QString::fromUtf8(kColleagues[part.who].name);
            m.fromAddr = QString::fromLatin1(kColleagues[part.who].addr);
            m.toName = box.name;
            m.toAddr = box.email;
        }
        // The one message of the four with its own body: a table, a remote one-pixel picture and a
        // link with a script attribute in the html, and the same figures as lines in the text. Its
        // answers go to replyTo, which differs from the sender.
        if (part.uid == 52) {
            m.replyTo = QStringLiteral("producao@velmar.test");
            m.ownBody = true;
            m.text =
                m.snippet + QString::fromUtf8("\n\nLinha 1: 12.400 peças\nLinha 2: 9.850 peças\n\n"
                                              "Atenciosamente,\nCarlos Nakamura");
            m.html = QString::fromUtf8(
                "<div>Segue o relatório mensal de produção. Os números de novembro estão na "
                "tabela abaixo.</div><table border=\"1\" cellpadding=\"6\" "
                "style=\"border-collapse:collapse;margin:12px 0\"><tr><th>Linha</th>"
                "<th>Peças</th><th>Meta</th></tr><tr><td>1</td><td>12.400</td><td>12.000</td></tr>"
                "<tr><td>2</td><td>9.850</td><td>9.500</td></tr></table>"
                "<img src=\"https://tracker.brisel.test/relatorio.gif\" width=\"1\" "
                "height=\"1\"><div><a href=\"https://intranet.velmar.test/producao\" "
                "onclick=\"track()\">Painel de produção</a></div>"
                "<div><br>Atenciosamente,<br>Carlos Nakamura</div>");
        }
    }
    Msg &english = place(63, QStringLiteral("INBOX"));
    english.subject = QStringLiteral("Shipment schedule for the Osaka order");
    english.threadKey = QStringLiteral("t63");
    english.fromName = QStringLiteral("Emily Carter");
    english.fromAddr = QStringLiteral("emily.carter@pacific-freight.test");
    english.toName = box.name;
    english.toAddr = box.email;
    english.date = now.addSecs(-30 * 3600);
    english.snippet = QStringLiteral("Please find the updated shipment schedule attached.");
    english.ownBody = true;
    english.text = QStringLiteral(
        "Hello Ana,\n\nPlease find the updated shipment schedule for the Osaka order. The "
        "containers leave Santos on the 12th and are due in Osaka on the 28th. Let us know if "
        "the dates work for your team.\n\nKind regards,\nEmily Carter\nPacific Freight");
    // With ownBody set and no html, the opened message has text alone, which makes this a
    // plain-text mail.
    english.html.clear();
}

/// Ana's calendar around this month: timed and all-day entries, a Saturday-to-Tuesday trip, a
/// timed three-day course, entries of the workspace's shared agendas (one read-only, from an
/// agenda of the board), one mirrored from Google, and what the editor may publish to.
void seedCalendar(Box &box, const QDate &today)
{
    // Entries are placed by offset from the first of the month: day(0) is the 1st, day(-3) falls
    // in the month before, and day(34) and day(38) fall in the next one. The calendar thus has
    // entries beyond both edges whenever the server is started.
    const QDate first(today.year(), today.month(), 1);
    const auto day = [&first](int offset) {
        return first.addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
    };
    // The first Saturday of the month, for the weekend trip.
    int saturday = 0;
    // Qt counts Monday as 1, so 6 is Saturday, reached after at most six steps. In a month that
    // starts on a Wednesday the offset is 3, the 4th, and the trip runs to day(6), the Tuesday
    // after.
    while (first.addDays(saturday).dayOfWeek() != 6)
        ++saturday;
    // An empty start time is what makes an entry an all-day one, and an empty "source" marks it as
    // the user's own. Entries of a shared agenda or of Google overwrite "source" afterwards.
    const auto entry = [](const QString &id, const QString &title, const QString &date,
                          const QString &start, const QString &end, const QString &location,
                          const QString &color) {
        return QJsonObject{{"id", id},
                           {"title", title},
                           {"date", date},
                           {"start", start},
                           {"end", end},
                           {"allDay", start.isEmpty()},
                           {"location", location},
                           {"notes", ""},
                           {"color", color},
                           {"source", ""}};
    };
    QJsonArray events;
    events.append(entry("e1", "Reunião de obra — Norte", day(1), "08:00", "09:00",
                        "Canteiro Obra Norte", "#188038"));
    events.append(entry("e2", "Almoço com fornecedor de aço", day(1), "12:30", "13:30",
                        "Restaurante Sabor do Porto", "#e37400"));
    events.append(entry("e3", "Entrega do relatório mensal", day(4), "", "", "", "#d93025"));
    events.append(entry("e4", "Call com a equipe de Osaka", day(6), "09:00", "10:00",
                        "https://meet.brisel.test/osaka-semanal", "#1a73e8"));
    events.append(
        entry("e5", "Revisão do cronograma", day(8), "14:00", "15:30", "Sala 2", "#9334e6"));
    QJsonObject trip =
        entry("e6", "Visita técnica a Kobe", day(saturday), "", "", "Kobe", "#12b5cb");
    trip.insert("endDate", day(saturday + 3));
    events.append(trip);
    QJsonObject course = entry("e7", "Curso de segurança NR-35", day(15), "09:00", "12:00",
                               "Centro de treinamento", "#e52592");
    // A start and an end time together with a later "endDate" make a timed entry of several days,
    // unlike the trip, which has no times.
    course.insert("endDate", day(17));
    events.append(course);
    events.append(entry("e8", "Dentista", day(10), "17:30", "18:15", "", ""));
    events.append(entry("e9", "Medição da obra Norte", day(12), "10:00", "11:00",
                        "Canteiro Obra Norte", "#188038"));
    events.append(entry("e10", "Aniversário da Júlia", day(19), "", "", "", "#e52592"));
    events.append(entry("e11", "Planejamento do trimestre", day(22), "09:30", "11:30",
                        "Sala de reuniões 1", "#1a73e8"));
    events.append(entry("e12", "Fechamento da folha", day(25), "", "", "", "#5f6368"));
    QJsonObject all =
        entry("e13", "Reunião geral da empresa", day(2), "16:00", "17:00", "Auditório", "#1a73e8");
    all.insert("source", "brisel");
    all.insert("calendarId", 4);
    all.insert("calendarName", "Agenda da empresa");
    all.insert("audience", "everyone");
    all.insert("url", "https://core.brisel.test/modules/agenda/evento.php?id=13");
    events.append(all);
    QJsonObject team =
        entry("e14", "Treinamento do ERP — Compras", day(9), "13:00", "15:00", "Sala 3", "#e37400");
    team.insert("source", "brisel");
    // Ids come as numbers in some entries and as strings in others, and "userIds" also holds a 0
    // and a text that is no number, so whoever reads the events has to cope with these forms.
    team.insert("calendarId", "7");
    team.insert("calendarName", "Projetos");
    team.insert("audience", "people");
    team.insert("userIds", QJsonArray{"3", 0, "x", 7});
    events.append(team);
    QJsonObject board = entry("e15", "Conselho: aprovação do orçamento", day(11), "10:00", "12:00",
                              "Sala da diretoria", "#d93025");
    board.insert("source", "brisel");
    // The calendar write looks at this flag on the stored entry and answers 403. The agenda of
    // this entry, 9, is also the one listed below with "canContribute" false.
    board.insert("readonly", true);
    board.insert("calendarId", 9);
    board.insert("calendarName", "Diretoria");
    board.insert("calendarOwner", "Carlos Nakamura");
    board.insert("notes", "Pauta enviada por e-mail.");
    board.insert("url", "https://core.brisel.test/modules/agenda/evento.php?id=15");
    events.append(board);
    QJsonObject holiday = entry("e16", "Recesso coletivo", day(26), "", "", "", "#188038");
    holiday.insert("source", "brisel");
    holiday.insert("calendarId", 4);
    holiday.insert("calendarName", "Agenda da empresa");
    holiday.insert("endDate", day(27));
    events.append(holiday);
    QJsonObject google =
        entry("e17", "Consulta médica", day(13), "08:30", "09:00", "Clínica Vida", "#5f6368");
    google.insert("source", "google");
    google.insert("gcal", true);
    events.append(google);
    events.append(
        entry("e18", "Inspeção de qualidade", day(-3), "10:00", "11:00", "Galpão B", "#188038"));
    events.append(entry("e19", "Pagamento de impostos", day(34), "", "", "", "#d93025"));
    events.append(entry("e20", "Feira da construção", day(38), "09:00", "18:00",
                        "Expo Center Norte", "#1a73e8"));
    box.events = events;
    box.audiences = QJsonObject{
        {"canPublish", true},
        {"manageUrl", "https://core.brisel.test/modules/agenda/calendarios.php"},
        {"calendars",
         QJsonArray{QJsonObject{{"id", 4}, {"name", "Agenda da empresa"}, {"canContribute", true}},
                    QJsonObject{{"id", "7"}, {"name", "Projetos"}, {"canContribute", true}},
                    QJsonObject{{"id", 9}, {"name", "Diretoria"}, {"canContribute", false}}}},
        {"people", QJsonArray{QJsonObject{{"id", 3}, {"name", "Bruno Sato"}},
                              QJsonObject{{"id", 7}, {"name", "Carla Mendes"}},
                              QJsonObject{{"id", 11}, {"name", "Kenji Tanaka"}},
                              QJsonObject{{"id", 12}, {"name", "Júlia Rocha"}}}},
        {"departments", QJsonArray{QJsonObject{{"id", 2}, {"name", "Engenharia"}},
                                   QJsonObject{{"id", 5}, {"name", "Compras"}},
                                   QJsonObject{{"id", 8}, {"name", "Financeiro"}}}}};
}

// Declared ahead because the two subject passes below need it; the definition stands further down
// with the reading functions.
QString baseSubject(QString subject);

/// Every generated conversation of `box` opens with its topic and its answers follow it
/// ("Re: …"), and no two conversations share a subject: the reader opens a thread by its
/// subject, so a topic that comes up again is a mail of its own day ("Relatório mensal de
/// produção — 14/11"). The list's count of a conversation is then the thread the reader opens.
/// Conversations the seeding named keep their subjects as written.
void giveConversationsTheirSubjects(Box &box)
{
    static const QRegularExpression generated(QStringLiteral("^t\\d+$"));
    // Holds pointers into box.msgs, which stay valid because nothing is added to or removed from
    // that list until the function ends.
    QHash<QString, QList<Msg *>> byKey;
    QSet<QString> taken;
    for (Msg &m : box.msgs) {
        if (m.folder == u"INBOX.spam")
            continue;
        if (generated.match(m.threadKey).hasMatch())
            byKey[m.threadKey].append(&m);
        else
            taken.insert(baseSubject(m.subject).toLower());
    }
    // A QHash returns its values in an order that can change from one run to the next. The sort by
    // opening date below makes the naming repeatable, since whoever comes first gets the plain
    // topic.
    QList<QList<Msg *>> conversations = byKey.values();
    for (QList<Msg *> &conversation : conversations)
        std::sort(conversation.begin(), conversation.end(),
                  [](const Msg *a, const Msg *b) { return a->date < b->date; });
    // The oldest conversation keeps the plain topic.
    std::sort(conversations.begin(), conversations.end(),
              [](const QList<Msg *> &a, const QList<Msg *> &b) {
                  return a.first()->date < b.first()->date;
              });
    for (const QList<Msg *> &conversation : std::as_const(conversations)) {
        const QString base = baseSubject(conversation.first()->subject);
        // A draft without a subject has no topic to share and stays as it is.
        if (base.isEmpty())
            continue;
        QString topic = base;
        // The first "Inventário do almoxarifado" keeps its name, and a later one that opened on 14
        // November becomes "Inventário do almoxarifado — 14/11". If that is taken too, the loop
        // below numbers the plain topic from (2) upwards. The comparison is in lower case because
        // threads are opened without regard to case.
        if (taken.contains(topic.toLower()))
            topic = base + QStringLiteral(" — ") +
                    conversation.first()->date.toString(QStringLiteral("dd/MM"));
        for (int n = 2; taken.contains(topic.toLower()); ++n)
            topic = base + QStringLiteral(" (%1)").arg(n);
        taken.insert(topic.toLower());
        // The list is sorted by date, so index 0 is the opener and the others become its answers,
        // whatever subject they were generated with.
        for (qsizetype i = 0; i < conversation.size(); ++i)
            conversation.at(i)->subject = i == 0 ? topic : QStringLiteral("Re: ") + topic;
    }
}

/// One conversation per subject: the reader opens a thread by its subject, so every message of
/// one base subject (spam aside) takes one conversation key, a named one where the seeding gave
/// it, else the oldest message's.
void joinConversationsBySubject(Box &box)
{
    static const QRegularExpression generated(QStringLiteral("^t\\d+$"));
    const auto named = [](const Msg *x) { return !generated.match(x->threadKey).hasMatch(); };
    QHash<QString, const Msg *> keyOf;
    for (const Msg &m : std::as_const(box.msgs)) {
        if (m.folder == u"INBOX.spam")
            continue;
        const QString subject = baseSubject(m.subject).toLower();
        // A reference to the map's own slot, which starts as a null pointer for a new subject, so
        // assigning to it stores the winner.
        const Msg *&held = keyOf[subject];
        // A message takes the slot if it is empty, if it brings a named key against a generated
        // one, or if both are of the same kind and it is older. For "Relatório mensal" the key
        // "t-relatorio" therefore wins over a "t" and digits, whatever the dates.
        if (!held || (named(&m) && !named(held)) ||
            (named(&m) == named(held) && m.date < held->date))
            held = &m;
    }
    // The keys are copied out before the messages change. Read through the pointers during the
    // last loop, they could already be overwritten ones.
    QHash<QString, QString> keys;
    for (auto it = keyOf.cbegin(); it != keyOf.cend(); ++it)
        keys.insert(it.key(), it.value()->threadKey);
    for (Msg &m : box.msgs) {
        if (m.folder != u"INBOX.spam")
            m.threadKey = keys.value(baseSubject(m.subject).toLower(), m.threadKey);
    }
}

// The order of the steps counts. The inbox is generated first, then single uids are rewritten into
// special mails, then the other folders, tags and contacts are added. The two subject passes come
// last, as they need the complete list of messages.
void fillAna(Box &box)
{
    box.email = QStringLiteral("ana@velmar.test");
    box.name = QStringLiteral("Ana Lima");
    const QDateTime now = mailNow();
    seedCalendar(box, now.date());
    // A fixed start value makes tabs, senders, topics and flags repeat on every start, while the
    // dates move with the clock. A draw added or removed in the middle changes everything
    // generated after it.
    Lcg lcg{42};
    QStringList tabs;
    for (int i = 0; i < 180; ++i)
        tabs << QStringLiteral("principal");
    for (int i = 0; i < 30; ++i)
        tabs << QStringLiteral("promocoes");
    for (int i = 0; i < 12; ++i)
        tabs << QStringLiteral("social");
    for (int i = 0; i < 8; ++i)
        tabs << QStringLiteral("atualizacoes");
    // A Fisher-Yates shuffle: from the back, each place swaps with one at or before it. It mixes
    // the tabs while their numbers stay at 180, 30, 12 and 8.
    for (qsizetype i = tabs.size() - 1; i > 0; --i)
        tabs.swapItemsAt(i, lcg.below(int(i + 1)));
    // The newest first: uid 230 a few minutes ago, then one every two and a half hours.
    QString lastThread;
    QString lastSubject;
    for (int i = 0; i < 230; ++i) {
        const qint64 uid = 230 - i;
        // 9000 seconds are two and a half hours. Uid 230 (i = 0) is 12 minutes old, and uid 7 (i =
        // 223) is about 23 days old.
        const QDateTime date = now.addSecs(-12 * 60 - qint64(i) * 9000);
        const QString &tab = tabs.at(i);
        Msg m;
        if (tab == u"promocoes") {
            m = make(uid, "INBOX", kShops[lcg.below(3)], QString::fromUtf8(kPromos[lcg.below(4)]),
                     QStringLiteral("Aproveite condições especiais por tempo limitado."), date);
        } else if (tab == u"social") {
            m = make(uid, "INBOX", kSocial[lcg.below(2)], QString::fromUtf8(kSocials[lcg.below(3)]),
                     QStringLiteral("Veja o que aconteceu na sua rede esta semana."), date);
        } else if (tab == u"atualizacoes") {
            m = make(uid, "INBOX", kUpdates[lcg.below(2)],
                     QString::fromUtf8(kUpdatesText[lcg.below(3)]),
                     QStringLiteral("Esta é uma mensagem automática, não responda."), date);
        } else {
            const Person &from = kColleagues[lcg.below(int(std::size(kColleagues)))];
            // About one in four answers the conversation before it.
            if (!lastThread.isEmpty() && lcg.below(4) == 0) {
                // Keeps "Re: " from piling up. The loop goes back in time, so this answer is older
                // than the mail it follows; giveConversationsTheirSubjects later gives the plain
                // topic to the oldest one.
                m = make(uid, "INBOX", from,
                         lastSubject.startsWith(u"Re: ") ? lastSubject
                                                         : QStringLiteral("Re: ") + lastSubject,
                         QString::fromUtf8(kSnippets[lcg.below(6)]), date);
                m.threadKey = lastThread;
            } else {
                m = make(uid, "INBOX", from, QString::fromUtf8(kWork[lcg.below(18)]),
                         QString::fromUtf8(kSnippets[lcg.below(6)]), date);
            }
            lastThread = m.threadKey;
            lastSubject = m.subject;
        }
        m.tab = tab;
        m.toName = box.name;
        m.toAddr = box.email;
        // The nine newest are unread without a draw from the generator, because the test on i
        // comes first; of the older ones about one in nine is.
        m.unread = i < 9 || lcg.below(9) == 0;
        m.flagged = lcg.below(14) == 0;
        box.msgs.append(m);
    }
    // Message 7 carries one attachment of every kind the kit checks.
    for (Msg &m : box.msgs) {
        if (m.uid != 7)
            continue;
        m.subject = QStringLiteral("Documentos da auditoria e fotos da visita");
        m.snippet =
            QStringLiteral("Seguem o relatório, a planilha, as fotos e a fatura do fornecedor.");
        m.fromName = QStringLiteral("Ricardo Mendes");
        m.fromAddr = QStringLiteral("ricardo.mendes@velmar.test");
        // Takes the mail out of whatever conversation the generator had put it in, since its new
        // subject no longer fits there.
        m.threadKey = QStringLiteral("t7");
        // verdictOf recognizes these files by their exact names, so a name changed here needs the
        // same change there. An empty kind means there is no preview, and the size is the one
        // shown in the list, not that of the bytes served.
        const struct {
            const char *name;
            const char *mime;
            const char *kind;
            qint64 size;
        } parts[] = {{"relatorio.pdf", "application/pdf", "pdf", 48'213},
                     {"foto.jpg", "image/jpeg", "image", 96'530},
                     {"planilha.xlsx",
                      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "office",
                      22'410},
                     {"fotos.zip", "application/zip", "", 3'481'002},
                     {"fatura.pdf.exe", "application/x-msdownload", "", 412'672},
                     {"convite.desktop", "application/x-desktop", "", 312}};
        // Numbers the parts in table order: "relatorio.pdf" is "1" and "convite.desktop" is "6".
        int n = 1;
        for (const auto &part : parts)
            m.attachments.append(QJsonObject{{"part", QString::number(n++)},
                                             {"filename", QString::fromUtf8(part.name)},
                                             {"mimeType", QString::fromLatin1(part.mime)},
                                             {"previewKind", QString::fromLatin1(part.kind)},
                                             {"size", part.size}});
    }
    // Bodies the reader shows: a newsletter with remote pictures and a tracking pixel, a
    // plain-text mail, and a mail that tries every way of loading something from the network.
    for (Msg &m : box.msgs) {
        if (m.uid == 12) {
            m.subject = QStringLiteral("Novidades VELMAR: dezembro");
            m.snippet = QStringLiteral("As obras do mês, a nova linha de produtos e a agenda.");
            m.fromName = QStringLiteral("VELMAR Comunicação");
            m.fromAddr = QStringLiteral("news@velmar.test");
            m.threadKey = QStringLiteral("t12");
            m.ownBody = true;
            m.html = QStringLiteral(
                "<style>.title{font-size:22px;color:#1A73E8} td.story{padding:8px}</style>"
                "<table width=\"600\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"
                "<tr><td><img src=\"https://cdn.brisel.test/news/banner-dez.png\" width=\"600\" "
                "alt=\"VELMAR\"></td></tr>"
                "<tr><td class=\"story\"><p class=\"title\">Obra Norte chega à etapa 3</p>"
                "<p>A equipe concluiu as fundações antes do prazo. Veja as fotos da visita e o "
                "cronograma das próximas semanas.</p>"
                "<p><a href=\"https://www.velmar.test/obra-norte\">Ler a matéria completa</a></p>"
                "</td></tr>"
                "<tr><td class=\"story\"><img src=\"https://cdn.brisel.test/news/linha.png\" "
                "width=\"280\" alt=\"Nova linha\"><p>A nova linha de produtos chega em janeiro."
                " Dúvidas? <a href=\"mailto:comercial@velmar.test?subject=Nova%20linha\">Fale com "
                "o "
                "comercial</a>.</p></td></tr>"
                "<tr><td style=\"background:url(https://cdn.brisel.test/news/fundo.png)\">"
                "<p>Agenda: confraternização no dia 20.</p></td></tr></table>"
                "<img src=\"https://tracker.brisel.test/open.gif?id=12\" width=\"1\" "
                "height=\"1\">");
            m.text = QStringLiteral("Novidades VELMAR: dezembro");
        } else if (m.uid == 15) {
            m.subject = QStringLiteral("Escala do plantão de fim de semana");
            m.snippet = QStringLiteral("Segue a escala combinada na reunião de ontem.");
            // With html left empty the mail arrives as plain text. Its sender is the generated
            // one, which is why the signature is taken from m.fromName.
            m.ownBody = true;
            m.text = QStringLiteral("Oi, pessoal,\n\nSegue a escala combinada na reunião de "
                                    "ontem:\n\n  Sábado  — Eduardo e Kenji\n  Domingo — Fernanda\n"
                                    "\nQualquer troca, me avisem até quinta.\n\nAbraço,\n") +
                     m.fromName;
        } else if (m.uid == 18) {
            m.subject = QStringLiteral("Convite especial para você");
            m.snippet = QStringLiteral("Confira as condições exclusivas.");
            m.fromName = QStringLiteral("Ofertas Parceiras");
            m.fromAddr = QStringLiteral("ofertas@parceiro.test");
            m.threadKey = QStringLiteral("t18");
            m.ownBody = true;
            // The numbered addresses e1 to e14 sit in different constructs (picture, srcset, table
            // background, style import, video poster, script and so on), so a request for one of
            // them tells which construct was let through.
            m.html = QStringLiteral(
                "<p>Confira as condições exclusivas.</p>"
                "<img src=\"&#104;ttps://tracker.brisel.test/e1.gif\">"
                "<img srcset=\"https://tracker.brisel.test/e2.gif 1x\">"
                "<picture><source srcset=\"https://tracker.brisel.test/e3.gif\"><img "
                "alt=\"\"></picture>"
                "<table background=\"https://tracker.brisel.test/e4.gif\"><tr><td>Oferta</td></tr>"
                "</table>"
                "<link rel=\"stylesheet\" href=\"https://tracker.brisel.test/e5.css\">"
                "<style>@import url(https://tracker.brisel.test/e6.css);</style>"
                "<img src=\"//tracker.brisel.test/e7.gif\"><img/src=\"https://tracker.brisel.test/"
                "e8.gif\"><video poster=\"https://tracker.brisel.test/e9.gif\"></video>"
                "<input type=\"image\" src=\"https://tracker.brisel.test/e10.gif\">"
                "<svg><image href=\"https://tracker.brisel.test/e11.gif\"/></svg>"
                "<object data=\"https://tracker.brisel.test/e12.swf\"></object>"
                "<iframe src=\"https://tracker.brisel.test/e13.html\"></iframe>"
                "<img src=\"file:///etc/hostname\"><a href=\"javascript:alert(1)\">Ver</a>"
                "<script>fetch('https://tracker.brisel.test/e14')</script>");
            m.text = QStringLiteral("Confira as condições exclusivas.");
        }
    }
    // A conversation of four: three in the inbox and Ana's answer in the sent folder.
    {
        const QString subject = QStringLiteral("Cronograma da obra Norte — revisão 3");
        const struct {
            qint64 uid;
            const char *folder;
            int who;
            int hoursAgo;
            bool re;
        } parts[] = {{36, "INBOX", 0, 120, false},
                     {1060, "INBOX.Sent", -1, 110, true},
                     {38, "INBOX", 4, 100, true},
                     {41, "INBOX", 0, 90, true}};
        for (const auto &part : parts) {
            // The inbox mails 36, 38 and 41 exist and are rewritten. 1060 does not yet, so it is
            // appended; the pointer is taken after the append because that may move the list, and
            // it is used within this round only.
            Msg *target = nullptr;
            for (Msg &m : box.msgs) {
                if (m.uid == part.uid && m.folder == QLatin1String(part.folder))
                    target = &m;
            }
            if (!target) {
                box.msgs.append(Msg{});
                target = &box.msgs.last();
                target->uid = part.uid;
                target->folder = QString::fromLatin1(part.folder);
            }
            Msg &m = *target;
            m.subject = part.re ? QStringLiteral("Re: ") + subject : subject;
            m.threadKey = QStringLiteral("t-obra-norte");
            // 120, 110, 100 and 90 hours ago, which puts Ana's answer from the sent folder between
            // two inbox mails when the thread is sorted by date.
            m.date = now.addSecs(-qint64(part.hoursAgo) * 3600);
            if (part.who < 0) {
                m.fromName = QStringLiteral("Ana Lima");
                m.fromAddr = QStringLiteral("ana@velmar.test");
                m.toName = QStringLiteral("Carlos Nakamura");
                m.toAddr = QStringLiteral("carlos.nakamura@velmar.test");
                m.sent = true;
                m.snippet = QStringLiteral("Combinado, vou avisar o fornecedor do concreto.");
            } else {
                m.fromName = QString::fromUtf8(kColleagues[part.who].name);
                m.fromAddr = QString::fromLatin1(kColleagues[part.who].addr);
                m.snippet =
                    part.uid == 41
                        ? QStringLiteral("Atualizei as datas da etapa 3 conforme a reunião.")
                        : QStringLiteral("Segue a revisão do cronograma para comentários.");
            }
            // Quotes the earlier answers in both forms, with "> " in the text and nested
            // blockquotes in the html, so a reader has something to fold away.
            if (part.uid == 41) {
                // The last answer quotes Ana's, as mail programs write a reply.
                m.ownBody = true;
                m.text = m.snippet + QStringLiteral("\n\nAtenciosamente,\n") + m.fromName +
                         QStringLiteral("\n\n> Combinado, vou avisar o fornecedor do concreto.");
                m.html =
                    QStringLiteral("<div>Atualizei as datas da etapa 3 conforme a reunião.</div>"
                                   "<div><br>Atenciosamente,<br>") +
                    m.fromName +
                    QStringLiteral(
                        "</div><br><div>Em 14/05, Ana Lima escreveu:</div>"
                        "<blockquote style=\"border-left:3px solid #e3e5e8;margin:0 0 0 2px;"
                        "padding-left:12px;color:#5f6368\">"
                        "<div>Combinado, vou avisar o fornecedor do concreto.</div>"
                        "<div>Confirme só a data da concretagem da laje.</div>"
                        "<blockquote><div>Segue a revisão do cronograma para comentários."
                        "</div></blockquote></blockquote>");
            }
        }
    }
    // Has to run before the tabs are evened out below, because it rewrites three more inbox mails
    // (52, 57 and 63).
    addMonthlyReport(box, now);
    // The messages above stand in the main tab; each one taken from another tab gives that
    // tab to the oldest main-tab message not taken, so the tab counts stay as they were.
    {
        const QList<qint64> taken{12, 15, 18, 36, 38, 41, 52, 57, 63};
        for (const qint64 uid : taken) {
            Msg *own = nullptr;
            for (Msg &m : box.msgs) {
                if (m.uid == uid && m.folder == u"INBOX")
                    own = &m;
            }
            if (!own || own->tab == u"principal")
                continue;
            // The inbox was built newest first, so going from the back meets the oldest mail
            // first. If uid 12 was in "promocoes", that old mail moves there and 12 goes to
            // "principal", leaving 180 and 30 as before. Uid 7 is passed over as well.
            for (qsizetype i = box.msgs.size() - 1; i >= 0; --i) {
                Msg &other = box.msgs[i];
                if (other.folder == u"INBOX" && other.tab == u"principal" &&
                    !taken.contains(other.uid) && other.uid != 7) {
                    other.tab = own->tab;
                    break;
                }
            }
            own->tab = QStringLiteral("principal");
        }
    }
    // Sent: some to three people at once.
    const QDateTime earlier = now.addSecs(-3600);
    for (int i = 0; i < 14; ++i) {
        // Stays within the first ten colleagues, the staff. Steps of 3 visit all ten before one
        // repeats, and steps of 5 through the 18 topics give fourteen different subjects.
        const Person &to = kColleagues[(i * 3) % 10];
        Msg m = make(1000 + i, "INBOX.Sent", {"Ana Lima", "ana@velmar.test"},
                     QString::fromUtf8(kWork[(i * 5) % 18]), QString::fromUtf8(kSnippets[i % 6]),
                     earlier.addSecs(-qint64(i) * 20000));
        m.toName = QString::fromUtf8(to.name);
        m.toAddr = QString::fromLatin1(to.addr);
        m.toCount = i % 3 == 0 ? 3 : 1;
        m.sent = true;
        box.msgs.append(m);
    }
    // Two drafts, one of them to three people.
    Msg d1 = make(1100, "INBOX.Drafts", {"Ana Lima", "ana@velmar.test"},
                  QStringLiteral("Convite: confraternização de fim de ano"),
                  QStringLiteral("Pessoal, reservem o dia 20 para a nossa confraternização…"),
                  now.addSecs(-5400));
    d1.toName = QStringLiteral("Carlos Nakamura");
    d1.toAddr = QStringLiteral("carlos.nakamura@velmar.test");
    d1.toCount = 3;
    // No subject at all, so both the renaming pass and the list meet the empty case.
    Msg d2 = make(1101, "INBOX.Drafts", {"Ana Lima", "ana@velmar.test"}, QString(),
                  QStringLiteral("Rascunho sem assunto"), now.addSecs(-86400));
    d2.toName = QStringLiteral("Juliana Sato");
    d2.toAddr = QStringLiteral("juliana.sato@velmar.test");
    box.msgs << d1 << d2;
    // Spam.
    const Person spammers[] = {{"Prêmio Garantido", "premio@ganhe-ja.test"},
                               {"Suporte Conta", "seguranca@conta-verifica.test"},
                               {"Investimentos 10x", "lucro@investe10x.test"}};
    // The second subject is quoted word for word by chatReply when it proposes a move to spam; the
    // two texts have to stay in step.
    const char *const spamSubjects[] = {"Você ganhou um iPhone! Confirme seus dados",
                                        "Sua conta será bloqueada hoje",
                                        "Renda extra garantida sem sair de casa"};
    for (int i = 0; i < 3; ++i) {
        Msg m = make(1200 + i, "INBOX.spam", spammers[i], QString::fromUtf8(spamSubjects[i]),
                     QStringLiteral("Clique no link abaixo imediatamente."),
                     now.addSecs(-qint64(i + 1) * 30000));
        m.unread = true;
        box.msgs.append(m);
    }
    // The archive and the user folders.
    struct Filed {
        const char *folder;
        int count;
    };
    // Paths are full ones with dots between the levels, and each has its tag in the list below.
    const Filed filed[] = {{"INBOX.Arquivo", 24},
                           {"INBOX.Projetos", 6},
                           {"INBOX.Projetos.Obra Norte", 5},
                           {"INBOX.Projetos.Obra Norte.Medições", 4},
                           {"INBOX.Fornecedores", 7},
                           {"INBOX.RH", 3}};
    // Runs on through all the folders, giving 1300 to 1348, so sender, topic and age can be
    // computed from the uid alone: 1300 is three days old, 1348 is 99.
    qint64 uid = 1300;
    for (const Filed &f : filed) {
        for (int i = 0; i < f.count; ++i, ++uid) {
            Msg m = make(uid, QString::fromUtf8(f.folder), kColleagues[(uid * 7) % 14],
                         QString::fromUtf8(kWork[(uid * 11) % 18]),
                         QString::fromUtf8(kSnippets[uid % 6]), now.addDays(-3 - (uid - 1300) * 2));
            // The first and thus newest mail of a folder is unread if the folder has more than
            // four, which leaves "Medições" (4) and "RH" (3) without unread mail.
            m.unread = i == 0 && f.count > 4;
            box.msgs.append(m);
        }
    }
    // A parent stands right before its subfolders here, as foldersAnswer expects.
    box.tags = tagsOf({tag("INBOX.Arquivo", "Arquivo", "#5F6368", 0),
                       tag("INBOX.Projetos", "Projetos", "#1A73E8", 0),
                       tag("INBOX.Projetos.Obra Norte", "Obra Norte", "#0F9D58", 1),
                       tag("INBOX.Projetos.Obra Norte.Medições", "Medições", "#F4B400", 2),
                       tag("INBOX.Fornecedores", "Fornecedores", "zzz", 0),
                       tag("INBOX.RH", "RH", "#A142F4", 0)});
    // 900 MiB of 1000 MiB: the storage bars are amber.
    box.used = 943'718'400;
    box.limit = 1'048'576'000;
    // Name, time zone, language and company are left out on purpose of the defaults: settingsOf
    // supplies what is not stored. Of the AI key only the fact "hasKey" has a place here.
    box.settings = QJsonObject{
        {"signature", "<b>Ana Lima</b><br>Supervisora de produção · VELMAR<br>+55 11 4002-8922"},
        {"jobTitle", "Supervisora de produção"},
        {"phone", "+55 11 4002-8922"},
        {"initials", "AL"},
        {"ai", QJsonObject{{"provider", "cli"}, {"hasKey", false}, {"autoTranslate", true}}},
        {"recovery", QJsonObject{{"emails", QJsonArray{"ana.lima.pessoal@correio.test"}},
                                 {"phone", "+55 11 98765-4321"},
                                 {"whatsapp", ""}}},
        {"appearance", QJsonObject{{"density", "comfortable"}}},
        {"google", QJsonObject{{"connected", true}, {"email", "alima.velmar@gmail.test"}}},
        {"singleInbox", false}};
    // The colleagues at velmar.test are the workspace's staff directory (read-only here); the
    // others are ana's own contacts.
    for (const Person &p : kColleagues) {
        const QString address = QString::fromLatin1(p.addr);
        // Ten of the fourteen qualify. The forms sender shares the domain but is no person of the
        // staff directory, so it counts as an own contact.
        const bool staff = address.endsWith(u"@velmar.test") && address != u"forms@velmar.test";
        QJsonObject contact{{"email", address},
                            {"name", QString::fromUtf8(p.name)},
                            {"saved", true},
                            {"sourceGroup", staff ? "brisel" : "pessoal"}};
        if (staff) {
            contact.insert("readonly", true);
            contact.insert("company", "VELMAR");
        }
        box.contacts.append(contact);
    }
    kMailSeedAddressBook(box.contacts);
    // Needs the folders assigned above, to which it adds, and the messages added so far, some of
    // which get their PDF here.
    seedSearchFoldersScheduled(box, now);
    // Someone written to before but not saved, and a saved outside contact.
    box.contacts.append(QJsonObject{{"email", "bob@souza.test"},
                                    {"name", "Bob Souza"},
                                    {"saved", false},
                                    {"sourceGroup", "recentes"}});
    box.contacts.append(QJsonObject{{"email", "carla@dias.test"},
                                    {"name", "Carla Dias"},
                                    {"saved", true},
                                    {"sourceGroup", "pessoal"}});
    // First every topic is made unique, then messages of one topic are given one key. The second
    // pass groups by the subjects that the first one leaves behind.
    giveConversationsTheirSubjects(box);
    joinConversationsBySubject(box);
}

// Forty read mails, from one day to 118 days old. Tags, contacts and settings stay empty; that the
// mailbox refuses changes is decided in kMailboxAnswer by its address, not here.
void fillArchive(Box &box)
{
    box.email = QStringLiteral("arquivo@velmar.test");
    box.name = QStringLiteral("Arquivo VELMAR");
    const QDateTime now = mailNow();
    for (int i = 0; i < 40; ++i) {
        Msg m = make(3000 + i, "INBOX", kColleagues[i % 14], QString::fromUtf8(kWork[(i * 7) % 18]),
                     QString::fromUtf8(kSnippets[i % 6]), now.addDays(-1 - i * 3));
        m.toName = box.name;
        m.toAddr = box.email;
        m.tab = QStringLiteral("principal");
        box.msgs.append(m);
    }
    box.used = 1'000;
    box.limit = 0;
}

// Thirty mails, the newest half an hour old and the rest about five and a half hours apart, with
// the first four unread and 82 percent of the space used.
void fillBruno(Box &box)
{
    box.email = QStringLiteral("bruno@velmar.test");
    box.name = QStringLiteral("Bruno Tanaka");
    const QDateTime now = mailNow();
    for (int i = 0; i < 30; ++i) {
        Msg m = make(4000 + i, "INBOX", kColleagues[(i * 5) % 14],
                     QString::fromUtf8(kWork[(i * 3) % 18]), QString::fromUtf8(kSnippets[i % 6]),
                     now.addSecs(-1800 - qint64(i) * 20000));
        m.toName = box.name;
        m.toAddr = box.email;
        m.tab = QStringLiteral("principal");
        m.unread = i < 4;
        box.msgs.append(m);
    }
    box.used = 820'000'000;
    box.limit = 1'000'000'000;
}

/// A mailbox linked through "accounts/add": a few messages welcoming it.
void fillLinked(Box &box, const QString &address)
{
    box.email = address;
    box.name = address.section(QLatin1Char('@'), 0, 0);
    if (!box.name.isEmpty())
        box.name[0] = box.name[0].toUpper();
    const QDateTime now = mailNow();
    for (int i = 0; i < 12; ++i) {
        Msg m = make(6000 + i, "INBOX", kColleagues[(i * 3 + 1) % 14],
                     QString::fromUtf8(kWork[(i * 5 + 2) % 18]),
                     QString::fromUtf8(kSnippets[i % 6]), now.addSecs(-3600 - qint64(i) * 40000));
        m.toName = box.name;
        m.toAddr = box.email;
        m.tab = QStringLiteral("principal");
        m.unread = i < 2;
        box.msgs.append(m);
    }
    box.used = 120'000'000;
    box.limit = 2'000'000'000;
}

} // namespace sample_mail

// Lets a QVariant hold the shared pointer, as server.state() needs. The macro must stand in the
// global namespace, which is why sample_mail is closed before it and opened again after it.
Q_DECLARE_METATYPE(std::shared_ptr<sample_mail::Box>)

namespace sample_mail {

// Finds the mailbox of an account in the server's state or fills a new one on first use. The
// shared pointer is what makes changes last from one request to the next.
std::shared_ptr<Box> boxOf(KSampleServer &server, const QString &account)
{
    const QString key = QStringLiteral("mail/box.") + account;
    if (const QVariant held = server.state().value(key); held.isValid())
        return held.value<std::shared_ptr<Box>>();
    auto box = std::make_shared<Box>();
    // The fixed accounts are tested before the linked ones, and an account that matches none of
    // them gets a mailbox of its own filled with Ana's data.
    if (account == u"arquivo@velmar.test")
        fillArchive(*box);
    else if (account == u"bruno@velmar.test")
        fillBruno(*box);
    else if (kMailIsLinkedBox(server, account))
        fillLinked(*box, account);
    else
        fillAna(*box);
    server.state().insert(key, QVariant::fromValue(box));
    return box;
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// One line of a message list, without the body. The date is local time in ISO form, which Qt
// writes without an offset.
QJsonObject rowOf(const Msg &m)
{
    QJsonObject row{{"uid", m.uid},
                    {"subject", m.subject},
                    {"snippet", m.snippet},
                    {"threadKey", m.threadKey},
                    {"fromName", m.fromName},
                    {"fromAddr", m.fromAddr},
                    {"toName", m.toName},
                    {"toAddr", m.toAddr},
                    {"toCount", m.toCount},
                    {"date", m.date.toString(Qt::ISODate)},
                    {"unread", m.unread},
                    {"flagged", m.flagged},
                    {"hasAttachments", !m.attachments.isEmpty()},
                    {"folder", m.folder}};
    // The key is present for sent mail alone; its absence means received.
    if (m.sent)
        row.insert("__sent", true);
    return row;
}

// Returns pointers into box.msgs, newest first, so the result must be used before the list
// changes. An empty tab selects the whole folder.
QList<const Msg *> inFolder(const Box &box, const QString &folder, const QString &tab = {})
{
    QList<const Msg *> out;
    for (const Msg &m : box.msgs) {
        if (m.folder == folder && (tab.isEmpty() || m.tab == tab))
            out.append(&m);
    }
    std::sort(out.begin(), out.end(), [](const Msg *a, const Msg *b) { return a->date > b->date; });
    return out;
}

/// The assistant's answer to the last message of a conversation, in the language it was
/// written in: a proposed mail for "rascunho" / "draft" / "下書き", a proposed move to spam for
/// "spam" / "迷惑", a filed bug for "erro" / "bug" / "error" / "不具合", else two mails found
/// (one from the inbox, one sent).
QJsonObject chatReply(const Box &box, const QJsonObject &body)
{
    const QJsonArray messages = body.value("messages").toArray();
    // Only the last message counts; a body without messages gives an empty text, which ends in the
    // general answer below.
    const QString last =
        messages.isEmpty() ? QString() : messages.last().toObject().value("content").toString();
    const QString said = last.toLower();
    static const QRegularExpression kana(QStringLiteral("[\u3040-\u30ff\u4e00-\u9fff]"));
    static const QRegularExpression portuguese(
        QStringLiteral("\\b(oi|ol[aá]|rascunho|erro|obra|mensage[mn]s?|e-?mails?|do|da|de|"
                       "para|com|que|n[aã]o|semana)\\b|[ãõçáéíóúâêô]"));
    // Japanese characters decide first, then Portuguese words or accents, and what matches neither
    // is English: "Find the draft" gets an English answer, "Cadê o rascunho?" a Portuguese one.
    const KSampleLang lang = said.contains(kana)         ? KSampleLang::Ja
                             : said.contains(portuguese) ? KSampleLang::Pt
                                                         : KSampleLang::En;
    // Looks for parts of words, not whole words, so "debug" counts as "bug". The checks run in
    // order, and a text with both "draft" and "spam" gets the draft.
    auto says = [&](std::initializer_list<const char *> words) {
        for (const char *word : words) {
            if (said.contains(QString::fromUtf8(word)))
                return true;
        }
        return false;
    };
    if (says({"rascunho", "draft", "下書き"})) {
        return {{"ok", true},
                {"reply", kSamplePick(lang, "Preparei um rascunho para o Carlos:",
                                      "カルロスさんへの下書きを用意しました:",
                                      "I drafted a mail to Carlos:")},
                {"draft",
                 QJsonObject{{"body", kSamplePick(lang,
                                                  "Oi Carlos,\nA medição da obra Norte segue em "
                                                  "anexo até sexta.\nAbraço,\nAna",
                                                  "カルロスさん\nノース工事の出来高は金曜日までに"
                                                  "お送りします。\nアナ",
                                                  "Hi Carlos,\nThe Norte site measurement will "
                                                  "follow by Friday.\nBest,\nAna")}}}};
    }
    if (says({"spam", "迷惑"})) {
        // Just the proposal: "action" names what the client may do next, and the box, which is
        // const here, is not changed.
        return {{"ok", true},
                {"reply", kSamplePick(lang,
                                      "A mensagem \"Sua conta será bloqueada hoje\" parece golpe. "
                                      "Quer movê-la para o Spam?",
                                      "「Sua conta será bloqueada hoje」というメールは詐欺の"
                                      "ようです。迷惑メールへ移動しますか？",
                                      "The mail \"Sua conta será bloqueada hoje\" looks like a "
                                      "scam. Move it to Spam?")},
                {"action", "spam"}};
    }
    if (says({"erro", "bug", "error", "不具合", "エラー"})) {
        return {
            {"ok", true},
            {"reply", kSamplePick(lang, "Obrigada! Anotei o problema do webmail e avisei a equipe.",
                                  "ありがとうございます。ウェブメールの不具合をチームに"
                                  "伝えました。",
                                  "Thanks! I noted the webmail problem and told the team.")},
            {"bugFiled", true}};
    }
    QJsonArray results;
    // The newest mail of each folder, whatever was asked for; an empty folder adds nothing, so
    // there can be fewer than two results.
    for (const QString folder : {QStringLiteral("INBOX"), QStringLiteral("INBOX.Sent")}) {
        const QList<const Msg *> held = inFolder(box, folder);
        if (!held.isEmpty())
            results.append(rowOf(*held.first()));
    }
    return {{"ok", true},
            {"reply", kSamplePick(lang, "Encontrei estas mensagens:", "次のメールが見つかりました:",
                                  "I found these mails:")},
            {"results", results}};
}

// Counts the messages of each inbox tab, read ones included. The list of tabs is fixed, so a tab
// without mail still appears with 0.
QJsonObject tabCounts(const Box &box)
{
    QJsonObject out;
    for (const char *tab : {"principal", "promocoes", "social", "atualizacoes"})
        out.insert(QLatin1String(tab), qint64(inFolder(box, "INBOX", QLatin1String(tab)).size()));
    return out;
}

// The system folders first, then the user's own in their stored order.
QStringList foldersOf(const Box &box)
{
    QStringList out = kSystem;
    for (const QJsonValue &t : box.tags)
        out.append(t.toObject().value("path").toString());
    return out;
}

// Strips answer and forward marks one after the other, whatever their case: "Re: RE: Fwd:
// Relatório mensal" loses 4, 4 and 5 characters. The blank after the colon is part of the mark, so
// "Re:x" stays as it is. Thread lookup and both subject passes depend on this one rule.
QString baseSubject(QString subject)
{
    for (;;) {
        const QString lower = subject.toLower();
        if (lower.startsWith(u"re: ") || lower.startsWith(u"fw: "))
            subject = subject.mid(4);
        else if (lower.startsWith(u"fwd: "))
            subject = subject.mid(5);
        else
            return subject.trimmed();
    }
}

QJsonObject fullOf(const Box &box, const Msg &m)
{
    QString text = m.snippet + QStringLiteral("\n\nAtenciosamente,\n") + m.fromName;
    // Escapes first and puts the line breaks in second; the other way round the <br> tags would
    // themselves be escaped and shown as text.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html = QStringLiteral("<div>") + html + QStringLiteral("</div>");
    if (m.ownBody) {
        text = m.text;
        html = m.html;
    }
    // Sender, recipient (the mailbox itself if none is stored) and the copied addresses, for
    // answering everyone. Blind copies are not included.
    QJsonArray recipients{m.fromAddr, m.toAddr.isEmpty() ? box.email : m.toAddr};
    static const QRegularExpression address(QStringLiteral("[^\\s<>,]+@[^\\s<>,]+"));
    for (auto match = address.globalMatch(m.cc); match.hasNext();)
        recipients.append(match.next().captured());
    return {{"uid", m.uid},
            {"folder", m.folder},
            {"subject", m.subject},
            {"fromName", m.fromName},
            {"fromAddr", m.fromAddr},
            {"to", m.toName.isEmpty() ? m.toAddr : m.toName + " <" + m.toAddr + ">"},
            {"cc", m.cc},
            {"bcc", m.bcc},
            {"replyTo", m.replyTo},
            {"html", html},
            {"text", text},
            {"allRecipients", recipients},
            {"flagged", m.flagged},
            {"date", m.date.toString(Qt::ISODate)},
            {"attachments", m.attachments}};
}

// The composer's writes.

/// POST draft: the draft of that uid (a new one in INBOX.Drafts without) takes the fields and
/// the body; answers its uid.
QJsonObject saveDraft(Box &box, const QJsonObject &body)
{
    // A missing or non-numeric uid reads as 0, which the test below rejects. So does a uid from
    // another folder, and in these cases a new draft with its own uid is made.
    const qint64 uid = body.value("draftUid").toInteger();
    auto it = std::find_if(box.msgs.begin(), box.msgs.end(), [uid](const Msg &m) {
        return m.uid == uid && uid > 0 && m.folder == u"INBOX.Drafts";
    });
    // The append may move the list, so the iterator is taken anew from the end afterwards.
    if (it == box.msgs.end()) {
        box.msgs.append(
            make(box.nextUid++, "INBOX.Drafts", {"", ""}, QString(), QString(), mailNow()));
        it = std::prev(box.msgs.end());
    }
    // The draft is overwritten as a whole: a field the request leaves out becomes empty and does
    // not keep its former value.
    it->fromName = box.name;
    it->fromAddr = box.email;
    it->subject = body.value("subject").toString();
    it->snippet = body.value("body").toString().left(140);
    // "to" is stored as one text as the composer sent it, so there is no separate name.
    it->toName.clear();
    it->toAddr = body.value("to").toString();
    it->cc = body.value("cc").toString();
    it->bcc = body.value("bcc").toString();
    it->text = body.value("body").toString();
    it->html = body.value("bodyHtml").toString();
    it->ownBody = true;
    it->date = mailNow();
    return {{"draftUid", it->uid}};
}

/// POST send (multipart): the message goes to INBOX.Sent with its files and its draft goes;
/// more than ten files or one above 25 MiB is refused as the service does.
bool answerSend(const std::shared_ptr<KLocalHttpExchange> &exchange, Box &box,
                const KLocalHttpRequest &request)
{
    // Nothing is changed until the form has been read and the files have passed both limits, so a
    // refused send leaves the draft where it was.
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    if (!parts) {
        answer(exchange, 400, {{"error", "bad_request"}});
        return true;
    }
    QJsonArray files;
    for (const KSamplePart &part : *parts) {
        if (!part.file)
            continue;
        // 25 x 1024 x 1024 bytes; a file of exactly that size still passes.
        if (part.value.size() > 26'214'400) {
            answer(exchange, 413,
                   {{"error", "attachment_too_large"}, {"message", "Anexo acima de 25 MB."}});
            return true;
        }
        files.append(QJsonObject{{"part", QString::number(files.size() + 1)},
                                 {"filename", part.fileName},
                                 {"size", qint64(part.value.size())}});
    }
    // Ten files pass, the eleventh leads to the refusal.
    if (files.size() > 10) {
        answer(exchange, 400,
               {{"error", "attachment_count_limit"}, {"message", "No máximo 10 anexos."}});
        return true;
    }
    Msg m = make(box.nextUid++, "INBOX.Sent", {"", ""}, kSampleFormField(request, "subject"),
                 kSampleFormField(request, "body").left(140), mailNow());
    m.fromName = box.name;
    m.fromAddr = box.email;
    m.toAddr = kSampleFormField(request, "to");
    m.cc = kSampleFormField(request, "cc");
    m.bcc = kSampleFormField(request, "bcc");
    m.text = kSampleFormField(request, "body");
    m.html = kSampleFormField(request, "bodyHtml");
    m.ownBody = true;
    m.sent = true;
    m.attachments = files;
    // Text that is no number converts to 0, which removes nothing. The folder test below keeps a
    // wrong uid from deleting a message outside the drafts.
    const qint64 draft = kSampleFormField(request, "draftUid").toLongLong();
    box.msgs.removeIf([draft](const Msg &x) {
        return draft > 0 && x.uid == draft && x.folder == u"INBOX.Drafts";
    });
    box.msgs.append(m);
    answer(exchange, 200, {{"ok", true}, {"uid", m.uid}, {"savedToSent", true}});
    return true;
}

/// POST schedule: a scheduled send (without attachments) at "fireAt"; answers its id.
QJsonObject scheduleMail(Box &box, const QJsonObject &body)
{
    // The entry stays in the list until "scheduled/send-now" or "scheduled/cancel" takes it out,
    // as no timer is started for "fireAt".
    const QString id = QStringLiteral("s") + QString::number(box.nextUid++);
    box.scheduled.append(QJsonObject{{"id", id},
                                     {"to", body.value("to")},
                                     {"subject", body.value("subject")},
                                     {"preview", body.value("body").toString().left(80)},
                                     {"fireAt", body.value("fireAt")},
                                     {"attachCount", 0}});
    const qint64 draft = body.value("draftUid").toInteger();
    box.msgs.removeIf([draft](const Msg &x) {
        return draft > 0 && x.uid == draft && x.folder == u"INBOX.Drafts";
    });
    return {{"id", id}};
}

// Where an operation moves messages to, or an empty text for those that move nothing, such as
// "read", "star" or "delete".
QString destOf(const QString &op, const QJsonObject &body, const QJsonObject &item)
{
    if (op == u"trash")
        return QStringLiteral("INBOX.Trash");
    if (op == u"spam")
        return QStringLiteral("INBOX.spam");
    if (op == u"archive")
        return QStringLiteral("INBOX.Arquivo");
    if (op == u"move") {
        // An item's own destination wins over the one given for the whole request, which lets one
        // batch send items to different folders.
        const QString own = item.value("dest").toString();
        return own.isEmpty() ? body.value("dest").toString() : own;
    }
    return {};
}

/// "action/batch": the messages of the items (whole conversations with "expand"), changed or
/// only counted ("preview").
QJsonObject batch(Box &box, const QJsonObject &body, bool readOnly)
{
    const QString op = body.value("op").toString();
    const bool expand = body.value("expand").toString() == u"thread";
    // Either the operation is "preview" itself or a real operation carries "preview": true. Both
    // count and list without changing, so they are also allowed in a read-only mailbox.
    const bool preview = op == u"preview" || body.value("preview").toBool();
    if (readOnly && !preview)
        return {{"ok", false}, {"error", "read_only"}, {"message", "Esta caixa é só leitura."}};
    QJsonArray items;
    QHash<QString, QJsonArray> undoByDest; // where they went → their uids
    QHash<QString, QString> undoBack;      // where they went → where they came from
    QSet<QString> conversations;
    qint64 count = 0;
    for (const QJsonValue &value : body.value("items").toArray()) {
        const QJsonObject item = value.toObject();
        // An item without a folder means the inbox.
        const QString folder = item.value("folder").toString(QStringLiteral("INBOX"));
        QSet<qint64> uids;
        for (const QJsonValue &uid : item.value("uids").toArray())
            uids.insert(uid.toInteger());
        // Two passes: first the conversation keys of the chosen messages, then the uids of the
        // messages with those keys. Both stay within the item's folder, so Ana's answer in the
        // sent folder is not carried along when an inbox thread is moved.
        if (expand) {
            QSet<QString> keys;
            for (const Msg &m : box.msgs)
                if (m.folder == folder && uids.contains(m.uid))
                    keys.insert(m.threadKey);
            for (const Msg &m : box.msgs)
                if (m.folder == folder && keys.contains(m.threadKey))
                    uids.insert(m.uid);
        }
        const QString dest = destOf(op, body, item);
        QJsonArray done;
        // Goes backwards so that removeAt shifts only messages already visited. Prepending puts
        // the uids back into stored order.
        for (qsizetype i = box.msgs.size() - 1; i >= 0; --i) {
            Msg &m = box.msgs[i];
            if (m.folder != folder || !uids.contains(m.uid))
                continue;
            // What is needed of m is read here, before the operation: after removeAt the reference
            // no longer belongs to this message.
            done.prepend(m.uid);
            conversations.insert(m.threadKey);
            ++count;
            if (preview)
                continue;
            if (op == u"read" || op == u"unread")
                m.unread = op == u"unread";
            else if (op == u"star" || op == u"unstar")
                m.flagged = op == u"star";
            else if (op == u"delete")
                box.msgs.removeAt(i);
            else if (!dest.isEmpty() && dest != folder) {
                // Reached for a real change of folder alone. A message already at its destination
                // is counted but adds nothing to the undo list.
                m.folder = dest;
                undoByDest[dest].append(m.uid);
                undoBack.insert(dest, folder);
            }
        }
        items.append(QJsonObject{{"folder", folder}, {"uids", done}});
    }
    QJsonArray undo;
    // Moving uid 52 from the inbox to the trash gives {"folder": "INBOX.Trash", "uids": [52],
    // "dest": "INBOX"}. That is the shape of a batch item, so the client can send it back with the
    // operation "move".
    for (auto it = undoByDest.cbegin(); it != undoByDest.cend(); ++it)
        undo.append(QJsonObject{
            {"folder", it.key()}, {"uids", it.value()}, {"dest", undoBack.value(it.key())}});
    // "count" is messages and "conversations" is different thread keys. Without a move the undo
    // list is empty and "undoable" is false, as after "read" or "delete".
    return {{"ok", true},
            {"op", op},
            {"items", items},
            {"undo", undo},
            {"count", count},
            {"conversations", qint64(conversations.size())},
            {"undoable", !undo.isEmpty()}};
}

// The result is already known and is stored right away as JSON text; the job exists so that the
// client has something to poll. One counter serves all kinds, so after "chat-1" the next may be
// "ai-2".
QJsonObject startJob(KSampleServer &server, const QString &kind, const QJsonObject &result)
{
    const int n = server.state().value(QStringLiteral("mail/jobs")).toInt() + 1;
    server.state().insert(QStringLiteral("mail/jobs"), n);
    const QString id = kind + QStringLiteral("-") + QString::number(n);
    server.state().insert(QStringLiteral("mail/job.") + id,
                          QJsonDocument(result).toJson(QJsonDocument::Compact));
    return {{"jobId", id}};
}

// The first two polls of a job answer "pending", the third and later ones the stored result. The
// count is kept per job in the server's state and is not reset, so asking again after the end is
// harmless.
QJsonObject pollJob(KSampleServer &server, const QString &id)
{
    const QString key = QStringLiteral("mail/job.") + id;
    if (!server.state().contains(key))
        return {{"ok", false}, {"error", "job_not_found"}};
    const QString polls = QStringLiteral("mail/jobpolls.") + id;
    const int n = server.state().value(polls).toInt() + 1;
    server.state().insert(polls, n);
    if (n < 3)
        return {{"pending", true}};
    return QJsonDocument::fromJson(server.state().value(key).toByteArray()).object();
}

// Opens a server-sent event stream. Lines starting with a colon are comments in that format, which
// a client ignores, so the heartbeat keeps the connection busy without raising an event.
void openStream(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                const std::shared_ptr<Box> &box)
{
    exchange->startStream(200,
                          {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}});
    exchange->write(": hi\n\n");
    QPointer<KSampleServer> alive(&server);
    // The server is the parent and deletes the timer at its own end. The slot holds the exchange
    // through the shared pointer, so the connection object lives as long as the heartbeat does.
    auto *heartbeat = new QTimer(&server);
    QObject::connect(heartbeat, &QTimer::timeout, heartbeat, [heartbeat, open = exchange] {
        // A closed connection is noticed at the next beat, up to 25 seconds later. deleteLater is
        // used because the timer is still inside its own signal, and it also releases the
        // exchange.
        if (!open->connected()) {
            heartbeat->deleteLater();
            return;
        }
        open->write(": hi\n\n");
    });
    heartbeat->start(25'000);
    if (box->announced)
        return;
    // Set before the wait and not after it, so a second client that connects in the meantime does
    // not schedule a second message.
    box->announced = true;
    // Tests shorten the wait ("mail/new_after_ms").
    const int after = server.state().value(QStringLiteral("mail/new_after_ms"), 20'000).toInt();
    // The server as context object drops the call if the server is destroyed first; the captured
    // pointer keeps the mailbox alive until then.
    QTimer::singleShot(after, &server, [open = exchange, box] {
        // 231 is the next uid after the 230 generated for Ana's inbox.
        Msg m = make(231, "INBOX", {"Juliana Sato", "juliana.sato@velmar.test"},
                     QStringLiteral("Aprovado: pedido de compra 4512"),
                     QStringLiteral("Ana, o pedido foi aprovado pela diretoria agora há pouco."),
                     mailNow());
        m.tab = QStringLiteral("principal");
        m.unread = true;
        m.toName = box->name;
        m.toAddr = box->email;
        // Stored before the connection is checked, so the mail is in the next list even if the
        // client has left. The unread count below includes it.
        box->msgs.append(m);
        qint64 unread = 0;
        for (const Msg &x : box->msgs)
            unread += x.folder == u"INBOX" && x.unread ? 1 : 0;
        if (!open->connected())
            return;
        const QJsonObject data{{"messages", QJsonArray{rowOf(m)}}, {"inboxUnread", unread}};
        // An event ends with a blank line, and a line break inside the JSON would split the data;
        // the compact form has none.
        open->write("event: new\ndata: " + QJsonDocument(data).toJson(QJsonDocument::Compact) +
                    "\n\n");
    });
}

/// The service's verdict of one attachment of the demo mailbox.
QJsonObject verdictOf(const QString &filename)
{
    // Answers by exact file name; what is not named here falls through to the scan error at the
    // end.
    if (filename == u"relatorio.pdf" || filename == u"foto.jpg" || filename == u"planilha.xlsx")
        return {{"status", "safe"}, {"engine", "clamav+rules"}, {"reasons", QJsonArray()}};
    if (filename == u"fotos.zip") {
        QJsonArray entries;
        // Lists 35 entries while "entryCount" says 40, so the list is shorter than the archive.
        // Entry 12 is the encrypted one, IMG_4112.jpg, the same name the reason above it refers
        // to.
        for (int i = 1; i <= 35; ++i)
            entries.append(QJsonObject{{"name", QStringLiteral("visita/IMG_%1.jpg").arg(4100 + i)},
                                       {"size", 98'000 + i * 731},
                                       {"encrypted", i == 12}});
        return {{"status", "warn"},
                {"engine", "clamav+rules"},
                {"reasons", QJsonArray{QJsonObject{{"code", "archive_encrypted"},
                                                   {"where", "visita/IMG_4112.jpg"}}}},
                {"entries", entries},
                {"entryCount", 40}};
    }
    if (filename == u"fatura.pdf.exe")
        return {{"status", "danger"},
                {"engine", "clamav+rules"},
                {"reasons", QJsonArray{QJsonObject{{"code", "double_ext"}, {"detail", ".pdf.exe"}},
                                       QJsonObject{{"code", "exec_ext"}, {"detail", ".exe"}}}}};
    if (filename == u"convite.desktop")
        return {{"status", "danger"},
                {"engine", "rules"},
                {"reasons", QJsonArray{QJsonObject{{"code", "exec_ext"}, {"detail", ".desktop"}}}}};
    return {{"status", "warn"},
            {"engine", "rules"},
            {"reasons", QJsonArray{QJsonObject{{"code", "scan_error"}}}}};
}

/// GET attachment/<uid>[/scan|/preview]?folder&part&filename: the verdict, the bytes (a
/// dangerous file only with "ack=1") or an office file converted to PDF.
void attachmentAnswer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                      const Box &box, const QString &path)
{
    const KLocalHttpRequest &request = exchange->request();
    // "attachment/7/scan" splits into three pieces; for a plain download the third is missing and
    // value(2) is empty.
    const QStringList pieces = path.split(QLatin1Char('/'));
    const qint64 uid = pieces.value(1).toLongLong();
    const QString what = pieces.value(2);
    const QString part = request.queryValue("part");
    const QString folder = request.queryValue("folder");
    QJsonObject attachment;
    // Without a folder the uid is looked for in the whole mailbox.
    for (const Msg &m : box.msgs) {
        if (m.uid != uid || (!folder.isEmpty() && m.folder != folder))
            continue;
        for (const QJsonValue &a : m.attachments)
            if (a.toObject().value("part").toString() == part)
                attachment = a.toObject();
    }
    if (attachment.isEmpty()) {
        answer(exchange, 404, {{"error", "not_found"}, {"message", "Anexo não encontrado."}});
        return;
    }
    const QString name = attachment.value("filename").toString();
    const QJsonObject verdict = verdictOf(name);
    if (what == u"scan") {
        answer(exchange, 200, {{"scan", verdict}});
        return;
    }
    // A file that cannot be opened gives empty bytes, and the answer is still 200 with an empty
    // body.
    const auto file = [&](const char *relative) {
        QFile f(server.dataDir() + QLatin1Char('/') + QLatin1String(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    if (what == u"preview") {
        // Just the kind "office" is converted, and the converted document is the same sample PDF
        // whatever the file was. Other kinds answer 415.
        if (attachment.value("previewKind").toString() != u"office") {
            answer(exchange, 415, {{"error", "no_preview"}});
            return;
        }
        exchange->respond(200, {{"Content-Type", "application/pdf"}},
                          file("media/uploads/r/guard-check-notes.pdf"));
        return;
    }
    // Stands after the scan, so a client can fetch the verdict first, learn why the file is held
    // back and then ask again with "ack=1".
    if (verdict.value("status").toString() == u"danger" && request.queryValue("ack") != u"1") {
        answer(exchange, 403,
               {{"error", "needs_ack"}, {"message", "Confirme o risco para baixar este arquivo."}});
        return;
    }
    QByteArray bytes;
    // Chosen by the end of the name, so "fatura.pdf.exe" is not taken for a PDF. Files without a
    // sample get filler of their listed size up to 64,000 bytes: "planilha.xlsx" gets 22,410 and
    // "fotos.zip" 64,000.
    if (name.endsWith(u".pdf"))
        bytes = file("media/uploads/r/guard-check-notes.pdf");
    else if (name.endsWith(u".jpg"))
        bytes = file("media/uploads/records/site.jpg");
    else if (name == u"convite.desktop")
        bytes = "[Desktop Entry]\nType=Application\nName=Convite\nExec=sh -c 'echo convite'\n";
    else
        bytes =
            QByteArray(int(std::min<qint64>(attachment.value("size").toInteger(), 64'000)), 'x');
    exchange->respond(200,
                      {{"Content-Type", attachment.value("mimeType").toString().toUtf8()},
                       {"Content-Disposition", "attachment"}},
                      bytes);
}

/// GET "search": the folder's messages whose subject, sender or snippet holds `q` (trimmed,
/// any letter case), newest first.
bool searchAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, const Box &box,
                  const KLocalHttpRequest &request)
{
    const QString folder = request.queryValue("folder");
    const QString wanted = request.queryValue("q").trimmed();
    QList<const Msg *> found;
    for (const Msg &m : box.msgs) {
        if (!folder.isEmpty() && m.folder != folder)
            continue;
        // An empty search finds nothing rather than everything. The recipient's address is
        // searched too, which finds sent mail by the person it went to.
        if (!wanted.isEmpty() && (m.subject.contains(wanted, Qt::CaseInsensitive) ||
                                  m.fromName.contains(wanted, Qt::CaseInsensitive) ||
                                  m.fromAddr.contains(wanted, Qt::CaseInsensitive) ||
                                  m.toAddr.contains(wanted, Qt::CaseInsensitive) ||
                                  m.snippet.contains(wanted, Qt::CaseInsensitive)))
            found.append(&m);
    }
    std::sort(found.begin(), found.end(),
              [](const Msg *a, const Msg *b) { return a->date > b->date; });
    QJsonArray rows;
    for (const Msg *m : std::as_const(found))
        rows.append(rowOf(*m));
    answer(exchange, 200, {{"messages", rows}});
    return true;
}

/// A folder and everything under it take `to` in place of `from` (paths, parents, depths and
/// the folder of their mail).
void renamePath(Box &box, const QString &from, const QString &to)
{
    // The new path of a folder inside the renamed tree, or nothing for one outside. The dot in the
    // prefix test matters: renaming "INBOX.Clientes" to "INBOX.Antigos" turns
    // "INBOX.Clientes.2024" into "INBOX.Antigos.2024" but leaves "INBOX.Clientes2" alone.
    const auto moved = [&](const QString &path) -> std::optional<QString> {
        if (path == from)
            return to;
        if (path.startsWith(from + u'.'))
            return to + path.mid(from.size());
        return std::nullopt;
    };
    QJsonArray tags;
    for (const QJsonValue &value : std::as_const(box.tags)) {
        QJsonObject t = value.toObject();
        if (const std::optional<QString> path = moved(t.value("path").toString())) {
            t.insert("path", *path);
            t.insert("parent", path->left(path->lastIndexOf(u'.')));
            // One less than the number of dots: "INBOX.Antigos" has depth 0 and
            // "INBOX.Antigos.2024" has 1. The display name is not changed here, so a caller that
            // renames sets it beforehand.
            t.insert("depth", qint64(path->count(u'.') - 1));
        }
        tags.append(t);
    }
    box.tags = tags;
    for (Msg &m : box.msgs) {
        if (const std::optional<QString> path = moved(m.folder))
            m.folder = *path;
    }
}

/// The index of the tag at `path`, or -1.
qsizetype tagIndex(const Box &box, const QString &path)
{
    // System folders are not tags and give -1, which is why the callers allow "INBOX" as a parent
    // in a separate test.
    for (qsizetype i = 0; i < box.tags.size(); ++i) {
        if (box.tags.at(i).toObject().value("path").toString() == path)
            return i;
    }
    return -1;
}

/// The folder list and its writes: GET "folders" (the tags with their counts; no palette of
/// its own), POST "folders" (name, parent: under "INBOX" without one), "folders/rename",
/// "folders/move" (parent null for the top level; never under itself), "folders/color",
/// "folders/delete" (the folder, its subfolders and their mail) and "folders/order" (every
/// path once, else 400 "bad_order").
bool foldersAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, Box &box,
                   const QString &path, const QJsonObject &body)
{
    // Returns true like ok below, since a refusal is an answer as well.
    const auto fail = [&](int status, const char *code, const char *message) {
        answer(exchange, status,
               {{"error", QString::fromLatin1(code)}, {"message", QString::fromUtf8(message)}});
        return true;
    };
    const auto ok = [&] {
        answer(exchange, 200, {{"ok", true}});
        return true;
    };
    if (exchange->request().method == "GET") {
        QJsonArray tags;
        for (const QJsonValue &value : std::as_const(box.tags)) {
            QJsonObject t = value.toObject();
            const QString p = t.value("path").toString();
            qint64 count = 0, unread = 0;
            // Counted anew for each request, so no operation on the messages has to keep totals up
            // to date.
            for (const Msg &m : box.msgs) {
                if (m.folder == p) {
                    ++count;
                    unread += m.unread ? 1 : 0;
                }
            }
            t.insert("count", count);
            t.insert("unread", unread);
            tags.append(t);
        }
        answer(exchange, 200, {{"tags", tags}, {"palette", QJsonArray()}});
        return true;
    }
    const QString name = body.value("name").toString().trimmed();
    // A dot separates the levels of a path, so a name with one would create a level that has no
    // tag.
    const bool badName = name.isEmpty() || name.contains(u'.') || name.contains(u'/');
    if (path == u"folders") {
        // A parent that is missing or null means the top level.
        const QString parent = body.value("parent").toString(QStringLiteral("INBOX"));
        if (badName)
            return fail(400, "bad_name", "Nome de pasta inválido.");
        if (parent != u"INBOX" && tagIndex(box, parent) < 0)
            return fail(404, "not_found", "Pasta não encontrada.");
        const QString created = parent + u'.' + name;
        if (tagIndex(box, created) >= 0)
            return fail(409, "exists", "Já existe uma pasta com esse nome.");
        // After the parent's last subfolder, so the list keeps its tree order.
        qsizetype at = box.tags.size();
        // Steps over the parent's subfolders, which follow it without a gap. A new folder in
        // "Projetos" therefore goes after "Medições", the last of that tree; at the top level it
        // goes to the end.
        if (const qsizetype p = tagIndex(box, parent); p >= 0) {
            at = p + 1;
            while (at < box.tags.size() &&
                   box.tags.at(at).toObject().value("path").toString().startsWith(parent + u'.'))
                ++at;
        }
        box.tags.insert(at, tag(created, name, "", int(created.count(u'.') - 1)));
        return ok();
    }
    if (path == u"folders/order") {
        QStringList order;
        for (const QJsonValue &value : body.value("order").toArray())
            order.append(value.toString());
        QStringList known;
        for (const QJsonValue &value : std::as_const(box.tags))
            known.append(value.toObject().value("path").toString());
        // Comparing sorted copies catches a missing path, an unknown one and one given twice in a
        // single test.
        QStringList sortedOrder = order, sortedKnown = known;
        sortedOrder.sort();
        sortedKnown.sort();
        if (sortedOrder != sortedKnown)
            return fail(400, "bad_order", "A ordem precisa listar cada pasta uma vez.");
        QJsonArray tags;
        for (const QString &p : std::as_const(order))
            tags.append(box.tags.at(known.indexOf(p)));
        box.tags = tags;
        return ok();
    }
    // The remaining operations work on an existing folder, so an unknown path ends here for all of
    // them.
    const QString target = body.value("path").toString();
    const qsizetype index = tagIndex(box, target);
    if (index < 0)
        return fail(404, "not_found", "Pasta não encontrada.");
    QJsonObject t = box.tags.at(index).toObject();
    if (path == u"folders/color") {
        t.insert("color", body.value("color").toString());
        box.tags.replace(index, t);
        return ok();
    }
    if (path == u"folders/rename") {
        if (badName)
            return fail(400, "bad_name", "Nome de pasta inválido.");
        // Keeps the path up to and including its last dot: "INBOX.Clientes.2024" with the name
        // "2025" becomes "INBOX.Clientes.2025". Renaming to the same name passes the check below,
        // which would otherwise find the folder itself.
        const QString renamed = target.left(target.lastIndexOf(u'.') + 1) + name;
        if (renamed != target && tagIndex(box, renamed) >= 0)
            return fail(409, "exists", "Já existe uma pasta com esse nome.");
        // The name is stored while the index and the old path are still valid; renamePath then
        // changes the paths of the tag, its subfolders and their mail.
        t.insert("name", name);
        box.tags.replace(index, t);
        renamePath(box, target, renamed);
        return ok();
    }
    if (path == u"folders/move") {
        const QJsonValue parentValue = body.value("parent");
        const QString parent = parentValue.isNull() || parentValue.isUndefined()
                                   ? QStringLiteral("INBOX")
                                   : parentValue.toString();
        // Moving a folder into its own subtree would cut that subtree off from the top level.
        if (parent == target || parent.startsWith(target + u'.'))
            return fail(400, "bad_parent", "Uma pasta não pode ir para dentro dela mesma.");
        if (parent != u"INBOX" && tagIndex(box, parent) < 0)
            return fail(404, "not_found", "Pasta não encontrada.");
        const QString moved = parent + u'.' + t.value("name").toString();
        if (tagIndex(box, moved) >= 0)
            return fail(409, "exists", "Já existe uma pasta com esse nome.");
        // The folder and its subfolders leave their place and go after the new parent's tree.
        QJsonArray subtree, rest;
        // Splits the list in two, each part in its former order: the folder with its subfolders,
        // and everything else.
        for (const QJsonValue &value : std::as_const(box.tags)) {
            const QString p = value.toObject().value("path").toString();
            (p == target || p.startsWith(target + u'.') ? subtree : rest).append(value);
        }
        // Ends up one past the last entry of the new parent's tree. The position is looked up in
        // the list without the moved folders, as theirs no longer count.
        qsizetype at = rest.size();
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QString p = rest.at(i).toObject().value("path").toString();
            if (p == parent || p.startsWith(parent + u'.'))
                at = i + 1;
        }
        if (parent == u"INBOX")
            at = rest.size();
        // The growing index keeps the moved folders in their order, parent first.
        for (const QJsonValue &value : std::as_const(subtree))
            rest.insert(at++, value);
        box.tags = rest;
        // Runs on the new list, which still holds the old paths; doing it earlier would make the
        // subtree test above miss them.
        renamePath(box, target, moved);
        return ok();
    }
    if (path == u"folders/delete") {
        QJsonArray tags;
        for (const QJsonValue &value : std::as_const(box.tags)) {
            const QString p = value.toObject().value("path").toString();
            if (p != target && !p.startsWith(target + u'.'))
                tags.append(value);
        }
        box.tags = tags;
        // The mail is removed for good and does not pass through the trash.
        box.msgs.removeIf(
            [&](const Msg &m) { return m.folder == target || m.folder.startsWith(target + u'.'); });
        return ok();
    }
    return fail(404, "not_found", "Operação desconhecida.");
}

/// GET "scheduled" and POST "scheduled/send-now" (the mail goes to the sent folder),
/// "scheduled/reschedule" (a "fireAt" in the past answers 422 "past") and "scheduled/cancel".
bool scheduledAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, Box &box,
                     const QString &path, const QJsonObject &body)
{
    if (path == u"scheduled") {
        answer(exchange, 200, {{"scheduled", box.scheduled}});
        return true;
    }
    const QString id = body.value("id").toString();
    for (qsizetype i = 0; i < box.scheduled.size(); ++i) {
        QJsonObject s = box.scheduled.at(i).toObject();
        if (s.value("id").toString() != id)
            continue;
        if (path == u"scheduled/reschedule") {
            const qint64 fireAt = body.value("fireAt").toInteger();
            // A missing "fireAt" reads as 0 and is thus refused as past too. The check comes
            // before the entry is touched.
            if (fireAt < QDateTime::currentMSecsSinceEpoch()) {
                answer(exchange, 422,
                       {{"error", "past"}, {"message", "Escolha um horário no futuro."}});
                return true;
            }
            s.insert("fireAt", fireAt);
            box.scheduled.replace(i, s);
        } else if (path == u"scheduled/send-now") {
            // Just the preview was kept, so it becomes the message's snippet, and fullOf builds
            // the body from that.
            Msg m = make(box.nextUid++, "INBOX.Sent", {"", ""}, s.value("subject").toString(),
                         s.value("preview").toString(), mailNow());
            m.fromName = box.name;
            m.fromAddr = box.email;
            m.toAddr = s.value("to").toString();
            m.toName = m.toAddr;
            m.sent = true;
            box.msgs.append(m);
            box.scheduled.removeAt(i);
        } else if (path == u"scheduled/cancel") {
            box.scheduled.removeAt(i);
        } else {
            // An unknown operation leaves the loop and gets the same 404 as an unknown id.
            break;
        }
        answer(exchange, 200, {{"ok", true}});
        return true;
    }
    answer(exchange, 404, {{"error", "not_found"}, {"message", "Envio agendado não encontrado."}});
    return true;
}

} // namespace sample_mail

using namespace sample_mail;

QJsonObject kMailStartJob(KSampleServer &server, const QString &kind, const QJsonObject &result)
{
    // The way in for other handlers: their jobs share the counter and the polling with the chat.
    return sample_mail::startJob(server, kind, result);
}

QString kMailboxActive(KSampleServer &server, const QString &token, const QString &email)
{
    // An account stored for this token wins over the sign-in's own address. As the key is the
    // token, two sessions of one user can look at different mailboxes.
    const QString active = server.state().value(QStringLiteral("mail/active.") + token).toString();
    return active.isEmpty() ? email : active;
}

namespace sample_mail {

/// The settings record of a mailbox: what was stored, over the mailbox's own details where
/// nothing was (a saved name, zone or company wins).
/// The CRC-32 of `data` (the zip's own check).
quint32 crc32Of(const QByteArray &data)
{
    // The table for working a byte at a time is built once, on the first call. Each entry holds
    // the effect of eight single-bit steps with the reversed polynomial that zip uses.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting with all bits set and inverting at the end is part of the definition: "123456789"
    // gives 0xCBF43926, and empty data gives 0.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

/// A .zip of `entries` (name, bytes), stored without compression.
QByteArray storedZip(const QList<std::pair<QString, QByteArray>> &entries)
{
    // A zip holds each file behind a local header, then a directory that repeats the headers with
    // their positions, then an end record. The directory is collected on the side during the loop
    // and appended afterwards. Sizes and offsets are written in 32 bits, so the result has to stay
    // below 4 GiB.
    QByteArray out;
    QByteArray directory;
    // Zip stores numbers with the low byte first; 0x5A21 is written as 21 5A.
    const auto le16 = [](QByteArray &to, quint16 v) {
        to.append(char(v & 0xFF)).append(char(v >> 8));
    };
    const auto le32 = [&le16](QByteArray &to, quint32 v) {
        le16(to, quint16(v & 0xFFFF));
        le16(to, quint16(v >> 16));
    };
    for (const auto &[name, data] : entries) {
        const QByteArray file = name.toUtf8();
        const quint32 crc = crc32Of(data);
        // Taken before the header is written, because the directory has to point at the header's
        // first byte.
        const auto offset = quint32(out.size());
        le32(out, 0x04034b50);
        le16(out, 20);
        le16(out, 0x0800); // UTF-8 names
        // Compression method 0 means stored, which is why the packed and the plain size below are
        // the same number. The zero after it is the time of day.
        le16(out, 0);
        le16(out, 0);
        // Years since 1980 in the top seven bits, then month and day: 45 x 512 + 1 x 32 + 1 =
        // 23073 = 0x5A21. A fixed date keeps the archive independent of when it was made.
        le16(out, 0x5A21); // 2025-01-01
        le32(out, crc);
        le32(out, quint32(data.size()));
        le32(out, quint32(data.size()));
        le16(out, quint16(file.size()));
        le16(out, 0);
        out.append(file).append(data);
        // The directory's copy of the header: one more version field than the local one, then the
        // same values in the same order. Readers find the files through these records.
        le32(directory, 0x02014b50);
        le16(directory, 20);
        le16(directory, 20);
        le16(directory, 0x0800);
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0x5A21);
        le32(directory, crc);
        le32(directory, quint32(data.size()));
        le32(directory, quint32(data.size()));
        le16(directory, quint16(file.size()));
        // Four empty 16-bit fields: extra data, comment, disk number and internal attributes. The
        // external attributes follow as 32 bits.
        for (int i = 0; i < 4; ++i)
            le16(directory, 0);
        le32(directory, 0);
        le32(directory, offset);
        directory.append(file);
    }
    // Where the directory begins, taken before it is appended; the end record needs this number
    // together with the directory's length.
    const auto start = quint32(out.size());
    out.append(directory);
    le32(out, 0x06054b50);
    le16(out, 0);
    le16(out, 0);
    le16(out, quint16(entries.size()));
    le16(out, quint16(entries.size()));
    le32(out, quint32(directory.size()));
    le32(out, start);
    le16(out, 0);
    return out;
}

/// The mailbox's full backup: one .mbox per folder (each message with a scanned attachment,
/// about 50 MB in all for ana), the contacts as .vcf and the calendar as .ics and .json. Made
/// once per mailbox and server life.
const QByteArray &backupOf(const Box &box)
{
    // Keyed by address and kept from the first request on, so later changes to the mailbox do not
    // show in it. This also makes the size in "backup/preview" equal to that of the download.
    static QHash<QString, QByteArray> made;
    if (const auto it = made.constFind(box.email); it != made.constEnd())
        return *it;
    // A sorted map, so the folders enter the archive in a fixed order.
    QMap<QString, QByteArray> folders;
    Lcg lcg{quint32(qHash(box.email))};
    // Shares 50 MiB out among the messages; the test avoids a division by zero in an empty
    // mailbox. With 300 messages each gets 174,762 bytes.
    const qsizetype perMessage = box.msgs.isEmpty() ? 0 : (50 << 20) / box.msgs.size();
    for (const Msg &m : box.msgs) {
        QByteArray &mbox = folders[m.folder];
        QByteArray scan;
        scan.reserve(perMessage);
        // Base64 turns three bytes into four, so three quarters of the share are generated:
        // 131,071 raw bytes become 174,764 characters.
        while (scan.size() < perMessage * 3 / 4)
            scan.append(char(lcg.next() & 0xFF));
        QByteArray encoded = scan.toBase64();
        QByteArray wrapped;
        // Lines of 76 characters, the longest that MIME allows for base64; the last one may be
        // shorter.
        for (qsizetype at = 0; at < encoded.size(); at += 76)
            wrapped.append(encoded.mid(at, 76)).append('\n');
        const QByteArray when = m.date.toUTC().toString(Qt::RFC2822Date).toUtf8();
        // The line starting with "From " separates the messages of an mbox, and the blank line at
        // the end closes each. The message has two parts, its text (the snippet if it has none)
        // and the filler under the name of a PDF.
        mbox += "From " + m.fromAddr.toUtf8() + " " +
                m.date.toUTC().toString(QStringLiteral("ddd MMM d hh:mm:ss yyyy")).toUtf8() +
                "\nFrom: " + m.fromName.toUtf8() + " <" + m.fromAddr.toUtf8() +
                ">\nTo: " + m.toAddr.toUtf8() + "\nSubject: " + m.subject.toUtf8() +
                "\nDate: " + when +
                "\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"b1\"\n\n--b1\n"
                "Content-Type: text/plain; charset=utf-8\n\n" +
                (m.text.isEmpty() ? m.snippet : m.text).toUtf8() +
                "\n--b1\nContent-Type: application/pdf; name=\"digitalizacao.pdf\"\n"
                "Content-Transfer-Encoding: base64\n\n" +
                wrapped + "--b1--\n\n";
    }
    QList<std::pair<QString, QByteArray>> entries;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        entries.append({QStringLiteral("mail/") + it.key() + QStringLiteral(".mbox"), it.value()});
    QByteArray vcf;
    for (const QJsonValue &value : box.contacts) {
        const QJsonObject c = value.toObject();
        vcf += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + c.value("name").toString().toUtf8() +
               "\r\nEMAIL:" + c.value("email").toString().toUtf8() + "\r\nEND:VCARD\r\n";
    }
    entries.append({QStringLiteral("contacts.vcf"), vcf});
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//VelMail//backup//PT\r\n";
    for (const QJsonValue &value : box.events) {
        const QJsonObject e = value.toObject();
        ics += "BEGIN:VEVENT\r\nUID:" + e.value("id").toString().toUtf8() +
               "\r\nSUMMARY:" + e.value("title").toString().toUtf8() + "\r\nEND:VEVENT\r\n";
    }
    ics += "END:VCALENDAR\r\n";
    entries.append({QStringLiteral("calendar.ics"), ics});
    // The JSON copy has the complete entries, while the .ics above has just their ids and titles.
    entries.append({QStringLiteral("calendar.json"), QJsonDocument(box.events).toJson()});
    // Returns a reference to the stored copy, to be used before another mailbox's backup is added
    // to the table.
    return *made.insert(box.email, storedZip(entries));
}

QJsonObject settingsOf(const Box &box)
{
    QJsonObject s = box.settings;
    s.insert("email", box.email);
    // Fills a gap and leaves a stored value alone, even an empty one: a saved empty company stays
    // empty.
    const auto fill = [&s](const char *key, const QJsonValue &value) {
        if (!s.contains(QLatin1String(key)))
            s.insert(QLatin1String(key), value);
    };
    fill("displayName", box.name);
    fill("timezone", "America/Sao_Paulo");
    fill("language", "pt-BR");
    fill("company", "VELMAR");
    s.insert("canSwitchInterfaceLanguage", true);
    // Derived from the photo's bytes, whatever the stored settings say under the same key.
    s.insert("hasAvatar", !box.avatar.isEmpty());
    return s;
}

} // namespace sample_mail

void kMailboxPatchMe(KSampleServer &server, const QString &account, QJsonObject &me)
{
    using namespace sample_mail;
    // A mailbox nobody has opened yet is not created just for this; without stored changes there
    // is nothing to carry over, and me stays as it came.
    if (!server.state().contains(QStringLiteral("mail/box.") + account))
        return;
    const std::shared_ptr<Box> box = boxOf(server, account);
    const QJsonObject settings = settingsOf(*box);
    me.insert("hasAvatar", settings.value("hasAvatar").toBool());
    // "displayName" is there in any case, since settingsOf supplies one; "initials" is copied only
    // if stored.
    for (const char *key : {"displayName", "initials"})
        if (settings.contains(QLatin1String(key)))
            me.insert(QLatin1String(key), settings.value(QLatin1String(key)));
}

bool kMailboxAnswer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                    const QString &email, const QString &token, const QString &path)
{
    const KLocalHttpRequest &request = exchange->request();
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    // The mailbox switched to, not necessarily the one signed in with; everything below works on
    // that one.
    const QString account = kMailboxActive(server, token, email);
    const std::shared_ptr<Box> box = boxOf(server, account);
    const bool readOnly = account == u"arquivo@velmar.test";
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Takes the extra fields by value and adds "ok", so the results of saveDraft and scheduleMail
    // can be passed in directly.
    const auto ok = [&](QJsonObject extra = {}) {
        extra.insert("ok", true);
        answer(exchange, 200, extra);
        return true;
    };
    const auto refuseReadOnly = [&] {
        answer(exchange, 403, {{"error", "read_only"}, {"message", "Esta caixa é só leitura."}});
        return true;
    };

    // Covers the paths below "contacts/" with their own read-only check. The plain "contacts" is
    // the short search further down.
    if (path.startsWith(u"contacts/") &&
        kMailContactsAnswer(exchange, box->contacts, path, readOnly))
        return true;
    if (get && path == u"stream") {
        openStream(server, exchange, box);
        return true;
    }
    if (get && path == u"counts") {
        QJsonObject counts;
        // Folders without unread mail are listed too, with 0.
        for (const QString &folder : foldersOf(*box)) {
            qint64 unread = 0;
            for (const Msg &m : box->msgs)
                unread += m.folder == folder && m.unread ? 1 : 0;
            counts.insert(folder, QJsonObject{{"unread", unread}});
        }
        answer(exchange, 200, {{"counts", counts}});
        return true;
    }
    if (get && path == u"messages") {
        const QString folder = request.queryValue("folder").isEmpty()
                                   ? QStringLiteral("INBOX")
                                   : request.queryValue("folder");
        // Tabs exist in the inbox alone, so the parameter is ignored for other folders and does
        // not empty their lists.
        const QString tab = folder == u"INBOX" ? request.queryValue("tab") : QString();
        const int page = std::max(1, request.queryValue("page").toInt());
        // A missing or unreadable size converts to 0 and becomes 1, just as a missing page becomes
        // page 1.
        const int size = std::clamp(request.queryValue("size").toInt(), 1, 200);
        const QList<const Msg *> all = inFolder(*box, folder, tab);
        QJsonArray rows;
        // Page 2 with size 50 gives the rows 50 to 99, and a page past the end an empty list. The
        // products are computed in qsizetype because a large page number could overflow an int.
        for (qsizetype i = qsizetype(page - 1) * size; i < all.size() && i < qsizetype(page) * size;
             ++i)
            rows.append(rowOf(*all.at(i)));
        QJsonObject out{{"messages", rows}, {"total", qint64(all.size())}};
        // Counts of all four tabs, whichever one was asked for, while "total" is that of the
        // chosen tab.
        if (folder == u"INBOX")
            out.insert("counts", tabCounts(*box));
        answer(exchange, 200, out);
        return true;
    }
    if (get && path == u"folders")
        return foldersAnswer(exchange, *box, path, body);
    if (get && path == u"search")
        return searchAnswer(exchange, *box, request);
    if (get && path == u"thread") {
        // The subject sent may carry answer marks; both sides are reduced to the topic before they
        // are compared. The result is oldest first, unlike the lists.
        const QString wanted = baseSubject(request.queryValue("subject"));
        QList<const Msg *> found;
        for (const Msg &m : box->msgs) {
            // A conversation spans the mailbox (the answers in the sent folder and the trash
            // too), not the spam; a search stays in its folder.
            if (path == u"thread" && m.folder == u"INBOX.spam")
                continue;
            if (baseSubject(m.subject).compare(wanted, Qt::CaseInsensitive) == 0)
                found.append(&m);
        }
        std::sort(found.begin(), found.end(),
                  [](const Msg *a, const Msg *b) { return a->date < b->date; });
        QJsonArray rows;
        for (const Msg *m : std::as_const(found))
            rows.append(rowOf(*m));
        answer(exchange, 200, {{"messages", rows}});
        return true;
    }
    if (get && path.startsWith(u"message/")) {
        // 8 is the length of "message/"; what is not a number becomes 0 and ends in the 404.
        // Opening a message does not mark it as read.
        const qint64 uid = path.mid(8).toLongLong();
        const QString folder = request.queryValue("folder");
        for (const Msg &m : box->msgs) {
            if (m.uid == uid && (folder.isEmpty() || m.folder == folder)) {
                answer(exchange, 200, fullOf(*box, m));
                return true;
            }
        }
        answer(exchange, 404, {{"error", "not_found"}, {"message", "Mensagem não encontrada."}});
        return true;
    }
    if (get && path.startsWith(u"attachment/")) {
        attachmentAnswer(server, exchange, *box, path);
        return true;
    }
    // Photos of two colleagues; everyone else has none.
    if (get && path == u"avatar/by-email") {
        const QString email = request.queryValue("email").toLower();
        const char *photo = email == u"ricardo.mendes@velmar.test" ? "3.jpg"
                            : email == u"juliana.sato@velmar.test" ? "2.jpg"
                                                                   : nullptr;
        // Built even without a photo; the test for photo comes first in the condition below, so
        // that path is not opened.
        QFile file(server.dataDir() + QStringLiteral("/media/uploads/people/") +
                   QString::fromLatin1(photo ? photo : ""));
        if (!photo || !file.open(QIODevice::ReadOnly)) {
            answer(exchange, 404, {{"error", "not_found"}});
            return true;
        }
        exchange->respond(200, {{"Content-Type", "image/jpeg"}}, file.readAll());
        return true;
    }
    if (get && path == u"quota") {
        answer(exchange, 200, {{"quota", QJsonObject{{"used", box->used}, {"limit", box->limit}}}});
        return true;
    }
    if (get && path == u"contacts") {
        const QString q = request.queryValue("q").trimmed();
        QJsonArray out;
        for (const QJsonValue &c : box->contacts) {
            const QJsonObject o = c.toObject();
            if (q.isEmpty() || o.value("email").toString().contains(q, Qt::CaseInsensitive) ||
                o.value("name").toString().contains(q, Qt::CaseInsensitive))
                out.append(o);
        }
        answer(exchange, 200, {{"contacts", out}});
        return true;
    }
    if (get && path == u"calendar/events") {
        answer(exchange, 200, {{"events", box->events}, {"audiences", box->audiences}});
        return true;
    }
    if (get && path == u"settings") {
        answer(exchange, 200, settingsOf(*box));
        return true;
    }
    if (get && path == u"avatar") {
        if (box->avatar.isEmpty()) {
            answer(exchange, 404, {{"error", "not_found"}});
            return true;
        }
        exchange->respond(200, {{"Content-Type", "image/jpeg"}}, box->avatar);
        return true;
    }
    if (get && path == u"scheduled")
        return scheduledAnswer(exchange, *box, path, body);
    if (get && path == u"backup/preview") {
        // Reporting the size means building the complete backup, so the first call for a mailbox
        // takes the time and later ones use the stored copy.
        answer(exchange, 200,
               {{"messages", qint64(box->msgs.size())},
                {"bytes", qint64(backupOf(*box).size())},
                {"contacts", qint64(box->contacts.size())}});
        return true;
    }
    if (get && path == u"backup") {
        exchange->respond(200,
                          {{"Content-Type", "application/zip"},
                           {"Content-Disposition", "attachment; filename=\"velmail-backup.zip\""}},
                          backupOf(*box));
        return true;
    }
    if (get && path == u"carddav") {
        answer(exchange, 200,
               {{"url", box->carddavUrl},
                {"user", box->carddavUser},
                {"configured", box->carddavConfigured},
                {"lastSync", box->carddavLastSync}});
        return true;
    }
    if (get && (path.startsWith(u"ai/job/") || path.startsWith(u"chat/job/"))) {
        // Everything after the second slash is the job's id: "chat/job/chat-1" gives "chat-1".
        answer(exchange, 200, pollJob(server, path.section(QLatin1Char('/'), 2)));
        return true;
    }
    // From here on only POST requests are left.
    if (!post)
        return false;

    if (path == u"action/batch") {
        // Stands before the general read-only check because a preview is allowed there too; batch
        // itself refuses the rest, and its "ok" decides between 200 and 403.
        const QJsonObject result = batch(*box, body, readOnly);
        answer(exchange, result.value("ok").toBool() ? 200 : 403, result);
        return true;
    }
    if (path == u"action") {
        if (readOnly)
            return refuseReadOnly();
        // A single action is a batch with one item and one uid. Without "expand" it touches that
        // message and not its conversation.
        QJsonObject one{
            {"op", body.value("op")},
            {"items", QJsonArray{QJsonObject{{"folder", body.value("folder")},
                                             {"uids", QJsonArray{body.value("uid")}}}}}};
        batch(*box, one, false);
        return ok();
    }
    if (path == u"chat") {
        // The answer is worked out at once from the mailbox as it is now and handed over by the
        // polls. It changes no message, so a read-only mailbox may chat as well.
        answer(exchange, 200, startJob(server, "chat", chatReply(*box, body)));
        return true;
    }
    // The switch is let through so that the user can leave a read-only mailbox. It matches nothing
    // below and returns false, which passes it on to the caller.
    if (readOnly && path != u"accounts/switch")
        return refuseReadOnly();
    if (path == u"send")
        return answerSend(exchange, *box, request);
    if (path == u"carddav/save") {
        box->carddavUrl = body.value("url").toString().trimmed();
        box->carddavUser = body.value("user").toString().trimmed();
        // A blank password keeps the one saved before; the first save needs one.
        const bool hasPassword = !body.value("password").toString().isEmpty();
        // Once configured, a new address with a blank password keeps the flag, while an empty
        // address or user clears it.
        box->carddavConfigured = !box->carddavUrl.isEmpty() && !box->carddavUser.isEmpty() &&
                                 (hasPassword || box->carddavConfigured);
        return ok();
    }
    if (path == u"carddav/sync") {
        if (!box->carddavConfigured) {
            answer(exchange, 400,
                   {{"error", "not_configured"}, {"message", "CardDAV não configurado."}});
            return true;
        }
        // Records the time alone: the counts answered are fixed numbers, and the contacts stay as
        // they are.
        box->carddavLastSync = QDateTime::currentMSecsSinceEpoch();
        return ok({{"pulled", QJsonObject{{"added", 2}, {"updated", 1}}}});
    }
    if (path == u"draft")
        return ok(saveDraft(*box, body));
    if (path == u"schedule")
        return ok(scheduleMail(*box, body));
    if (path.startsWith(u"scheduled/"))
        return scheduledAnswer(exchange, *box, path, body);
    if (path == u"folders" || path.startsWith(u"folders/"))
        return foldersAnswer(exchange, *box, path, body);
    if (path == u"calendar/events") {
        QJsonObject event = body;
        // An entry with an id replaces that entry; one without is new.
        const QString id = event.value("id").toString();
        if (id.isEmpty()) {
            // Uses the mailbox's common counter, so the first new entry may be "e5000", well away
            // from the seeded e1 to e20.
            event.insert("id", QStringLiteral("e") + QString::number(box->nextUid++));
            box->events.append(event);
            return ok({{"event", event}});
        }
        for (qsizetype i = 0; i < box->events.size(); ++i) {
            QJsonObject old = box->events.at(i).toObject();
            if (old.value("id").toString() != id)
                continue;
            // Asks the stored entry and not the request, so a client cannot get round the flag by
            // sending its own.
            if (old.value("readonly").toBool()) {
                answer(exchange, 403,
                       {{"ok", false}, {"error", "read_only"}, {"message", "read-only event"}});
                return true;
            }
            // What the editor sends replaces the entry's own fields; the agenda's stay.
            for (auto it = event.begin(); it != event.end(); ++it)
                old.insert(it.key(), it.value());
            // "scope" decides where the entry belongs after the change; without "brisel" in it the
            // entry becomes the user's own.
            old.insert("source", event.value("scope").toString() == u"brisel"
                                     ? QStringLiteral("brisel")
                                     : QString());
            // old is a copy, so it has to be written back.
            box->events[i] = old;
            return ok({{"event", old}});
        }
        answer(exchange, 404,
               {{"ok", false}, {"error", "not_found"}, {"message", "no such event"}});
        return true;
    }
    if (path == u"calendar/events/delete") {
        // After a removal the next entry moves into the same place, and stepping back once lets
        // the loop look at it. An id that matches nothing still answers ok.
        for (qsizetype i = 0; i < box->events.size(); ++i)
            if (box->events.at(i).toObject().value("id") == body.value("id"))
                box->events.removeAt(i--);
        return ok();
    }
    if (path == u"settings") {
        // A key that is sent replaces its stored value as a whole, nested objects too: "recovery"
        // with just a phone loses the e-mails. Keys not sent stay.
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (it.key() != u"ai") {
                box->settings.insert(it.key(), it.value());
                continue;
            }
            // A key is kept as "a key is saved", never answered; none sent keeps the saved one.
            QJsonObject ai = it.value().toObject();
            // Read before the new object replaces the old one, as the incoming one does not have
            // to say whether a key exists.
            const bool hadKey = box->settings.value("ai").toObject().value("hasKey").toBool();
            const bool newKey = !ai.value("apiKey").toString().trimmed().isEmpty();
            ai.remove("apiKey");
            ai.insert("hasKey", hadKey || newKey);
            box->settings.insert("ai", ai);
        }
        answer(exchange, 200, settingsOf(*box));
        return true;
    }
    if (path == u"avatar") {
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
        const KSamplePart *photo = parts ? kSamplePart(*parts, QStringLiteral("avatar")) : nullptr;
        // Wants a file part named "avatar" with content; a form that cannot be read ends here too,
        // because photo is then null.
        if (!photo || !photo->file || photo->value.isEmpty()) {
            answer(exchange, 400,
                   {{"error", "bad_image"}, {"message", "Envie uma imagem JPEG ou PNG."}});
            return true;
        }
        box->avatar = photo->value;
        box->settings.insert("hasAvatar", true);
        return ok({{"hasAvatar", true}});
    }
    if (path == u"avatar/remove") {
        box->avatar.clear();
        box->settings.insert("hasAvatar", false);
        return ok({{"hasAvatar", false}});
    }
    if (path == u"password/change") {
        // Nothing of the passwords is kept: the request waits for the administrator.
        if (body.value("currentPassword").toString().isEmpty()) {
            answer(exchange, 403,
                   {{"error", "managed"},
                    {"message", "Informe a senha atual. A troca é aprovada pelo suporte de TI."}});
            return true;
        }
        return ok({{"message", "Pedido registrado: o suporte de TI conclui a troca em até um "
                               "dia útil."}});
    }
    // A POST path unknown here is left to the caller.
    return false;
}
