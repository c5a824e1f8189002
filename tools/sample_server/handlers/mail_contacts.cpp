/*
 * Answers address-book requests on a QJsonArray that the caller owns, and holds no state of its
 * own: seeding appends fixed table rows to it, and the request handler reads and changes it in
 * place. A contact is a JSON object found by its address without regard to letter case, and its
 * "readonly" flag keeps staff entries out of saving, deleting and importing. In the handler the
 * reads come first, then the check for a read-only mailbox, then the writes, so such a mailbox can
 * still be listed and exported. A false return means nothing was answered and the caller may try
 * another handler.
 */
#include "handlers/mail_contacts.h"

#include "sample_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace mail_contacts_detail {

// The strings are UTF-8 literals, and a missing detail is written as "" and not as a null pointer:
// objectOf reads the first character of company and jobTitle without testing the pointer.
struct Entry {
    const char *name;
    const char *email;
    const char *phone;
    const char *company;
    const char *jobTitle;
    const char *group;
};

// Ana's own contacts: e-mail ones, phone-only ones ("tel:"), accented, kanji and nameless.
const Entry kPersonal[] = {
    {"Élodie Martin", "elodie.martin@atelier-lumiere.test", "+33 6 12 34 56 78", "Atelier Lumière",
     "Designer de interiores", "pessoal"},
    {"Ñandu Logística", "contato@nandu-logistica.test", "+54 11 4321-9876", "Ñandu Logística", "",
     "pessoal"},
    {"山田 太郎", "yamada@yamada-seisakusho.test", "090-1234-5678", "山田製作所", "部長",
     "pessoal"},
    {"佐藤 花子", "hanako.sato@sato-shoji.test", "080-2345-6789", "佐藤商事", "", "pessoal"},
    {"", "3d-print@fabrica3.test", "", "", "", "pessoal"},
    {"Takeshi Mori", "tel:+819012345678", "+81-90-1234-5678", "", "", "pessoal"},
    {"", "tel:+5511987654321", "+55 11 98765-4321", "", "", "pessoal"},
    {"Lucas Prado", "lucas.prado@construtora-prado.test", "+55 11 3456-7890", "Construtora Prado",
     "Engenheiro civil", "pessoal"},
    {"Gabriela Nunes", "gabriela.nunes@nunes-arquitetura.test", "+55 21 99876-5432",
     "Nunes Arquitetura", "Arquiteta", "pessoal"},
    {"Hiroshi Kobayashi", "h.kobayashi@kobayashi-kogyo.test", "", "小林工業", "営業課長",
     "pessoal"},
    {"Isabela Rocha", "isabela.rocha@gmail.test", "+55 11 91234-5678", "", "", "pessoal"},
    {"Otávio Lima", "otavio.lima@lima-metais.test", "", "Lima Metais", "Comprador", "pessoal"},
    {"Vanessa Queiroz", "vanessa@queiroz-seguros.test", "+55 11 2233-4455", "Queiroz Seguros",
     "Corretora", "pessoal"},
    {"Wagner Xavier", "wagner.xavier@xavier-frete.test", "", "Xavier Frete", "", "pessoal"},
    {"Zilda Andrade", "zilda.andrade@andrade-contabil.test", "+55 11 97777-1212",
     "Andrade Contábil", "Contadora", "pessoal"},
    {"Dona Marta (zeladora)", "tel:+551140028922", "+55 11 4002-8922", "", "", "pessoal"},
};

// More of the workspace's staff directory (read-only here).
const Entry kDirectory[] = {
    {"Aiko Tanaka", "aiko.tanaka@velmar.test", "+81 3-1234-5678", "VELMAR", "Qualidade", "brisel"},
    {"Daniel Moreira", "daniel.moreira@velmar.test", "+55 11 4002-8930", "VELMAR",
     "Supervisor de produção", "brisel"},
    {"Naoki Fujita", "naoki.fujita@velmar.test", "", "VELMAR", "Engenharia", "brisel"},
    {"Sérgio Bastos", "sergio.bastos@velmar.test", "+55 11 4002-8941", "VELMAR", "Logística",
     "brisel"},
    {"Yumi Kato", "yumi.kato@velmar.test", "", "VELMAR", "Recursos humanos", "brisel"},
};

