/*
 * Tests how a message made of whitelist codes becomes text, and how an inbox preview is cut.
 * MessageFormatter looks a code up in the stored whitelist and fills in a name; KeyedMessageDraft
 * keeps the recipient and the codes and renders them again on demand; MessagePreview takes plain
 * text or the first phrase. The fixture stores a small whitelist first, since the formatter reads
 * it from the database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/storage/StorageTestSupport.h"
#include "engine/controls/Utf8Text.h"
#include "social/KeyedMessageDraft.h"
#include "social/MessageFormatter.h"
#include "social/MessagePreview.h"
#include "storage/Constants.h"
#include "storage/MessageWhitelistDAO.h"

namespace {

// Builds a whitelist node in one expression, so that a tree can be written as nested calls.
MessageWhitelistEntryDTO phrase(long id, const std::string& text, bool usable = true,
                                std::vector<MessageWhitelistEntryDTO> children = {}) {
    MessageWhitelistEntryDTO e;
    e.id = id;
    e.text = text;
    e.usable = usable;
    e.children = std::move(children);
    return e;
}

// The app database of a scratch writable directory holding a small whitelist.
class CompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageWhitelistDTO whitelist;
        // Entry 1 is only a category; its three children are the codes the tests use. Code 13
        // holds the placeholder twice to show that one replacement is made.
        whitelist.entries = {phrase(
            1, "Saludos", false,
            {phrase(12, "Hola [USERNAME]"), phrase(13, "[USERNAME] y [USERNAME]"), phrase(7, "¡Chau!")})};
        ASSERT_TRUE(MessageWhitelistDAO().insertWhitelist(whitelist));
    }

    // Being a member, it is constructed before SetUp runs, so the database opened there lands in
    // the scratch directory.
    WritableScratch dir;
};

}  // namespace

TEST_F(CompositionTest, OnlyTheFirstUsernamePlaceholderIsFilledIn) {
    MessageFormatter formatter("bob");
    EXPECT_EQ(formatter.formatMessageText("[USERNAME] y [USERNAME]"), "bob y [USERNAME]");
    EXPECT_EQ(formatter.formatMessageText("sin nombre"), "sin nombre");
    EXPECT_EQ(formatter.getWhitelistText(12), "Hola bob");
    EXPECT_EQ(formatter.getWhitelistText(13), "bob y [USERNAME]");
    // An empty name still replaces the placeholder, leaving the space before it.
    EXPECT_EQ(MessageFormatter("").getWhitelistText(12), "Hola ");
}

TEST_F(CompositionTest, ACodeMissingFromTheWhitelistRendersAnEmptyLine) {
    MessageFormatter formatter("ana");
    EXPECT_EQ(formatter.getWhitelistText(999), "");
    // The unknown code keeps its place as an empty line between two line breaks, so the other
    // lines do not move up.
    EXPECT_EQ(formatter.keyedMessageText({12, 999, 7}), "Hola ana\n\n¡Chau!");
    EXPECT_EQ(formatter.keyedMessageText({}), "");
}

TEST_F(CompositionTest, ChangingTheRecipientRendersTheSameLinesWithTheNewName) {
    KeyedMessageDraft draft("bob");
    ASSERT_TRUE(draft.addCode(12));
    ASSERT_TRUE(draft.addCode(7));
    EXPECT_EQ(draft.text(), "Hola bob\n¡Chau!");
    draft.setRecipient("carla");
    // The draft holds codes, not rendered text, which is why a new recipient needs no change to
    // them.
    EXPECT_EQ(draft.codes(), (std::vector<std::int16_t>{12, 7}));
    EXPECT_EQ(draft.text(), "Hola carla\n¡Chau!");
}

TEST_F(CompositionTest, AMessageHoldsFifteenLinesAtMost) {
    KeyedMessageDraft draft("bob");
    for (int i = 0; i < Constants::kMessageMaxTextCount; ++i) {
        EXPECT_EQ(draft.lineCheck(), KeyedMessageDraft::LineCheck::kAllowed) << i;
        // The same code may be added repeatedly; each one counts as a line.
        ASSERT_TRUE(draft.addCode(7));
    }
    EXPECT_EQ(draft.lineCheck(), KeyedMessageDraft::LineCheck::kFull);
    // A refused code leaves the draft at fifteen.
    EXPECT_FALSE(draft.addCode(7));
    EXPECT_EQ(draft.codes().size(), 15u);
}

TEST_F(CompositionTest, WithoutARecipientNothingCanBeAddedOrSent) {
    KeyedMessageDraft draft;
    EXPECT_EQ(draft.lineCheck(), KeyedMessageDraft::LineCheck::kNoRecipient);
    EXPECT_EQ(draft.sendCheck(), KeyedMessageDraft::SendCheck::kNoRecipient);
    draft.setRecipient("bob");
    // The recipient is checked before the lines, so the missing lines are reported only once there
    // is a recipient.
    EXPECT_EQ(draft.sendCheck(), KeyedMessageDraft::SendCheck::kNoLines);
    draft.addCode(12);
    EXPECT_EQ(draft.sendCheck(), KeyedMessageDraft::SendCheck::kReady);
}

TEST_F(CompositionTest, TheOutgoingMessageNamesItsRecipientAndCarriesOnlyTheCodes) {
    KeyedMessageDraft draft("bob");
    draft.addCode(12);
    draft.addCode(-3);
    const FriendMessageDTO message = draft.outgoingMessage();
    EXPECT_EQ(message.id, -1);
    EXPECT_EQ(message.subject, "");
    EXPECT_EQ(message.message, "");
    // On an outgoing message the sender field carries the recipient's name. The texts stay empty,
    // and the negative code passes through with its sign.
    EXPECT_EQ(message.sender, "bob");
    EXPECT_EQ(message.codes, (std::vector<std::int16_t>{12, -3}));
}

TEST(MessagePreviewTest, ACutEndsOnACharacterBoundary) {
    // The limit counts bytes of text without the three dots. The dots are added even when nothing
    // was cut, as the last two rows show.
    const struct {
        std::string text;
        size_t bytes;
        std::string cut;
    } cases[] = {
        {"abcdef", 3, "abc..."},
        // "ñ" is two bytes: a cut in its middle leaves it out whole.
        {"aañb", 3, "aa..."},
        {"aañb", 4, "aañ..."},
        // "😀" is four bytes: every cut inside it backs off to before it.
        {"x\xF0\x9F\x98\x80y", 2, "x..."},
        {"x\xF0\x9F\x98\x80y", 4, "x..."},
        {"x\xF0\x9F\x98\x80y", 5, "x\xF0\x9F\x98\x80..."},
        {"ab", 30, "ab..."},
        {"", 30, "..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessagePreview::shorten(c.text, c.bytes), c.cut) << c.text << " / " << c.bytes;
    }
    const std::string long_ = "¿Vienes mañana a la plaza? ¡Sííí, vamos ya mismo!";
    // The text up to the space before "¡" takes 29 bytes and "¡" takes bytes 30 and 31, so the cut
    // keeps 29 and ends up 32 long with its dots.
    const std::string cut = MessagePreview::shorten(long_);
    EXPECT_LE(cut.size(), MessagePreview::kCutBytes + 3);
    EXPECT_EQ(long_.compare(0, cut.size() - 3, cut, 0, cut.size() - 3), 0);
    // The 30-byte cut falls inside "¡": it backs off to before it, so the cut is whole UTF-8.
    EXPECT_EQ(eng::Utf8Text::sanitize(cut), cut);
    EXPECT_LT(cut.size() - 3, MessagePreview::kCutBytes);
}

TEST_F(CompositionTest, APreviewIsThePlainTextOrTheFirstPhrase) {
    MessageFormatter formatter("ana");
    FriendMessageDTO plain;
    plain.message = "texto libre";
    // Returned without dots: previewText does not cut, that is left to shorten.
    EXPECT_EQ(MessagePreview::previewText(plain, formatter), "texto libre");
    FriendMessageDTO keyed;
    keyed.message = "ignored";
    keyed.codes = {12, 7};
    // Codes win over the message text, and only the first of them is rendered.
    EXPECT_EQ(MessagePreview::previewText(keyed, formatter), "Hola ana");
    // An empty sender is shown under the fixed system name.
    EXPECT_EQ(MessagePreview::senderName(plain), "Rirez Tarvelo");
    keyed.sender = "bob";
    EXPECT_EQ(MessagePreview::senderName(keyed), "bob");
}
