/*
 * Flattens a JSON map into a hash of texts, decoding each key as UTF-8 by its stated length.
 */
#include "kits/tv_boards/model/board_texts.h"

QHash<QString, QString> tvb::boardTexts(const kjson::Value *map)
{
    QHash<QString, QString> texts;
    if (const kjson::Object *object = kjson::obj(map)) {
        for (const auto &entry : *object)
            texts.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                         kjson::textOrJson(&entry.value()));
    }
    return texts;
}