QJsonObject objectOf(const Entry &e)
{
    QJsonObject o{{"email", QString::fromUtf8(e.email)},
                  {"name", QString::fromUtf8(e.name)},
                  {"phone", QString::fromUtf8(e.phone)},
                  {"saved", true},
                  {"sourceGroup", QString::fromUtf8(e.group)}};
    // An empty company leaves the key out, while name and phone are present even when they are
    // empty strings.
    if (*e.company)
        o.insert("company", QString::fromUtf8(e.company));
    // The two groups spell this key differently: Aiko Tanaka gets "job_title", Élodie Martin gets
    // "jobTitle". Code that shows both groups has to look for both.
    if (*e.jobTitle)
        o.insert(o.value("sourceGroup").toString() == u"brisel" ? "job_title" : "jobTitle",
                 QString::fromUtf8(e.jobTitle));
    // Saving, deleting and importing test this flag and not the group, so a directory entry
    // without it could be overwritten.
    if (o.value("sourceGroup").toString() == u"brisel")
        o.insert("readonly", true);
    return o;
}

/// The name (else the address) without accents, in lower case; names outside A to Z last.
QString sortKey(const QJsonObject &contact)
{
    QString text = contact.value("name").toString().trimmed();
    if (text.isEmpty())
        text = contact.value("email").toString();
    QString folded;
    // Decomposition splits a letter from its accent; dropping the accent then lets "Élodie" sort
    // as "elodie" and "Ñandu" as "nandu".
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c.toLower());
    const QChar first = folded.isEmpty() ? QChar() : folded.at(0);
    return (first >= u'a' && first <= u'z' ? QStringLiteral("0") : QStringLiteral("1")) + folded;
}

// A linear search that returns the first match, or -1. An empty address would equal a contact that
// has none, so a caller with optional input tests for that first, as saving does with its keys.
qsizetype indexOf(const QJsonArray &contacts, const QString &email)
{
    const QString wanted = email.trimmed().toLower();
    for (qsizetype i = 0; i < contacts.size(); ++i)
        if (contacts.at(i).toObject().value("email").toString().toLower() == wanted)
            return i;
    return -1;
}

