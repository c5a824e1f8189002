// The free account's staff profile on the sample mail service (livre@velmar.test in the demo):
//   GET  free/profile                   the profile: status, schema, personal, photos, documents
//   POST free/profile/save              {"personal":{…},"consent":true} → the profile, kept
//   POST free/profile/photo             multipart kind + file → {"ok":true}; the photo is stored
//   GET  free/profile/postal?zip=       addresses of a postal code (1000001: one, 0600000: two)
//   POST free/profile/document          multipart type, side + file → {"ok":true,"ocr":{…}}
//   POST free/profile/document/confirm  {"type":…,"values":{…}} → {"ok":true}; in review
//   GET  free/profile/file/<name>.jpg   a stored picture (drawn here)
// The profile lives in the server's state under "mail/profile.<email>".
#include "handlers/mail_profile.h"

#include "multipart.h"
#include "sample_server.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <functional>

namespace {

// Serves one staff profile per mailbox user from a JSON object that is loaded, changed and written
// back whole. Each request first gets its profile from `profileOf`, which falls back to a built-in
// starting profile; the POST branches edit that copy and must call `keepProfile`, or the change is
// gone after the reply. Uploaded pictures are kept beside the profile in the server state, under a
// key built from the email and the file name, and the profile holds just their URLs. A document
// takes two steps: the upload stores the picture and returns a canned reading, then the confirm
// stores the values and moves the status.
const QString kProfileBase = QStringLiteral("free/profile");

// Writes "editable" only when it is false, so a field without that key counts as editable. In the
// starting schema `name_kanji` is the one field that carries it.
QJsonObject schemaField(const char *key, bool required, bool editable = true)
{
    QJsonObject out{{"key", key}, {"required", required}};
    if (!editable)
        out.insert("editable", false);
    return out;
}

// Leaves out "kind" and "options" when they are not given, so a plain field is just its key.
// `docField("name")` gives {"key":"name"}, while the account type carries "select" and its three
// choices.
QJsonObject docField(const char *key, const char *kind = nullptr, QJsonArray options = {})
{
    QJsonObject out{{"key", key}};
    if (kind)
        out.insert("kind", kind);
    if (!options.isEmpty())
        out.insert("options", options);
    return out;
}

// Builds the profile of a user who has not changed anything yet, with documents in the approved,
// rejected and missing states. The file URLs set here use four names that the GET `/file/` branch
// knows how to draw; a new URL needs its name added there too, or it answers 404 until a picture
// is stored under it.
QJsonObject initialProfile()
{
    return QJsonObject{
        {"status", "incomplete"},
        {"source", "product"},
        {"read_only", false},
        {"consented", false},
        {"missing", QJsonArray{"body", "my_number_card"}},
        {"schema",
         QJsonArray{schemaField("name_kanji", true, false), schemaField("name_kana", true),
                    schemaField("birth_date", true), schemaField("phone", true),
                    schemaField("postal_code", true), schemaField("address", true),
                    schemaField("emergency_name", false), schemaField("emergency_phone", false),
                    schemaField("nationality", false)}},
        {"personal", QJsonObject{{"name_kanji", "シルバ ルアナ"},
                                 {"name_kana", "シルバ ルアナ"},
                                 {"birth_date", "1994-07-21"},
                                 {"phone", "090-1234-5678"},
                                 {"postal_code", "100-0001"},
                                 {"address", "東京都千代田区千代田1-1"},
                                 {"nationality", "Brasil"}}},
        {"photos", QJsonArray{QJsonObject{{"kind", "face"},
                                          {"required", true},
                                          {"url", kProfileBase + "/file/face.jpg"}},
                              QJsonObject{{"kind", "body"}, {"required", true}}}},
        {"documents",
         QJsonArray{
             QJsonObject{
                 {"type", "drivers_license"},
                 {"required", true},
                 {"sides", QJsonArray{"front", "back"}},
                 {"status", "approved"},
                 {"days_to_expire", 12},
                 {"expires_on", "2026-12-31"},
                 {"fields", QJsonArray{docField("name"), docField("number"),
                                       docField("expires_on", "date"), docField("license_class")}},
                 {"values", QJsonObject{{"name", "SILVA LUANA"},
                                        {"number", "301234567890"},
                                        {"expires_on", "2026-12-31"},
                                        {"license_class", "普通"}}},
                 {"files", QJsonObject{{"front", kProfileBase + "/file/license-front.jpg"},
                                       {"back", kProfileBase + "/file/license-back.jpg"}}}},
             QJsonObject{
                 {"type", "residence_card"},
                 {"required", true},
                 {"status", "rejected"},
                 {"review_note", "写真が暗くて読めません。明るい場所で撮り直してください。"},
                 {"fields",
                  QJsonArray{docField("name"), docField("number"), docField("status_of_residence"),
                             docField("expires_on", "date"), docField("work_restriction")}},
                 {"values", QJsonObject{{"name", "SILVA LUANA"}}},
                 {"files", QJsonObject{{"front", kProfileBase + "/file/residence-front.jpg"}}}},
             QJsonObject{{"type", "my_number_card"},
                         {"required", false},
                         {"status", "missing"},
                         {"fields", QJsonArray{docField("name"), docField("my_number_masked")}}},
             QJsonObject{
                 {"type", "bank_account"},
                 {"required", true},
                 {"status", "missing"},
                 {"fields",
                  QJsonArray{docField("bank_name"), docField("branch_name"),
                             docField("account_type", "select", QJsonArray{"普通", "当座", "貯蓄"}),
                             docField("account_number"), docField("account_holder")}}}}}};
}

// Reading does not store anything: a user without a saved profile gets a fresh starting profile on
// each call, until a POST branch keeps one. Once kept, the stored copy wins, so later edits to
// `initialProfile` do not reach that user while the state lasts.
QJsonObject profileOf(KSampleServer &server, const QString &email)
{
    const QVariant stored = server.state().value(QStringLiteral("mail/profile.") + email);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).object();
    return initialProfile();
}

