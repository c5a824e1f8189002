#pragma once

#include "local_http_server.h"

#include <QJsonArray>
#include <QString>

#include <memory>

// The sample mailbox's address book: the personal contacts of every kind (with e-mail, phone
// only, accented, kanji, nameless) and the workspace's staff directory, and the address-book
// operations of the mail service.

/// Appends ana's own contacts and the directory's extra staff to `contacts`.
void kMailSeedAddressBook(QJsonArray &contacts);
/// Answers contacts/all (sorted by name, with the personal and directory counts),
/// contacts/resolve, contacts/save, contacts/delete, contacts/import and contacts/export on
/// `contacts` (`readOnly`: the shared archive, whose writes answer 403). False for any other
/// path.
bool kMailContactsAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, QJsonArray &contacts,
                         const QString &path, bool readOnly);