void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Quotes a cell only when it holds a comma, a quote or a line feed, and doubles the quotes inside:
// A "B", C becomes "A ""B"", C". The text is taken by value because replace changes it.
QString csvField(QString text)
{
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n'))
        return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

/// The personal contacts as vCard 3.0 or CSV text.
QByteArray exportOf(const QJsonArray &contacts, const QString &format)
{
    QString out;
    if (format == u"csv")
        out = QStringLiteral("name,email,phone,company\r\n");
    for (const QJsonValue &value : contacts) {
        const QJsonObject c = value.toObject();
        // Directory staff and addresses merely written to ("saved" false) stay out of the export.
        if (c.value("sourceGroup").toString() == u"brisel" || !c.value("saved").toBool())
            continue;
        const QString email = c.value("email").toString();
        // A "tel:" address is just the key of a phone-only contact, so it is not exported as
        // e-mail: Takeshi Mori's CSV row is "Takeshi Mori,,+81-90-1234-5678,".
        const bool tel = email.startsWith(u"tel:");
        if (format == u"csv") {
            out += csvField(c.value("name").toString()) + u',' + csvField(tel ? QString() : email) +
                   u',' + csvField(c.value("phone").toString()) + u',' +
                   csvField(c.value("company").toString()) + QStringLiteral("\r\n");
            continue;
        }
        // FN is written even for a nameless contact, because vCard 3.0 requires that property; the
        // other lines are left out when they have no value.
        out += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:") + c.value("name").toString() +
               QStringLiteral("\r\n");
        if (!tel)
            out += QStringLiteral("EMAIL:") + email + QStringLiteral("\r\n");
        if (!c.value("phone").toString().isEmpty())
            out += QStringLiteral("TEL:") + c.value("phone").toString() + QStringLiteral("\r\n");
        if (!c.value("company").toString().isEmpty())
            out += QStringLiteral("ORG:") + c.value("company").toString() + QStringLiteral("\r\n");
        out += QStringLiteral("END:VCARD\r\n");
    }
    return out.toUtf8();
}

/// The contacts a vCard or CSV text holds: name, address and phone each.
QList<QJsonObject> importOf(const QString &content)
{
    QList<QJsonObject> out;
    // The text itself decides the format; what does not contain a vCard opening is read as CSV.
    if (content.contains(QStringLiteral("BEGIN:VCARD"), Qt::CaseInsensitive)) {
        QJsonObject card;
        for (const QString &raw : content.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            const QString line = raw.trimmed();
            const qsizetype colon = line.indexOf(u':');
            if (colon < 0)
                continue;
            const QString key = line.left(colon).section(u';', 0, 0).toUpper();
            const QString value = line.mid(colon + 1).trimmed();
            // BEGIN empties the card so that nothing leaks in from the one before. The first EMAIL
            // and the first TEL win, and a card is kept only at its END, so a truncated last one
            // is dropped.
            if (key == u"BEGIN")
                card = {};
            else if (key == u"FN")
                card.insert("name", value);
            else if (key == u"EMAIL" && !card.contains("email"))
                card.insert("email", value.toLower());
            else if (key == u"TEL" && !card.contains("phone"))
                card.insert("phone", value);
            else if (key == u"END")
                out.append(card);
        }
        return out;
    }
    const QStringList lines = content.split(QRegularExpression(QStringLiteral("\r?\n")));
    // Starts at 1 because the first line is the header. Blank lines fall out through the two-cell
    // minimum, and cells.value(2) gives an empty phone when a row has just two cells.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(u',');
        if (cells.size() < 2)
            continue;
        out.append(QJsonObject{{"name", cells.at(0).trimmed()},
                               {"email", cells.at(1).trimmed().toLower()},
                               {"phone", cells.value(2).trimmed()}});
    }
    return out;
}

} // namespace mail_contacts_detail

using namespace mail_contacts_detail;

// Appends without clearing or looking for duplicates, so calling it twice on one array would
// double the entries.
void kMailSeedAddressBook(QJsonArray &contacts)
{
    for (const Entry &e : kPersonal) {
        QJsonObject contact = objectOf(e);
        // One with more addresses than its own.
        if (contact.value("name").toString() == u"Lucas Prado")
            contact.insert("emails", QJsonArray{"obras@construtora-prado.test"});
        contacts.append(contact);
    }
    for (const Entry &e : kDirectory)
        contacts.append(objectOf(e));
}