// Replaces the whole stored profile, so `profile` must be the complete object that came from
// `profileOf`, not just the changed part.
void keepProfile(KSampleServer &server, const QString &email, const QJsonObject &profile)
{
    server.state().insert(QStringLiteral("mail/profile.") + email,
                          QJsonDocument(profile).toJson(QJsonDocument::Compact));
}

void profileReply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                  const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

/// What the reader "finds" on each document type.
QJsonObject readingOf(const QString &type, const QString &side)
{
    if (type == u"my_number_card")
        return {{"fields", QJsonObject{{"name", "SILVA LUANA"}, {"number", "1234 5678 9012"}}}};
    if (type == u"residence_card")
        return {{"fields", QJsonObject{{"name", "SILVA LUANA"},
                                       {"number", "AB12345678CD"},
                                       {"status_of_residence", "定住者"},
                                       {"expires_on", "2028-05-31"},
                                       {"work_restriction", "就労制限なし"}}}};
    // Only "front" gives the name, number and expiry; any other side value is read as the back,
    // which yields the conditions alone.
    if (type == u"drivers_license")
        return side == u"front" ? QJsonObject{{"fields", QJsonObject{{"name", "SILVA LUANA"},
                                                                     {"number", "301234567890"},
                                                                     {"expires_on", "2029-08-21"}}}}
                                : QJsonObject{{"fields", QJsonObject{{"conditions", "眼鏡等"}}}};
    if (type == u"bank_account")
        return {{"fields", QJsonObject{{"bank_name", "みずほ銀行"},
                                       {"branch_name", "東京営業部"},
                                       {"account_type", "普通"},
                                       {"account_number", "1234567"},
                                       {"account_holder", "シルバ ルアナ"}}}};
    // An unknown type still gets a "fields" object, an empty one, so the reply to an upload keeps
    // the same shape for each type.
    return {{"fields", QJsonObject()}};
}

