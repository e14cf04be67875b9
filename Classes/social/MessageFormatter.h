#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MessageWhitelistDAO;

// Turns phrase codes back into text from the stored whitelist, with the recipient's name in place of
// "[USERNAME]". Whose name that is depends on the reader: the writer and the phrase picker use the
// recipient's, the inbox and the reader the current user's (who received what they read).
class MessageFormatter {
public:
    static constexpr const char* kUsernamePlaceholder = "[USERNAME]";

    // Opens its own connection to the app database.
    explicit MessageFormatter(const std::string& username);
    ~MessageFormatter();
    MessageFormatter(const MessageFormatter&) = delete;
    MessageFormatter& operator=(const MessageFormatter&) = delete;

    const std::string& getUsername() const { return username_; }

    // The first "[USERNAME]" replaced by the username; later ones stay as written.
    std::string formatMessageText(const std::string& text) const;
    // The formatted phrase of a code; "" for a code the whitelist does not hold.
    std::string getWhitelistText(std::int16_t code) const;
    // Every code's phrase, in order, one line each ("\n" between them); an unknown code is an empty line.
    std::string keyedMessageText(const std::vector<std::int16_t>& codes) const;

private:
    std::string username_;
    std::unique_ptr<MessageWhitelistDAO> whitelist_;
};