bool kMailContactsAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, QJsonArray &contacts,
                         const QString &path, bool readOnly)
{
    const KLocalHttpRequest &request = exchange->request();
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    // A body that is missing or is not a JSON object becomes an empty object, so the fields read
    // from it below come out as empty strings.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const auto refuse = [&](int status, const char *code, const char *message) {
        reply(exchange, status, {{"error", code}, {"message", QString::fromUtf8(message)}});
        return true;
    };
    if (get && path == u"contacts/all") {
        QList<QJsonObject> sorted;
        qint64 brisel = 0;
        for (const QJsonValue &value : contacts) {
            sorted.append(value.toObject());
            // The comparison adds 0 or 1. "personal" is then whatever is not "brisel", unsaved
            // recent addresses included: 40 contacts with 15 of the directory answer 25 and 15.
            brisel += sorted.last().value("sourceGroup").toString() == u"brisel";
        }
        // Sorts a copy, so the stored order stays as it is; being stable, it leaves contacts with
        // equal keys in that stored order.
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const QJsonObject &a, const QJsonObject &b) { return sortKey(a) < sortKey(b); });
        QJsonArray list;
        for (const QJsonObject &each : sorted)
            list.append(each);
        reply(exchange, 200,
              {{"contacts", list},
               {"counts",
                QJsonObject{{"personal", qint64(sorted.size()) - brisel}, {"brisel", brisel}}}});
        return true;
    }
    if (get && path == u"contacts/resolve") {
        const QString email = request.queryValue("email").trimmed();
        const qsizetype at = indexOf(contacts, email);
        // An unknown address is not an error: the answer is 200 with just the address, trimmed.
        reply(exchange, 200, at < 0 ? QJsonObject{{"email", email}} : contacts.at(at).toObject());
        return true;
    }
    if (get && path == u"contacts/export") {
        const QString format =
            request.queryValue("format") == u"csv" ? QStringLiteral("csv") : QStringLiteral("vcf");
        exchange->respond(200,
                          {{"Content-Type", format == u"csv" ? "text/csv; charset=utf-8"
                                                             : "text/vcard; charset=utf-8"}},
                          exportOf(contacts, format));
        return true;
    }
    if (!post || !path.startsWith(u"contacts/"))
        return false;
    // Stands before the single operations, so in a read-only mailbox even an unknown POST below
    // "contacts/" answers 403.
    if (readOnly)
        return refuse(403, "read_only", "Esta caixa é só leitura.");
    if (path == u"contacts/save") {
        const QString email = body.value("email").toString().trimmed().toLower();
        if (!email.contains(u'@'))
            return refuse(400, "invalid", "E-mail inválido.");
        const QString old = body.value("old").toString();
        // Both the former and the new address are checked before anything changes, so a contact
        // can be renamed neither away from a directory entry nor onto one.
        for (const QString &key : {old, email}) {
            const qsizetype at = key.isEmpty() ? -1 : indexOf(contacts, key);
            if (at >= 0 && contacts.at(at).toObject().value("readonly").toBool())
                return refuse(403, "read_only", "Contato do diretório BRISEL.");
        }
        QJsonObject contact = body;
        contact.remove("old");
        // Has to happen before the old record is removed. If that record had no photo, the
        // inserted value is undefined, which QJsonObject treats as leaving the key out.
        if (!contact.contains("photo") && !old.isEmpty()) {
            const qsizetype was = indexOf(contacts, old);
            if (was >= 0)
                contact.insert("photo", contacts.at(was).toObject().value("photo"));
        }
        contact.insert("email", email);
        contact.insert("saved", true);
        contact.insert("sourceGroup", "pessoal");
        // Removes the record under both addresses, so a rename onto an existing contact leaves one
        // entry. When both are the same, the second lookup finds nothing.
        for (const QString &key : {old, email}) {
            const qsizetype at = key.isEmpty() ? -1 : indexOf(contacts, key);
            if (at >= 0)
                contacts.removeAt(at);
        }
        contacts.append(contact);
        reply(exchange, 200, {{"ok", true}, {"contact", contact}});
        return true;
    }
    if (path == u"contacts/delete") {
        const qsizetype at = indexOf(contacts, body.value("email").toString());
        if (at >= 0 && contacts.at(at).toObject().value("readonly").toBool())
            return refuse(403, "read_only", "Contato do diretório BRISEL.");
        // Deleting an address that is not there still answers ok.
        if (at >= 0)
            contacts.removeAt(at);
        reply(exchange, 200, {{"ok", true}});
        return true;
    }
    if (path == u"contacts/import") {
        qint64 added = 0;
        qint64 updated = 0;
        for (QJsonObject contact : importOf(body.value("content").toString())) {
            const QString email = contact.value("email").toString();
            // Skipped rows, here and for directory entries below, show up in neither counter.
            if (!email.contains(u'@'))
                continue;
            contact.insert("saved", true);
            contact.insert("sourceGroup", "pessoal");
            const qsizetype at = indexOf(contacts, email);
            if (at >= 0 && contacts.at(at).toObject().value("readonly").toBool())
                continue;
            if (at >= 0) {
                // Replaces the whole record and does not merge it. An address that comes twice in
                // one text is therefore counted once as added and once as updated.
                contacts.replace(at, contact);
                ++updated;
            } else {
                contacts.append(contact);
                ++added;
            }
        }
        reply(exchange, 200, {{"ok", true}, {"added", added}, {"updated", updated}});
        return true;
    }
    return false;
}
