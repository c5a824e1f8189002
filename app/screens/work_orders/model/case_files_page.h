#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// One file of a business case: its id and ticket (`integer`), the name shown (the trimmed
/// `name`, else the trimmed `file`), the trimmed `file`, `kind`, extension, `open_url`,
/// `created_label` and `process_label`, its size (`integer`, at least 0), and the entry as it
/// came (the viewer opens one with its own address from it). Value type.
struct GyoumuCaseFile {
    qint64 id = 0;
    qint64 ticketId = 0;
    QString name;
    QString file;
    QString kind;
    QString ext;
    QString openUrl;
    QString createdLabel;
    QString processLabel;
    qint64 size = 0;
    kjson::Object entry;

    [[nodiscard]] static GyoumuCaseFile fromJson(const kjson::Object &entry);
};

/// A material of a product: its id, number, label and drawing number (trimmed texts) and the case
/// files linked to it. Value type.
struct GyoumuCaseMaterial {
    qint64 id = 0;
    QString no;
    QString label;
    QString drawingNo;
    QList<GyoumuCaseFile> files;

    /// "No.<no>  <label>" (without the number when it is blank), trimmed.
    [[nodiscard]] QString title() const;
};

/// A process of a product: its key, label (trimmed), planned minutes (`integer`), whether it is
/// in the product's list (only the literal false takes it out) and its linked case files.
/// Value type.
struct GyoumuCaseProcess {
    QString key;
    QString label;
    qint64 minutes = 0;
    bool listed = true;
    QList<GyoumuCaseFile> files;
};

/// A product of the case: its id, number and name and its materials and processes.
struct GyoumuCaseProduct {
    qint64 productId = 0;
    QString productNo;
    QString name;
    QList<GyoumuCaseMaterial> materials;
    QList<GyoumuCaseProcess> processes;
};

/// The answer of a business case's files (`gyoumu_case_files.php`, read and after each change):
/// the case's files, its products with their materials and processes and the files each links
/// (`file_ids`: each id that reads as a whole number other than 0, matched to the first file of
/// that id; ids without a file are left out), whether the user may link files and the case's web
/// page. `shown` is false unless `ok` is the literal true and `products` holds a map: the section
/// then hides. Nothing fails: lists that are not lists read as none (entries that are not maps
/// skipped), texts as trimmed `str`, ids and minutes as `integer`. Value type.
struct GyoumuCaseFilesPage {
    bool shown = false;
    bool canEdit = false;
    QString webUrl;
    QList<GyoumuCaseFile> files;
    QList<GyoumuCaseProduct> products;

    [[nodiscard]] static GyoumuCaseFilesPage fromJson(const kjson::Object &answer);
};