/// A stored picture: a soft card or portrait drawn for the demo.
QByteArray pictureOf(const QString &name)
{
    // The name's prefix picks both shape and colour: "face" and "body" are upright portraits of
    // 480 by 600, anything else is a card of 856 by 540.
    const bool portrait = name.startsWith(u"face") || name.startsWith(u"body");
    QImage image(portrait ? QSize(480, 600) : QSize(856, 540), QImage::Format_RGB32);
    const QColor base = name.startsWith(u"face")        ? QColor(0xD8, 0xE6, 0xF3)
                        : name.startsWith(u"license")   ? QColor(0xE4, 0xF1, 0xE2)
                        : name.startsWith(u"residence") ? QColor(0xEE, 0xE6, 0xF5)
                                                        : QColor(0xF2, 0xEC, 0xDF);
    image.fill(base);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(base.darker(125));
    if (portrait) {
        painter.drawEllipse(QPointF(240, 230), 110, 135);
        // The shoulders start at y 400 and are 260 high, so they end at 660, below the 600 pixel
        // edge; the cut makes the figure run out of the picture.
        painter.drawRoundedRect(QRectF(90, 400, 300, 260), 120, 120);
    } else {
        painter.drawRoundedRect(QRectF(40, 120, 230, 290), 16, 16);
        // Five bars stand in for lines of text, each 56 lower and 50 shorter than the one before:
        // y runs from 140 to 364 and width from 480 down to 280.
        for (int i = 0; i < 5; ++i)
            painter.drawRoundedRect(QRectF(310, 140 + i * 56, 480 - i * 50, 22), 8, 8);
    }
    // The painter is finished before the image is encoded, so that no drawing is still open on it
    // when `save` reads the pixels.
    painter.end();
    // The buffer is made without an outside array, so it writes to its own one, and `data()` hands
    // back a copy that outlives it.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPG", 85);
    return out.data();
}

// Takes the array by value and returns the edited copy, so the caller has to insert the result
// back into the profile. `change` runs on each document whose type matches; when none does, the
// array comes back unchanged and the caller is not told.
QJsonArray withDocument(QJsonArray documents, const QString &type,
                        const std::function<void(QJsonObject &)> &change)
{
    for (qsizetype i = 0; i < documents.size(); ++i) {
        QJsonObject doc = documents.at(i).toObject();
        if (doc.value("type").toString() == type) {
            change(doc);
            // `toObject` gave a copy of the element, so without this replacement the edit made by
            // `change` would be lost.
            documents.replace(i, doc);
        }
    }
    return documents;
}

} // namespace

