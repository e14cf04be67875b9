/*
 * Drives one byte string through three independent paths: as a whitelist that is stored and read
 * back, as a message list whose texts are cut for preview, and as raw text cut directly. Input
 * that a parser or the store refuses is simply skipped; a broken invariant ends the process.
 */
#include "FeedMessageAnswers.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/controls/Utf8Text.h"
#include "service/ResponseParser.h"
#include "social/MessagePreview.h"
#include "storage/MessageWhitelistDAO.h"
#include "storage/SQLDatabase.h"

namespace socialfuzz {

namespace {

// Aborts instead of using assert, which would vanish in a build with NDEBUG; a fuzzer reports the
// abort as a crash.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void walk(const std::vector<MessageWhitelistEntryDTO>& entries, int depth, std::set<long>& seen) {
    check(depth <= ResponseParser::kMaxWhitelistDepth);
    for (const MessageWhitelistEntryDTO& entry : entries) {
        // The set is shared by the whole walk, so an id repeated in a distant branch is caught
        // too.
        check(seen.insert(entry.id).second);
        walk(entry.children, depth + 1, seen);
    }
}

void checkCut(const std::string& text) {
    // Only text that sanitizing leaves unchanged is held to the rule, since a cut cannot make
    // broken input whole.
    if (eng::Utf8Text::sanitize(text) != text) {
        return;
    }
    const std::string cut = MessagePreview::shorten(text);
    check(eng::Utf8Text::sanitize(cut) == cut);
    // The three extra bytes are the dots shorten appends.
    check(cut.size() <= MessagePreview::kCutBytes + 3);
}

MessageWhitelistDAO& whitelistStore() {
    // Built once and kept for the whole process, so an insert runs over what earlier inputs
    // stored.
    static SQLDatabase* database = [] {
        auto* db = new SQLDatabase(":memory:");
        check(db->open());
        return db;
    }();
    static MessageWhitelistDAO* dao = new MessageWhitelistDAO(database);
    return *dao;
}

}  // namespace

void feedMessageAnswers(const uint8_t* data, size_t size) {
    const std::vector<char> body(reinterpret_cast<const char*>(data),
                                 reinterpret_cast<const char*>(data) + size);

    MessageWhitelistDTO whitelist;
    if (ResponseParser::parse(body, whitelist)) {
        MessageWhitelistDAO& store = whitelistStore();
        if (store.insertWhitelist(whitelist)) {
            MessageWhitelistDTO stored;
            check(store.readWhitelist(stored));
            std::set<long> seen;
            // Root entries count as depth 1.
            walk(stored.entries, 1, seen);
            check(store.isWhitelistLoaded() == !seen.empty());
        }
    }

    std::vector<FriendMessageDTO> messages;
    if (ResponseParser::parse(body, messages)) {
        for (const FriendMessageDTO& message : messages) {
            checkCut(message.message);
            checkCut(message.sender);
        }
    }
    // Reaches the cut even when the bytes parse as nothing.
    checkCut(std::string(body.begin(), body.end()));
}

}  // namespace socialfuzz
