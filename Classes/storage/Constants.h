#pragma once

// Process-wide names and limits of local storage.
struct Constants {
    static constexpr const char* kAppDataDBFilenamePrefix = "app_data_";
    static constexpr const char* kUserDataDBFilenameSuffix = "_data";
    static constexpr const char* kAnonymousUsername = "__anonymous_user__";

    static constexpr const char* kUsersDBTableName = "users";
    static constexpr const char* kComicsDBTableName = "comics";
    static constexpr const char* kUserComicsDBTableName = "user_comics";
    static constexpr const char* kUserNotesDBTableName = "user_notes";
    static constexpr const char* kSynchronizationDBTableName = "synchronization_info";
    static constexpr const char* kUserFriendsDBTableName = "friends";
    static constexpr const char* kFriendMessagesDBTableName = "friend_messages";
    static constexpr const char* kMessageWhitelistDBTableName = "message_whitelist";
    static constexpr const char* kCatalogDBTableName = "catalog";
    static constexpr const char* kInventoryItemsDBTableName = "inventory_items";
    static constexpr const char* kGemsTransactionsDBTableName = "gems_transactions";
    static constexpr const char* kSettingsDBTableName = "settings";

    // The picture cache: its own database file, emptied before a store once the file has reached
    // kImageCacheMaxSize bytes; an entry older than kImageCacheExpirationSeconds is fetched again.
    static constexpr const char* kImageCacheDBFilename = "images_cache";
    static constexpr const char* kImageCacheTableName = "cache";
    static constexpr long long kImageCacheMaxSize = 20000000;
    static constexpr long long kImageCacheExpirationSeconds = 3600;

    static constexpr int kComicsMaxSize = 99;
    static constexpr int kUserComicsMaxSize = 20;
    static constexpr int kUserNotesMaxSize = 8;

    // Phrases one keyed message holds at most.
    static constexpr int kMessageMaxTextCount = 15;
    // The sender shown for a message whose sender is empty (a message of the service itself).
    static constexpr const char* kSystemMessageUsername = "Rirez Tarvelo";
};
