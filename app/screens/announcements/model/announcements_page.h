#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// One block of an announcement's body: its `type` ("text", "image" or another the screens
/// skip), the image's `url` and the text's `text`.
struct AnnouncementBlock {
    QString type;
    QString url;
    QString text;
};

/// One announcement as the list and its detail show it. Texts are read as they come (`str`:
/// a number reads as its digits, a missing member or another kind as ""); `readers`,
/// `audience`, `attachment_size` and `id` as whole numbers (0 when they do not read); the flags
/// only as the literal true. `blocks` and `blocks_original` keep their map entries (other
/// entries, and a value that is not a list, read as none). `readerTexts` holds `title` and
/// `body` with their `_original` members as sent: the reader-translation row decides from them
/// whether it offers the written text. Value type.
struct AnnouncementRecord {
    qint64 id = 0;
    QString title;
    QString titleOriginal;
    QString body;
    QString bodyOriginal;
    QList<AnnouncementBlock> blocks;
    QList<AnnouncementBlock> blocksOriginal;
    QString scopeLabel;
    QString createdAt;
    QString expiresAt;
    QString creator;
    QString creatorPhoto;
    qint64 readers = 0;
    qint64 audience = 0;
    QString attachmentName;
    QString attachmentUrl;
    qint64 attachmentSize = 0;
    bool attachmentIsImage = false;
    bool nativeAttachment = false;
    bool individual = false;
    bool readByMe = false;
    bool translationPending = false;
    QString webUrl;
    kjson::Object readerTexts;

    /// "readers/audience", as the cards and the detail show it.
    [[nodiscard]] QString readersLine() const;
    /// Whether a translation is shown: a written title or body that is not blank and differs
    /// from the shown one.
    [[nodiscard]] bool translated() const;

    [[nodiscard]] static AnnouncementRecord fromJson(const kjson::Object &record);
};

/// The texts the announcements page sends beside its records (`labels`); missing ones are "".
struct AnnouncementLabels {
    QString empty;
    QString unread;
    QString expires;
    QString attachment;
    QString createdBy;
    QString readers;

    [[nodiscard]] static AnnouncementLabels fromJson(const kjson::Object &labels);
};

/// One choice of a filter: the value sent and the label shown.
struct AnnouncementFilterOption {
    QString value;
    QString label;
};

/// The answer of the announcements page (`announcements_page.php`) as the list reads it. No
/// answer fails the load: `labels`, `filters` and `filters.labels` that are not maps read as
/// empty, `items`, `filters.scope` and `filters.read` that are not lists read as none, and the
/// entries of those lists that are not maps are skipped. `read` is the read filter the server
/// applied. Value type.
struct AnnouncementsPage {
    QString title;
    QString subtitle;
    bool isAdmin = false;
    QString webUrl;
    QString read;
    AnnouncementLabels labels;
    QString searchLabel;
    QString scopeLabel;
    QString readLabel;
    QList<AnnouncementFilterOption> scopes;
    QList<AnnouncementFilterOption> reads;
    QList<AnnouncementRecord> items;

    /// Whether any record still waits for its translation.
    [[nodiscard]] bool translationPending() const;
    /// The record with `id`, or null.
    [[nodiscard]] const AnnouncementRecord *find(qint64 id) const;

    [[nodiscard]] static AnnouncementsPage fromJson(const kjson::Object &answer);
};
