/*
 * Turns phrase codes into readable text: looks each one up in the whitelist storage, puts the
 * username in place of the placeholder and joins the results with line breaks.
 */
#include "social/MessageFormatter.h"

#include "storage/MessageWhitelistDAO.h"

MessageFormatter::MessageFormatter(const std::string& username)
    : username_(username), whitelist_(std::make_unique<MessageWhitelistDAO>()) {}

MessageFormatter::~MessageFormatter() = default;

std::string MessageFormatter::formatMessageText(const std::string& text) const {
    std::string out = text;
    // Only the first placeholder is replaced; a second one in the same text would stay as written.
    const size_t at = out.find(kUsernamePlaceholder);
    if (at != std::string::npos) {
        out.replace(at, std::char_traits<char>::length(kUsernamePlaceholder), username_);
    }
    return out;
}

std::string MessageFormatter::getWhitelistText(std::int16_t code) const {
    const std::string text = whitelist_->getTextFromId(code);
    return text.empty() ? text : formatMessageText(text);
}

std::string MessageFormatter::keyedMessageText(const std::vector<std::int16_t>& codes) const {
    std::string out;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            // The break goes between entries, even empty ones: codes 4, 7, 9 with no text for 7
            // give a phrase, an empty line and a phrase.
            out += "\n";
        }
        out += getWhitelistText(codes[i]);
    }
    return out;
}