bool kMailProfileAnswer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                        const QString &email, const QString &path)
{
    // Requires the exact base or the base followed by a slash, so a path such as "free/profiles"
    // is left to the other handlers. Past this point each path is answered here, and the result is
    // true even for a 404.
    if (path != kProfileBase && !path.startsWith(kProfileBase + u'/'))
        return false;
    const KLocalHttpRequest &request = exchange->request();
    // Either empty or starting with a slash: "free/profile/save" becomes "/save". The comparisons
    // below rely on that leading slash.
    const QString rest = path.mid(kProfileBase.size());
    // A working copy for this request; changes to it last only when a branch passes it to
    // `keepProfile`.
    QJsonObject profile = profileOf(server, email);

    if (request.method == "GET" && rest.isEmpty()) {
        profileReply(exchange, 200, {{"ok", true}, {"profile", profile}});
        return true;
    }
    if (request.method == "POST" && rest == u"/save") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QJsonObject personal = profile.value("personal").toObject();
        const QJsonObject sent = body.value("personal").toObject();
        // Merges key by key, so fields that were not sent keep their value. Sending just
        // {"phone":"1"} changes the phone and leaves the name and address alone, while a field
        // sent as an empty string does become empty.
        for (auto it = sent.begin(); it != sent.end(); ++it)
            personal.insert(it.key(), it.value());
        profile.insert("personal", personal);
        // Consent can be given here but not withdrawn: a false or absent "consent" leaves an
        // earlier true in place.
        if (body.value("consent").toBool())
            profile.insert("consented", true);
        keepProfile(server, email, profile);
        profileReply(exchange, 200, {{"ok", true}, {"profile", profile}});
        return true;
    }
    if (request.method == "POST" && rest == u"/photo") {
        const auto parts = kSampleMultipart(request);
        const KSamplePart *kind = parts ? kSamplePart(*parts, QStringLiteral("kind")) : nullptr;
        const KSamplePart *file = parts ? kSamplePart(*parts, QStringLiteral("file")) : nullptr;
        // The null checks come first because `file->value` may be read only when the part exists.
        // A body that is not multipart, a missing part and an empty file all end in the same 422,
        // before any state is touched.
        if (!kind || !file || file->value.isEmpty()) {
            profileReply(exchange, 422,
                         {{"error", "invalid"}, {"message", "No picture was sent."}});
            return true;
        }
        const QString photoKind = QString::fromUtf8(kind->value);
        // The key ends in the same name that the URL carries: kind "body" is stored under
        // "<email>.body.jpg" and linked as "/file/body.jpg". The GET branch rebuilds the key from
        // that name, so the two must change together. A second upload of the same kind replaces
        // the first.
        server.state().insert(QStringLiteral("mail/profile-file.") + email + u'.' + photoKind +
                                  QStringLiteral(".jpg"),
                              file->value);
        QJsonArray photos = profile.value("photos").toArray();
        // Points the matching slot at the stored picture. A kind that the profile does not list
        // adds no slot, though its bytes are kept and can be fetched by name.
        for (qsizetype i = 0; i < photos.size(); ++i) {
            QJsonObject photo = photos.at(i).toObject();
            if (photo.value("kind").toString() == photoKind) {
                photo.insert("url", kProfileBase + QStringLiteral("/file/") + photoKind + ".jpg");
                photos.replace(i, photo);
            }
        }
        profile.insert("photos", photos);
        QJsonArray missing = profile.value("missing").toArray();
        // Walks backwards because `removeAt` shifts the later entries down. With
        // ["body","my_number_card"] and kind "body", index 1 is passed over and index 0 removed,
        // leaving ["my_number_card"].
        for (qsizetype i = missing.size() - 1; i >= 0; --i) {
            if (missing.at(i).toString() == photoKind)
                missing.removeAt(i);
        }
        profile.insert("missing", missing);
        keepProfile(server, email, profile);
        profileReply(exchange, 200, {{"ok", true}});
        return true;
    }
    if (request.method == "GET" && rest == u"/postal") {
        const QString zip = request.queryValue(QStringLiteral("zip"));
        QJsonArray results;
        // The code must be seven digits without a hyphen: "1000001" finds one address, while
        // "100-0001" matches neither case. An unknown code is no error; it answers 200 with an
        // empty list.
        if (zip == u"1000001") {
            results.append(
                QJsonObject{{"pref", "東京都"}, {"city", "千代田区"}, {"town", "千代田"}});
        } else if (zip == u"0600000") {
            results.append(
                QJsonObject{{"pref", "北海道"}, {"city", "札幌市中央区"}, {"town", "大通西"}});
            results.append(
                QJsonObject{{"pref", "北海道"}, {"city", "札幌市中央区"}, {"town", "大通東"}});
        }
        profileReply(exchange, 200, {{"ok", true}, {"results", results}});
        return true;
    }
    if (request.method == "POST" && rest == u"/document") {
        const QString type = kSampleFormField(request, QStringLiteral("type"));
        const QString side = kSampleFormField(request, QStringLiteral("side"));
        const auto parts = kSampleMultipart(request);
        const KSamplePart *file = parts ? kSamplePart(*parts, QStringLiteral("file")) : nullptr;
        // Type and side are both needed because together they name the stored file; the checks on
        // `file` run in this order so that a missing part is not dereferenced.
        if (type.isEmpty() || side.isEmpty() || !file || file->value.isEmpty()) {
            profileReply(exchange, 422,
                         {{"error", "invalid"}, {"message", "No picture was sent."}});
            return true;
        }
        // Joins type and side, for example "drivers_license-front.jpg". That differs from the
        // starting profile's "license-front.jpg", so an upload gets a name of its own and the
        // document's link moves to it.
        const QString name = type + u'-' + side + QStringLiteral(".jpg");
        server.state().insert(QStringLiteral("mail/profile-file.") + email + u'.' + name,
                              file->value);
        // Sets the link of this side alone, so uploading the back keeps the front. Status and
        // values stay as they were until the confirm step.
        profile.insert(
            "documents",
            withDocument(profile.value("documents").toArray(), type, [&](QJsonObject &doc) {
                QJsonObject files = doc.value("files").toObject();
                files.insert(side, kProfileBase + QStringLiteral("/file/") + name);
                doc.insert("files", files);
            }));
        keepProfile(server, email, profile);
        // The reading goes out in the reply and is not stored; values enter the profile when the
        // client posts them to `/document/confirm`.
        profileReply(exchange, 200, {{"ok", true}, {"ocr", readingOf(type, side)}});
        return true;
    }
    if (request.method == "POST" && rest == u"/document/confirm") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString type = body.value("type").toString();
        const QJsonObject values = body.value("values").toObject();
        // Replaces the values as a whole, unlike `/save`, which merges, so a field left out of the
        // request is dropped. The status becomes "in_review" whatever it was, and the old review
        // note goes, since it spoke of the earlier submission.
        profile.insert("documents", withDocument(profile.value("documents").toArray(), type,
                                                 [&](QJsonObject &doc) {
                                                     doc.insert("values", values);
                                                     doc.insert("status", "in_review");
                                                     doc.remove("review_note");
                                                 }));
        QJsonArray missing = profile.value("missing").toArray();
        // Backwards again, as for photos: confirming "my_number_card" takes it off the missing
        // list without skipping an entry.
        for (qsizetype i = missing.size() - 1; i >= 0; --i) {
            if (missing.at(i).toString() == type)
                missing.removeAt(i);
        }
        profile.insert("missing", missing);
        keepProfile(server, email, profile);
        profileReply(exchange, 200, {{"ok", true}});
        return true;
    }
    if (request.method == "GET" && rest.startsWith(u"/file/")) {
        // Cuts the six characters of "/file/", so "/file/face.jpg" gives "face.jpg".
        const QString name = rest.mid(6);
        // Accepts one path segment ending in ".jpg", the form that both upload branches give their
        // names.
        if (name.contains(u'/') || !name.endsWith(u".jpg")) {
            profileReply(exchange, 404, {{"error", "not_found"}});
            return true;
        }
        // An uploaded picture is looked up first, so a new "face" photo takes the place of the
        // drawn one under the same URL.
        const QVariant uploaded =
            server.state().value(QStringLiteral("mail/profile-file.") + email + u'.' + name);
        QByteArray bytes;
        if (uploaded.isValid())
            bytes = uploaded.toByteArray();
        else if (name == u"face.jpg" || name == u"license-front.jpg" ||
                 name == u"license-back.jpg" || name == u"residence-front.jpg")
            bytes = pictureOf(name);
        // Reached with no bytes when nothing was uploaded and the name is not one of the four
        // drawn ones: "body.jpg" answers 404 until a body photo is posted.
        if (bytes.isEmpty()) {
            profileReply(exchange, 404, {{"error", "not_found"}});
            return true;
        }
        exchange->respond(200, {{"Content-Type", "image/jpeg"}}, bytes);
        return true;
    }
    // Catches unknown operations and known ones called with the wrong method, such as a GET of
    // `/save`.
    profileReply(exchange, 404, {{"error", "not_found"}});
    return true;
}
