#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <optional>
#include <tuple>

// The typed arguments of the kit's screens that its own pages open through the screen registry
// (so that tests and automated runs see them): the mailbox, the reader, the search and the
// settings. The composer opens with its own input record (`ComposeInput`, compose_screen.h).

namespace velmail {

/// What the mailbox (`velmail::HomeScreen`) opens with: the account it shows and its address (the
/// embedded page makes a new mailbox when the account changes). Value type.
struct MailHomeArgs {
    static constexpr const char *kScreen = "velmail::HomeScreen";
    QString account;
    QString email;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&MailHomeArgs::account, "account"),
                          kargs::caller(&MailHomeArgs::email, "email")};
    }
    [[nodiscard]] static MailHomeArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<MailHomeArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What a reader (`velmail::ReaderScreen`) opens with, as `ReaderInput::fromValues` reads it: the
/// row to read (`ReaderInput::rowJson`), the folder of its list ("" for the inbox), the opener's
/// rows for previous and next with the row's place among them (none: no previous and next), whether
/// it is the home's reading pane, and the pane's key. The pane's close and changed callbacks travel
/// as the registry's actions. Value type.
struct ReaderArgs {
    static constexpr const char *kScreen = "velmail::ReaderScreen";
    std::optional<QString> key;
    kjson::Object row;
    QString folder;
    bool inPane = false;
    kjson::Array rows;
    std::optional<qint64> index;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&ReaderArgs::key, "key"),
                          kargs::caller(&ReaderArgs::row, "row"),
                          kargs::caller(&ReaderArgs::folder, "folder"),
                          kargs::caller(&ReaderArgs::inPane, "inPane"),
                          kargs::caller(&ReaderArgs::rows, "rows"),
                          kargs::caller(&ReaderArgs::index, "index")};
    }
    [[nodiscard]] static ReaderArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<ReaderArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the search (`velmail::SearchScreen`) opens with: the folder it searches ("" for the inbox).
/// Value type.
struct MailSearchArgs {
    static constexpr const char *kScreen = "velmail::SearchScreen";
    QString folder;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&MailSearchArgs::folder, "folder")};
    }
    [[nodiscard]] static MailSearchArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<MailSearchArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the kit's settings (`velmail::SettingsScreen`) open with: the tab to open on ("" for the
/// general one). Value type.
struct MailSettingsArgs {
    static constexpr const char *kScreen = "velmail::SettingsScreen";
    QString tab;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&MailSettingsArgs::tab, "tab")};
    }
    [[nodiscard]] static MailSettingsArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<MailSettingsArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

} // namespace velmail
